/*
 * Turns distance, climb and drop into a walking time and a load index, and prints hours as text,
 * with no state kept between calls.
 */
#include "routeplanner/CoursePace.h"

#include <algorithm>
#include <cmath>

#include "geo/Numeric.h"

namespace tnb {

namespace {
constexpr double kLevelKmPerHour = 4;
constexpr double kAscentMetresPerHour = 300;
constexpr double kDescentMetresPerHour = 500;
}  // namespace

CoursePace EstimateCoursePace(double distanceKm, double ascentMetres, double descentMetres) {
  const double ascent = std::fabs(ascentMetres), descent = std::fabs(descentMetres);
  const double horizontal = distanceKm / kLevelKmPerHour;
  const double vertical = ascent / kAscentMetresPerHour + descent / kDescentMetresPerHour;
  CoursePace pace;
  // For 8 km with 600 m up and 500 m down, the horizontal time is 2 h and the vertical time 2 + 1
  // = 3 h, which gives 3 + 2 / 2 = 4 h.
  pace.walkingHours = std::max(horizontal, vertical) + std::min(horizontal, vertical) / 2;
  pace.courseConstant = static_cast<int>(
      RoundHalfEven(1.8 * pace.walkingHours + 0.3 * distanceKm + 10.0 * ascent / 1000 + 0.6 * descent / 1000));
  return pace;
}

QString FormatWalkingTime(double hours) {
  // Rounding before the split carries full hours: 1.999 h becomes 120 minutes and "2:00".
  const long long minutes = RoundHalfEven(hours * 60);
  return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace tnb
