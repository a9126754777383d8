#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "geo/GeoPos.h"
#include "render/PixelColour.h"
#include "support/DataFolder.h"
#include "zoomup/ZoomUpEngine.h"

namespace tnb {
namespace {

// An observer 1200 m up on flat 500 m ground, a 1500 m cone 6 km north and an 800 m cone
// 4 km away at 12°; the elevation tiles cover about 15 km around.
class ZoomEngine : public ::testing::Test {
 protected:
  static constexpr double kLat = 35.0 + 2.5 / 60, kLon = 138.75 + 0.0625;
  static GeoPos high, low;
  static test::DataFolder* folder;

  static void SetUpTestSuite() {
    folder = new test::DataFolder;
    high = test::Offset(kLat, kLon, 6, 0);
    low = test::Offset(kLat, kLon, 4 * std::cos(12 * kDegToRad), 4 * std::sin(12 * kDegToRad));
    auto cone = [](double lat, double lon, const GeoPos& c, double height, double radiusKm) {
      const double dn = (lat - c.lat) * 111.12, de = (lon - c.lon) * 111.12 * std::cos(c.lat * kDegToRad);
      return height * (1 - std::sqrt(dn * dn + de * de) / radiusKm);
    };
    folder->WriteTiles(kLat - 0.15, kLon - 0.2, kLat + 0.15, kLon + 0.2, [&](double lat, double lon) {
      double e = 500;
      e = std::max(e, cone(lat, lon, high, 1500, 2.0));
      e = std::max(e, cone(lat, lon, low, 800, 1.0));
      return test::Terrain{static_cast<int>(e), 1};
    });
    folder->AddSummit("高山", "タカヤマ", 1500, high.lat, high.lon, 1);
    folder->AddSummit("低山", "ヒクヤマ", 800, low.lat, low.lon, 5);
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  static ZoomRequest Request(float cloudAlt) {
    ZoomRequest r;
    ZoomCamera& c = r.camera;
    c.obsLat = static_cast<float>(kLat);
    c.obsLon = static_cast<float>(kLon);
    c.groundElev = 1200;
    c.direction = 0;
    c.tilt = -3;
    c.focal = 50;
    c.width = 800;
    c.height = 500;
    c.cloudAlt = cloudAlt;
    r.labels.summitMode = 4;
    r.seed = 3;
    return r;
  }
  static const LabelCandidate* Find(const ZoomUpEngine& e, const char* name) {
    for (const LabelCandidate& p : e.Points())
      if (p.name == QString::fromUtf8(name)) return &p;
    return nullptr;
  }
  // Where the ground (500 m) 3 km away at azimuth 345° lands in the picture.
  static QPoint FlatGround(const ZoomCamera& c) {
    const GeoPos g = test::Offset(kLat, kLon, 3 * std::cos(-15 * kDegToRad), 3 * std::sin(-15 * kDegToRad));
    const Sight s = SightLine(c.obsLat, c.obsLon, c.eyeElev, static_cast<float>(g.lat), static_cast<float>(g.lon), 500);
    return {static_cast<int>(std::trunc(c.scale * (s.azimuth - 360) + c.width / 2)),
            static_cast<int>(std::trunc(c.horizonRow - s.elevAngle * c.scale))};
  }
};
GeoPos ZoomEngine::high, ZoomEngine::low;
test::DataFolder* ZoomEngine::folder = nullptr;

TEST_F(ZoomEngine, SummitsInViewAreMarkedVisibleAndLabelled) {
  ZoomUpEngine engine(folder->paths());
  const ZoomResult r = engine.Render(Request(kCloudOff));
  ASSERT_EQ(r.outcome, ZoomOutcome::Drawn);
  EXPECT_EQ(r.passes, 2);  // straight north: split at 0°
  EXPECT_FALSE(engine.Busy());
  const LabelCandidate* h = Find(engine, "高山");
  const LabelCandidate* l = Find(engine, "低山");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(h->visible);
  EXPECT_TRUE(l->visible);
  // The class-1 label: a red leader above the summit, on the working picture only.
  EXPECT_EQ(GetPixel24(engine.Working(), h->x, h->y - 60), MakeColour24(255, 0, 0));
  EXPECT_NE(GetPixel24(engine.Base(), h->x, h->y - 60), MakeColour24(255, 0, 0));
  // No marker pixel is left red.
  EXPECT_NE(GetPixel24(engine.Base(), h->x, h->y - 2), MakeColour24(255, 0, 0));
  // The ground below the clouds' altitude is terrain, not white.
  const QPoint g = FlatGround(engine.Camera());
  ASSERT_TRUE(engine.Base().rect().contains(g));
  EXPECT_NE(GetPixel24(engine.Base(), g.x(), g.y()), kWhite24);
}

TEST_F(ZoomEngine, SeaOfClouds) {
  ZoomUpEngine engine(folder->paths());
  const ZoomResult r = engine.Render(Request(1000));
  ASSERT_EQ(r.outcome, ZoomOutcome::Drawn);
  // A summit not above the clouds is no named point: no label, no far triangle.
  EXPECT_EQ(Find(engine, "低山"), nullptr);
  ASSERT_NE(Find(engine, "高山"), nullptr);
  EXPECT_TRUE(Find(engine, "高山")->visible);
  // Posts below the cloud top are white.
  const QPoint g = FlatGround(engine.Camera());
  EXPECT_EQ(GetPixel24(engine.Base(), g.x(), g.y()), kWhite24);
}

TEST_F(ZoomEngine, CloudsAboveTheEyeKeepThePreviousPicture) {
  ZoomUpEngine engine(folder->paths());
  ASSERT_EQ(engine.Render(Request(kCloudOff)).outcome, ZoomOutcome::Drawn);
  const QImage before = engine.Working().copy();
  EXPECT_EQ(engine.Render(Request(1500)).outcome, ZoomOutcome::CloudsAboveEye);
  EXPECT_FALSE(engine.Busy());
  EXPECT_EQ(engine.Working(), before);
  // No lens, no picture: nothing drawn, and the renderer is free for the next request.
  ZoomRequest noLens = Request(kCloudOff);
  noLens.camera.focal = 0;
  EXPECT_EQ(engine.Render(noLens).outcome, ZoomOutcome::InvalidCamera);
  EXPECT_FALSE(engine.Busy());
  EXPECT_EQ(engine.Working(), before);
  // A raised eye sees over them.
  ZoomRequest raised = Request(1500);
  raised.camera.altitudeAbove = 500;
  EXPECT_EQ(engine.Render(raised).outcome, ZoomOutcome::Drawn);
  EXPECT_NE(engine.Title().indexOf(QString::fromUtf8("の上空500m")), -1);
}

TEST_F(ZoomEngine, LongLensesKeepFarPostsOffThePicture) {
  // At 5000 mm the posts behind the observer lie hundreds of thousands of pixels aside: they must
  // stay off the picture rather than wrap onto it.
  ZoomUpEngine engine(folder->paths());
  ZoomRequest r = Request(kCloudOff);
  r.camera.focal = 5000;
  r.camera.direction = 0.05f;
  r.camera.tilt = 0;
  // Aim at the big cone's flank: only its slope fills the frame.
  const Sight s = SightLine(r.camera.obsLat, r.camera.obsLon, 1200, static_cast<float>(high.lat),
                            static_cast<float>(high.lon), 1000);
  r.camera.tilt = s.elevAngle;
  ASSERT_EQ(engine.Render(r).outcome, ZoomOutcome::Drawn);
  // The centre shows the cone's slope (terrain colour), not sky or a stray triangle's colour.
  const int64_t centre = GetPixel24(engine.Base(), 400, 250);
  EXPECT_NE(centre, kWhite24);
  EXPECT_NE(centre, static_cast<int64_t>(kWaterColour));
}

}  // namespace
}  // namespace tnb
