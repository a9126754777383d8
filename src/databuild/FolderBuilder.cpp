/*
 * Builds or refreshes a data folder in one run: pictures, icons, settings, help page, Leaflet
 * package and declination table, plus invented tiles and names in demo mode or empty lists
 * otherwise. BuildDataFolder checks and locks the target, fills a temporary folder beside it
 * through the helpers, and near the end renames the results into the target. An exception thrown
 * before that move leaves the target's existing data files as they were. One BuildReport is handed
 * along and collects the counts and text lines that the caller gets back.
 */
#include "databuild/FolderBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "databuild/AtomicWrite.h"
#include "databuild/DeclinationTable.h"
#include "databuild/DemoNames.h"
#include "databuild/DemoTerrain.h"
#include "databuild/MapIcons.h"
#include "databuild/NameFiles.h"
#include "databuild/Pictures.h"
#include "databuild/TileWriter.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "geo/TextFile.h"

namespace tnb::databuild {

namespace {

// The caller passes a ":/" path, which Qt resolves to data compiled into the program, so a failed
// open points to the build and not to the user's disk.
QByteArray ReadResource(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw DataBuildError(QStringLiteral("%1: missing from the program").arg(path));
  return f.readAll();
}

// No file of the Leaflet package comes near this size.
constexpr qint64 kMaxCopiedFileBytes = qint64{16} << 20;

// Copies a regular file. A link, a device or a FIFO is refused and neither followed nor read,
// so a package folder with a link to /dev/zero or to a private file cannot feed the data folder.
void CopyRegularFile(const QString& from, const QString& to) {
  // Both flags start false: for a link the read is skipped, ok stays false and the first throw
  // below reports it.
  bool ok = false, whole = false;
  const QByteArray bytes =
      QFileInfo(from).isSymLink() ? QByteArray() : ReadRegularFile(from, kMaxCopiedFileBytes, &ok, &whole);
  if (!ok) throw DataBuildError(QStringLiteral("%1: not a regular file").arg(from));
  if (!whole) throw DataBuildError(QStringLiteral("%1: larger than %2 bytes").arg(from).arg(kMaxCopiedFileBytes));
  WriteFileAtomically(to, bytes);
}

// Moves every file under from/ to the same relative path under to/, each renamed over the file of
// the same name in one step (a reader or a kill never finds it missing), keeping the other files
// (the user's start position, an installed route planner) and the files listed in keep.
void MoveTreeInto(const QString& from, const QString& to, const QSet<QString>& keep) {
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  // The list is completed before the first rename, because moving files out of a folder while
  // iterating over it could upset the iteration.
  QStringList files;
  while (it.hasNext()) files << it.next();
  files.sort();
  // Folders are created in a pass of their own so that those without files, such as 20, also
  // appear in the target.
  QDirIterator dirs(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (dirs.hasNext()) QDir().mkpath(to + QLatin1Char('/') + QDir(from).relativeFilePath(dirs.next()));
  for (const QString& f : files) {
    const QString rel = QDir(from).relativeFilePath(f);
    // A kept file stays behind in from/ and disappears with the temporary folder.
    if (keep.contains(rel)) continue;
    const QString dest = to + QLatin1Char('/') + rel;
    if (!QDir().mkpath(QFileInfo(dest).absolutePath()))
      throw DataBuildError(QStringLiteral("%1: cannot create the folder").arg(QFileInfo(dest).absolutePath()));
    // The POSIX rename replaces an existing destination, which QFile::rename refuses to do. It
    // works only within one file system, hence the temporary folder beside the target.
    if (::rename(QFile::encodeName(f).constData(), QFile::encodeName(dest).constData()) != 0)
      throw DataBuildError(QStringLiteral("%1: cannot move into place: %2").arg(dest, QString::fromLocal8Bit(std::strerror(errno))));
  }
}

// The names a data folder holds at its top.
const QStringList& DataFolderEntries() {
  // The lock file's name belongs to the list, so a folder holding nothing but that file still
  // counts as a data folder.
  static const QStringList names = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("10"), QStringLiteral("20"),
                                    QStringLiteral("50"), QStringLiteral("help"), QLatin1String(DataFolderLock::kFileName)};
  return names;
}

// Removes the folders "<target>.tmp-XXXXXX" that killed builds left beside the target.
void RemoveStaleBuildFolders(const QString& target) {
  // Call this only with the target's lock held: the temporary folder of a build still running
  // matches the same pattern and would be deleted.
  const QFileInfo info(target);
  const QDir parent(info.absolutePath());
  // The 11 is the length of ".tmp-" (5) plus the six characters that replace XXXXXX. For a target
  // named "data" only names of 15 characters qualify, such as "data.tmp-a1B2c3"; a longer
  // "data.tmp-a1B2c3-old" is left alone.
  for (const QString& name : parent.entryList({info.fileName() + QStringLiteral(".tmp-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    if (IsTemporaryName(name) && name.size() == info.fileName().size() + 11) QDir(parent.filePath(name)).removeRecursively();
}

// Hidden files are not counted, since the filter lacks QDir::Hidden. fileCount may be null when
// only the size is wanted.
qint64 FolderBytes(const QString& dir, int* fileCount) {
  qint64 total = 0;
  int n = 0;
  QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
    ++n;
  }
  if (fileCount) *fileCount = n;
  return total;
}

// Cuts the grid into second-level tiles, 64 for each first-level mesh, and writes them from
// several threads. The default block gives 4 x 3 x 64 = 768 tiles. The grid and the job list are
// only read while the workers run, so they need no lock.
int WriteDemoTiles(const DemoGrid& g, const QString& tileFolder) {
  struct Job {
    int p, u, q, v;
  };
  std::vector<Job> jobs;
  for (int p = g.block.pSouth; p <= g.block.pNorth; ++p)
    for (int u = g.block.uWest; u <= g.block.uEast; ++u)
      for (int q = 0; q < 8; ++q)
        for (int v = 0; v < 8; ++v) jobs.push_back({p, u, q, v});
  // Each increment hands out one index, so no two workers write the same tile and a fast worker
  // simply takes more of them.
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::string failure;
  std::mutex failureMutex;
  auto worker = [&] {
    TileValues tile;
    // After a failure a worker finishes the tile in hand and then stops; the index it has just
    // claimed is dropped.
    for (size_t i; (i = next++) < jobs.size() && !failed;) {
      const Job& j = jobs[i];
      const int r0 = g.tileRow0(j.p, j.q), c0 = g.tileCol0(j.u, j.v);
      for (int k = 0; k < kTileSide; ++k)
        for (int c = 0; c < kTileSide; ++c) {
          // The grid's extra rows and columns keep this index inside it for the southernmost and
          // easternmost tiles too. The cast comes before the multiplication so that the product is
          // formed in size_t.
          const size_t gi = static_cast<size_t>(r0 + k) * g.cols + (c0 + c);
          tile.at(k, c) = EncodeClamped(g.elevation[gi], g.digit[gi]);
        }
      // An exception that left a thread function would end the program through std::terminate. Its
      // text is stored instead and thrown again on the calling thread after the joins.
      try {
        WriteFileAtomically(TilePath(tileFolder, SecondLevelCode(j.p, j.u, j.q, j.v)), tile.bytes());
      } catch (const std::exception& e) {
        // Several workers can fail at about the same time; the lock guards the string, and the
        // last message written is the one reported.
        std::lock_guard lock(failureMutex);
        failure = e.what();
        failed = true;
      }
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when the count is unknown, which max turns into 1. Sixteen
  // cores still give 4 threads.
  const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  // The joins must come before failure is read without the lock and before the locals that the
  // workers hold by reference go away.
  for (auto& t : pool) t.join();
  if (failed) throw DataBuildError(QString::fromStdString(failure));
  return static_cast<int>(jobs.size());
}

// Writes the names twice over: split by first-level mesh, and as lists for the whole block. The
// grid serves only for its block's range.
void WriteDemoNames(const DemoGrid& g, const DemoNames& names, const QString& root, BuildReport& report) {
  const QString summitFolder = root + QStringLiteral("/03/");
  const QString placeFolder = root + QStringLiteral("/50/");
  // One summit file and one place-name file for every first-level mesh of the block, even when empty.
  auto peaks = GroupByMesh(names.summits, PeakLine);
  auto places = GroupByMesh(names.places, PlaceLine);
  for (int p = g.block.pSouth; p <= g.block.pNorth; ++p)
    for (int u = g.block.uWest; u <= g.block.uEast; ++u) {
      // Row 53 and column 38 give "5338", the key under which GroupByMesh's result is looked up. A
      // mesh without entries yields an empty list and so an empty file.
      const QString code = QStringLiteral("%1%2").arg(p).arg(u);
      WriteLinesAtomically(summitFolder + code + QStringLiteral(".033"), peaks.value(code));
      WriteLinesAtomically(placeFolder + code + QStringLiteral(".50"), places.value(code));
    }
  QStringList national, famous, near, far, municipal;
  for (const auto& s : names.summits) {
    national << PeakLine(s);
    // Summits of kind 4 or below go into the famous list as well as the national one. Their
    // position passes through ShiftToMapDatum first, while PeakLine receives the summit unshifted.
    if (s.kind <= 4) {
      const auto w = ShiftToMapDatum(s.lat, s.lon).pos;
      famous << FamousLine(s.name, s.elevation, w.lat, w.lon, s.kind);
    }
  }
  for (const auto& r : names.nearPoints) near << PeakLine(r);
  for (const auto& r : names.farPoints) far << PeakLine(r);
  for (const auto& m : names.municipalities)
    municipal << MunicipalityLine(m.name, m.reading, m.prefecture, FormatElevation(m.elevation), m.lat, m.lon);
  WriteLinesAtomically(summitFolder + QStringLiteral("1308.033"), national);
  WriteLinesAtomically(summitFolder + QStringLiteral("1230.03"), famous);
  WriteLinesAtomically(summitFolder + QStringLiteral("03.03"), near);
  WriteLinesAtomically(summitFolder + QStringLiteral("150.03"), far);
  WriteLinesAtomically(summitFolder + QStringLiteral("11.03"), municipal);
  report.summits = static_cast<int>(names.summits.size());
  report.places = static_cast<int>(names.places.size());
  // This has to remain the last line added here, because BuildDataFolder appends the elapsed time
  // to report.lines.last() after the call.
  report.lines << QStringLiteral("names: %1 summits (%2 famous), %3 places, %4 + %5 listed points, %6 municipalities")
                      .arg(names.summits.size())
                      .arg(famous.size())
                      .arg(names.places.size())
                      .arg(near.size())
                      .arg(far.size())
                      .arg(municipal.size());
}

// target must end with a slash, as file names are appended to it directly.
void WriteLeaflet(const QString& leafletDir, const QString& target, BuildReport& report) {
  const QString dist = leafletDir + QStringLiteral("/dist/");
  // Checked ahead of the copies so that a wrong folder gets a message telling the user how to
  // obtain the package.
  if (!QFileInfo::exists(dist + QStringLiteral("leaflet.js")))
    throw DataBuildError(QStringLiteral("%1: no Leaflet here (run scripts/install-deps.sh or pass --leaflet DIR)").arg(leafletDir));
  CopyRegularFile(dist + QStringLiteral("leaflet.js"), target + QStringLiteral("leaflet.js"));
  CopyRegularFile(dist + QStringLiteral("leaflet.css"), target + QStringLiteral("leaflet.css"));
  // Links, devices and FIFOs among the pictures are left out.
  QStringList images = QDir(dist + QStringLiteral("images"))
                           .entryList({QStringLiteral("*.png")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
  // A package without an images folder yields an empty list and no error, whereas a picture over
  // the size limit stops the build.
  for (const QString& name : images)
    CopyRegularFile(dist + QStringLiteral("images/") + name, target + QStringLiteral("images/") + name);
  report.lines << QStringLiteral("leaflet: leaflet.js, leaflet.css and %1 images from %2").arg(images.size()).arg(leafletDir);
}

}  // namespace

// The path is fixed when the program is compiled.
QString DefaultLeafletDir() { return QStringLiteral(TNB_LEAFLET_DIR); }

QByteArray DefaultServicesIni() {
  const ServiceSettings s = ServiceSettings::Defaults();
  const QStringList lines = {QStringLiteral("[services]"),
                             QStringLiteral("gsi_std=") + s.gsiStd,
                             QStringLiteral("gsi_ort=") + s.gsiOrt,
                             QStringLiteral("gsi_hillshade=") + s.gsiHillshade,
                             QStringLiteral("osm=") + s.osm,
                             QStringLiteral("gsi_dem=") + s.gsiDem,
                             QStringLiteral("gsi_terms=") + s.gsiTerms,
                             QStringLiteral("osm_licence=") + s.osmLicence,
                             QStringLiteral("leaflet_js=") + s.leafletJs,
                             QStringLiteral("leaflet_css=") + s.leafletCss};
  return JoinLinesCrLf(lines);
}

// Looks at top-level names only, not at what lies inside them. Hidden and system entries count, so
// a single stray dot file gives false; a folder that does not exist lists nothing and gives true.
bool IsDataFolderOrEmpty(const QString& folder) {
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (!DataFolderEntries().contains(name)) return false;
  return true;
}

BuildReport BuildDataFolder(const BuildOptions& options) {
  QElapsedTimer timer;
  timer.start();
  BuildReport report;
  if (options.outDir.isEmpty()) throw DataBuildError(QStringLiteral("no output folder given"));
  // cleanPath drops a trailing slash. Without that, "/data/tnb/" plus ".tmp-XXXXXX" would name a
  // folder inside the target instead of one beside it.
  const QString target = QDir::cleanPath(QFileInfo(options.outDir).absoluteFilePath());
  if (QFileInfo(target).exists() && !QFileInfo(target).isDir()) throw DataBuildError(QStringLiteral("%1: not a folder").arg(target));
  if (QFileInfo(target).isDir() && !options.force && !IsDataFolderOrEmpty(target))
    throw DataBuildError(QStringLiteral("%1: the folder holds other files and is not a data folder; choose another folder, or give --force to write into it").arg(target));
  // The target is created first: its lock keeps other writers out while this build removes what
  // killed builds left and moves its files in.
  if (!QDir().mkpath(target)) throw DataBuildError(QStringLiteral("%1: cannot create the folder").arg(target));
  // Declared before tmp and therefore destroyed after it: the temporary folder is removed while
  // the lock is still held, on return and on an exception alike.
  const auto lock = LockForWriting(target);
  RemoveStaleBuildFolders(target);
  // QTemporaryDir deletes the folder in its destructor, so only a killed process leaves one
  // behind.
  QTemporaryDir tmp(target + QStringLiteral(".tmp-XXXXXX"));
  if (!tmp.isValid()) throw DataBuildError(QStringLiteral("%1: cannot create a temporary folder beside it").arg(target));
  const QString root = tmp.path();

  for (const char* sub : {"01", "03", "10/ya", "10/leaflet", "20", "50", "help"})
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));

  // Pictures, icons, help page, Leaflet and settings.
  const QString work = root + QStringLiteral("/10/");
  WriteFileAtomically(work + QStringLiteral("11.10"), EncodeJpeg(SkyPicture()));
  WriteFileAtomically(work + QStringLiteral("12.10"), EncodeJpeg(LensPicture()));
  WriteFileAtomically(work + QStringLiteral("13.10"), EncodeJpeg(MoonSheet()));
  const auto icons = AllMapIcons();
  for (const auto& icon : icons) WriteFileAtomically(work + QStringLiteral("ya/") + icon.fileName, EncodePng(icon.image));
  report.lines << QStringLiteral("pictures: 10/11.10 (sky %1 x %2), 10/12.10 (lens), 10/13.10 (moon phases 0-30); %3 icons in 10/ya")
                      .arg(kSkyWidth)
                      .arg(kSkyHeight)
                      .arg(icons.size());
  // A folder named in the options is used as given, and WriteLeaflet throws if it holds no
  // package. Only a missing default package is tolerated, with a line in the report.
  if (!options.leafletDir.isEmpty() || QFileInfo::exists(DefaultLeafletDir() + QStringLiteral("/dist/leaflet.js")))
    WriteLeaflet(options.leafletDir.isEmpty() ? DefaultLeafletDir() : options.leafletDir, work + QStringLiteral("leaflet/"), report);
  else  // scripts/install-deps.sh could not fetch it: build the rest, say what is missing
    report.lines << QStringLiteral("leaflet: MISSING (no package at %1; run scripts/install-deps.sh, then tnb data build --leaflet DIR); the map pages need it")
                        .arg(DefaultLeafletDir());
  WriteFileAtomically(work + QStringLiteral("services.ini"), DefaultServicesIni());
  WriteFileAtomically(root + QStringLiteral("/help/tnb_help.html"), ReadResource(QStringLiteral(":/databuild/help/tnb_help.html")));

  // Declination for all of Japan.
  const QStringList declination = DeclinationLines();
  // Written with or without demo data, so the copy in the target is replaced on each successful
  // build.
  WriteLinesAtomically(root + QStringLiteral("/03/1307.03"), declination);
  report.lines << QStringLiteral("declination: 03/1307.03, %1 second-level meshes").arg(declination.size());

  if (options.demo) {
    QElapsedTimer phase;
    phase.start();
    const DemoGrid grid = GenerateDemoTerrain();
    report.tiles = WriteDemoTiles(grid, root + QStringLiteral("/01/"));
    report.lines << QStringLiteral("demo terrain: %1 tiles in 01/ (first-level meshes %2%3 to %4%5, %6 x %7), %8 s")
                        .arg(report.tiles)
                        .arg(grid.block.pSouth)
                        .arg(grid.block.uWest)
                        .arg(grid.block.pNorth)
                        .arg(grid.block.uEast)
                        .arg(grid.block.meshRows())
                        .arg(grid.block.meshCols())
                        .arg(phase.elapsed() / 1000.0, 0, 'f', 1);
    phase.restart();
    WriteDemoNames(grid, GenerateDemoNames(grid), root, report);
    report.lines.last() += QStringLiteral(", %1 s").arg(phase.elapsed() / 1000.0, 0, 'f', 1);
  } else {
    // Empty lists, ready for the importers; lists an earlier import filled in the target stay.
    for (const char* name : {"1308.033", "1230.03", "03.03", "150.03", "11.03"})
      if (!QFileInfo::exists(target + QStringLiteral("/03/") + QLatin1String(name)))
        WriteFileAtomically(root + QStringLiteral("/03/") + QLatin1String(name), QByteArray());
    report.lines << QStringLiteral("no terrain and no names (import them with tnb data import-…)");
  }

  int files = 0;
  // Measured before the move, which takes the files out of root.
  report.bytes = FolderBytes(root, &files);
  // Settings the user edited stay.
  QSet<QString> keep;
  if (QFileInfo::exists(target + QStringLiteral("/10/services.ini"))) {
    // Must be spelled as relativeFilePath returns it, with no leading slash, or MoveTreeInto would
    // not match it and would overwrite the user's file.
    keep.insert(QStringLiteral("10/services.ini"));
    report.lines << QStringLiteral("settings: 10/services.ini kept as it was");
  }
  // The target's data files change only from here on, one rename at a time; files moved before an
  // error stay in place.
  MoveTreeInto(root, target, keep);
  report.lines << QStringLiteral("wrote %1: %2 files, %3 MB in %4 s")
                      .arg(target)
                      .arg(files)
                      .arg(report.bytes / 1048576.0, 0, 'f', 1)
                      .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
  return report;
}

}  // namespace tnb::databuild
