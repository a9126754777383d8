#pragma once
// Where a tile meets a neighbour sampled with a larger step, the coarser border runs straight
// between every second (fourth, eighth) post of the finer one; the finer tile's posts in between
// would stand off that line and background would show through the slivers between the two tiles
// (a T-junction). So both tiles place those in-between border posts on the same pixels: the finer
// tile moves its own posts there, and the coarser tile draws its border cells through them.
#include <QString>

#include "geo/DemStore.h"
#include "render/PanoramaGeometry.h"
#include "render/TileGrid.h"

namespace tnb {

// The sampling steps of a tile's four neighbours; 0 where a neighbour has no tile file (it is
// drawn as a water quadrilateral of its own corners, not along the grid).
struct NeighbourSteps {
  int north = 0, south = 0, west = 0, east = 0;
};

NeighbourSteps NeighbourSamplingSteps(const DemStore& store, const PanoramaObserver& obs, const QString& code,
                                      double pxPerDeg);

struct ScreenPoint {
  int x, y;
  bool operator==(const ScreenPoint&) const = default;
};
// The pixel nearest to the point m / r of the way from p0 to p1 (halves rounded up).
ScreenPoint BorderPoint(ScreenPoint p0, ScreenPoint p1, int m, int r);

// For a projected, loaded grid of step `step`: moves its border posts that lie between the posts
// of a coarser neighbour onto that neighbour's border line, and records, for each border with a
// finer neighbour, where that neighbour places its posts between ours (TileGrid::stitch).
void JoinBorders(TileGrid& g, int step, const NeighbourSteps& neighbours);

}  // namespace tnb
