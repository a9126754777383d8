// The tnb data commands that import summit lists and GSI elevation tiles, run as a separate process.
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "geo/GeoPos.h"
#include "support/GsiTileService.h"
#include "support/RunTnb.h"
#include "support/TestFolder.h"

using namespace tnb;
using namespace tnb::databuild;
using namespace tnb::test;

namespace {

// Runs the tnb importers as a child process against temporary folders and judges them by exit
// code, output text and the files they leave. The first test imports a good list, hashes one file
// of the folder, then imports a list with a faulty row and compares the hash. The second writes a
// settings file that names a loopback HTTP server, imports tiles from it, and then repeats the
// command with input that has to fail.
QString PathIn(const QTemporaryDir& d, const char* rel) { return d.path() + QLatin1Char('/') + QLatin1String(rel); }

}  // namespace

TEST(CsvImport, CommandReportsTheBadLineAndFailsWithoutTouchingTheFolder) {
  TNB_SKIP_WITHOUT_TNB();
  QTemporaryDir data;
  test::WriteAll(PathIn(data, "good.csv"), kSummits);
  ASSERT_EQ(test::RunTnb({"data", "import-summits", "--out", data.path(), PathIn(data, "good.csv")}).exitCode, 0);
  const QByteArray before = test::Sha1(data.path() + QStringLiteral("/03/5338.033"));
  test::WriteAll(PathIn(data, "bad.csv"), QByteArray(kSummits) + "北岳,キタダケ,山梨県,high,35.67,138.23,1\n");
  const auto r = test::RunTnb({"data", "import-summits", "--out", data.path(), PathIn(data, "bad.csv")});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains(PathIn(data, "bad.csv") + QStringLiteral(":5:"))) << r.err.toStdString();
  int errorLines = 0;
  for (const QString& line : r.err.split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("tnb "))) ++errorLines;
  EXPECT_EQ(errorLines, 1) << r.err.toStdString();
  EXPECT_EQ(test::Sha1(data.path() + QStringLiteral("/03/5338.033")), before);
}

TEST(GsiTileImport, CommandUsesTheElevationServiceOfTheSettings) {
  TNB_SKIP_WITHOUT_TNB();
  test::LoopbackHttpServer server;
  ServeTiles(server, false);
  QTemporaryDir out;
  // The folder's settings name the loopback server as the elevation service.
  test::WriteAll(out.filePath("10/services.ini"),
                 QByteArray("[services]\r\ngsi_dem=") + server.baseUrl().c_str() + "/dem/{z}/{x}/{y}.txt\r\n");
  const QString box = QStringLiteral("%1,%2,%3,%4").arg(kBox.south).arg(kBox.west).arg(kBox.north).arg(kBox.east);
  // The command line gives no --url, so requests that reach the loopback server show that the
  // settings file was read.
  const auto r = test::RunTnb({"data", "import-gsi-tiles", "--out", out.path(), "--bbox", box, "--zoom", QString::number(kZoom)});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("tiles: "))) << r.out.toStdString();
  EXPECT_FALSE(server.requests().empty());
  const GeoPos t = PostPosition(MeshOrigin(QStringLiteral("533805")), 60, 60);
  // The post's position is on the data datum and the served plane on the map datum, so it is
  // shifted before the plane is evaluated.
  const GeoPos w = ShiftToMapDatum(t.lat, t.lon).pos;
  // Allows for rounding to a whole metre (at most 0.5) plus a small margin.
  EXPECT_NEAR(test::TilePost(out.filePath("01/533805.bh2"), 60, 60).first, Plane(GlobalX(w.lon), GlobalY(w.lat)), 0.51);
  // A dead server: nothing fetched, a one-line error, no tiles written.
  QTemporaryDir empty;
  const auto dead = test::RunTnb({"data", "import-gsi-tiles", "--out", empty.path(), "--bbox", box, "--zoom", "10", "--url",
                                  QString::fromStdString(server.baseUrl()) + "/none/{z}/{x}/{y}.txt"});
  EXPECT_NE(dead.exitCode, 0);
  EXPECT_TRUE(dead.err.contains(QStringLiteral("no tile could be fetched"))) << dead.err.toStdString();
  // Zoom levels and time-outs that are not whole numbers in range stop before any download.
  const size_t asked = server.requests().size();
  // 1e10 and 1e12 are whole numbers but exceed a 32-bit int. The first entry spells out std::pair
  // so that the list's element type can be deduced.
  for (const auto& [option, value] : {std::pair{"--zoom", "14.5"}, {"--zoom", "1e10"}, {"--zoom", "-1"}, {"--timeout-ms", "1e12"}}) {
    const auto bad = test::RunTnb({"data", "import-gsi-tiles", "--out", empty.path(), "--bbox", box, option, value});
    EXPECT_NE(bad.exitCode, 0) << option << " " << value;
    EXPECT_TRUE(bad.err.contains(QString::fromLatin1(option))) << bad.err.toStdString();
  }
  EXPECT_EQ(server.requests().size(), asked);
  EXPECT_FALSE(QFileInfo::exists(empty.filePath("01/533805.bh2")));
}
