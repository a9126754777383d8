#include <gtest/gtest.h>

#include <cmath>

#include "geo/GeoPos.h"
#include "render/PanoramaGeometry.h"
#include "support/DataFolder.h"

namespace tnb {
namespace {

TEST(PanoramaGeometry, SeaLevelObserver) {
  const PanoramaGeometry g = ComputePanoramaGeometry(10, -10000, kAngleStandard);
  EXPECT_NEAR(g.seaDip, 0.1012, 0.0005);
  EXPECT_EQ(g.horizonRow, static_cast<int>(std::trunc((20 - std::sqrt(10.0 / 3000) * 10) * 25)));
  EXPECT_EQ(g.seaRow, g.horizonRow + 2);
  EXPECT_NEAR(g.seaDistance, 11.25, 0.1);
}

TEST(PanoramaGeometry, SummitObserverAndAngles) {
  const PanoramaGeometry g = ComputePanoramaGeometry(3776, -10000, kAngleStandard);
  EXPECT_NEAR(g.seaDip, 1.966, 0.002);
  EXPECT_EQ(g.horizonRow, 219);
  EXPECT_EQ(g.seaRow, 268);
  EXPECT_NEAR(g.seaDistance, 219, 1);
  EXPECT_EQ(ComputePanoramaGeometry(3776, -10000, kAngleUp).horizonRow, 344);   // (25 − 11.22) × 25
  EXPECT_EQ(ComputePanoramaGeometry(3776, -10000, kAngleDown).horizonRow, -30); // (10 − 11.22) × 25
}

TEST(PanoramaGeometry, EyeBelowSeaLevelSeesTheHorizonAsFromSeaLevel) {
  for (float eye : {0.f, -5.f, -90.f}) {
    const PanoramaGeometry g = ComputePanoramaGeometry(eye, -10000, kAngleStandard);
    EXPECT_EQ(g.horizonRow, 500) << eye;
    EXPECT_EQ(g.seaRow, 500) << eye;
    EXPECT_EQ(g.seaDistance, 0) << eye;
  }
}

TEST(PanoramaGeometry, SeaOfClouds) {
  const PanoramaGeometry g = ComputePanoramaGeometry(3000, 1000, kAngleStandard);
  EXPECT_NEAR(g.cloudDip, 1.431, 0.001);
  EXPECT_EQ(g.cloudRow, g.horizonRow + 35);
  EXPECT_NEAR(g.cloudDistance, 159.1, 0.5);
  EXPECT_LT(g.cloudRow, g.seaRow);
}

TEST(TileList, RowsColumnsOrderAndQuadrants) {
  const PanoramaObserver obs{35.0f, 138.5f, 1010};
  for (int q = 1; q <= 4; ++q) {
    const auto list = BuildTileList(obs, q, 100, 200);
    ASSERT_EQ(list.size(), 120u) << q;  // 12 rows × 10 columns at 35° N
    for (size_t i = 1; i < list.size(); ++i) ASSERT_GE(list[i - 1].distance, list[i].distance);
    EXPECT_LT(list.back().distance, 10.f);  // the observer's own neighbourhood comes last
  }
  // North-east list steps north and east from one cell south-west of the observer.
  const auto ne = BuildTileList(obs, 1, 100, 200);
  const GeoPos far = MeshOrigin(ne.front().code);
  EXPECT_GT(far.lat, obs.lat + 0.7);
  EXPECT_GT(far.lon, obs.lon + 0.9);
  // A short range gives a short list.
  EXPECT_EQ(BuildTileList(obs, 1, 10, 200).size(), 3u * 2u);
}

TEST(TileList, QuadrantMembership) {
  const PanoramaObserver obs{35.04f, 138.81f, 500};
  const QString own = MeshCodeOf(obs.lon, obs.lat).second;
  for (int q = 1; q <= 4; ++q) EXPECT_TRUE(TileInQuadrant(obs, own, q)) << q;
  // A tile well north-east lies in quadrant 1 only.
  const QString ne = MeshCodeOf(obs.lon + 0.5f, obs.lat + 0.4f).second;
  EXPECT_TRUE(TileInQuadrant(obs, ne, 1));
  for (int q = 2; q <= 4; ++q) EXPECT_FALSE(TileInQuadrant(obs, ne, q));
  // A tile straddling due north belongs to quadrants 1 and 4.
  const QString north = MeshCodeOf(obs.lon, obs.lat + 0.3f).second;
  EXPECT_TRUE(TileInQuadrant(obs, north, 1));
  EXPECT_TRUE(TileInQuadrant(obs, north, 4));
  EXPECT_FALSE(TileInQuadrant(obs, north, 2));
}

TEST(SamplingStep, ByApparentSize) {
  const struct {
    float d;
    int step;
  } cases[] = {{0.5f, 1}, {16.5f, 1}, {16.7f, 2}, {33.1f, 2}, {33.3f, 4}, {66.2f, 4}, {66.6f, 8}, {150, 8}};
  for (const auto& c : cases) EXPECT_EQ(SamplingStep(c.d), c.step) << c.d;
}

TEST(PostSightLines, EqualsSightLineBitForBit) {
  const PanoramaObserver obs{35.3f, 138.7f, 2010};
  PostSightLines table(obs);
  const GeoPos o = MeshOrigin("533805");
  for (int j = 1; j <= 51; ++j) table.SetColumn(j, static_cast<float>(o.lon + (j - 1) * 4 * 7.5 / 200 / 60));
  for (int i = 1; i <= 51; ++i) {
    const float lat = static_cast<float>(o.lat + (995 - 5 * (i - 1) * 4) / 12000.0);
    table.SetRow(lat);
    for (int j = 1; j <= 51; ++j) {
      const float lon = static_cast<float>(o.lon + (j - 1) * 4 * 7.5 / 200 / 60);
      const float h = static_cast<float>(100 * ((i * 7 + j * 3) % 30));
      const Sight a = table.At(j, h), b = SightLine(obs.lat, obs.lon, obs.eyeElev, lat, lon, h);
      ASSERT_EQ(a.azimuth, b.azimuth);
      ASSERT_EQ(a.distance, b.distance);
      ASSERT_EQ(a.elevAngle, b.elevAngle);
    }
  }
}

TEST(ProjectTile, NearPostsAreLoweredAndColumnsFollowTheQuadrant) {
  test::DataFolder folder;
  const QString code = "523846";  // south-west corner 35.0 N, 138.75 E (Tokyo)
  folder.WriteTile(code, [](double, double) { return test::Terrain{500, 0}; });
  const GeoPos o = MeshOrigin(code);
  // The observer stands exactly on post (101, 101).
  const float lat = static_cast<float>(o.lat + (995 - 5 * 100) / 12000.0);
  const float lon = static_cast<float>(o.lon + 100 * 7.5 / 200 / 60);
  const PanoramaObserver obs{lat, lon, 510};
  const PanoramaGeometry geo = ComputePanoramaGeometry(obs.eyeElev, -10000, kAngleStandard);
  const AppPaths paths = folder.paths();
  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults());
  auto grid = std::make_unique<TileGrid>();
  const ProjectedTile t = ProjectTile(store, code, 1, obs, geo, -10000, *grid);
  ASSERT_TRUE(t.exists);
  EXPECT_EQ(t.step, 1);
  EXPECT_EQ(grid->n, 201);
  EXPECT_EQ(grid->e(101, 101), 500 - 80);  // at the observer: lowered by 80 m
  // Four posts (about 184 m) north: lowered by trunc((0.4 − d) × 200).
  const float d = grid->D[TileGrid::Idx(97, 101)];
  EXPECT_NEAR(d, 0.185, 0.01);
  EXPECT_EQ(grid->e(97, 101), 500 - static_cast<int>(std::trunc((0.4 - d) * 200)));
  EXPECT_EQ(grid->e(101, 120), 500);  // 1.1 km east: unchanged
  // Due north of the observer lies on the left edge of quadrant 1 (x = 0).
  EXPECT_EQ(grid->X[TileGrid::Idx(50, 101)], 0);
  // North-east (45°) maps to the middle of the quadrant.
  EXPECT_NEAR(grid->X[TileGrid::Idx(1, 200)], 1125, 300);
  // Slopes of flat ground are 0.
  ComputeSlopes(*grid, t.step);
  EXPECT_EQ(grid->S[TileGrid::Idx(10, 10)], 0.f);
}

TEST(ProjectTile, MissingTileIsFourCorners) {
  test::DataFolder folder;
  const AppPaths paths = folder.paths();
  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults());
  const PanoramaObserver obs{35.2f, 138.6f, 1010};
  const PanoramaGeometry geo = ComputePanoramaGeometry(obs.eyeElev, -10000, kAngleStandard);
  auto grid = std::make_unique<TileGrid>();
  const QString code = MeshCodeOf(138.9f, 35.5f).second;
  const ProjectedTile t = ProjectTile(store, code, 1, obs, geo, -10000, *grid);
  EXPECT_FALSE(t.exists);
  EXPECT_EQ(grid->n, 2);
  // Row 1 is the south edge: nearer, so lower on the picture than row 2.
  EXPECT_GT(grid->Y[TileGrid::Idx(1, 1)], grid->Y[TileGrid::Idx(2, 1)]);
  // On the clouds the corners rise to the cloud altitude.
  const PanoramaGeometry cg = ComputePanoramaGeometry(obs.eyeElev, 800, kAngleStandard);
  auto cloudGrid = std::make_unique<TileGrid>();
  ProjectTile(store, code, 1, obs, cg, 800, *cloudGrid);
  EXPECT_LT(cloudGrid->Y[TileGrid::Idx(1, 1)], grid->Y[TileGrid::Idx(1, 1)]);
}

}  // namespace
}  // namespace tnb
