#pragma once
// The numbers of the yearly sun and moon calendar: for each of 366 days from a start day, the
// moon's rise and set marks, the phase cell of the noon moon and the sunrise and sunset times.
#include <vector>

#include "astro/Ephemeris.h"

namespace tnb {

inline constexpr int kCalendarDays = 366;  // day offsets 0 to 365

struct CalendarDay {
  double day = 0;          // 00:00 of the day
  double moonriseMark = 0;  // time of day of the moonrise, 0 when it falls on another day
  double moonsetMark = 0;
  int moonCell = 0;        // noon moon age rounded half to even
  float noonMoonAge = 0;
  bool newMoon = false;    // noon age above 27.5 or below 1.5
  double sunrise = 0;      // time of day
  double sunset = 0;
};

std::vector<CalendarDay> ComputeCalendarDays(Ephemeris& ephemeris, double startDay);

}  // namespace tnb
