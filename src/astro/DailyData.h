#pragma once
// The daily sun and moon data of one date and viewpoint: the lines of the daily panel and the
// numbers behind them.
#include <QPoint>
#include <QString>

#include "astro/Ephemeris.h"

namespace tnb {

// Moon-phase sheet: cells of whole-day moon ages 0 to 30, 8 per row.
inline constexpr int kMoonCellSize = 59;
inline constexpr int kMoonCellCount = 31;
inline QPoint MoonCellOrigin(int age) { return {5 + 91 * (age % 8), 58 * (age / 8)}; }

struct DailyData {
  double day = 0;  // the date, days since 1899-12-30 (00:00)
  SunRiseSet sunrise, sunset;
  bool hasMoonrise = false, hasMoonset = false;  // found and on this day
  MoonRiseSet moonrise, moonset;
  float noonMoonAge = 0;
  QString tide;             // of the noon moon
  int moonCell = 0;         // noon age rounded half to even, the cell of the phase sheet
  int daylightMinutes = 0;  // whole minutes from sunrise to sunset

  // The panel's texts.
  QString sunriseLine, sunsetLine, moonriseLine, moonsetLine;
  QString moonAgeText;   // two lines
  QString daylightText;  // two lines
  QString daylight;      // "H:MM"
};

// Everything the daily panel shows for the date of dateTime (its time of day is ignored).
DailyData ComputeDailyData(Ephemeris& ephemeris, double dateTime);

// "H:MM" of a count of minutes: 838 → "13:58", 607 → "10:07".
QString FormatDaylight(int minutes);

}  // namespace tnb
