#pragma once
// The terrain of one panorama quarter drawn alone, tile by tile as the panorama draws it, on a
// background of a colour that no terrain takes; and the count of background pixels left inside
// the terrain, where a watertight terrain has none.
#include <QImage>
#include <algorithm>
#include <memory>

#include "render/PanoramaGeometry.h"
#include "render/PixelColour.h"
#include "render/TerrainRasterizer.h"

namespace tnb::test {

inline constexpr Colour24 kProbeBackground = MakeColour24(255, 0, 255);  // terrain channels stay within 5..250

inline QImage DrawTerrainQuarter(const DemStore& store, const PanoramaObserver& obs, int q, float terrainRange) {
  QImage img(kQuadrantWidth, kStripHeight, QImage::Format_RGB32);
  img.fill(ToPixel(kProbeBackground));
  const PanoramaGeometry geo = ComputePanoramaGeometry(obs.eyeElev, -10000, kAngleStandard);
  TerrainRasterizer rast;
  rast.Begin(&img, RasterSettings{}, q);
  ShadeParams shade;
  shade.obsElev = obs.eyeElev;
  auto g = std::make_unique<TileGrid>();
  for (const TileListEntry& e : BuildTileList(obs, q, terrainRange, 200)) {
    if (!TileInQuadrant(obs, e.code, q)) continue;
    const ProjectedTile pt = ProjectTile(store, e.code, q, obs, geo, -10000, *g);
    ComputeSlopes(*g, pt.step);
    DrawRandom rng(1);
    if (pt.exists) {
      ChooseDiagonals(*g);
      ColourPosts(*g, shade, -10000, rng);
    }
    rast.DrawTile(*g, pt.distance, pt.azimuth);
  }
  return img;
}

// Background pixels below the first terrain pixel of their column, above the compass band.
inline int CountTerrainHoles(const QImage& quarter) {
  constexpr int kBandTop = 675;
  int holes = 0;
  for (int x = 0; x < quarter.width(); ++x) {
    int y = 0;
    while (y < kBandTop && GetPixel24(quarter, x, y) == kProbeBackground) ++y;
    for (; y < kBandTop; ++y) holes += GetPixel24(quarter, x, y) == kProbeBackground;
  }
  return holes;
}

}  // namespace tnb::test
