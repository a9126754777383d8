// GSI elevation tiles (text and PNG) fetched from a loopback server and imported into tiles.
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include "TestFolder.h"
#include "databuild/AtomicWrite.h"
#include "databuild/DemImporter.h"
#include "databuild/GsiTileSource.h"
#include "databuild/TileWriter.h"
#include "geo/GeoPos.h"
#include "support/LoopbackHttpServer.h"

using namespace tnb;
using namespace tnb::databuild;

namespace {

// Follows elevations from a tile server into a finished tile file. TextTile and PngTile encode the
// same sloping plane, ServeTiles offers them on a loopback server, GsiTileSource fetches and
// caches them, and the import writes 01/533805.bh2. Tests then read posts back with test::TilePost
// and compare them with Plane at the same spot, so GlobalX and GlobalY serve both to make the data
// and to check it. The DecodeGsiTile tests need no server and feed bytes directly, and the last
// test drives the import through the tnb command.
constexpr int kZoom = 10;

// Web Mercator pixel column. At zoom 10 the world is 256 × 1024 = 262144 pixels wide, so 138.7 E
// gives 318.7 / 360 × 262144 ≈ 232070, which lies in tile column 906.
double GlobalX(double lon) { return (lon + 180.0) / 360.0 * 256.0 * (1 << kZoom); }
// Rows count from the north, so a larger value lies farther south: 35.38 N gives about 103496, in
// tile row 404. At a pole 1 − s or 1 + s becomes 0 and the result is infinite.
double GlobalY(double lat) {
  const double s = std::sin(lat * kDegToRad);
  return (1.0 - std::log((1 + s) / (1 - s)) / (2 * kPi)) / 2.0 * 256.0 * (1 << kZoom);
}
// A plane in global pixel coordinates, reproduced exactly by bilinear sampling.
double Plane(double gx, double gy) { return 800.0 + 0.5 * (gx - 232000) - 0.3 * (gy - 103000); }
// No data (sea) south of this latitude.
constexpr double kSeaSouthOf = 35.345;

QByteArray TextTile(long long tx, long long ty) {
  QByteArray out;
  for (int j = 0; j < 256; ++j) {
    for (int i = 0; i < 256; ++i) {
      // A value belongs to the centre of its pixel, hence the halves. Without them the data would
      // sit half a pixel off, 0.25 − 0.15 = 0.1 m on this plane.
      const double gx = tx * 256.0 + i + 0.5, gy = ty * 256.0 + j + 0.5;
      if (i) out += ',';
      out += gy > GlobalY(kSeaSouthOf) ? QByteArray("e") : QByteArray::number(Plane(gx, gy), 'f', 2);
    }
    out += '\n';
  }
  return out;
}

// Packs centimetres into the 24 bits of red, green and blue: 800 m is 80000 = 1 × 65536 + 56 × 256
// + 128, the colour (1, 56, 128).
QByteArray PngTile(long long tx, long long ty) {
  QImage img(256, 256, QImage::Format_RGB32);
  for (int j = 0; j < 256; ++j)
    for (int i = 0; i < 256; ++i) {
      const double gx = tx * 256.0 + i + 0.5, gy = ty * 256.0 + j + 0.5;
      long v = 1L << 23;
      if (gy <= GlobalY(kSeaSouthOf)) {
        v = std::lround(Plane(gx, gy) * 100);
        // Negative heights wrap round to the upper half of the 24-bit range: −1 m is −100, stored
        // as 16777216 − 100 = 16777116.
        if (v < 0) v += 1L << 24;
      }
      img.setPixel(i, j, qRgb((v >> 16) & 255, (v >> 8) & 255, v & 255));
    }
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes;
}

// The Tokyo-datum mesh 533805 (about 35.337–35.420 N, 138.622–138.747 E in WGS84).
const WgsBox kBox{35.336, 138.620, 35.421, 138.749};

// Rows run from the box's northern edge to its southern one because tile numbers grow southwards.
// At zoom 10 the whole of kBox falls into one tile, x 906 and y 404.
void ServeTiles(test::LoopbackHttpServer& server, bool png) {
  for (long long ty = static_cast<long long>(GlobalY(kBox.north)) / 256; ty <= static_cast<long long>(GlobalY(kBox.south)) / 256; ++ty)
    for (long long tx = static_cast<long long>(GlobalX(kBox.west)) / 256; tx <= static_cast<long long>(GlobalX(kBox.east)) / 256; ++tx) {
      const std::string path = "/dem/" + std::to_string(kZoom) + "/" + std::to_string(tx) + "/" + std::to_string(ty) + (png ? ".png" : ".txt");
      if (png)
        server.serve(path, PngTile(tx, ty).toStdString(), "image/png");
      else
        server.serve(path, TextTile(tx, ty).toStdString(), "text/plain");
    }
}

}  // namespace

class GsiTileImport : public ::testing::TestWithParam<bool> {};

TEST_P(GsiTileImport, TilesAreFetchedCachedAndImported) {
  const bool png = GetParam();
  test::LoopbackHttpServer server;
  ServeTiles(server, png);
  QTemporaryDir out;
  const QString url = QString::fromStdString(server.baseUrl()) + (png ? "/dem/{z}/{x}/{y}.png" : "/dem/{z}/{x}/{y}.txt");
  auto source = std::make_unique<GsiTileSource>(url, kZoom, kBox, out.filePath("10/gsi-cache"));
  // The fetch has to come before the source is moved into the vector, which leaves this pointer
  // null.
  const auto fetched = source->fetch(5000);
  EXPECT_GT(fetched.downloaded, 0);
  EXPECT_EQ(fetched.missing, 0);
  DemImportOptions o;
  o.outDir = out.path();
  std::vector<std::unique_ptr<ElevationSource>> sources;
  sources.push_back(std::move(source));
  ImportElevation(o, std::move(sources));

  const QString tile = out.filePath("01/533805.bh2");
  ASSERT_TRUE(QFileInfo::exists(tile));
  for (auto [k, c] : {std::pair{0, 0}, {50, 120}, {100, 199}}) {
    const GeoPos t = PostPosition(MeshOrigin(QStringLiteral("533805")), k, c);
    // Posts are laid out in the Tokyo datum but the plane is in WGS84 pixels, so the position is
    // shifted before the comparison.
    const GeoPos w = ShiftToMapDatum(t.lat, t.lon).pos;
    const auto [e, d] = test::TilePost(tile, k, c);
    // Tiles hold whole metres, so rounding alone may cost 0.5 m. The rest allows for the two
    // decimals of the source.
    EXPECT_NEAR(e, Plane(GlobalX(w.lon), GlobalY(w.lat)), 0.51) << "row " << k << " column " << c;
    EXPECT_EQ(d, 0);
  }
  // South of the data: "e" / 2²³ means sea.
  const auto [e, d] = test::TilePost(tile, 199, 100);
  // Row 199 lies at about 35.337 N, south of kSeaSouthOf. Sea reads back as digit 9 with an
  // elevation below 0, where the land posts above have digit 0.
  EXPECT_EQ(d, 9);
  EXPECT_LT(e, 0);

  // A second run reads the cache and asks the server nothing.
  const size_t asked = server.requests().size();
  // A new object on the same cache folder, so what it finds must come from disk and not from the
  // first one's memory.
  GsiTileSource again(url, kZoom, kBox, out.filePath("10/gsi-cache"));
  const auto second = again.fetch(5000);
  EXPECT_EQ(second.downloaded, 0);
  EXPECT_EQ(second.cached, fetched.downloaded);
  EXPECT_EQ(server.requests().size(), asked);
}

INSTANTIATE_TEST_SUITE_P(TextAndPng, GsiTileImport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Png") : std::string("Text"); });

TEST(GsiTileImport, AnErrorPageServedAsATileIsNotCached) {
  test::LoopbackHttpServer server;
  QTemporaryDir out;
  const QString url = QString::fromStdString(server.baseUrl()) + "/dem/{z}/{x}/{y}.txt";
  const long long tx = static_cast<long long>(GlobalX(138.7)) / 256, ty = static_cast<long long>(GlobalY(35.38)) / 256;
  const std::string path = "/dem/" + std::to_string(kZoom) + "/" + std::to_string(tx) + "/" + std::to_string(ty) + ".txt";
  const WgsBox oneTile{35.379, 138.699, 35.381, 138.701};
  server.serve(path, "<html><body>Service busy</body></html>", "text/html");
  GsiTileSource first(url, kZoom, oneTile, out.filePath("cache"));
  try {
    first.fetch(5000);
    ADD_FAILURE() << "an undecodable tile was accepted";
  } catch (const DataBuildError& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("/%1/%2.txt").arg(tx).arg(ty)), -1) << e.what();
  }
  // Once the server sends the tile, the next run downloads it instead of failing on a cached page.
  server.serve(path, TextTile(tx, ty).toStdString(), "text/plain");
  // The same cache folder as before: had the page been kept, this run would count a cached tile or
  // fail again.
  GsiTileSource second(url, kZoom, oneTile, out.filePath("cache"));
  const auto fetched = second.fetch(5000);
  EXPECT_EQ(fetched.downloaded, 1);
  EXPECT_EQ(fetched.cached, 0);
  const auto v = second.nearest(35.38, 138.70);
  ASSERT_EQ(v.kind, SampleKind::Value);
  // The nearest pixel's centre is at most half a pixel away in each direction, which is 0.5 × 0.5
  // + 0.3 × 0.5 = 0.4 m on the plane, plus rounding.
  EXPECT_NEAR(v.value, Plane(GlobalX(138.70), GlobalY(35.38)), 0.6);
}

TEST(GsiTileDecode, PngValuesNegativeAndNoData) {
  QImage img(256, 256, QImage::Format_RGB32);
  img.fill(qRgb(0x80, 0, 0));                 // 2²³: no data
  img.setPixel(0, 0, qRgb(0x00, 0x04, 0xD2));  // 1234 → 12.34 m
  img.setPixel(1, 0, qRgb(0xFF, 0xFB, 0x2E));  // 2²⁴ − 1234 → −12.34 m
  img.setPixel(2, 0, qRgb(0x05, 0xC0, 0xE8));  // 377,064 → 3770.64 m
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  const auto v = DecodeGsiTile(bytes, "t.png");
  EXPECT_NEAR(v[0], 12.34, 1e-4);
  EXPECT_NEAR(v[1], -12.34, 1e-4);
  EXPECT_NEAR(v[2], 3770.64, 1e-3);
  EXPECT_TRUE(std::isnan(v[3]));
}

TEST(GsiTileDecode, ValuesNoTerrainHasAreUnusable) {
  // Overflowed or fill values are no data (+infinity), not 0 m and not sea ("e" stays NaN).
  const QByteArrayList bad = {"1e30", "-1e30", "inf", "-inf", "nan", "10001", "-10001"};
  QByteArray text;
  for (int j = 0; j < 256; ++j) {
    QByteArrayList row;
    for (int i = 0; i < 256; ++i) row << (j == 0 && i < bad.size() ? bad[i] : j == 0 && i == bad.size() ? QByteArray("e") : QByteArray("4800"));
    text += row.join(',') + '\n';
  }
  const auto v = DecodeGsiTile(text, "tile.txt");
  // Even −1e30, −inf and nan must come back as plus infinity, a single mark for unusable values.
  // They must differ from NaN because the import writes sea as sea but fills unusable values in.
  for (int i = 0; i < bad.size(); ++i) EXPECT_TRUE(std::isinf(v[i]) && v[i] > 0) << bad[i].toStdString() << " gave " << v[i];
  EXPECT_TRUE(std::isnan(v[bad.size()]));
  EXPECT_EQ(v[256], 4800.0f) << "a plausible value beyond what tiles hold is kept (and clamped when written)";
}

TEST(GsiTileImport, UnusableValuesAreFilledFromTheirNeighbours) {
  // 800 m everywhere but a patch of overflowed values around 35.38 N 138.68 E.
  test::LoopbackHttpServer server;
  const double px = GlobalX(138.68), py = GlobalY(35.38);
  for (long long ty = static_cast<long long>(GlobalY(kBox.north)) / 256; ty <= static_cast<long long>(GlobalY(kBox.south)) / 256; ++ty)
    for (long long tx = static_cast<long long>(GlobalX(kBox.west)) / 256; tx <= static_cast<long long>(GlobalX(kBox.east)) / 256; ++tx) {
      QByteArray out;
      for (int j = 0; j < 256; ++j) {
        for (int i = 0; i < 256; ++i) {
          // About 12 × 12 pixels. The posts tested below go up to 10 columns of 0.000625° (4.6
          // pixels) and 10 rows of 1/2400° (3.7 pixels) from the centre, so they lie inside the
          // patch.
          const bool patch = std::fabs(tx * 256.0 + i - px) < 6 && std::fabs(ty * 256.0 + j - py) < 6;
          if (i) out += ',';
          out += patch ? ((i + j) % 2 ? "1e30" : "-inf") : "800";
        }
        out += '\n';
      }
      server.serve("/dem/10/" + std::to_string(tx) + "/" + std::to_string(ty) + ".txt", out.toStdString(), "text/plain");
    }
  QTemporaryDir out;
  DemImportOptions o;
  o.outDir = out.path();
  o.bbox = kBox;
  GsiImportOptions gsi;
  gsi.url = QString::fromStdString(server.baseUrl()) + "/dem/{z}/{x}/{y}.txt";
  gsi.zoom = kZoom;
  ImportGsiTiles(o, gsi);
  const GeoPos t = ShiftToDataDatum(35.38, 138.68), origin = MeshOrigin(QStringLiteral("533805"));
  // Rows count southwards from the mesh's northern edge, 5′ above its origin, and columns
  // eastwards from its western edge. The patch's centre comes to roughly row 95 and column 93, so
  // offsets of ±10 stay inside the tile.
  const int k = static_cast<int>((origin.lat + 5.0 / 60 - t.lat) / kCellLatDeg), c = static_cast<int>((t.lon - origin.lon) / kCellLonDeg);
  for (int dk = -10; dk <= 10; dk += 5)
    for (int dc = -10; dc <= 10; dc += 5)
      EXPECT_EQ(test::TilePost(out.filePath("01/533805.bh2"), k + dk, c + dc), (std::pair{800, 0})) << dk << "," << dc;
}

// Each box breaks one limit: north 90, south −90, east 181, west −181. The constructor itself must
// refuse it, before a fetch can start.
TEST(GsiTileImport, BoxesBeyondTheTiledWorldAreRefused) {
  // Such a box once gave infinite tile numbers and an endless download loop.
  for (const WgsBox& box : {WgsBox{35, 138, 90, 139}, WgsBox{-90, 138, 35, 139}, WgsBox{35, 138, 36, 181}, WgsBox{35, -181, 36, 139}})
    EXPECT_THROW(GsiTileSource("http://127.0.0.1:9/{z}/{x}/{y}.txt", 2, box, "unused"), DataBuildError)
        << box.south << "," << box.west << "," << box.north << "," << box.east;
  // The square Mercator world ends at about 85.05°, so 85° is just inside, and ±180° are its
  // edges, which are still allowed.
  EXPECT_NO_THROW(GsiTileSource("http://127.0.0.1:9/{z}/{x}/{y}.txt", 2, WgsBox{-85, -180, 85, 180}, "unused"));
}

TEST(GsiTileDecode, BadTextTileNamesFileAndLine) {
  QByteArray text;
  for (int j = 0; j < 256; ++j) {
    QByteArrayList row;
    // Index 4 counts from zero, so the bad value is on the fifth line and the message has to say
    // tile.txt:5:.
    for (int i = 0; i < 256; ++i) row << (j == 4 && i == 9 ? QByteArray("12x") : QByteArray("1.5"));
    text += row.join(',') + '\n';
  }
  try {
    DecodeGsiTile(text, "tile.txt");
    FAIL() << "no error";
  } catch (const DataBuildError& e) {
    EXPECT_NE(std::string(e.what()).find("tile.txt:5:"), std::string::npos) << e.what();
  }
  EXPECT_THROW(DecodeGsiTile("1,2,3\n", "short.txt"), DataBuildError);
}

TEST(GsiTileDecode, RealFixturesDecodeAlike) {
  const QString dir = qEnvironmentVariable("TNB_SHARED_DATA") + QStringLiteral("/dem/gsi_fixtures/");
  if (!QFileInfo::exists(dir + "gsi-dem-z8-x229-y94.txt")) GTEST_SKIP() << "no shared GSI fixtures at " << dir.toStdString();
  const auto text = DecodeGsiTile(test::ReadAll(dir + "gsi-dem-z8-x229-y94.txt"), "txt");
  const auto png = DecodeGsiTile(test::ReadAll(dir + "gsi-dem-z8-x229-y94.png"), "png");
  int both = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(std::isnan(text[i]), std::isnan(png[i])) << i;
    if (!std::isnan(text[i])) {
      // Both formats carry centimetres, so rounding may set them one step of 0.01 m apart. The
      // extra 0.001 leaves room for floating-point error.
      ASSERT_NEAR(text[i], png[i], 0.011) << i;
      ++both;
    }
  }
  // Keeps the loop above from passing on a tile that is nearly all no-data, where hardly a value
  // would be compared.
  EXPECT_GT(both, 1000);
}

TEST(GsiTileImport, CommandUsesTheElevationServiceOfTheSettings) {
  if (!QFileInfo::exists(qEnvironmentVariable("TNB_BIN_DIR") + QStringLiteral("/tnb"))) GTEST_SKIP() << "tnb is not built";
  test::LoopbackHttpServer server;
  ServeTiles(server, false);
  QTemporaryDir out;
  // The folder's settings name the loopback server as the elevation service.
  test::WriteAll(out.filePath("10/services.ini"),
                 QByteArray("[services]\r\ngsi_dem=") + server.baseUrl().c_str() + "/dem/{z}/{x}/{y}.txt\r\n");
  const QString box = QStringLiteral("%1,%2,%3,%4").arg(kBox.south).arg(kBox.west).arg(kBox.north).arg(kBox.east);
  // No --url is given, so the requests the loopback server sees show that the address was read
  // from services.ini.
  const auto r = test::RunTnb({"data", "import-gsi-tiles", "--out", out.path(), "--bbox", box, "--zoom", QString::number(kZoom)});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("tiles: "))) << r.out.toStdString();
  EXPECT_FALSE(server.requests().empty());
  const GeoPos t = PostPosition(MeshOrigin(QStringLiteral("533805")), 60, 60);
  const GeoPos w = ShiftToMapDatum(t.lat, t.lon).pos;
  EXPECT_NEAR(test::TilePost(out.filePath("01/533805.bh2"), 60, 60).first, Plane(GlobalX(w.lon), GlobalY(w.lat)), 0.51);
  // A dead server: nothing fetched, a one-line error, no tiles written.
  QTemporaryDir empty;
  // The server still runs but has nothing under /none, so here it is the tiles that are missing.
  // --url stands in for the settings this folder lacks.
  const auto dead = test::RunTnb({"data", "import-gsi-tiles", "--out", empty.path(), "--bbox", box, "--zoom", "10", "--url",
                                  QString::fromStdString(server.baseUrl()) + "/none/{z}/{x}/{y}.txt"});
  EXPECT_NE(dead.exitCode, 0);
  EXPECT_TRUE(dead.err.contains(QStringLiteral("no tile could be fetched"))) << dead.err.toStdString();
  // Zoom levels and time-outs that are not whole numbers in range stop before any download.
  const size_t asked = server.requests().size();
  // A fraction, a value too large, a negative one and an excessive time-out. The message must name
  // the option at fault.
  for (const auto& [option, value] : {std::pair{"--zoom", "14.5"}, {"--zoom", "1e10"}, {"--zoom", "-1"}, {"--timeout-ms", "1e12"}}) {
    const auto bad = test::RunTnb({"data", "import-gsi-tiles", "--out", empty.path(), "--bbox", box, option, value});
    EXPECT_NE(bad.exitCode, 0) << option << " " << value;
    EXPECT_TRUE(bad.err.contains(QString::fromLatin1(option))) << bad.err.toStdString();
  }
  EXPECT_EQ(server.requests().size(), asked);
  EXPECT_FALSE(QFileInfo::exists(empty.filePath("01/533805.bh2")));
}
