/*
 * Keeps a planned route as a growing list of points with running totals, and turns clicks and
 * points into text. Each appended point takes its leg, cumulative distance and climb from the
 * point before it, so points must be appended in walking order. The return trip mirrors the stored
 * points and leaves the climb totals alone, while ClimbAlongRoute works the climb out afresh from
 * the elevations. To start over, use ClearRoute: appending to an empty list resets only the
 * distance, not the climb totals or the extremes.
 */
#include "routeplanner/RouteModel.h"

#include <algorithm>
#include <cmath>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"

namespace tnb {

namespace {
constexpr double kKmPerDegree = 60 * 1.852;  // one arc-minute is one nautical mile
}  // namespace

void ClearRoute(RouteState& route) { route = RouteState{}; }

RouteClimb ClimbAlongRoute(const RouteState& route) {
  RouteClimb climb;
  for (int i = 1; i < route.count(); ++i) {
    const double step = static_cast<double>(route.points[i].elevation) - route.points[i - 1].elevation;
    (step > 0 ? climb.ascent : climb.descent) += step;
  }
  return climb;
}

double LegDistanceKm(double lat1, double lon1, double lat2, double lon2) {
  if (lat1 == lat2 && lon1 == lon2) return 0;
  const double p1 = lat1 * kDegToRad, p2 = lat2 * kDegToRad;
  // Spherical law of cosines: the cosine of the angle between the two positions as seen from the
  // earth's centre.
  const double cosC = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos((lon2 - lon1) * kDegToRad);
  // Two nearly equal positions can give a cosine a hair above 1.
  const double c = std::acos(std::clamp(cosC, -1.0, 1.0));
  // The angle goes back to degrees before scaling, so two points one degree of latitude apart are
  // 60 × 1.852 = 111.12 km from each other.
  return c / kDegToRad * kKmPerDegree;
}

void AppendRoutePoint(RouteState& route, float lat, float lon, float elevation) {
  RoutePoint p;
  p.lat = lat;
  p.lon = lon;
  p.elevation = elevation;
  if (route.points.isEmpty()) {
    route.totalKm = 0;
  } else {
    const RoutePoint& prev = route.points.back();
    p.legKm = static_cast<float>(LegDistanceKm(prev.lat, prev.lon, lat, lon));
    route.totalKm += p.legKm;
    const float step = elevation - prev.elevation;
    if (step > 0) route.ascent += step;
    if (step < 0) route.descent += step;
  }
  p.cumulativeKm = static_cast<float>(route.totalKm);
  route.highest = std::max(route.highest, elevation);
  route.lowest = std::min(route.lowest, elevation);
  // The point is added last because back() above must still be the previous point.
  route.points.push_back(p);
}

void AppendReturnTrip(RouteState& route) {
  const int n = route.count();
  if (n == 0) return;
  // With cumulative distances 0, 2 and 5 km, end is 5. The second point returns with leg 3 at 10 −
  // 2 = 8 km, then the first with leg 2 at 10 − 0 = 10 km. The turning point is not repeated, and
  // only the original n points are read while the list grows.
  const float end = route.points[n - 1].cumulativeKm;
  for (int k = 1; k <= n - 1; ++k) {
    RoutePoint copy = route.points[n - k - 1];         // point n − k
    copy.legKm = route.points[n - k].legKm;            // the leg of point n − k + 1
    copy.cumulativeKm = 2 * end - route.points[n - k - 1].cumulativeKm;
    route.points.push_back(copy);
  }
  route.totalKm *= 2;
}

QString FormatRouteKm(double km) {
  QString text = QString::number(km, 'f', 2);
  // 0.5 becomes ".50" and −0.5 becomes "-.50"; 10.25 keeps all its digits because the test
  // includes the point.
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
  return text;
}

QString RouteListLine(const RouteState& route, int index, bool withName) {
  const RoutePoint& p = route.points[index];
  const bool first = index == 0;
  QString line = QStringLiteral("  %1\t%2\t%3\t%4")
                     .arg(index + 1)
                     .arg(first ? QStringLiteral("-") : FormatRouteKm(p.legKm),
                          FormatGeneral(static_cast<double>(p.elevation)),
                          first ? QStringLiteral("-") : FormatRouteKm(p.cumulativeKm));
  // The name is joined on after the arg() calls, so a percent sign in it is not taken for a
  // placeholder.
  if (withName && !first) line += QLatin1Char('\t') + p.name;
  return line;
}

QStringList RouteListLines(const RouteState& route) {
  QStringList lines;
  for (int i = 0; i < route.count(); ++i) lines << RouteListLine(route, i, true);
  return lines;
}

RouteClick ReadRouteClick(const QString& shownLat, const QString& shownLon, const QString& latField,
                          const QString& lngField) {
  RouteClick click{shownLat, shownLon, false};
  if (!latField.isEmpty()) click.latText = latField.left(kRouteLatTextLength);
  if (!lngField.isEmpty()) click.lonText = lngField.left(kRouteLonTextLength);
  // The comparison uses the shortened texts: with "35.1234" shown, a field of "35.12345678" is cut
  // to the same 7 characters and counts as no change in latitude.
  click.append = !latField.isEmpty() && !lngField.isEmpty() && (click.latText != shownLat || click.lonText != shownLon);
  return click;
}

}  // namespace tnb
