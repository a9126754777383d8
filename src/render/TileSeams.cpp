#include "render/TileSeams.h"

#include <QFileInfo>
#include <cstdint>

#include "geo/GeoPos.h"

namespace tnb {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

ScreenPoint BorderPoint(ScreenPoint p0, ScreenPoint p1, int m, int r) {
  // The exact point is (nx / r, ny / r); floor(v + 1/2) = floor((2n + r) / 2r).
  const int64_t nx = static_cast<int64_t>(p0.x) * (r - m) + static_cast<int64_t>(p1.x) * m;
  const int64_t ny = static_cast<int64_t>(p0.y) * (r - m) + static_cast<int64_t>(p1.y) * m;
  return {static_cast<int>(FloorDiv(2 * nx + r, 2 * r)), static_cast<int>(FloorDiv(2 * ny + r, 2 * r))};
}

NeighbourSteps NeighbourSamplingSteps(const DemStore& store, const PanoramaObserver& obs, const QString& code,
                                      double pxPerDeg) {
  const GeoPos o = MeshOrigin(code);
  auto stepAt = [&](double dLat, double dLon) {
    const float lat = static_cast<float>(o.lat + dLat + 1.0 / 24), lon = static_cast<float>(o.lon + dLon + 1.0 / 16);
    const QString neighbour = MeshCodeOf(lon, lat).second;
    if (!QFileInfo(store.TilePath(neighbour)).isFile()) return 0;
    return SamplingStep(TileCentreSight(obs, neighbour).distance, pxPerDeg);
  };
  NeighbourSteps s;
  s.north = stepAt(5.0 / 60, 0);
  s.south = stepAt(-5.0 / 60, 0);
  s.west = stepAt(0, -7.5 / 60);
  s.east = stepAt(0, 7.5 / 60);
  return s;
}

void JoinBorders(TileGrid& g, int step, const NeighbourSteps& neighbours) {
  const int n = g.n;
  // One border: post(k) is the grid index of its k-th post, k = 1..n, west to east or north to south.
  auto join = [&](TileGrid::Border border, int neighbourStep, auto post) {
    TileGrid::BorderStitch& stitch = g.stitch[border];
    stitch.ratio = 1;
    if (neighbourStep > step) {
      // A coarser neighbour: our posts between its posts go onto its border line.
      const int r = neighbourStep / step;
      for (int k0 = 1; k0 + r <= n; k0 += r) {
        const ScreenPoint p0{g.X[post(k0)], g.Y[post(k0)]}, p1{g.X[post(k0 + r)], g.Y[post(k0 + r)]};
        for (int m = 1; m < r; ++m) {
          const ScreenPoint p = BorderPoint(p0, p1, m, r);
          g.X[post(k0 + m)] = static_cast<int16_t>(p.x);
          g.Y[post(k0 + m)] = static_cast<int16_t>(p.y);
        }
      }
    } else if (neighbourStep > 0 && neighbourStep < step) {
      // A finer neighbour: where it places its posts between ours.
      const int r = step / neighbourStep;
      stitch.ratio = r;
      for (int k = 1; k < n; ++k) {
        const ScreenPoint p0{g.X[post(k)], g.Y[post(k)]}, p1{g.X[post(k + 1)], g.Y[post(k + 1)]};
        for (int m = 1; m < r; ++m) {
          const ScreenPoint p = BorderPoint(p0, p1, m, r);
          stitch.x[(k - 1) * r + m] = static_cast<int16_t>(p.x);
          stitch.y[(k - 1) * r + m] = static_cast<int16_t>(p.y);
        }
      }
    }
  };
  join(TileGrid::kNorth, neighbours.north, [](int k) { return TileGrid::Idx(1, k); });
  join(TileGrid::kSouth, neighbours.south, [n](int k) { return TileGrid::Idx(n, k); });
  join(TileGrid::kWest, neighbours.west, [](int k) { return TileGrid::Idx(k, 1); });
  join(TileGrid::kEast, neighbours.east, [n](int k) { return TileGrid::Idx(k, n); });
}

}  // namespace tnb
