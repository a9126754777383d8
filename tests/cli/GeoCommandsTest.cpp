// The tnb query commands mesh, datum, sightline and elevation, run as a separate process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cmath>

#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "geo/TextFile.h"
#include "support/ElevationTile.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTnb.h"

namespace tnb {
namespace {

using test::TnbRun;

// Starts tnb with a controlled environment for each query and checks its exit code, standard
// output and error text. Tests that need elevations first build a small data folder with one tile,
// whose known cell values show which source gave the answer. The online test adds a settings file
// and a loopback server, so that tnb takes the server's value and falls back to the tile when no
// answer comes.
class GeoCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { TNB_SKIP_WITHOUT_TNB(); }
  // withRuntimeFolder false: run as in a root shell or CI, where the session names no runtime folder.
  TnbRun Tnb(const QStringList& args, bool withRuntimeFolder = true) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets Qt start on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The variable is removed explicitly because the copied system environment may hold one from
    // the session running the tests.
    if (withRuntimeFolder)
      env.insert("XDG_RUNTIME_DIR", runtime_.path());
    else
      env.remove("XDG_RUNTIME_DIR");
    return test::RunTnb(args, 30000, env);
  }
  // A data folder with one elevation tile (every cell names its row and column) and a work folder.
  QString MakeDataFolder(const QString& code) {
    const QString root = dataDir_.path() + "/TNB_DATA";
    QDir().mkpath(root + "/01");
    QDir().mkpath(root + "/10");
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns a QString.
    EXPECT_TRUE(test::WriteTile(root + "/01/" + code + ".bh2", test::IndexValue));
    return root;
  }

  // gtest builds a new fixture object for each test, so tests share no folders, and the folders
  // are deleted with the fixture.
  QTemporaryDir runtime_, dataDir_;
};

TEST_F(GeoCommandsTest, MeshGivesTheCodesOfTheTokyoDatumPosition) {
  // Latitude 35.36336 × 1.5 = 53.05 gives 53 and longitude 138.73 − 100 gives 38, hence 5338.
  // Within that cell the position is in row 0 of 5′ and column 5 of 7.5′ (0.7296 × 8 = 5.84),
  // hence 533805.
  TnbRun r = Tnb({"mesh", "--lat", "35.36336", "--lon", "138.729614", "--datum", "tokyo"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("first: 5338\n")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("second: 533805\n"));
  EXPECT_TRUE(r.out.contains("tokyo_lat: 35.36336\n"));

  // WGS84 input is shifted first: near a cell line the shift changes the code.
  const double lat = 35.6812, lon = 139.7485;  // just west of the 139.75 line; its Tokyo position lies east of it
  // Twelve digits keep 139.7485 exact in the text. The default of six would round it, and the
  // comparison to 1e-12 below would fail.
  r = Tnb({"mesh", "--lat", QString::number(lat, 'g', 12), "--lon", QString::number(lon, 'g', 12), "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject j = r.json();
  const GeoPos tokyo = ShiftToDataDatum(lat, lon);
  EXPECT_NEAR(j["tokyo_lat"].toDouble(), tokyo.lat, 1e-12);
  EXPECT_NEAR(j["tokyo_lon"].toDouble(), tokyo.lon, 1e-12);
  EXPECT_EQ(j["first"].toString(), "5339");
  EXPECT_EQ(j["second"].toString(), "533946");
  // The same numbers read as Tokyo datum are not shifted: 0.7485 × 8 = 5.99 stays in column 5. The
  // shift of about 0.003° took the position above to 0.7517 × 8 = 6.01, column 6.
  EXPECT_EQ(Tnb({"mesh", "--lat", QString::number(lat, 'g', 12), "--lon", QString::number(lon, 'g', 12), "--datum", "tokyo", "--json"})
                .json()["second"].toString(),
            "533945");
}

TEST_F(GeoCommandsTest, DatumShiftsBothWays) {
  TnbRun r = Tnb({"datum", "--lat", "35.68", "--lon", "139.77", "--to", "wgs84", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QJsonObject j = r.json();
  EXPECT_NEAR(j["lat"].toDouble(), 35.68322784737121, 1e-10);
  EXPECT_NEAR(j["lon"].toDouble(), 139.76677155676157, 1e-10);
  // The shift is the result minus the input: 35.6832278 − 35.68 = 0.0032278. For the longitude it
  // is negative, as WGS84 values are smaller here.
  EXPECT_NEAR(j["shift_lat"].toDouble(), 0.0032278, 1e-7);
  EXPECT_NEAR(j["shift_lon"].toDouble(), -0.0032284, 1e-7);

  r = Tnb({"datum", "--lat", "35.68322784737121", "--lon", "139.76677155676157", "--to", "tokyo"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split('\n');
  // Guards the indexing of lines[0] to lines[2] below. ASSERT ends the test here if the output is
  // shorter.
  ASSERT_GE(lines.size(), 3) << r.out.toStdString();
  EXPECT_EQ(lines[0], "to: tokyo");
  ASSERT_TRUE(lines[1].startsWith("lat: ") && lines[2].startsWith("lon: ")) << r.out.toStdString();
  EXPECT_NEAR(lines[1].mid(5).toDouble(), 35.68, 1e-6);  // back where it started, within 10 cm
  EXPECT_NEAR(lines[2].mid(5).toDouble(), 139.77, 1e-6);
}

TEST_F(GeoCommandsTest, SightlineConvertsBothPositionsAndReportsTheCurvature) {
  // One degree of latitude is taken as 111.12 km, so 100 km north is 0.89993° more.
  const double north = 35 + 100.0 / 111.12;
  TnbRun r = Tnb({"sightline", "--from-lat", "35", "--from-lon", "139", "--eye", "0", "--to-lat", QString::number(north, 'g', 12),
               "--to-lon", "139", "--height", "0", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QJsonObject j = r.json();
  EXPECT_NEAR(j["distance_km"].toDouble(), 100.0, 0.05);  // the two datum shifts differ a little
  // With both ends at height 0, the straight line dips below the horizontal by half the arc
  // between them: 0.9° / 2 = 0.45°. Flat-earth geometry would give 0.
  EXPECT_NEAR(j["elevation_angle"].toDouble(), -0.450, 0.001);
  const double az = j["azimuth"].toDouble();
  // A bearing of due north may come out just above 0 or just below 360, so both sides are
  // accepted.
  EXPECT_TRUE(az < 0.1 || az > 359.9) << az;

  r = Tnb({"sightline", "--from-lat", "35.36", "--from-lon", "138.73", "--eye", "3776", "--to-lat", "35.36", "--to-lon",
           "139.73", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  j = r.json();
  // The shortest path to a point on the same parallel starts slightly north of east: half of 1° ×
  // sin 35.36° is 0.29°, and 90 − 0.29 = 89.71.
  EXPECT_NEAR(j["azimuth"].toDouble(), 89.71, 0.01);
  // Over about 90.6 km, a drop of 3776 m alone is 2.4°, and the curvature adds about 0.4°.
  EXPECT_LT(j["elevation_angle"].toDouble(), -2.0);
}

TEST_F(GeoCommandsTest, ElevationFromTheLocalTileOrNone) {
  const QString data = MakeDataFolder("533946");
  // The centre of the cell is used so that small errors from the datum shift or the nine printed
  // digits cannot move the lookup into a neighbouring cell.
  const test::WgsPoint p = test::WgsOfCellCentre("533946", 10, 37);
  TnbRun r = Tnb({"elevation", "--lat", QString::number(p.lat, 'g', 9), "--lon", QString::number(p.lon, 'g', 9), "--data", data});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "elevation: 217\nsource: local tile\n");

  // The data folder may also stand before the command, as "--data DIR" or "--data=DIR".
  r = Tnb({"--data", data, "elevation", "--lat", "35.0", "--lon", "139.0", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The position lies in first-level cell 5239, while the folder's one tile belongs to 5339. A
  // missing elevation is a normal answer with exit code 0.
  EXPECT_EQ(r.json()["elevation"].toInt(), kMissingElevation);
  EXPECT_EQ(r.json()["source"].toString(), "none");
  r = Tnb({"--data=" + data, "elevation", "--lat", QString::number(p.lat, 'g', 9), "--lon", QString::number(p.lon, 'g', 9)});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "elevation: 217\nsource: local tile\n");
}

TEST_F(GeoCommandsTest, ErrorsStayOneLineWhenTheSessionNamesNoRuntimeFolder) {
  const QList<QStringList> cases = {
      {"mesh", "--lat", "abc", "--lon", "139"},
      {"datum", "--lat", "35", "--lon", "139"},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // Without XDG_RUNTIME_DIR, Qt may print a warning of its own to standard error, which would
    // make a second line and break the count below.
    const TnbRun r = Tnb(args, false);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("tnb " + args[0] + ": ")) << r.err.toStdString();
  }
  // The unknown command is reported even though the data folder named before it does not exist.
  // The prefix has no command name, unlike the cases above.
  const TnbRun unknown = Tnb({"--data=/nowhere", "meshes"}, false);
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(unknown.err.startsWith("tnb: unknown command")) << unknown.err.toStdString();
  EXPECT_EQ(unknown.err.count('\n'), 1) << unknown.err.toStdString();
}

TEST_F(GeoCommandsTest, OnlineElevationSaysWhichTileAnswered) {
  const QString data = MakeDataFolder("533946");
  test::LoopbackHttpServer server;
  ASSERT_TRUE(WriteTextFileAtomically(data + "/10/services.ini",
                                      ("[services]\ngsi_dem=" + server.baseUrl() + "/dem/{z}/{x}/{y}.txt\n").c_str()));
  // A tile that holds 1234.4 everywhere.
  std::string tile;
  // Builds 256 lines of 256 comma-separated values, with a comma before each value but the first
  // of a line.
  for (int line = 0; line < 256; ++line) {
    for (int c = 0; c < 256; ++c) tile += c ? ",1234.4" : "1234.4";
    tile += "\n";
  }
  const test::WgsPoint p = test::WgsOfCellCentre("533946", 10, 37);
  // At zoom 14 the world is 2 × 2097152 pixels wide, and dividing by 256 gives the tile column.
  // Longitude 139.8 gives 1.77667 × 8192 = 14554.45, so column 14554.
  const double x = (p.lon / 180.0 + 1) * 2097152 / 256;
  // Web Mercator row, counted down from the northern edge at 85.05112878°. The equator gives 8192,
  // half of the 16384 rows.
  const double y = (std::atanh(std::sin(85.05112878 * M_PI / 180)) - std::atanh(std::sin(p.lat * M_PI / 180))) * 2097152 / M_PI / 256;
  const std::string path = "/dem/14/" + std::to_string(static_cast<long long>(x)) + "/" + std::to_string(static_cast<long long>(y)) + ".txt";
  server.serve(path, tile);
  const QStringList where = {"--lat", QString::number(p.lat, 'g', 9), "--lon", QString::number(p.lon, 'g', 9), "--data", data};

  TnbRun r = Tnb(QStringList{"elevation", "--online", "--json"} + where);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The served 1234.4 comes out as a whole number. It differs from the local tile's 217, so the
  // value alone tells the sources apart.
  EXPECT_EQ(r.json()["elevation"].toInt(), 1234);
  EXPECT_EQ(r.json()["source"].toString(), "online tile");
  EXPECT_FALSE(QFileInfo::exists(data + "/10/dem10b.txt"));

  // The path that just answered now hangs, so the next run has to give up after its 500 ms and use
  // the local tile, still with exit code 0.
  server.hang(path);
  r = Tnb(QStringList{"elevation", "--online", "--timeout-ms", "500"} + where);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "elevation: 217\nsource: local tile\n");
  EXPECT_FALSE(QFileInfo::exists(data + "/10/dem10b.txt"));
}

TEST_F(GeoCommandsTest, BadArgumentsGiveOneLineAndStatus2) {
  const QString data = MakeDataFolder("533946");
  const QList<QStringList> cases = {
      {"mesh", "--lon", "139"},                                    // missing latitude
      {"mesh", "--lat", "abc", "--lon", "139"},                    // not a number
      {"mesh", "--lat", "35", "--lon", "nan"},
      {"mesh", "--lat", "50", "--lon", "139"},                     // outside Japan
      {"mesh", "--lat", "35", "--lon", "139", "--datum", "jgd"},
      {"mesh", "--lat", "35", "--lon", "139", "--colour", "red"},  // unknown option
      {"mesh", "--lat", "35", "--lon", "139", "extra"},
      {"datum", "--lat", "35", "--lon", "139"},                    // no --to
      {"datum", "--lat", "35", "--lon", "139", "--to", "mars"},
      {"sightline", "--from-lat", "35", "--from-lon", "139", "--to-lat", "36"},
      {"sightline", "--from-lat", "35", "--from-lon", "139", "--to-lat", "36", "--to-lon", "139", "--eye", "high"},
      {"elevation", "--lat", "35", "--lon", "100", "--data", data},
      {"elevation", "--lat", "35", "--lon", "139", "--data", data + "/nowhere"},
      {"elevation", "--lat", "35", "--lon", "139", "--data", data, "--timeout-ms", "0"},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const TnbRun r = Tnb(args);
    EXPECT_EQ(r.exitCode, 2);
    // Standard output stays empty on an error, so a caller reading results from it gets no partial
    // answer.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("tnb " + args[0] + ": ")) << r.err.toStdString();
  }
}

}  // namespace
}  // namespace tnb
