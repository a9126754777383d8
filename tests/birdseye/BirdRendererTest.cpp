/*
 * Runs the bird's-eye renderer on small made-up terrain and checks what it draws and which points
 * it keeps. DataFolder supplies tiles and summits, Render draws a request, and the tests read the
 * result through Camera, CollectedNames, Points, Base and Working. A point counts as visible when
 * one of its red marker pixels is found in the picture, a step the last test runs alone through
 * KeepVisible. A renderer handles one drawing at a time and turns down a request made meanwhile.
 */
#include <gtest/gtest.h>

#include "birdseye/BirdRenderer.h"
#include "render/PixelColour.h"
#include "support/DataFolder.h"

namespace tnb {
namespace {

using test::DataFolder;
using test::Offset;

constexpr double kLat = 35.30, kLon = 138.60;  // Tokyo datum

BirdRequest RequestAt(double lat, double lon, float elev, int depression, int w = 400, int h = 300) {
  BirdRequest rq;
  rq.centreLat = static_cast<float>(lat);
  rq.centreLon = static_cast<float>(lon);
  rq.centreElev = elev;
  rq.direction = 0;
  rq.depression = depression;
  rq.width = w;
  rq.height = h;
  rq.threads = 2;
  return rq;
}

// The pointer leads into the vector passed in, so it holds only while that vector is left
// unchanged. Null means the name is not there.
const BirdPoint* Find(const std::vector<BirdPoint>& points, const QString& name) {
  for (const BirdPoint& p : points)
    if (p.name.name == name) return &p;
  return nullptr;
}

TEST(BirdRenderer, CentreWithoutTilesGivesPlainWater) {
  DataFolder folder;
  BirdsEyeRenderer r(folder.paths());
  const BirdResult res = r.Render(RequestAt(kLat, kLon, 0, 30));
  ASSERT_TRUE(res.drawn);
  EXPECT_GT(res.tilesListed, 0);
  EXPECT_EQ(res.tilesDrawn, 0);
  EXPECT_TRUE(r.Points().empty());
  const QImage& img = r.Working();
  ASSERT_EQ(img.size(), QSize(400, 300));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      ASSERT_EQ(GetPixel24(img, x, y), kWaterColour) << x << "," << y;
}

// Flat land at 100 m around the centre, with summits in front of the centre (in the picture) and
// 9 km beyond it, high enough to stand above the top of a picture seen at 10°.
class BirdTerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With direction 0 the eye stands 30 km south of the centre, about 0.27° of latitude. Land
    // from −0.5° to +0.3° therefore starts behind the eye and runs on past the far summit.
    folder_.WriteTiles(kLat - 0.5, kLon - 0.6, kLat + 0.3, kLon + 0.6,
                       [](double, double) { return test::Terrain{100, 0}; });
    const GeoPos front = Offset(kLat, kLon, -1, 0), beyond = Offset(kLat, kLon, 8.5, 0);
    folder_.AddSummit("前山", "まえやま", 600, front.lat, front.lon, 1);
    folder_.AddSummit("奥山", "おくやま", 4000, beyond.lat, beyond.lon, 2);
  }
  DataFolder folder_;
};

TEST_F(BirdTerrainTest, PointAboveThePictureIsNeverVisible) {
  BirdsEyeRenderer r(folder_.paths());
  const BirdRequest rq = RequestAt(kLat, kLon, 100, 10);
  const BirdResult res = r.Render(rq);
  ASSERT_TRUE(res.drawn);
  EXPECT_GT(res.tilesDrawn, 0);
  ASSERT_EQ(r.CollectedNames().size(), 2u);
  const NearbyName& beyond = r.CollectedNames()[1];
  ASSERT_EQ(beyond.name, QString("奥山"));
  // The eye is at 5290 + 100 = 5390 m. The 4000 m summit, 38.5 km away, is seen only about 2°
  // below the horizontal, far above the view axis at 10°, so its row is negative although its name
  // was collected.
  EXPECT_LT(r.Camera().Project(beyond.lat, beyond.lon, beyond.elevation).y, 0);
  EXPECT_EQ(Find(r.Points(), "奥山"), nullptr);
  const BirdPoint* front = Find(r.Points(), "前山");
  ASSERT_NE(front, nullptr) << "the summit in the picture stays visible";
  EXPECT_GT(front->y, 0);
  // Its marker pixels were replaced by the pixels above them: no pure red is left at the marks.
  EXPECT_FALSE(IsMarkerRed(r.Base(), front->x, front->y - 1));
  EXPECT_FALSE(IsMarkerRed(r.Base(), front->x, front->y - 5));
}

TEST_F(BirdTerrainTest, SameRequestSamePictureWhateverTheThreads) {
  BirdsEyeRenderer one(folder_.paths()), two(folder_.paths());
  BirdRequest rq = RequestAt(kLat, kLon, 100, 30, 300, 200);
  rq.threads = 1;
  ASSERT_TRUE(one.Render(rq).drawn);
  rq.threads = 3;
  ASSERT_TRUE(two.Render(rq).drawn);
  EXPECT_EQ(one.Working(), two.Working());
}

TEST_F(BirdTerrainTest, RequestDuringADrawingIsIgnored) {
  BirdsEyeRenderer r(folder_.paths());
  BirdResult inner;
  bool asked = false;
  r.SetProgressCallback([&](int) {
    if (asked) return;
    // Set before the inner Render, so that a callback from within it would return at once instead
    // of asking again.
    asked = true;
    EXPECT_TRUE(r.Busy());
    inner = r.Render(RequestAt(kLat, kLon, 100, 40));
  });
  EXPECT_TRUE(r.Render(RequestAt(kLat, kLon, 100, 30)).drawn);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(inner.drawn);
  EXPECT_EQ(r.Camera().tilt, -30);
  EXPECT_FALSE(r.Busy());
}

TEST(BirdVisibility, KeptByEitherMarkerPixel) {
  QImage img(50, 50, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  auto point = [](const char* name, int x, int y) {
    BirdPoint p;
    p.name.name = QString::fromUtf8(name);
    p.x = x;
    p.y = y;
    return p;
  };
  SetPixel24(img, 10, 19, kMarkerRed);  // (x, y − 1)
  SetPixel24(img, 20, 15, kMarkerRed);  // (x, y − 5)
  // The pixel above the marker of "a" gets a colour of its own, so the check below can tell where
  // the replacement came from.
  SetPixel24(img, 10, 18, MakeColour24(1, 2, 3));
  // "c" has no red pixel, and the marker rows of "d" would be −4 and −8, outside the picture, so
  // both must go.
  std::vector<BirdPoint> points = {point("a", 10, 20), point("b", 20, 20), point("c", 30, 20), point("d", 40, -3)};
  BirdsEyeRenderer::KeepVisible(img, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].name.name, QString("a"));
  EXPECT_EQ(points[1].name.name, QString("b"));
  EXPECT_EQ(GetPixel24(img, 10, 19), MakeColour24(1, 2, 3)) << "the marker takes the pixel above it";
  EXPECT_FALSE(IsMarkerRed(img, 20, 15));
}

}  // namespace
}  // namespace tnb
