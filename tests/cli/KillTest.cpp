// The builder and the importers killed at random moments: afterwards every file of the data
// folder is whole (its contents before the run or after a complete run, never torn or missing),
// and the next run completes and removes what the killed one left.
#include <sys/stat.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <cpl_conv.h>
#include <gtest/gtest.h>

#include <map>

#include "support/RunTnb.h"
#include "support/TestFolder.h"
#include "databuild/AtomicWrite.h"
#include "geo/DataFolderLock.h"

using namespace tnb;

namespace {

using Files = std::map<QString, QByteArray>;

// The folder's files (relative path → contents), without temporaries and the lock.
Files Snapshot(const QString& folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // The lock and the helper file its stale-lock removal may leave behind are no data.
    if (databuild::IsTemporaryName(it.fileName()) || it.fileName().startsWith(QLatin1String(DataFolderLock::kFileName)))
      continue;
    files[QDir(folder).relativeFilePath(path)] = test::ReadAll(path);
  }
  return files;
}

int TemporariesUnder(const QString& folder) {
  int n = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    if (databuild::IsTemporaryName(QFileInfo(it.next()).fileName())) ++n;
  return n;
}

// Copies the folder's files (as Snapshot sees them).
void CopyFolder(const QString& from, const QString& to) {
  for (const auto& [rel, bytes] : Snapshot(from)) test::WriteAll(to + QLatin1Char('/') + rel, bytes);
}

QString Tnb() { return test::TnbPath(); }

// Runs tnb; returns its run time in milliseconds (asserting success).
qint64 RunWhole(const QStringList& args) {
  QElapsedTimer timer;
  timer.start();
  const auto r = test::RunTnb(args);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  return timer.elapsed();
}

// Starts tnb and kills it (SIGKILL) after delayMs unless it has ended; true when it was killed.
bool RunAndKill(const QStringList& args, int delayMs) {
  QProcess p;
  p.start(Tnb(), args);
  if (!p.waitForStarted(10000)) return false;
  if (p.waitForFinished(delayMs)) return false;
  p.kill();
  p.waitForFinished(10000);
  return true;
}

// Starts tnb and kills it as soon as the folder watched changes (a file is moved into it);
// true when it was killed.
bool RunAndKillOnChange(const QStringList& args, const QString& watched) {
  auto stamp = [&] {
    struct stat st {};
    ::stat(QFile::encodeName(watched).constData(), &st);
    return std::pair{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  };
  const auto before = stamp();
  QProcess p;
  p.start(Tnb(), args);
  if (!p.waitForStarted(10000)) return false;
  while (stamp() == before)
    if (p.waitForFinished(1)) return false;
  p.kill();
  p.waitForFinished(10000);
  return true;
}

// Asserts that every file of the folder is as before or as after a complete run, and none is missing.
void ExpectWhole(const QString& folder, const Files& before, const Files& after, const std::string& when) {
  const Files now = Snapshot(folder);
  for (const auto& [rel, bytes] : now) {
    const auto b = before.find(rel), a = after.find(rel);
    const bool whole = (b != before.end() && b->second == bytes) || (a != after.end() && a->second == bytes);
    ASSERT_TRUE(whole) << rel.toStdString() << " is torn after a kill " << when;
  }
  for (const auto& [rel, bytes] : before) ASSERT_TRUE(now.count(rel)) << rel.toStdString() << " is missing after a kill " << when;
}

// Kills the writer `trials` times at random moments within its whole run time (every other one
// in its last fifth, where the files are moved into place); after each kill every file must be
// as before or as after a complete run.
void KillRepeatedly(const QString& folder, const QStringList& args, const Files& before, const Files& after, qint64 wholeMs, int trials) {
  const quint32 seed = QRandomGenerator::global()->generate();
  QRandomGenerator random(seed);
  int killed = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const quint32 span = static_cast<quint32>(wholeMs + 1);
    const int delay = static_cast<int>(trial % 2 ? span * 4 / 5 + random.bounded(span / 5 + 1) : random.bounded(span));
    if (RunAndKill(args, delay)) ++killed;
    ExpectWhole(folder, before, after, "at " + std::to_string(delay) + " ms (seed " + std::to_string(seed) + ")");
    if (::testing::Test::HasFatalFailure()) return;
  }
  std::printf("%s: %d of %d runs killed (seed %u, a whole run %lld ms)\n", qPrintable(args.mid(0, 2).join(' ')), killed, trials, seed,
              static_cast<long long>(wholeMs));
  // The next run completes, removes the leftovers and gives the complete result.
  RunWhole(args);
  EXPECT_EQ(TemporariesUnder(folder), 0);
  EXPECT_TRUE(Snapshot(folder) == after) << "the run after the kills differs from a complete run";
}

// A WGS84 raster of 1.5″ pixels over a few tiles around 35.35 N 138.65 E holding a plane plus offset.
QString MakeRaster(const QString& path, double offset) {
  GDALAllRegister();
  const double px = 1.5 / 3600;
  const int w = 600, h = 360;
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8().constData(), w, h, 1, GDT_Float32, nullptr);
  double gt[6] = {138.55, px, 0, 35.45, 0, -px};
  GDALSetGeoTransform(ds, gt);
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(srs, 4326);
  char* wkt = nullptr;
  OSRExportToWkt(srs, &wkt);
  GDALSetProjection(ds, wkt);
  CPLFree(wkt);
  OSRDestroySpatialReference(srs);
  std::vector<float> data(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data[static_cast<size_t>(y) * w + x] = static_cast<float>(offset + 2 * x + 3 * y);
  EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, w, h, data.data(), w, h, GDT_Float32, 0, 0), CE_None);
  GDALClose(ds);
  return path;
}

QByteArray Summits(int n, int elevationOffset) {
  QByteArray out = "name,reading,prefecture,elevation,lat,lon,class\n";
  for (int i = 0; i < n; ++i)
    out += QStringLiteral("山%1,,,%2,%3,%4,9\n").arg(i).arg(500 + elevationOffset + i).arg(34.5 + (i % 97) * 0.02).arg(137.5 + (i % 89) * 0.03).toUtf8();
  return out;
}

class Killed : public ::testing::Test {
 protected:
  void SetUp() override {
    TNB_SKIP_WITHOUT_TNB();
  }
};

}  // namespace

TEST_F(Killed, RebuildOfTheDemoFolderNeverLosesAFile) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("TNB_DATA");
  const QStringList args = {"data", "build", "--demo", "--out", folder};
  const qint64 whole = RunWhole(args);
  const Files built = Snapshot(folder);
  ASSERT_GT(built.size(), 700u);
  // A rebuild writes the same bytes: after any kill the folder must be exactly as it was. Kills
  // the moment the new tiles start moving in, then at random moments.
  for (int trial = 0; trial < 2; ++trial) {
    EXPECT_TRUE(RunAndKillOnChange(args, folder + QStringLiteral("/01")));
    ExpectWhole(folder, built, built, "while the tiles move in");
  }
  KillRepeatedly(folder, args, built, built, whole, 4);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString(), "TNB_DATA")
      << "a killed build's folder stays beside";
}

TEST_F(Killed, ImportsLeaveEachFileWhole) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("TNB_DATA");
  ASSERT_GE(RunWhole({"data", "build", "--out", folder}), 0);
  // Earlier imports, then the imports that are killed (they change every file they touch).
  test::WriteAll(dir.filePath("s0.csv"), Summits(3000, 0));
  test::WriteAll(dir.filePath("s1.csv"), Summits(3000, 1));
  const QString dem0 = MakeRaster(dir.filePath("dem0.tif"), 100), dem1 = MakeRaster(dir.filePath("dem1.tif"), 900);
  RunWhole({"data", "import-summits", "--out", folder, dir.filePath("s0.csv")});
  RunWhole({"data", "import-dem", "--out", folder, dem0});
  for (const QStringList& args : {QStringList{"data", "import-summits", "--out", folder, dir.filePath("s1.csv")},
                                  QStringList{"data", "import-dem", "--out", folder, dem1}}) {
    // The result of a complete run, on a copy.
    const QString copy = dir.filePath("copy");
    QDir(copy).removeRecursively();
    CopyFolder(folder, copy);
    QStringList copyArgs = args;
    copyArgs[3] = copy;
    const qint64 whole = RunWhole(copyArgs);
    const Files after = Snapshot(copy);
    ASSERT_NE(after, Snapshot(folder)) << args.join(' ').toStdString() << " changes nothing";
    KillRepeatedly(folder, args, Snapshot(folder), after, whole, 8);
  }
}
