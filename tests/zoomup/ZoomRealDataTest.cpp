// The zoom-up from the summit of 北岳 toward 富士山 at 400 mm on real SRTM terrain, built with the
// importers from the shared real data (skipped where that is absent).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <cmath>

#include "geo/GeoPos.h"
#include "render/PixelColour.h"
#include "support/RealDataFolder.h"
#include "zoomup/ZoomUpEngine.h"

namespace tnb {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKitadakeLat = 35.674444, kKitadakeLon = 138.238889, kKitadakeElev = 3193;

using ZoomRealData = test::ImportedRealData;

TEST_F(ZoomRealData, FujiFromKitadakeAt400mm) {
  const GeoPos tokyo = ShiftToDataDatum(kKitadakeLat, kKitadakeLon);
  ZoomRequest rq;
  ZoomCamera& c = rq.camera;
  c.obsLat = static_cast<float>(tokyo.lat);
  c.obsLon = static_cast<float>(tokyo.lon);
  c.groundElev = kKitadakeElev + 10;
  c.direction = 128.5f;
  c.focal = 400;
  c.width = 1224;
  c.height = 700;
  rq.seed = 9;
  ZoomUpEngine engine(AppPaths::ForDataFolder(dir->path() + "/"));
  ASSERT_EQ(engine.Render(rq).outcome, ZoomOutcome::Drawn);
  const LabelCandidate* fuji = nullptr;
  for (const LabelCandidate& p : engine.Points())
    if (p.name == QString::fromUtf8("富士山")) fuji = &p;
  ASSERT_NE(fuji, nullptr);
  EXPECT_TRUE(fuji->visible);

  // Where the geometry puts the summit: bearing and curvature computed independently.
  const ZoomCamera& cam = engine.Camera();
  const test::IndependentCircle g = test::IndependentGreatCircle(c.obsLat, c.obsLon, fuji->lat, fuji->lon);
  const double d = g.angleDeg * kPi / 180 * 6371.0;
  const double drop = d * d / (2 * 6371.0) * 1000;
  const double angle = std::atan((fuji->elevation - drop - cam.eyeElev) / (d * 1000)) * 180 / kPi;
  const double x = cam.scale * (g.azimuth - cam.direction) + cam.width / 2;
  const double y = cam.horizonRow - angle * cam.scale;
  EXPECT_NEAR(fuji->x, x, 2);
  EXPECT_NEAR(fuji->y, y, 2);
  std::printf("富士山 at (%d, %d); the geometry gives (%.1f, %.1f); %.1f km\n", fuji->x, fuji->y, x, y, d);
  // Its label stands there: the red leader of a class-1 summit rises from it.
  for (int row = fuji->y - 90; row <= fuji->y - 10; row += 20)
    EXPECT_EQ(GetPixel24(engine.Working(), fuji->x, row), MakeColour24(255, 0, 0)) << "row " << row;

  // tnb render zoomup reports the same position.
  const QString out = dir->path() + "/fuji.jpg";
  const test::TnbRun run = test::RunTnb({"render", "zoomup", "--lat", QString::number(kKitadakeLat, 'f', 6), "--lon",
                                         QString::number(kKitadakeLon, 'f', 6), "--elev", "3193", "--azimuth", "128.5",
                                         "--focal", "400", "--data", dir->path() + "/", "--out", out, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject json = run.json();
  EXPECT_EQ(json["width"].toInt(), 1224);
  EXPECT_EQ(json["height"].toInt(), 700);
  bool listed = false;
  for (const QJsonValue v : json["visible"].toArray()) {
    const QJsonObject o = v.toObject();
    if (o["name"].toString() != QString::fromUtf8("富士山")) continue;
    listed = true;
    EXPECT_EQ(o["x"].toInt(), fuji->x);
    EXPECT_EQ(o["y"].toInt(), fuji->y);
    EXPECT_NEAR(o["distance_km"].toDouble(), fuji->distance, 1e-3);
    EXPECT_NEAR(o["azimuth"].toDouble(), fuji->azimuth, 1e-3);
    EXPECT_NEAR(o["angle"].toDouble(), fuji->elevAngle, 1e-3);
  }
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace tnb
