#pragma once
// Date-times as days since 1899-12-30 00:00, Japan time: splitting into calendar fields and
// building them again. A time of day is resolved to the millisecond first (the nearest one)
// and then cut to whole seconds, so 5:01:00 held as a double never reads as 5:00:59.
#include <QDate>
#include <QString>

namespace tnb {

struct CivilTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  double wholeDay = 0;     // the date part, days since 1899-12-30
  double dayFraction = 0;  // the time-of-day part
};

inline constexpr qint64 kJulianDayOfDayZero = 2415019;  // 1899-12-30

CivilTime SplitDayCount(double days);
double DayCountOf(const QDate& date);
double DayCountOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
QDate DateOfDayCount(double days);

// Today's date in Japan time (00:00), whatever the machine's time zone.
double TodayInJapan();

// "hh:nn" of a time of day (any date-time: only its time part counts).
QString FormatHourMinute(double days);
// "yyyy/mm/dd" of a date-time.
QString FormatSlashDate(double days);
// "yyyy-MM-dd HH:mm:ss" of a date-time.
QString FormatIsoDateTime(double days);
// A date-time in a QDateTime format ("M/dd HH:mm", "yyyy/MM/dd HH:mm").
QString FormatDayCount(double days, const QString& format);
// Whole minutes between two time-of-day values, sign dropped, truncated.
int WholeMinutesBetween(double a, double b);

}  // namespace tnb
