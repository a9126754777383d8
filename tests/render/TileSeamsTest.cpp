#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "geo/GeoPos.h"
#include "render/RenderFixture.h"
#include "render/TerrainHoles.h"
#include "render/TileSeams.h"

namespace tnb {
namespace {

TEST(PointOnBorder, NearestLatticePointOnTheLineOrOutside) {
  struct Case {
    ScreenPoint p0, p1;
    int m, r;
    ScreenPoint inside, expected;
  } cases[] = {
      {{0, 0}, {10, 0}, 1, 2, {5, 5}, {5, 0}},     // on a lattice point of the line
      {{0, 0}, {10, 1}, 1, 2, {5, 5}, {5, 0}},     // (5, 0.5): rounded away from the inside (below)
      {{0, 0}, {10, 1}, 1, 2, {5, -5}, {5, 1}},    // the inside above: rounded downward
      {{0, 0}, {3, 7}, 1, 4, {-5, 0}, {1, 2}},     // (0.75, 1.75) → the right side of a steep line
      {{-9, 4}, {-1, 2}, 3, 8, {-6, 9}, {-6, 3}},  // negative columns: (−6, 3.25), inside below
      {{4, 4}, {0, 0}, 1, 2, {4, 4}, {2, 2}},      // an inside on the line allows either side
  };
  for (const Case& c : cases) {
    const ScreenPoint p = PointOnBorder(c.p0, c.p1, c.m, c.r, c.inside);
    EXPECT_EQ(p.x, c.expected.x) << c.p0.x << "," << c.p0.y << " → " << c.p1.x << "," << c.p1.y;
    EXPECT_EQ(p.y, c.expected.y) << c.p0.x << "," << c.p0.y << " → " << c.p1.x << "," << c.p1.y;
  }
}

// A step-1 grid whose northern neighbour is sampled every second post: the northern border posts
// between the neighbour's posts that dip below its straight border are lifted onto it; those
// standing above it (overlapping the neighbour) stay, and so do the other borders.
TEST(ConformBorders, FinerBorderPostsJoinTheCoarserNeighboursLine) {
  auto g = std::make_unique<TileGrid>();
  g->n = 201;
  for (int i = 1; i <= g->n; ++i)
    for (int j = 1; j <= g->n; ++j) {
      g->X[TileGrid::Idx(i, j)] = static_cast<int16_t>(10 * j);
      g->Y[TileGrid::Idx(i, j)] = static_cast<int16_t>(100 + 2 * i);  // row 1 on top, the tile below it
    }
  auto at = [&g](int i, int j) { return ScreenPoint{g->X[TileGrid::Idx(i, j)], g->Y[TileGrid::Idx(i, j)]}; };
  g->Y[TileGrid::Idx(1, 2)] = 106;  // dips below the line y = 102 between posts 1 and 3: a gap
  g->Y[TileGrid::Idx(1, 4)] = 96;   // stands above it: overlaps the neighbour
  g->Y[TileGrid::Idx(1, 5)] = 101;  // a post of the neighbour itself
  g->Y[TileGrid::Idx(2, 1)] = 120;  // a western border post (the western neighbour is as fine)
  NeighbourSteps steps;
  steps.north = 2;
  steps.west = 1;
  ConformBorders(*g, 1, steps);
  EXPECT_EQ(at(1, 2), (ScreenPoint{20, 102}));
  EXPECT_EQ(at(1, 4), (ScreenPoint{40, 96}));
  EXPECT_EQ(at(1, 5), (ScreenPoint{50, 101}));
  // (60, 101.5) between (50, 101) and (70, 102): rounded up, away from the tile.
  g->Y[TileGrid::Idx(1, 6)] = 103;
  ConformBorders(*g, 1, steps);
  EXPECT_EQ(at(1, 6), (ScreenPoint{60, 101}));
  EXPECT_EQ(at(2, 1), (ScreenPoint{10, 120}));
  EXPECT_EQ(at(2, 2), (ScreenPoint{20, 104}));
}

// Rolling hills and valleys seen from a hill top across tiles sampled with steps 1, 2 and 4:
// no background shows through between the tiles.
TEST(TerrainHoles, NoBackgroundInsideTheTerrainAcrossSamplingSteps) {
  constexpr double kLat = 35.0 + 2.5 / 60, kLon = 138.75 + 0.0625;  // a tile centre
  test::DataFolder folder;
  folder.WriteTiles(kLat - 12.5 / 60, kLon - 18.75 / 60, kLat + 45.0 / 60, kLon + 60.0 / 60,
                    [](double lat, double lon) {
                      const double a = (lat - kLat) * 111.12, b = (lon - kLon) * 91.0;  // km north, east
                      const double hills = 350 * std::sin(a / 2.3) * std::cos(b / 3.1) + 250 * std::sin((a + b) / 5.7);
                      const double valleys = -300 * std::exp(-std::pow(std::sin((a - 0.6 * b) / 4.0), 2) * 6);
                      return test::Terrain{static_cast<int>(950 + hills + valleys), 0};
                    });
  const DemStore store(folder.paths().tileFolder, folder.paths().workFolder, ServiceSettings::Defaults());
  const PanoramaObserver obs{static_cast<float>(kLat), static_cast<float>(kLon), 1500};
  std::set<int> steps;
  for (const TileListEntry& e : BuildTileList(obs, 1, 45, 200))
    if (TileInQuadrant(obs, e.code, 1)) steps.insert(SamplingStep(TileCentreSight(obs, e.code).distance));
  ASSERT_EQ(steps, (std::set<int>{1, 2, 4}));
  const QImage quarter = test::DrawTerrainQuarter(store, obs, 1, 45);
  EXPECT_EQ(test::CountTerrainHoles(quarter), 0);
}

}  // namespace
}  // namespace tnb
