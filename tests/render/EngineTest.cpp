#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "geo/GeoPos.h"
#include "render/PanoramaEngine.h"
#include "render/PixelColour.h"
#include "support/DataFolder.h"

namespace tnb {
namespace {

// A small synthetic landscape around an observer at sea level (35.0417 N, 138.8125 E, Tokyo):
// a 600 m wall 3 km north hides a 200 m cone 6 km north; a 300 m cone 3 km south stands free.
// Textured land classes everywhere, a lake east.
class SyntheticPanorama : public ::testing::Test {
 protected:
  static constexpr double kLat = 35.0 + 2.5 / 60, kLon = 138.75 + 0.0625;
  static GeoPos hidden, front;
  static test::DataFolder* folder;

  static void SetUpTestSuite() {
    folder = new test::DataFolder;
    hidden = test::Offset(kLat, kLon, 6, 0);
    front = test::Offset(kLat, kLon, -3, 0);
    const GeoPos wall = test::Offset(kLat, kLon, 3, 0);
    auto cone = [](double lat, double lon, const GeoPos& c, double height, double radiusKm) {
      const double dn = (lat - c.lat) * 111.12, de = (lon - c.lon) * 111.12 * std::cos(c.lat * kDegToRad);
      const double r = std::sqrt(dn * dn + de * de);
      return std::max(0.0, height * (1 - r / radiusKm));
    };
    folder->WriteTiles(kLat - 0.2, kLon - 0.25, kLat + 0.2, kLon + 0.25, [&](double lat, double lon) {
      double e = 5;
      e = std::max(e, cone(lat, lon, hidden, 200, 1.0));
      e = std::max(e, cone(lat, lon, front, 300, 1.0));
      const double dn = (lat - wall.lat) * 111.12, de = (lon - wall.lon) * 111.12 * std::cos(kLat * kDegToRad);
      if (std::fabs(dn) < 0.3 && std::fabs(de) < 3) e = std::max(e, 600 * (1 - std::fabs(dn) / 0.3));
      const double deLake = (lon - kLon) * 111.12 * std::cos(kLat * kDegToRad);
      if (deLake > 4 && deLake < 6 && std::fabs((lat - kLat) * 111.12) < 1) return test::Terrain{5, 6};
      const int cls = static_cast<int>(std::fmod(std::fabs(lat * 977 + lon * 631), 6.0));  // 0..5
      return test::Terrain{static_cast<int>(e), cls};
    });
    folder->AddSummit("奥山", "オクヤマ", 200, hidden.lat, hidden.lon, 1);
    folder->AddSummit("前山", "マエヤマ", 300, front.lat, front.lon, 1);
    folder->AppendLine("03/1307.03", QString("x,y,6°30′,%1").arg(MeshCodeOf(static_cast<float>(kLon), static_cast<float>(kLat)).second));
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  static PanoramaRequest Request() {
    PanoramaRequest r;
    r.observer = {static_cast<float>(kLat), static_cast<float>(kLon), 15};
    r.terrainRange = 12;
    r.seed = 99;
    r.labels.summitMode = 4;
    return r;
  }
  static const LabelCandidate* Find(const PanoramaEngine& e, const QString& name) {
    for (const auto& c : e.Candidates())
      if (c.name == name) return &c;
    return nullptr;
  }
};
GeoPos SyntheticPanorama::hidden, SyntheticPanorama::front;
test::DataFolder* SyntheticPanorama::folder = nullptr;

int CountColour(const QImage& img, int x0, int y0, int x1, int y1, Colour24 c) {
  int n = 0;
  for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
    for (int x = x0; x <= x1; ++x) n += GetPixel24(img, x, y) == c;
  return n;
}

TEST_F(SyntheticPanorama, SummitBehindARidgeLosesItsLabel) {
  PanoramaEngine engine(folder->paths());
  const PanoramaResult r = engine.DrawPanorama(Request());
  ASSERT_TRUE(r.completed);
  EXPECT_GT(r.tilesLoaded, 0);
  EXPECT_NEAR(r.magDecl, 6.5, 1e-5);
  const LabelCandidate* h = Find(engine, "奥山");
  const LabelCandidate* f = Find(engine, "前山");
  ASSERT_NE(h, nullptr);  // both are candidates after the distant-summit pass
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(h->visible);
  EXPECT_TRUE(f->visible);
  EXPECT_NEAR(f->azimuth, 180, 0.1);
  // The class-1 red leader stands over the front summit only.
  const QImage& L = engine.Labelled();
  EXPECT_GT(CountColour(L, f->x, f->y - 60, f->x, f->y - 3, kMarkerRed), 40);
  EXPECT_EQ(CountColour(L, h->x, h->y - 60, h->x, h->y - 3, kMarkerRed), 0);
  // No marker pixel is left anywhere on the strip.
  EXPECT_EQ(CountColour(engine.Strip(), 0, 0, kStripWidth - 1, 674, kMarkerRed), 0);
  // The terrain peaks exactly at the front summit: the pixel below the marker is terrain.
  EXPECT_NE(GetPixel24(engine.Strip(), f->x, f->y + 1), kWhite24);
}

TEST_F(SyntheticPanorama, ASkyPictureThatIsAFifoOrADeviceIsNoSkyAndNothingWaits) {
  AppPaths paths = folder->paths();
  QTemporaryDir dir;
  const QString fifo = dir.filePath("11.10"), zero = dir.filePath("zero.10");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  for (const QString& sky : {fifo, zero}) {
    paths.skyPicture = sky;
    PanoramaEngine engine(paths);
    PanoramaRequest r = Request();
    r.terrainRange = 5;
    EXPECT_TRUE(engine.DrawPanorama(r).completed);
  }
}

TEST_F(SyntheticPanorama, SameSeedSamePictureWhateverTheThreads) {
  PanoramaEngine a(folder->paths()), b(folder->paths());
  PanoramaRequest r = Request();
  r.threads = 1;
  a.DrawPanorama(r);
  // Two and three threads share the quarters unevenly and prepare tiles for each other.
  for (int threads : {2, 3, 4}) {
    r.threads = threads;
    b.DrawPanorama(r);
    EXPECT_TRUE(a.Strip() == b.Strip()) << threads << " threads";
    EXPECT_TRUE(a.Labelled() == b.Labelled()) << threads << " threads";
  }
  // Another seed gives other textures.
  r.seed = 100;
  b.DrawPanorama(r);
  EXPECT_FALSE(a.Strip() == b.Strip());
}

// The strip is handed out in parts as they are finished: the background with the distant summits
// first, then each quarter once, as copies that the finished strip agrees with (except for the
// marker pixels, which the visibility test mends afterwards).
TEST_F(SyntheticPanorama, FinishedPartsAreHandedOutAsCopies) {
  PanoramaEngine engine(folder->paths());
  std::mutex mutex;
  std::vector<std::pair<int, QImage>> parts;
  engine.SetStripPartCallback([&](const QImage& part, int firstColumn) {
    std::lock_guard<std::mutex> lock(mutex);
    parts.emplace_back(firstColumn, part);
  });
  PanoramaRequest r = Request();
  r.threads = 3;
  ASSERT_TRUE(engine.DrawPanorama(r).completed);
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].first, 0);
  EXPECT_EQ(parts[0].second.size(), QSize(kLabelledWidth, kStripHeight));
  std::vector<int> columns;
  for (size_t i = 1; i < parts.size(); ++i) {
    const auto& [first, part] = parts[i];
    columns.push_back(first);
    ASSERT_EQ(part.size(), QSize(kQuadrantWidth, kStripHeight));
    int differing = 0;
    for (int y = 0; y < 650; ++y)
      for (int x = 0; x < kQuadrantWidth; ++x) {
        const Colour24 shown = GetPixel24(part, x, y);
        differing += shown != kMarkerRed && shown != GetPixel24(engine.Strip(), first + x, y);
      }
    EXPECT_EQ(differing, 0) << "quarter at " << first;
  }
  std::sort(columns.begin(), columns.end());
  EXPECT_EQ(columns, (std::vector<int>{0, 2250, 4500, 6750}));
}

// A drawing for the visibility alone finds the same visible objects and leaves no labelled copy.
TEST_F(SyntheticPanorama, VisibilityOnlyFindsTheSameSummits) {
  PanoramaEngine full(folder->paths()), quick(folder->paths());
  PanoramaRequest r = Request();
  const PanoramaResult a = full.DrawPanorama(r);
  r.visibilityOnly = true;
  const PanoramaResult b = quick.DrawPanorama(r);
  ASSERT_TRUE(b.completed);
  EXPECT_EQ(a.visibleCount, b.visibleCount);
  ASSERT_EQ(full.Candidates().size(), quick.Candidates().size());
  for (size_t k = 0; k < full.Candidates().size(); ++k)
    EXPECT_EQ(full.Candidates()[k].visible, quick.Candidates()[k].visible) << full.Candidates()[k].name.toStdString();
  EXPECT_TRUE(quick.Labelled().isNull());
}

TEST_F(SyntheticPanorama, StylesCloudsAndStop) {
  PanoramaEngine engine(folder->paths());
  PanoramaRequest r = Request();
  // Clouds above the eye: the message and a drawing without clouds (altitude 0).
  r.cloudAlt = 500;
  PanoramaResult res = engine.DrawPanorama(r);
  EXPECT_EQ(res.cloudMessage, QString::fromUtf8(PanoramaEngine::CloudMessage()));
  EXPECT_EQ(res.cloudAlt, 0.f);
  // Pen style: white terrain with dark-grey back faces and no water background.
  r.cloudAlt = -10000;
  r.drawStyle = kStylePen;
  res = engine.DrawPanorama(r);
  EXPECT_TRUE(res.cloudMessage.isEmpty());
  const QImage& s = engine.Strip();
  EXPECT_GT(CountColour(s, 0, 0, kStripWidth - 1, 674, kDarkGrey24), 100);
  EXPECT_EQ(CountColour(s, 0, 0, kStripWidth - 1, 674, kWaterColour), 0);
  // Progress rises to 100 over a whole drawing.
  std::vector<int> seen;
  engine.SetProgressCallback([&seen](int percent) { seen.push_back(percent); });
  engine.DrawPanorama(Request());
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
  // A stop request ends the drawing early.
  engine.SetProgressCallback([&engine](int percent) {
    if (percent >= 10) engine.RequestStop();
  });
  res = engine.DrawPanorama(Request());
  EXPECT_FALSE(res.completed);
}

TEST_F(SyntheticPanorama, WindowWrapsAroundNorth) {
  PanoramaEngine engine(folder->paths());
  engine.DrawPanorama(Request());
  const QImage w = engine.WindowAt(0, 1000);  // columns 8500..8999 then 0..499
  ASSERT_EQ(w.width(), 1000);
  EXPECT_EQ(w.pixel(0, 100), engine.Labelled().pixel(8500, 100));
  EXPECT_EQ(w.pixel(600, 100), engine.Labelled().pixel(100, 100));
}

// The window follows the pixels-per-degree of the strip it shows: centred on the azimuth's
// column, wrapping at 360°.
TEST(WindowOf, CentresOnTheAzimuthAtAnyScale) {
  constexpr int kPxPerDeg = 10;
  QImage strip(360 * kPxPerDeg, 20, QImage::Format_RGB32);  // each column tells its own number
  for (int x = 0; x < strip.width(); ++x)
    for (int y = 0; y < strip.height(); ++y) strip.setPixel(x, y, qRgb(x % 256, x / 256, 0));
  auto column = [](const QImage& w, int x) { return qRed(w.pixel(x, 5)) + 256 * qGreen(w.pixel(x, 5)); };
  struct Case {
    float azimuth;
    int width, firstColumn, wrapAt;  // wrapAt: window column that shows strip column 0, −1 for none
  } cases[] = {
      {90, 200, 800, -1},     // 10 × 90 − 100
      {0, 200, 3500, 100},    // across north
      {359, 200, 3490, 110},
      {180.55f, 101, 1755, -1},
  };
  for (const Case& c : cases) {
    const QImage w = PanoramaEngine::WindowOf(strip, kPxPerDeg, c.azimuth, c.width);
    ASSERT_EQ(w.width(), c.width);
    EXPECT_EQ(column(w, 0), c.firstColumn) << c.azimuth;
    if (c.wrapAt >= 0) {
      EXPECT_EQ(column(w, c.wrapAt), 0) << c.azimuth;
    }
  }
}

// The sky: the bottom sea-row rows of the sky picture pasted in five copies from a random phase,
// every other one mirrored, so that the copies meet edge to edge (also across north); water
// from the sea row down; the cloud layer white; nothing but white in the pen style.
TEST(PaintBackground, SkyCopiesSeaAndClouds) {
  QImage sky(2250, 600, QImage::Format_RGB32);  // each pixel tells its own column and row
  for (int y = 0; y < sky.height(); ++y)
    for (int x = 0; x < sky.width(); ++x) sky.setPixel(x, y, qRgb(x % 256, x / 256, y % 256));
  const PanoramaGeometry geo = ComputePanoramaGeometry(1000, -10000, kAngleStandard);
  ASSERT_EQ(geo.seaRow, 380);
  const PanoramaEngine::SkyQuarter quarter = PanoramaEngine::PrepareSky(sky, geo.seaRow);
  QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB32);
  DrawRandom rng(7);
  DrawRandom same(7);
  const int x0 = static_cast<int>(std::nearbyint(same.Unit() * 90)) * 25;
  PanoramaEngine::PaintBackground(strip, geo, kStylePhoto, -10000, quarter, rng);
  // Source column and row of a strip pixel above the sea row.
  auto source = [&](int x, int y) {
    const QRgb p = strip.pixel(x, y);
    return std::pair<int, int>{qRed(p) + 256 * qGreen(p), qBlue(p)};
  };
  const int y = 100, skyRow = (600 - 380 + y) % 256;
  for (int k : {0, 1, 1000, 2249}) {
    if (x0 + k < 9000) {
      EXPECT_EQ(source(x0 + k, y), std::make_pair(2249 - k, skyRow)) << "mirrored copy, k " << k;
    }
    if (x0 + 2250 + k < 9000) {
      EXPECT_EQ(source(x0 + 2250 + k, y).first, k) << "normal copy, k " << k;
    }
  }
  // Across north the columns run on without a jump.
  EXPECT_EQ(std::abs(source(0, y).first - source(8999, y).first), 1);
  // The bottom sea-row rows of the picture: strip row 0 is picture row 600 − 380.
  EXPECT_EQ(source(x0 + 5, 0).second, 220);
  EXPECT_EQ(source(x0 + 5, 379).second, (600 - 1) % 256);
  for (int x : {0, 4500, 9000}) {
    EXPECT_EQ(GetPixel24(strip, x, geo.seaRow), kWaterColour) << x;
    EXPECT_EQ(GetPixel24(strip, x, 699), kWaterColour) << x;
  }

  // The sea of clouds: white from the cloud row down, sky above it.
  const PanoramaGeometry cloudy = ComputePanoramaGeometry(1000, 500, kAngleStandard);
  ASSERT_LT(cloudy.cloudRow, cloudy.seaRow);
  DrawRandom rng2(7);
  PanoramaEngine::PaintBackground(strip, cloudy, kStylePhoto, 500, quarter, rng2);
  EXPECT_EQ(GetPixel24(strip, 4000, cloudy.cloudRow), kWhite24);
  EXPECT_EQ(GetPixel24(strip, 4000, cloudy.seaRow + 20), kWhite24);
  EXPECT_NE(GetPixel24(strip, 4000, cloudy.cloudRow - 1), kWhite24);

  // Pen style: a white background without sky or water.
  DrawRandom rng3(7);
  PanoramaEngine::PaintBackground(strip, geo, kStylePen, -10000, quarter, rng3);
  for (int yy : {0, 200, geo.seaRow, 699}) EXPECT_EQ(GetPixel24(strip, 4000, yy), kWhite24) << yy;
}

}  // namespace
}  // namespace tnb
