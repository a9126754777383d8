// A panorama from the summit of 北岳 on real SRTM terrain, built with the importers from the
// shared real data (skipped where that is absent).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

#include "geo/GeoPos.h"
#include "render/PanoramaEngine.h"
#include "TerrainHoles.h"
#include "support/RealDataFolder.h"

namespace tnb {
namespace {

using RealData = test::ImportedRealData;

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
  for (const auto& c : engine.Candidates()) {
    if (c.name == "富士山") fuji = &c;
  }
  ASSERT_NE(fuji, nullptr);
  EXPECT_TRUE(fuji->visible);
  const test::IndependentCircle g = test::IndependentGreatCircle(rq.observer.lat, rq.observer.lon, fuji->lat, fuji->lon);
  EXPECT_NEAR(fuji->azimuth, g.azimuth, 0.05);
  const double R = 6371.0, d = g.angleDeg * std::acos(-1.0) / 180 * R;  // km
  const double drop = d * d / (2 * R) * 1000;
  const double angle = std::atan((fuji->elevation - drop - rq.observer.eyeElev) / (d * 1000)) * 180 / std::acos(-1.0);
  EXPECT_NEAR(fuji->elevAngle, angle, 0.05);
  EXPECT_NEAR(fuji->distance, d, 0.2);

  // Summits 10–40 km away whose line of sight the terrain blocks by more than 0.1° (2.5 pixels)
  // are not visible, those it clears by as much are. The terrain is read independently at the tile
  // posts: a cell's value belongs to its south-west corner, and the point query reads the cell that
  // holds the asked point, so it is asked half a cell north-east of the position.
  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults());
  auto terrain = [&](float lat, float lon) {
    const GeoPos w = ShiftToMapDatum(lat + 0.75 / 3600, lon + 1.125 / 3600).pos;
    return store.PointElevation(static_cast<float>(w.lon), static_cast<float>(w.lat));
  };
  int hidden = 0, clear = 0;
  for (const auto& c : engine.Candidates()) {
    // Summits beyond the imported terrain (no tile under them) are never drawn.
    if (c.kind > 9 || c.distance < 10 || c.distance > 40 || terrain(c.lat, c.lon) == kMissingElevation) continue;
    double highest = -90;
    for (int k = 8; k < 142; ++k) {
      const double t = k / 150.0;
      const float lat = static_cast<float>(rq.observer.lat + t * (c.lat - rq.observer.lat));
      const float lon = static_cast<float>(rq.observer.lon + t * (c.lon - rq.observer.lon));
      highest = std::max(highest, static_cast<double>(SightLine(rq.observer.lat, rq.observer.lon, rq.observer.eyeElev, lat, lon,
                                                                static_cast<float>(terrain(lat, lon))).elevAngle));
    }
    const double margin = highest - c.elevAngle;
    if (margin > 0.1) {
      ++hidden;
      EXPECT_FALSE(c.visible) << c.name.toStdString() << ": the terrain rises " << margin << "° above its line of sight";
    } else if (margin < -0.1) {
      ++clear;
      EXPECT_TRUE(c.visible) << c.name.toStdString() << ": its line of sight clears the terrain by " << -margin << "°";
    }
  }
  std::printf("summits 10-40 km from 北岳: %d clearly hidden, %d clearly in sight\n", hidden, clear);
  EXPECT_GT(hidden, 0);
  EXPECT_GT(clear, 0);
}

// Real terrain over 45 km around a point in the middle of the tile (all within the data, so that
// no sea quadrilateral of a missing tile meets the terrain): tiles of steps 1, 2 and 4 meet, and
// no background shows through between them.
TEST_F(RealData, TerrainIsWatertight) {
  const AppPaths paths = AppPaths::ForDataFolder(dir->path() + "/");
  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults());
  const double lat = 35.45, lon = 138.55;  // WGS84, the Kofu basin's south-western rim
  const int ground = store.PointElevation(static_cast<float>(lon), static_cast<float>(lat));
  ASSERT_GT(ground, 0);
  const GeoPos tokyo = ShiftToDataDatum(lat, lon);
  const PanoramaObserver obs{static_cast<float>(tokyo.lat), static_cast<float>(tokyo.lon),
                             static_cast<float>(ground + 10)};
  for (int q = 1; q <= 4; ++q)
    EXPECT_EQ(test::CountTerrainHoles(test::DrawTerrainQuarter(store, obs, q, 45)), 0) << "quarter " << q;
}

}  // namespace
}  // namespace tnb

namespace tnb {
namespace {

// Hundreds of real tiles: the threads prepare tiles for each other's quarters, and the picture
// stays the same byte for byte.
TEST_F(RealData, KitadakeSamePictureWhateverTheThreads) {
  const AppPaths paths = AppPaths::ForDataFolder(dir->path() + "/");
  const GeoPos tokyo = ShiftToDataDatum(35.674444, 138.238889);
  PanoramaRequest rq;
  rq.observer = {static_cast<float>(tokyo.lat), static_cast<float>(tokyo.lon), 3193 + 10};
  rq.seed = 11;
  PanoramaEngine one(paths), several(paths);
  rq.threads = 1;
  ASSERT_TRUE(one.DrawPanorama(rq).completed);
  for (int threads : {2, 4}) {
    rq.threads = threads;
    ASSERT_TRUE(several.DrawPanorama(rq).completed);
    EXPECT_TRUE(one.Strip() == several.Strip()) << threads << " threads";
    EXPECT_TRUE(one.Labelled() == several.Labelled()) << threads << " threads";
  }
}

}  // namespace
}  // namespace tnb
