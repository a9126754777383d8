// Every tnb command that cannot write its output — its standard output on a full disk, its --out
// file or data folder in a missing or read-only folder or on a full disk — exits non-zero with one
// line on stderr and leaves nothing half-written behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtEndian>

#include <map>

#include "geo/GeoPos.h"
#include "support/DataFolder.h"
#include "support/GpxFixture.h"
#include "support/RunTnb.h"
#include "support/SmallDisk.h"
#include "support/TestFolder.h"

namespace tnb {
namespace {

// Drives the tnb executable as a child process and judges it from outside, by exit status, stderr
// text and what is on the disk afterwards. The fixture prepares a small data folder plus one input
// file for the importers and the gpx command, and its two command builders aim the same command
// lines at whichever folder a test chooses. RunTo turns a run into an Outcome and
// ExpectOneLineFailure checks it. The tests differ in how writing is made impossible: a full
// device as standard output, a missing folder, a read-only mount or a filled one. On the two
// mounts, a good data folder has to be built before the disk is spoiled.
constexpr double kLat = 35.0 + 2.5 / 60, kLon = 138.75 + 0.0625;  // Tokyo datum, inside the tiles

// The default of -1 stands for a run that gave no exit status, because it timed out, did not start
// or crashed. ExpectOneLineFailure asks for a value above 0, so such a run does not pass as an
// orderly refusal.
struct Outcome {
  int exitCode = -1;
  QString err;
};

// Runs tnb with its standard output going to stdoutFile (the null device when empty).
Outcome RunTo(const QStringList& args, const QString& stdoutFile = QString()) {
  QProcess p;
  p.setStandardOutputFile(stdoutFile.isEmpty() ? QProcess::nullDevice() : stdoutFile);
  p.start(test::TnbPath(), args);
  // A false return covers a timeout as well as a program that did not start. The second wait reaps
  // the killed child before the QProcess is destroyed.
  if (!p.waitForFinished(test::kTnbTimeoutMs)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  // QProcess::exitCode means something only after a normal exit, so a crash is mapped to -1 here.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}


void ExpectOneLineFailure(const Outcome& o, const QString& what) {
  EXPECT_GT(o.exitCode, 0) << what.toStdString() << "\n" << o.err.toStdString();
  // Splitting an empty string still yields one empty element. That keeps last() valid, and it
  // means a silent failure passes the size check and is caught by the "tnb" prefix check instead.
  const QStringList lines = o.err.trimmed().split(QLatin1Char('\n'));
  EXPECT_EQ(lines.size(), 1) << what.toStdString() << "\n" << o.err.toStdString();
  EXPECT_TRUE(lines.last().startsWith(QLatin1String("tnb"))) << what.toStdString() << "\n" << o.err.toStdString();
}

// One SRTM-style elevation raster (1° × 1°, 1201 × 1201 big-endian posts) that GDAL reads by its name.
void WriteHgt(const QString& path) {
  QByteArray bytes(1201 * 1201 * 2, '\0');
  // The height depends on the column alone, from 100 at the west edge to 1300 at the east edge,
  // the same in each row. i = 1201 starts the second row and gives 100 again.
  for (int i = 0; i < 1201 * 1201; ++i) qToBigEndian<qint16>(static_cast<qint16>(100 + i % 1201), bytes.data() + 2 * i);
  test::WriteAll(path, bytes);
}

class CliOutputFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    TNB_SKIP_WITHOUT_TNB();
    // Flat ground at 300 m around the observer, so the 800 m summit added next, 3 km to the north,
    // stands clear above it.
    folder_.WriteTiles(kLat - 0.05, kLon - 0.08, kLat + 0.05, kLon + 0.08, [](double, double) { return test::Terrain{300, 0}; });
    const GeoPos near = test::Offset(kLat, kLon, 3, 0);
    folder_.AddSummit("近山", "チカヤマ", 800, near.lat, near.lon, 1);
    // The data folder is laid out in the Tokyo datum while the command line takes map-datum
    // positions, so the observer is shifted before being passed as an argument. Passing kLat and
    // kLon directly would move the eye several hundred metres.
    const GeoPos wgs = ShiftToMapDatum(kLat, kLon).pos;
    at_ = {"--lat", QString::number(wgs.lat, 'f', 6), "--lon", QString::number(wgs.lon, 'f', 6)};
    test::WriteAll(inputs_.filePath("summits.csv"), test::kSummits);
    test::WriteAll(inputs_.filePath("places.csv"), "name,reading,elevation,lat,lon,kind\n広場,ひろば,10,35.5,138.5,11\n");
    test::WriteAll(inputs_.filePath("towns.csv"), "name,reading,prefecture,elevation,lat,lon\n町,まち,県,,35.5,138.5\n");
    test::WriteAll(inputs_.filePath("track.gpx"), test::Gpx11("<trk><trkseg>" + test::Trkpt("35.1", "138.8", "500", "2024-05-03T01:00:00Z") +
                                                             test::Trkpt("35.2", "138.9", "600", "2024-05-03T02:00:00Z") +
                                                             "</trkseg></trk>"));
    // The raster spans 35–36° N and 138–139° E, so the --bbox used by the import-dem command lies
    // inside it.
    WriteHgt(inputs_.filePath("N35E138.hgt"));
  }
  QStringList Data() const { return {"--data", folder_.root()}; }
  QString Input(const QString& name) const { return inputs_.filePath(name); }
  // The commands that write a file (--out FILE), aimed into a folder.
  std::vector<QStringList> FileCommands(const QString& folder) const {
    // --data goes before the command name and the position after it. Both outputs go straight into
    // the folder, with no subfolder to create first.
    return {Data() + QStringList{"render", "panorama"} + at_ + QStringList{"--range", "10", "--out", folder + "/p.jpg"},
            Data() + QStringList{"kml"} + at_ + QStringList{"--out", folder + "/k.kml"}};
  }
  // The commands that change a data folder.
  std::vector<QStringList> DataCommands(const QString& data) const {
    // The tests pick commands out by args[1], so the subcommand has to stay in second place. The
    // tile URL points at the local machine and has a short timeout, so that command ends quickly
    // without touching a real server.
    return {{"data", "build", "--out", data},
            {"data", "import-summits", "--out", data, Input("summits.csv")},
            {"data", "import-places", "--out", data, Input("places.csv")},
            {"data", "import-municipalities", "--out", data, Input("towns.csv")},
            {"data", "import-dem", "--out", data, "--bbox", "35.0,138.0,35.09,138.13", Input("N35E138.hgt")},
            {"data", "import-gsi-tiles", "--out", data, "--bbox", "35.0,138.0,35.01,138.01", "--url",
             "http://127.0.0.1:9/{z}/{x}/{y}.txt", "--timeout-ms", "500"}};
  }

  test::DataFolder folder_;
  QTemporaryDir inputs_;
  QStringList at_;
};

TEST_F(CliOutputFailure, AFullStandardOutputFailsEveryCommand) {
  QTemporaryDir out;
  // Order matters at the end of this list: import-summits writes into the TNB_DATA folder that the
  // build line before it created, although that build itself exits non-zero because its report
  // cannot be written.
  const std::vector<QStringList> commands = {
      {"--help"},
      {"mesh", "--help"},
      Data() + QStringList{"mesh"} + at_,
      Data() + QStringList{"datum"} + at_ + QStringList{"--to", "tokyo"},
      Data() + QStringList{"sightline", "--from-lat", "35", "--from-lon", "138", "--to-lat", "35.1", "--to-lon", "138.1"},
      Data() + QStringList{"elevation"} + at_,
      Data() + QStringList{"visible"} + at_ + QStringList{"--range", "10"},
      Data() + QStringList{"almanac"} + at_ + QStringList{"--date", "2024-05-03", "--json"},
      Data() + QStringList{"sky"} + at_ + QStringList{"--time", "2024-05-03 12:00:00"},
      Data() + QStringList{"align"} + at_ + QStringList{"--azimuth", "90", "--altitude", "1", "--body", "sun", "--from", "2024-05-03"},
      {"gpx", Input("track.gpx")},
      Data() + QStringList{"render", "panorama"} + at_ + QStringList{"--range", "10", "--json", "--out", out.filePath("p.png")},
      Data() + QStringList{"kml"} + at_ + QStringList{"--out", out.filePath("k.kml")},
      {"data", "build", "--out", out.filePath("TNB_DATA")},
      {"data", "import-summits", "--out", out.filePath("TNB_DATA"), Input("summits.csv")},
  };
  for (const QStringList& args : commands) {
    // On Linux, /dev/full accepts being opened and fails writes with "no space left", so the error
    // surfaces when output is written or flushed, not at start-up.
    const Outcome o = RunTo(args, QStringLiteral("/dev/full"));
    ExpectOneLineFailure(o, args.join(' '));
    EXPECT_TRUE(o.err.contains(QLatin1String("cannot write the output"))) << o.err.toStdString();
  }
  // The files written before the report failed are whole: the picture, the KML file, the folder.
  EXPECT_TRUE(QImage(out.filePath("p.png")).width() > 0);
  // The closing tags are the last bytes of the file, so a KML file cut short anywhere fails here.
  EXPECT_TRUE(test::ReadAll(out.filePath("k.kml")).endsWith("</Folder></kml>\r\n"));
  EXPECT_GT(QFileInfo(out.filePath("TNB_DATA/03/1307.03")).size(), 1000000);
}

TEST_F(CliOutputFailure, AMissingFolderFailsEveryWritingCommandAndCreatesNothing) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing");
  auto commands = FileCommands(missing);
  for (const QStringList& args : DataCommands(missing))
    if (args[1] != QLatin1String("build")) commands.push_back(args);  // a build creates its folder
  for (const QStringList& args : commands) {
    ExpectOneLineFailure(RunTo(args), args.join(' '));
    // Checked after each run rather than once at the end, so the message names the command that
    // created the folder, and a later command cannot profit from it.
    EXPECT_FALSE(QFileInfo::exists(missing)) << args.join(' ').toStdString();
  }
}

TEST_F(CliOutputFailure, AReadOnlyFolderFailsEveryWritingCommandAndStaysAsItWas) {
  test::SmallDisk disk(QStringLiteral("16m"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const QString data = disk.path() + QStringLiteral("/TNB_DATA");
  // The imports need an existing data folder, so it is built while the disk is still writable. The
  // build command is then run again below, this time over a folder it cannot change.
  ASSERT_EQ(RunTo({"data", "build", "--out", data}).exitCode, 0);
  ASSERT_TRUE(disk.makeReadOnly());
  const auto before = test::FolderSnapshot(disk.path());
  auto commands = FileCommands(disk.path());
  for (const QStringList& args : DataCommands(data)) commands.push_back(args);
  for (const QStringList& args : commands) {
    const Outcome o = RunTo(args);
    ExpectOneLineFailure(o, args.join(' '));
    // The tile import could also fail because nothing answers its URL. Requiring "read-only" here
    // means the folder problem has to be the one reported.
    EXPECT_TRUE(o.err.contains(QLatin1String("read-only"), Qt::CaseInsensitive)) << o.err.toStdString();
  }
  EXPECT_EQ(test::FolderSnapshot(disk.path()), before);
}

TEST_F(CliOutputFailure, AFullDiskFailsEveryWritingCommandAndLeavesNothingHalfWritten) {
  test::SmallDisk disk(QStringLiteral("16m"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const QString data = disk.path() + QStringLiteral("/TNB_DATA");
  ASSERT_EQ(RunTo({"data", "build", "--out", data}).exitCode, 0);
  // Filling comes after the build, and the snapshot after the filling, so the snapshot includes
  // whatever takes up the space.
  disk.fill();
  const auto before = test::FolderSnapshot(disk.path());
  auto commands = FileCommands(disk.path());
  for (const QStringList& args : DataCommands(data))
    if (!args[1].startsWith(QLatin1String("import-gsi"))) commands.push_back(args);  // it fetches nothing here
  for (const QStringList& args : commands) {
    const Outcome o = RunTo(args);
    ExpectOneLineFailure(o, args.join(' '));
    EXPECT_TRUE(o.err.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)) << o.err.toStdString();
    // Compared after each command: a temporary file left behind, or an existing data file
    // truncated before its replacement was complete, shows up against the command that caused it.
    EXPECT_EQ(test::FolderSnapshot(disk.path()), before) << args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace tnb
