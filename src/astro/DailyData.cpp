/*
 * Gathers one day's sun and moon figures by driving an Ephemeris through four searches and a moon
 * age computation, then turns them into panel texts. The results pass through the ephemeris's
 * shared state, so they are copied into DailyData before the next call overwrites them. The caller
 * must have set the observer beforehand and finds the observation time moved afterwards.
 */
#include "astro/DailyData.h"

#include <algorithm>
#include <cmath>

#include "astro/AstroText.h"
#include "astro/DayCount.h"
#include "geo/Numeric.h"

namespace tnb {

namespace {

QString EventLine(const char* caption, double dateTime, int azimuth) {
  return QString::fromUtf8(caption) + FormatHourMinute(dateTime) + QStringLiteral("   (") + QString::number(azimuth) +
         QStringLiteral("度)");
}

}  // namespace

// Expects a count of zero or more: 65 splits into 1 and 5, and the added zero makes it 1:05.
QString FormatDaylight(int minutes) {
  const int h = minutes / 60;
  const int r = minutes - 60 * h;
  return QString::number(h) + QLatin1Char(':') + (r < 10 ? QStringLiteral("0") : QString()) + QString::number(r);
}

DailyData ComputeDailyData(Ephemeris& ephemeris, double dateTime) {
  DailyData data;
  const double D = std::floor(dateTime);
  data.day = D;
  const SunMoonState& s = ephemeris.state();

  ephemeris.SetObservationTime(D);
  ephemeris.FindSunRiseSet(RiseSetKind::kRise);
  data.sunrise = s.sunEvents[static_cast<size_t>(RiseSetKind::kRise)];
  data.sunriseLine = EventLine("日の出：", data.sunrise.timeOfDay, data.sunrise.roundedAzimuth);

  ephemeris.SetObservationTime(D);
  ephemeris.FindSunRiseSet(RiseSetKind::kSet);
  data.sunset = s.sunEvents[static_cast<size_t>(RiseSetKind::kSet)];
  data.sunsetLine = EventLine("日の入：", data.sunset.timeOfDay, data.sunset.roundedAzimuth);

  ephemeris.SetObservationTime(D);
  ephemeris.FindMoonRiseSet(RiseSetKind::kRise);
  // Copied before the moonset search, which clears the found flag of both moon events.
  data.moonrise = s.moonEvents[static_cast<size_t>(RiseSetKind::kRise)];
  // Both sides are whole day numbers, so an exact comparison works; a moonrise at fraction 1.02
  // belongs to the next day and shows dashes.
  data.hasMoonrise = data.moonrise.found && data.moonrise.eventDay == D;
  data.moonriseLine = data.hasMoonrise ? EventLine("月の出：", data.moonrise.fraction, data.moonrise.roundedAzimuth)
                                       : QStringLiteral("月の出： -----");

  ephemeris.SetObservationTime(D);
  ephemeris.FindMoonRiseSet(RiseSetKind::kSet);
  data.moonset = s.moonEvents[static_cast<size_t>(RiseSetKind::kSet)];
  data.hasMoonset = data.moonset.found && data.moonset.eventDay == D;
  data.moonsetLine = data.hasMoonset ? EventLine("月の入：", data.moonset.fraction, data.moonset.roundedAzimuth)
                                     : QStringLiteral("月の入： -----");

  ephemeris.ComputeMoonAge(D + 0.5);
  data.noonMoonAge = s.moonAge;
  data.tide = QString::fromUtf8(s.tideName);
  // An age of 29.6 rounds to cell 30, the last one; the clamp keeps the index on the sheet.
  data.moonCell = std::clamp(static_cast<int>(RoundHalfEven(static_cast<double>(s.moonAge))), 0, kMoonCellCount - 1);
  data.moonAgeText = QStringLiteral("正午の月齢\r\n") + FormatFixed(1, s.moonAge);

  // Seconds drop out: 4:30:00 to 18:59:50 is 869 minutes, shown as 14:29.
  data.daylightMinutes = WholeMinutesBetween(data.sunset.timeOfDay, data.sunrise.timeOfDay);
  data.daylight = FormatDaylight(data.daylightMinutes);
  data.daylightText = QStringLiteral("日照時間\r\n") + data.daylight;
  return data;
}

}  // namespace tnb
