/*
 * Chooses the tiles for a view and tells which of them cannot show. BirdTileList samples a
 * latitude and longitude box at one-cell steps and sorts the cells found by distance;
 * TileOutsidePicture later tests a single tile by the bearings of its corners.
 */
#include "birdseye/BirdTiles.h"

#include <set>

#include "geo/ExchangeSort.h"
#include "geo/Numeric.h"

namespace tnb {

std::vector<BirdTile> BirdTileList(const BirdCamera& c) {
  // The limits start crossed so that the first point sets both ends, which holds for latitudes 20
  // to 70 and longitudes 120 to 170.
  float maxLat = 20, minLat = 70, maxLon = 120, minLon = 170;
  auto widen = [&](double lat, double lon) {
    maxLat = std::max(maxLat, static_cast<float>(lat));
    minLat = std::min(minLat, static_cast<float>(lat));
    maxLon = std::max(maxLon, static_cast<float>(lon));
    minLon = std::min(minLon, static_cast<float>(lon));
  };
  widen(c.eyeLat, c.eyeLon);
  for (float bearing : {c.leftEdge, c.direction, c.rightEdge}) {
    const GeoPos p = DestinationPoint(bearing, kBirdFanKm, c.eyeLon, c.eyeLat);
    widen(p.lat, p.lon);
  }
  // A span of 0.6 degrees gives 7 + 1 = 8, and the loop runs from 0 to 8, so the last sample lies
  // beyond the far edge.
  const int rows = Trunc((maxLat - minLat) * 60 / 5) + 1;
  const int cols = Trunc((maxLon - minLon) * 60 / 7.5) + 1;
  std::vector<BirdTile> list;
  std::set<QString> seen;
  for (int i = 0; i <= rows; ++i)
    for (int k = 0; k <= cols; ++k) {
      const float lat = minLat + i * 5.0f / 60;
      const float lon = minLon + k * 7.5f / 60;
      const Sight s = SightLine(c.eyeLat, c.eyeLon, c.eyeAltitude, lat, lon, 0);
      if (!(s.distance > kBirdNearestKm && s.distance < kBirdFarthestKm)) continue;
      const QString code = MeshCodeOf(lon, lat).second;
      // Rounding can put two samples into one cell; the first one keeps it.
      if (!seen.insert(code).second) continue;
      list.push_back({code, s.distance, s.azimuth});
    }
  ExchangeSort(list, [](const BirdTile& a, const BirdTile& b) { return a.distance > b.distance; });
  return list;
}

bool TileOutsidePicture(const BirdCamera& c, const QString& code) {
  const GeoPos sw = MeshOrigin(code);
  const double north = sw.lat + 5.0 / 60, east = sw.lon + 7.5 / 60;
  // From inside or very near the tile its corners lie in widely different directions, so their
  // bearings decide nothing.
  if (c.eyeLat >= sw.lat - 0.01 && c.eyeLat <= north + 0.01 && c.eyeLon >= sw.lon - 0.01 && c.eyeLon <= east + 0.01)
    return false;
  // Beyond this relative azimuth a post lies more than 40 pixels outside the picture.
  const float limit = (c.width / 2 + 40) / c.scale;
  int left = 0, right = 0;
  for (double lat : {sw.lat, north})
    for (double lon : {sw.lon, east}) {
      const float r = RelativeAzimuth(
          SightLine(c.eyeLat, c.eyeLon, c.eyeAltitude, static_cast<float>(lat), static_cast<float>(lon), 0).azimuth,
          c.direction);
      // Corners nearly behind the eye count for neither side, because the relative azimuth changes
      // sign there. A tile is dropped only if all four corners fall on the same side.
      if (r < -limit && r > -150) ++left;
      if (r > limit && r < 150) ++right;
    }
  return left == 4 || right == 4;
}

}  // namespace tnb
