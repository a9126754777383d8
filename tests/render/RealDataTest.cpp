// A panorama from the summit of 北岳 on real SRTM terrain, built with the importers from the
// shared real data (skipped where that is absent).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "geo/GeoPos.h"
#include "render/PanoramaEngine.h"
#include "support/RunTnb.h"
#include "support/SharedData.h"

namespace tnb {
namespace {

// Initial great-circle bearing and central angle from unit vectors (not the routine under test).
struct GreatCircle {
  double azimuth, angleDeg;
};
GreatCircle Independent(double lat1, double lon1, double lat2, double lon2) {
  const double d2r = std::acos(-1.0) / 180;
  auto vec = [&](double la, double lo) {
    return std::array<double, 3>{std::cos(la * d2r) * std::cos(lo * d2r), std::cos(la * d2r) * std::sin(lo * d2r),
                                 std::sin(la * d2r)};
  };
  const auto a = vec(lat1, lon1), b = vec(lat2, lon2);
  const std::array<double, 3> north{-std::sin(lat1 * d2r) * std::cos(lon1 * d2r),
                                    -std::sin(lat1 * d2r) * std::sin(lon1 * d2r), std::cos(lat1 * d2r)};
  const std::array<double, 3> east{-std::sin(lon1 * d2r), std::cos(lon1 * d2r), 0};
  double az = std::atan2(b[0] * east[0] + b[1] * east[1] + b[2] * east[2],
                         b[0] * north[0] + b[1] * north[1] + b[2] * north[2]) / d2r;
  if (az < 0) az += 360;
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return {az, std::acos(std::min(1.0, dot)) / d2r};
}

class RealData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skip = test::SharedDataMissing({"dem/N35E138.hgt", "mountains/summits_wgs84.csv"});
    if (skip.isEmpty() && !test::TnbIsBuilt()) skip = "tnb is not built at " + test::TnbPath();
    if (!skip.isEmpty()) return;
    const QString hgt = test::SharedDataFile("dem/N35E138.hgt");
    const QString summits = test::SharedDataFile("mountains/summits_wgs84.csv");
    dir = new QTemporaryDir;
    const QString out = dir->path() + "/";
    auto run = [](const QStringList& args) { return test::RunTnb(args).exitCode == 0; };
    ok = run({"data", "import-dem", "--out", out, hgt}) && run({"data", "import-summits", "--out", out, summits});
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  void SetUp() override {
    if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
    ASSERT_TRUE(ok) << "the importers failed";
  }
  static QString skip;
  static bool ok;
  static QTemporaryDir* dir;
};
QString RealData::skip;
bool RealData::ok = false;
QTemporaryDir* RealData::dir = nullptr;

TEST_F(RealData, FujiFromKitadake) {
  const AppPaths paths = AppPaths::ForDataFolder(dir->path() + "/");
  const GeoPos tokyo = ShiftToDataDatum(35.674444, 138.238889);  // 北岳, 3193 m
  PanoramaRequest rq;
  rq.observer = {static_cast<float>(tokyo.lat), static_cast<float>(tokyo.lon), 3193 + 10};
  rq.seed = 5;
  PanoramaEngine engine(paths);
  const PanoramaResult r = engine.DrawPanorama(rq);
  ASSERT_TRUE(r.completed);
  const LabelCandidate* fuji = nullptr;
  const LabelCandidate* hijiri = nullptr;
  for (const auto& c : engine.Candidates()) {
    if (c.name == "富士山") fuji = &c;
    if (c.name == "聖岳") hijiri = &c;
  }
  ASSERT_NE(fuji, nullptr);
  EXPECT_TRUE(fuji->visible);
  const GreatCircle g = Independent(rq.observer.lat, rq.observer.lon, fuji->lat, fuji->lon);
  EXPECT_NEAR(fuji->azimuth, g.azimuth, 0.05);
  const double R = 6371.0, d = g.angleDeg * std::acos(-1.0) / 180 * R;  // km
  const double drop = d * d / (2 * R) * 1000;
  const double angle = std::atan((fuji->elevation - drop - rq.observer.eyeElev) / (d * 1000)) * 180 / std::acos(-1.0);
  EXPECT_NEAR(fuji->elevAngle, angle, 0.05);
  EXPECT_NEAR(fuji->distance, d, 0.2);

  // 聖岳 (3013 m, 29 km south-south-west) lies just behind the flank of 赤石岳: check that the
  // terrain rises more than a pixel (0.04°) above its line of sight, then that it is not visible.
  ASSERT_NE(hijiri, nullptr);
  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults());
  double highest = -90;
  for (int k = 20; k < 380; ++k) {
    const double t = k / 400.0;
    const float lat = static_cast<float>(rq.observer.lat + t * (hijiri->lat - rq.observer.lat));
    const float lon = static_cast<float>(rq.observer.lon + t * (hijiri->lon - rq.observer.lon));
    const GeoPos w = ShiftToMapDatum(lat, lon).pos;
    const int e = store.PointElevation(static_cast<float>(w.lon), static_cast<float>(w.lat));
    highest = std::max(highest, static_cast<double>(SightLine(rq.observer.lat, rq.observer.lon, rq.observer.eyeElev,
                                                              lat, lon, static_cast<float>(e)).elevAngle));
  }
  EXPECT_GT(highest, hijiri->elevAngle + 0.05) << "the line of sight to 聖岳 should be blocked";
  EXPECT_FALSE(hijiri->visible);
}

}  // namespace
}  // namespace tnb
