#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "geo/GeoPos.h"
#include "support/DataFolder.h"
#include "TerrainHoles.h"
#include "render/TileSeams.h"

namespace tnb {
namespace {

TEST(BorderPoint, NearestPixelHalvesUp) {
  struct Case {
    ScreenPoint p0, p1;
    int m, r;
    ScreenPoint expected;
  } cases[] = {
      {{0, 0}, {10, 0}, 1, 2, {5, 0}},
      {{0, 0}, {10, 1}, 1, 2, {5, 1}},     // (5, 0.5)
      {{0, 0}, {3, 7}, 1, 4, {1, 2}},      // (0.75, 1.75)
      {{-9, 4}, {-1, 2}, 3, 8, {-6, 3}},   // (−6, 3.25)
      {{-9, 4}, {-2, 2}, 4, 8, {-5, 3}},   // (−5.5, 3): halves up, also below zero
      {{4, 4}, {0, 0}, 1, 2, {2, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BorderPoint(c.p0, c.p1, c.m, c.r), c.expected)
        << c.p0.x << "," << c.p0.y << " → " << c.p1.x << "," << c.p1.y << " at " << c.m << "/" << c.r;
  }
}

// Two tiles side by side, the western sampled every post and the eastern every fourth: the
// western tile moves its eastern border posts onto the eastern tile's border line, and the
// eastern tile records the very same points for its western border cells.
TEST(JoinBorders, BothTilesPlaceTheSharedBorderPostsAlike) {
  auto fine = std::make_unique<TileGrid>(), coarse = std::make_unique<TileGrid>();
  fine->n = 201;
  coarse->n = 51;
  auto height = [](int row) { return static_cast<int16_t>(300 + (row * 37) % 11); };  // a rough border
  for (int i = 1; i <= 201; ++i)
    for (int j = 1; j <= 201; ++j) {
      fine->X[TileGrid::Idx(i, j)] = static_cast<int16_t>(1000 + 3 * j - i / 7);
      fine->Y[TileGrid::Idx(i, j)] = static_cast<int16_t>(j == 201 ? height(i) : 280 + i / 3);
    }
  for (int i = 1; i <= 51; ++i) {  // the eastern tile's western column is the western tile's eastern one
    coarse->X[TileGrid::Idx(i, 1)] = fine->X[TileGrid::Idx(4 * i - 3, 201)];
    coarse->Y[TileGrid::Idx(i, 1)] = fine->Y[TileGrid::Idx(4 * i - 3, 201)];
  }
  NeighbourSteps ofFine, ofCoarse;
  ofFine.east = 4;
  ofFine.north = 1;
  ofCoarse.west = 1;
  JoinBorders(*fine, 1, ofFine);
  JoinBorders(*coarse, 4, ofCoarse);
  const TileGrid::BorderStitch& west = coarse->stitch[TileGrid::kWest];
  ASSERT_EQ(west.ratio, 4);
  for (int i = 1; i < 201; ++i) {
    const ScreenPoint p{fine->X[TileGrid::Idx(i, 201)], fine->Y[TileGrid::Idx(i, 201)]};
    if ((i - 1) % 4 == 0) {
      EXPECT_EQ(p.y, height(i)) << "a post of both tiles stays, row " << i;
    } else {
      EXPECT_EQ(p, (ScreenPoint{west.x[i - 1], west.y[i - 1]})) << "row " << i;
      const int k = (i - 1) / 4 * 4 + 1;  // the coarse posts around it
      EXPECT_EQ(p, BorderPoint({fine->X[TileGrid::Idx(k, 201)], fine->Y[TileGrid::Idx(k, 201)]},
                               {fine->X[TileGrid::Idx(k + 4, 201)], fine->Y[TileGrid::Idx(k + 4, 201)]},
                               (i - 1) % 4, 4))
          << "row " << i;
    }
  }
  // Neighbours as fine as the tile, or without a file, change nothing.
  EXPECT_EQ(fine->Y[TileGrid::Idx(1, 50)], 280);
  EXPECT_EQ(fine->stitch[TileGrid::kNorth].ratio, 1);
  EXPECT_EQ(coarse->stitch[TileGrid::kEast].ratio, 1);
}

// A border cell is drawn through the finer neighbour's border points: here the neighbour's post
// between our two northern corners stands 6 pixels higher than our straight border.
TEST(DrawCell, BorderCellFollowsTheFinerNeighboursPoints) {
  auto g = std::make_unique<TileGrid>();
  g->n = 26;
  const int corners[4][4] = {{1, 1, 10, 10}, {1, 2, 30, 10}, {2, 1, 10, 30}, {2, 2, 30, 30}};  // row, column, x, y
  for (const auto& c : corners) {
    const int k = TileGrid::Idx(c[0], c[1]);
    g->X[k] = static_cast<int16_t>(c[2]);
    g->Y[k] = static_cast<int16_t>(c[3]);
    g->C[k] = MakeColour24(100, 120, 90);
    g->D[k] = 20;
    g->dem.A[k] = 0;
  }
  g->G[TileGrid::Idx(1, 1)] = 1;
  TileGrid::BorderStitch& north = g->stitch[TileGrid::kNorth];
  north.x[1] = 20;
  north.y[1] = 4;
  for (int ratio : {1, 2}) {
    north.ratio = ratio;
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(ToPixel(test::kProbeBackground));
    TerrainRasterizer rast;
    rast.Begin(&img, RasterSettings{}, 1);
    rast.DrawCell(*g, 1, 1);
    EXPECT_NE(GetPixel24(img, 20, 20), test::kProbeBackground) << "ratio " << ratio;
    EXPECT_EQ(GetPixel24(img, 20, 7) != test::kProbeBackground, ratio == 2) << "ratio " << ratio;
    EXPECT_EQ(GetPixel24(img, 20, 2), test::kProbeBackground) << "ratio " << ratio;
  }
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
