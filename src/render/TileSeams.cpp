#include "render/TileSeams.h"

#include <QFileInfo>
#include <cstdint>

#include "geo/GeoPos.h"

namespace tnb {
namespace {

int64_t Side(ScreenPoint p0, ScreenPoint p1, int64_t x, int64_t y) {
  return (static_cast<int64_t>(p1.x) - p0.x) * (y - p0.y) - (static_cast<int64_t>(p1.y) - p0.y) * (x - p0.x);
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

int Sign(int64_t v) { return (v > 0) - (v < 0); }

}  // namespace

ScreenPoint PointOnBorder(ScreenPoint p0, ScreenPoint p1, int m, int r, ScreenPoint inside) {
  // The exact point is (nx / r, ny / r).
  const int64_t nx = static_cast<int64_t>(p0.x) * (r - m) + static_cast<int64_t>(p1.x) * m;
  const int64_t ny = static_cast<int64_t>(p0.y) * (r - m) + static_cast<int64_t>(p1.y) * m;
  const int64_t fx = FloorDiv(nx, r), fy = FloorDiv(ny, r);
  const int insideSide = Sign(Side(p0, p1, inside.x, inside.y));
  ScreenPoint best{static_cast<int>(fx), static_cast<int>(fy)};
  int64_t bestDistance = -1;
  for (int64_t x = fx; x <= fx + 1; ++x)
    for (int64_t y = fy; y <= fy + 1; ++y) {
      const int side = Sign(Side(p0, p1, x, y));
      if (side != 0 && side == insideSide) continue;
      const int64_t dx = r * x - nx, dy = r * y - ny;
      const int64_t distance = dx * dx + dy * dy;
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        best = {static_cast<int>(x), static_cast<int>(y)};
      }
    }
  return best;
}

NeighbourSteps NeighbourSamplingSteps(const DemStore& store, const PanoramaObserver& obs, const QString& code,
                                      int pxPerDeg) {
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

void ConformBorders(TileGrid& g, int step, const NeighbourSteps& neighbours) {
  const int n = g.n;
  // One border: the posts (row(k), col(k)) for k = 1..n, and the inner neighbour of each.
  auto conform = [&](int neighbourStep, auto post, auto inner) {
    if (neighbourStep <= step) return;
    const int r = neighbourStep / step;
    for (int k0 = 1; k0 + r <= n; k0 += r) {
      const int i0 = post(k0), i1 = post(k0 + r);
      const ScreenPoint p0{g.X[i0], g.Y[i0]}, p1{g.X[i1], g.Y[i1]};
      for (int m = 1; m < r; ++m) {
        const int i = post(k0 + m), in = inner(k0 + m);
        // A post on the neighbour's side of its border already overlaps it and stays.
        const int side = Sign(Side(p0, p1, g.X[i], g.Y[i]));
        if (side == 0 || side != Sign(Side(p0, p1, g.X[in], g.Y[in]))) continue;
        const ScreenPoint p = PointOnBorder(p0, p1, m, r, {g.X[in], g.Y[in]});
        g.X[i] = static_cast<int16_t>(p.x);
        g.Y[i] = static_cast<int16_t>(p.y);
      }
    }
  };
  conform(neighbours.north, [](int k) { return TileGrid::Idx(1, k); }, [](int k) { return TileGrid::Idx(2, k); });
  conform(neighbours.south, [n](int k) { return TileGrid::Idx(n, k); }, [n](int k) { return TileGrid::Idx(n - 1, k); });
  conform(neighbours.west, [](int k) { return TileGrid::Idx(k, 1); }, [](int k) { return TileGrid::Idx(k, 2); });
  conform(neighbours.east, [n](int k) { return TileGrid::Idx(k, n); }, [n](int k) { return TileGrid::Idx(k, n - 1); });
}

}  // namespace tnb
