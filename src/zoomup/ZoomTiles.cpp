/*
 * Finds the map tiles that one drawing pass needs. It boxes in the observer and three points at
 * the drawing distance, steps through the tiles of that box, keeps those that meet the sector from
 * start to end, and returns them farthest first. The camera's eye elevation must be derived
 * beforehand.
 */
#include "zoomup/ZoomTiles.h"

#include <algorithm>
#include <cmath>

#include "geo/ExchangeSort.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"

namespace tnb {

std::vector<TileListEntry> SelectZoomTiles(const ZoomCamera& c, float start, float end) {
  double centre, half;
  // A start at or past the end means that the sector crosses north: 350 to 20 gives centre 365,
  // wrapped to 5, and half 15.
  if (start >= end) {
    centre = (static_cast<double>(start) + end + 360) / 2;
    if (centre > 360) centre -= 360;
    half = (static_cast<double>(end) - start + 360) / 2;
  } else {
    centre = (static_cast<double>(start) + end) / 2;
    half = (static_cast<double>(end) - start) / 2;
  }
  const GeoPos pts[3] = {SphericalDestination(c.obsLat, c.obsLon, end, c.distance),
                         SphericalDestination(c.obsLat, c.obsLon, start, c.distance),
                         SphericalDestination(c.obsLat, c.obsLon, centre, c.distance)};
  double minLat = c.obsLat, maxLat = c.obsLat, minLon = c.obsLon, maxLon = c.obsLon;
  for (const GeoPos& p : pts) {
    minLat = std::min(minLat, p.lat), maxLat = std::max(maxLat, p.lat);
    minLon = std::min(minLon, p.lon), maxLon = std::max(maxLon, p.lon);
  }
  // Subtracting tile numbers also counts partly covered tiles: longitudes 138.2 to 139 lie in
  // tiles 1105 to 1112, so there are 8 columns.
  const int cols = Trunc(maxLon * 60 / 7.5) - Trunc(minLon * 60 / 7.5) + 1;
  const int rows = Trunc(maxLat * 60 / 5) - Trunc(minLat * 60 / 5) + 1;
  const QString own = MeshCodeOf(c.obsLon, c.obsLat).second;
  // Measuring from the centre makes the sector test a plain comparison with half, even across
  // north.
  auto relative = [&](double lat, double lon) {
    const Sight s = SightLine(c.obsLat, c.obsLon, c.eyeElev, static_cast<float>(lat), static_cast<float>(lon), 0);
    return RelativeAzimuthTo(s.azimuth, centre);
  };
  std::vector<TileListEntry> out;
  for (int i = 1; i <= cols; ++i)
    for (int j = 1; j <= rows; ++j) {
      const float lon = static_cast<float>(minLon + (i - 1) * 7.5 / 60);
      const float lat = static_cast<float>(minLat + (j - 1) * 5.0 / 60);
      const QString code = MeshCodeOf(lon, lat).second;
      const GeoPos sw = MeshOrigin(code);
      const double south = sw.lat, west = sw.lon, north = south + 1.0 / 12, east = west + 0.125;
      const double corners[4] = {relative(south, west), relative(south, east), relative(north, west),
                                 relative(north, east)};
      bool taken = code == own;
      for (int a = 0; a < 4 && !taken; ++a) {
        if (std::fabs(corners[a]) < half) taken = true;
        // Corners on opposite sides of the centre line show that the tile spans it, even when the
        // sector is too narrow to hold a corner.
        for (int b = a + 1; b < 4 && !taken; ++b)
          if (corners[a] * corners[b] < 0) taken = true;
      }
      // The costliest test comes last: up to 81 inner points, tried only when the corners have
      // settled nothing.
      for (int n = 1; n <= 9 && !taken; ++n)
        for (int m = 1; m <= 9 && !taken; ++m)
          if (std::fabs(relative(south + n * 0.5 / 60, west + m * 0.75 / 60)) < half) taken = true;
      if (!taken) continue;
      // Half a tile up and across, so the sort compares distances to tile centres.
      const Sight centreSight = SightLine(c.obsLat, c.obsLon, c.eyeElev, static_cast<float>(south + 1.0 / 24),
                                          static_cast<float>(west + 1.0 / 16), 0);
      out.push_back({code, centreSight.distance});
    }
  ExchangeSort(out, [](const TileListEntry& a, const TileListEntry& b) { return a.distance > b.distance; });
  return out;
}

}  // namespace tnb
