/*
 * Converts between day counts held as doubles, calendar fields and text. SplitMs is the common
 * step: SplitDayCount and DateOfDayCount go through it, and the formatters through those two, so a
 * date and its time roll over midnight together.
 */
#include "astro/DayCount.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>

namespace tnb {

namespace {
constexpr long long kMsPerDay = 86400000LL;

// Whole day and milliseconds into it, the milliseconds rounded to the nearest one.
void SplitMs(double days, long long& whole, long long& ms) {
  // Flooring rather than truncating keeps the time part from going negative before day zero: -0.25
  // becomes day -1 and 18:00.
  whole = static_cast<long long>(std::floor(days));
  ms = std::llround((days - static_cast<double>(whole)) * static_cast<double>(kMsPerDay));
  // A time within half a millisecond of midnight rounds up to a full day and is carried, so ms
  // stays below kMsPerDay.
  if (ms >= kMsPerDay) {
    ++whole;
    ms -= kMsPerDay;
  }
}
}  // namespace

CivilTime SplitDayCount(double days) {
  long long whole = 0, ms = 0;
  SplitMs(days, whole, ms);
  const QDate date = QDate::fromJulianDay(kJulianDayOfDayZero + whole);
  CivilTime c;
  c.year = date.year();
  c.month = date.month();
  c.day = date.day();
  const long long seconds = ms / 1000;
  c.hour = static_cast<int>(seconds / 3600);
  c.minute = static_cast<int>(seconds / 60 % 60);
  c.second = static_cast<int>(seconds % 60);
  c.wholeDay = static_cast<double>(whole);
  // Taken from the unrounded input, so it is slightly negative when rounding carried the time into
  // the next day.
  c.dayFraction = days - c.wholeDay;
  return c;
}

double DayCountOf(const QDate& date) { return static_cast<double>(date.toJulianDay() - kJulianDayOfDayZero); }

// The seconds are summed as integers before the division: 18:00 is 64800 / 86400, or 0.75.
double DayCountOf(int year, int month, int day, int hour, int minute, int second) {
  return DayCountOf(QDate(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

QDate DateOfDayCount(double days) {
  long long whole = 0, ms = 0;
  SplitMs(days, whole, ms);
  return QDate::fromJulianDay(kJulianDayOfDayZero + whole);
}

// The offset is a fixed nine hours, so from 15:00 UTC the result is already the next day.
double TodayInJapan() {
  return DayCountOf(QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(9 * 3600)).date());
}

QString FormatHourMinute(double days) {
  const CivilTime c = SplitDayCount(days);
  return QStringLiteral("%1:%2").arg(c.hour, 2, 10, QLatin1Char('0')).arg(c.minute, 2, 10, QLatin1Char('0'));
}

QString FormatSlashDate(double days) { return DateOfDayCount(days).toString(QStringLiteral("yyyy/MM/dd")); }

QString FormatIsoDateTime(double days) {
  const CivilTime c = SplitDayCount(days);
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(c.year, 4, 10, QLatin1Char('0'))
      .arg(c.month, 2, 10, QLatin1Char('0'))
      .arg(c.day, 2, 10, QLatin1Char('0'))
      .arg(c.hour, 2, 10, QLatin1Char('0'))
      .arg(c.minute, 2, 10, QLatin1Char('0'))
      .arg(c.second, 2, 10, QLatin1Char('0'));
}

QString FormatDayCount(double days, const QString& format) {
  const CivilTime c = SplitDayCount(days);
  return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second)).toString(format);
}

int WholeMinutesBetween(double a, double b) {
  // Rounded to milliseconds before the cut, or a difference of 6 hours held just below 0.25 would
  // give 359 minutes instead of 360.
  const long long ms = std::llround(std::fabs(a - b) * static_cast<double>(kMsPerDay));
  return static_cast<int>(ms / 60000);
}

}  // namespace tnb
