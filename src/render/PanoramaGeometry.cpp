/*
 * Turns the observer's position and eye height into picture coordinates: the rows of the horizons,
 * the tiles to draw in a quadrant, and the pixel positions of a tile's posts. The geometry comes
 * first, because ProjectTile takes its horizon row and scale from it. BuildTileList and
 * TileInQuadrant pick tiles by sight lines, and ProjectTile fills the TileGrid that ComputeSlopes
 * works on afterwards. PostSightLines holds the state of the inner loop: a column and a row must
 * be set before At can be asked for their post.
 */
#include "render/PanoramaGeometry.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "geo/DemStore.h"
#include "geo/ExchangeSort.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/HorizonDip.h"
#include "render/TileSeams.h"

namespace tnb {
namespace {

constexpr double kDegRough = 3.14159 / 180;  // the literal used by the horizon distances and tile ranges


// The result lies above −180 and up to 180, so a tile astride north or a quadrant's edge keeps its
// posts side by side. Around the centre 315, azimuth 10 gives −305, which becomes 55.
double RelativeAzimuth(double azimuth, double centre) {
  double r = azimuth - centre;
  while (r > 180) r -= 360;
  while (r <= -180) r += 360;
  return r;
}

}  // namespace

// Rows count downwards from the top, so a higher eye gets a smaller horizonRow. At 3000 m with
// angle 20 and 25 pixels per degree it is (20 − 10) × 25 = 250, against 500 at sea level.
PanoramaGeometry ComputePanoramaGeometry(float eyeElev, float cloudAlt, int angle, int pxPerDeg) {
  PanoramaGeometry g;
  g.pxPerDeg = pxPerDeg;
  g.angle = angle;
  // An eye below sea level sees the horizon as from sea level (no square root of a negative).
  g.horizonRow = Trunc((angle - std::sqrt(std::max(0.0, static_cast<double>(eyeElev)) / 3000) * 10) * pxPerDeg);
  g.seaDip = static_cast<float>(std::sqrt(std::max(0.0, static_cast<double>(eyeElev))) * kSunDipFactor / 60);
  g.seaRow = Trunc(pxPerDeg * static_cast<double>(g.seaDip) + g.horizonRow);
  g.seaDistance = std::tan(static_cast<double>(g.seaDip) * kDegRough) * 6371;
  if (cloudAlt > 0) {
    // The dip is reckoned from the height above the clouds: an eye at 3000 m over clouds at 500 m
    // gives √2500 × 1.92 / 60 = 1.6°, 40 rows below horizonRow at 25 pixels per degree. An eye at
    // or under the cloud level gets 0.
    g.cloudDip = static_cast<float>(std::sqrt(std::max(0.0, static_cast<double>(eyeElev) - cloudAlt)) * 1.92 / 60);
    g.cloudRow = Trunc(pxPerDeg * static_cast<double>(g.cloudDip) + g.horizonRow);
    g.cloudDistance = std::tan(static_cast<double>(g.cloudDip) * kDegRough) * 6371;
  }
  return g;
}

std::vector<TileListEntry> BuildTileList(const PanoramaObserver& obs, int q, float terrainRange, float peakRange) {
  // A range of 100 km spans 10.8 rows of 5′, giving 10 + 2 = 12. The two extra rows make up for
  // the cut fraction and for the cell behind the observer.
  const int rows = Trunc(terrainRange / 111.12 * 60 / 5) + 2;
  const int cols = Trunc(terrainRange / (std::cos(obs.lat * kDegRough) * 111.12) * 60 / 7.5) + 2;
  const bool north = q == 1 || q == 4, east = q == 1 || q == 2;
  // One cell behind the observer, stepping away from it.
  const double startLat = north ? obs.lat - 5.0 / 60 : obs.lat + 5.0 / 60;
  const double startLon = east ? obs.lon - 7.5 / 60 : obs.lon + 7.5 / 60;
  const double dLat = north ? 5.0 / 60 : -5.0 / 60, dLon = east ? 7.5 / 60 : -7.5 / 60;
  std::vector<TileListEntry> list;
  list.reserve(static_cast<size_t>(rows * cols));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const float lat = static_cast<float>(startLat + i * dLat), lon = static_cast<float>(startLon + j * dLon);
      const Sight s = SightLine(obs.lat, obs.lon, obs.eyeElev, lat, lon, 0);
      if (s.distance <= peakRange + 5) list.push_back({MeshCodeOf(lon, lat).second, s.distance});
    }
  // Farthest first: every later entry strictly farther is exchanged into place.
  ExchangeSort(list, [](const auto& a, const auto& b) { return a.distance > b.distance; });
  return list;
}

bool TileInQuadrant(const PanoramaObserver& obs, const QString& code, int q) {
  const GeoPos o = MeshOrigin(code);
  const double corners[4][2] = {{o.lat + 5.0 / 60, o.lon}, {o.lat + 5.0 / 60, o.lon + 7.5 / 60}, {o.lat, o.lon},
                                {o.lat, o.lon + 7.5 / 60}};
  for (const auto& c : corners) {
    const Sight s = SightLine(obs.lat, obs.lon, obs.eyeElev, static_cast<float>(c[0]), static_cast<float>(c[1]), 0);
    if (Trunc(s.azimuth / 90.0) + 1 == q) return true;
  }
  return false;
}

PostSightLines::PostSightLines(const PanoramaObserver& obs) : obs_(obs) {
  const double phi1 = static_cast<double>(obs.lat) * kDegToRad;
  sin1_ = std::sin(phi1);
  cos1_ = std::cos(phi1);
}

void PostSightLines::SetRow(float tgtLat) {
  rowLat_ = tgtLat;
  const double phi2 = static_cast<double>(tgtLat) * kDegToRad;
  sin2_ = std::sin(phi2);
  cos2_ = std::cos(phi2);
}

void PostSightLines::SetColumn(int j, float tgtLon) {
  Column& c = cols_[j];
  c.lon = tgtLon;
  c.dLonDeg = static_cast<double>(tgtLon) - static_cast<double>(obs_.lon);
  const double dLam = c.dLonDeg * kDegToRad;
  c.sinDLam = std::sin(dLam);
  c.cosDLam = std::cos(dLam);
}

// The same arithmetic as SightLine, with the row and column terms taken from the tables.
Sight PostSightLines::At(int j, float tgtElev) const {
  constexpr double kKmPerDegree = 60 * 1.852;
  const Column& c = cols_[j];
  double azimuth;
  if (c.dLonDeg == 0) {
    azimuth = rowLat_ >= obs_.lat ? 0.0 : 180.0;
  } else {
    azimuth = std::atan2(c.sinDLam * cos2_, cos1_ * sin2_ - sin1_ * cos2_ * c.cosDLam) / kDegToRad;
    if (azimuth < 0) azimuth += 360.0;
    if (azimuth >= 360.0) azimuth -= 360.0;
  }
  double distance = 0;
  if (!(obs_.lat == rowLat_ && obs_.lon == c.lon)) {
    // Rounding can carry the cosine just past 1 for near points, and acos would then return NaN.
    const double cosC = std::clamp(sin1_ * sin2_ + cos1_ * cos2_ * c.cosDLam, -1.0, 1.0);
    distance = std::acos(cosC) / kDegToRad * kKmPerDegree;
  }
  double elevAngle = -60.0;
  if (distance > 0.1) {
    // The drop of the round earth below the level plane: 10000 km count as 90°, so 100 km are 0.9°
    // and the ground lies about 786 m lower.
    const double drop = (6371.0 - 6371.0 * std::cos(distance / 10000.0 * 90.0 * kDegToRad)) * 1000.0;
    elevAngle = std::atan((static_cast<double>(tgtElev) - drop - static_cast<double>(obs_.eyeElev)) / (distance * 1000.0)) /
                kDegToRad;
  }
  Sight s;
  s.azimuth = static_cast<float>(azimuth);
  // Narrowing to float can round a value just under 360 up to 360, which would break the range of
  // 0 up to but not including 360.
  if (s.azimuth >= 360.0f) s.azimuth = 0.0f;
  s.distance = static_cast<float>(distance);
  s.elevAngle = static_cast<float>(elevAngle);
  return s;
}

int SamplingStep(float tileDistance, double pxPerDeg) {
  if (!(tileDistance > 0)) return 1;
  // At 25 pixels per degree v is 19950 / distance: 10 km gives 1995 and step 1, 20 km 997 and step
  // 2, 50 km 399 and step 4, 100 km 199 and step 8.
  const double v = std::trunc(14.0 / tileDistance * 57 * pxPerDeg);
  if (v > 1200) return 1;
  if (v > 600) return 2;
  if (v > 300) return 4;
  return 8;
}

Sight TileCentreSight(const PanoramaObserver& obs, const QString& code) {
  const GeoPos o = MeshOrigin(code);
  return SightLine(obs.lat, obs.lon, obs.eyeElev, static_cast<float>(o.lat + 1.0 / 24),
                   static_cast<float>(o.lon + 1.0 / 16), 0);
}

ProjectedTile ProjectTile(const DemStore& store, const QString& code, int q, const PanoramaObserver& obs,
                          const PanoramaGeometry& geo, float cloudAlt, TileGrid& g, double* loadSeconds) {
  ProjectedTile t;
  const int ppd = geo.pxPerDeg;
  const double cq = (q - 1) * 90 + 45;
  const GeoPos o = MeshOrigin(code);
  t.lat0 = o.lat;
  t.lon0 = o.lon;
  const Sight centre = TileCentreSight(obs, code);
  t.distance = centre.distance;
  t.azimuth = centre.azimuth;
  t.step = SamplingStep(t.distance, ppd);
  const int hr = geo.horizonRow;
  auto column = [&](float azimuth) { return Trunc(ppd * RelativeAzimuth(azimuth, cq) + 45 * ppd); };

  const auto loadStart = std::chrono::steady_clock::now();
  t.exists = store.LoadTileGrid(store.TilePath(code), t.step, g.dem);
  if (loadSeconds)
    *loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
  if (t.exists) {
    const int n = g.dem.n;
    const int s = t.step;
    t.n = n;
    g.n = n;
    g.step = s;
    PostSightLines sight(obs);
    for (int j = 1; j <= n; ++j) sight.SetColumn(j, static_cast<float>(o.lon + (j - 1) * s * 7.5 / 200 / 60));
    for (int i = 1; i <= n; ++i) {
      const int k = (i - 1) * s;
      // k counts posts of 1.5″ from the north: k = 0 lies one post south of the tile's north edge,
      // and k = 199 lies on the south edge.
      const float lat = static_cast<float>(o.lat + (995 - 5 * k) / 12000.0);
      sight.SetRow(lat);
      for (int j = 1; j <= n; ++j) {
        const int idx = TileGrid::Idx(i, j);
        Sight sl = sight.At(j, g.dem.E[idx]);
        const int x = column(sl.azimuth);
        int y = hr - Trunc(ppd * static_cast<double>(sl.elevAngle));
        if (sl.distance < 0.4f) {
          // Lower the near ground so that the foreground does not rise in front of the view.
          g.dem.E[idx] = static_cast<int16_t>(g.dem.E[idx] - Trunc((0.4 - sl.distance) * 200));
          // The elevation was changed in the grid itself, by 30 m at 0.25 km, so the angle is
          // taken again. The azimuth, and with it x, does not depend on elevation.
          sl = sight.At(j, g.dem.E[idx]);
          y = hr - Trunc(sl.elevAngle * static_cast<double>(ppd) + 0.5);
        }
        g.D[idx] = sl.distance;
        // The limits keep the values within int16_t and leave 500 spare columns on either side of
        // a quadrant's 2250.
        g.X[idx] = static_cast<int16_t>(std::clamp(x, -500, 2750));
        g.Y[idx] = static_cast<int16_t>(std::clamp(y, -500, 1125));
        g.L[idx] = 0;
      }
    }
    JoinBorders(g, s, NeighbourSamplingSteps(store, obs, code, ppd));
    return t;
  }
  // A missing tile: its four corners, row 1 the south edge, at sea level (or on the clouds).
  t.n = 2;
  g.n = 2;
  g.step = t.step;
  for (auto& stitch : g.stitch) stitch.ratio = 1;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      const float lat = static_cast<float>(o.lat + (i - 1) * 5.0 / 60);
      const float lon = static_cast<float>(o.lon + (j - 1) * 7.5 / 60);
      const Sight sl = SightLine(obs.lat, obs.lon, obs.eyeElev, lat, lon, -1);
      // The floor of −45° keeps a corner close to the observer within 45 × pxPerDeg rows below the
      // horizon row.
      double alpha = std::max(-45.0, static_cast<double>(sl.elevAngle));
      if (cloudAlt > 0) {
        const Sight sc = SightLine(obs.lat, obs.lon, obs.eyeElev, lat, lon, cloudAlt);
        alpha = std::max(-45.0, static_cast<double>(sc.elevAngle));
      }
      const int idx = TileGrid::Idx(i, j);
      g.dem.E[idx] = -1;
      g.dem.A[idx] = kLandClassSea;
      g.D[idx] = sl.distance;
      g.X[idx] = static_cast<int16_t>(column(sl.azimuth));
      g.Y[idx] = static_cast<int16_t>(Trunc(hr - ppd * alpha));
      g.L[idx] = 0;
    }
  return t;
}

void ComputeSlopes(TileGrid& g, int step, float spacing, bool eastWest) {
  const int n = g.n;
  const double w = static_cast<double>(spacing) * step;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s;
      // Ground falling to the south, or to the east, gives a positive slope: 100 m over 400 m is
      // 0.25. The last row or column has no such neighbour and repeats the difference of the post
      // before it, so n must be at least 2.
      if (!eastWest)
        s = i < n ? (g.e(i, j) - g.e(i + 1, j)) / w : (g.e(i - 1, j) - g.e(i, j)) / w;
      else
        s = j < n ? (g.e(i, j) - g.e(i, j + 1)) / w : (g.e(i, j - 1) - g.e(i, j)) / w;
      g.S[TileGrid::Idx(i, j)] = static_cast<float>(std::clamp(s, -1.0, 1.0));
    }
}

}  // namespace tnb
