#pragma once
// Where a tile meets a neighbour sampled with a larger step, the neighbour's border runs straight
// between every second (fourth, eighth) post of the finer tile, and the finer tile's posts in
// between would stand off that line: background would show through the slivers between the two
// (a T-junction). The finer tile's border posts are therefore moved onto the coarser neighbour's
// border line, rounded to the neighbour's side so that the two tiles overlap rather than part.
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
                                      int pxPerDeg);

// Moves the border posts of a projected, loaded grid (step `step`) that lie between the posts of a
// coarser neighbour onto that neighbour's straight border.
void ConformBorders(TileGrid& g, int step, const NeighbourSteps& neighbours);

// The lattice point nearest to the point m / r of the way from p0 to p1 that lies on that line or
// on the side away from `inside` (any side when `inside` is on the line).
struct ScreenPoint {
  int x, y;
  bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint PointOnBorder(ScreenPoint p0, ScreenPoint p1, int m, int r, ScreenPoint inside);

}  // namespace tnb
