/*
 * Walks 366 consecutive days through one ephemeris and collects each day's moon marks, noon moon
 * age and sun times. Each search sets its own observation time first, and results are copied out
 * of the ephemeris state before the next search.
 */
#include "astro/CalendarData.h"

#include <algorithm>
#include <cmath>

#include "astro/DailyData.h"
#include "geo/Numeric.h"

namespace tnb {

namespace {

double MoonMark(Ephemeris& e, double day, RiseSetKind kind) {
  e.SetObservationTime(day);
  e.FindMoonRiseSet(kind);
  const MoonRiseSet& event = e.state().moonEvents[static_cast<size_t>(kind)];
  // The day is compared as well as the found flag, so an event belonging to another day yields 0,
  // the value for "no mark".
  return event.found && event.eventDay == day ? event.dateTime - day : 0;
}

double SunTime(Ephemeris& e, double day, RiseSetKind kind) {
  e.SetObservationTime(day);
  e.FindSunRiseSet(kind);
  return e.state().sunEvents[static_cast<size_t>(kind)].timeOfDay;
}

}  // namespace

std::vector<CalendarDay> ComputeCalendarDays(Ephemeris& e, double startDay) {
  std::vector<CalendarDay> days(kCalendarDays);
  const double first = std::floor(startDay);
  for (int n = 0; n < kCalendarDays; ++n) {
    CalendarDay& d = days[static_cast<size_t>(n)];
    d.day = first + n;
    d.moonriseMark = MoonMark(e, d.day, RiseSetKind::kRise);
    d.moonsetMark = MoonMark(e, d.day, RiseSetKind::kSet);
    e.ComputeMoonAge(d.day + 0.5);
    d.noonMoonAge = e.state().moonAge;
    // Half to even sends 14.5 to cell 14 and 15.5 to cell 16; the clamp keeps the index within the
    // phase sheet.
    d.moonCell = std::clamp(static_cast<int>(RoundHalfEven(static_cast<double>(d.noonMoonAge))), 0, kMoonCellCount - 1);
    // The age wraps at new moon, so both ends count: 28 and 1.2 qualify, 27.5 and 1.5 don't.
    d.newMoon = d.noonMoonAge > 27.5f || d.noonMoonAge < 1.5f;
    d.sunrise = SunTime(e, d.day, RiseSetKind::kRise);
    d.sunset = SunTime(e, d.day, RiseSetKind::kSet);
  }
  return days;
}

}  // namespace tnb
