/*
 * Derives summary figures from a track's points: the bounds, centre and start and end times with a
 * map zoom that fits them, and the total distance, ascent and descent. The totals add up the same
 * leg distance that the speed bar uses.
 */
#include "gps/GpsTrack.h"

#include <algorithm>
#include <cmath>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"

namespace tnb {
namespace {
// π as the zoom rule writes it.
constexpr double kZoomRulePi = 3.14159;
}  // namespace

TrackBounds ComputeTrackBounds(const GpsTrack& track, int viewWidth, int viewHeight) {
  TrackBounds b;
  if (track.empty()) return b;
  for (const TrackPoint& p : track.points) {
    b.maxLat = std::max(b.maxLat, p.lat);
    b.minLat = std::min(b.minLat, p.lat);
    b.maxLon = std::max(b.maxLon, p.lon);
    b.minLon = std::min(b.minLon, p.lon);
  }
  b.centreLat = (b.minLat + b.maxLat) / 2;
  b.centreLon = (b.minLon + b.maxLon) / 2;
  b.startJst = track.points.first().time + kJstOffsetDays;
  b.endJst = track.points.last().time + kJstOffsetDays;

  const double lonSpan = static_cast<double>(b.maxLon) - static_cast<double>(b.minLon);
  const double latSpan = static_cast<double>(b.maxLat) - static_cast<double>(b.minLat);
  if (lonSpan <= 0 || latSpan <= 0 || viewWidth <= 0 || viewHeight <= 0) return b;  // no extent: zoom 17
  // Pixels per degree on each axis, the smaller one deciding. At latitude 35, spans of 0.1 degree
  // in an 800 by 600 view give about 6550 and 6000; log2 of 6000 is 12.55, so the zoom is 12.
  const double a = viewWidth / lonSpan * std::cos(static_cast<double>(b.centreLat) * kZoomRulePi / 180.0);
  const double m = std::min(a, viewHeight / latSpan);
  double z = std::log2(m);
  if (!std::isfinite(z) || z > 18) z = TrackBounds::kSinglePointZoom;
  b.zoom = Trunc(z);
  return b;
}

float TrackLegKm(const TrackPoint& a, const TrackPoint& b) {
  // Both heights are 0, so climbing adds nothing to the distance.
  return SightLine(a.lat, a.lon, 0, b.lat, b.lon, 0).distance;
}

TrackTotals ComputeTrackTotals(const GpsTrack& track) {
  TrackTotals totals;
  // Points without elevation count for distance but are bridged for climbing: 100 m, none, 130 m
  // gives 30 m of ascent.
  const TrackPoint* lastWithElevation = nullptr;
  for (int i = 0; i < track.count(); ++i) {
    const TrackPoint& p = track.points[i];
    if (i > 0) totals.distanceKm += static_cast<double>(TrackLegKm(track.points[i - 1], p));
    if (!p.hasElevation) continue;
    if (lastWithElevation) {
      const double rise = static_cast<double>(p.elevation) - static_cast<double>(lastWithElevation->elevation);
      (rise > 0 ? totals.ascentM : totals.descentM) += std::fabs(rise);
    }
    lastWithElevation = &p;
  }
  return totals;
}

}  // namespace tnb
