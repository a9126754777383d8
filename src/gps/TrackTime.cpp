/*
 * Converts between GPX date-time text and a double that counts days, with the time of day as the
 * fraction. Parsing checks the fixed positions first, then moves a cursor over the optional
 * fraction and zone, and accepts the text only if the cursor ends at its end. Formatting goes back
 * through whole seconds and adds no zone offset itself.
 */
#include "gps/TrackTime.h"

#include <QDate>
#include <cmath>

namespace tnb {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Digits at [pos, pos + n) as a number, or −1 when any of them is not an ASCII digit.
int Digits(QStringView s, qsizetype pos, int n) {
  // Callers may pass positions beyond a short text; they get -1 instead of an out-of-range read.
  if (pos + n > s.size()) return -1;
  int value = 0;
  for (int i = 0; i < n; ++i) {
    const QChar c = s[pos + i];
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

bool At(QStringView s, qsizetype pos, char16_t c) { return pos < s.size() && s[pos] == c; }

}  // namespace

std::optional<double> ParseGpxTime(QStringView text) {
  const QStringView s = text.trimmed();
  // YYYY-MM-DDThh:mm:ss
  const int year = Digits(s, 0, 4), month = Digits(s, 5, 2), day = Digits(s, 8, 2);
  const int hour = Digits(s, 11, 2), minute = Digits(s, 14, 2), second = Digits(s, 17, 2);
  // Month 0 or day 0 passes this test and is refused by QDate::isValid below.
  if (year < 1 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
  if (!At(s, 4, u'-') || !At(s, 7, u'-') || !(At(s, 10, u'T') || At(s, 10, u't')) || !At(s, 13, u':') ||
      !At(s, 16, u':'))
    return std::nullopt;
  const QDate date(year, month, day);
  if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

  qsizetype pos = 19;
  if (At(s, pos, u'.') || At(s, pos, u',')) {
    ++pos;
    const qsizetype firstDigit = pos;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') ++pos;
    if (pos == firstDigit) return std::nullopt;
  }
  int offsetMinutes = 0;
  if (pos < s.size()) {
    if (s[pos] == u'Z' || s[pos] == u'z') {
      ++pos;
    } else if (s[pos] == u'+' || s[pos] == u'-') {
      const int sign = s[pos] == u'+' ? 1 : -1;
      const int oh = Digits(s, pos + 1, 2);
      const bool colon = At(s, pos + 3, u':');
      // Both zone forms work: "+09:00" and "+0900" each give 540 minutes, using 6 and 5
      // characters.
      const int om = Digits(s, pos + (colon ? 4 : 3), 2);
      if (oh < 0 || om < 0 || oh > 23 || om > 59) return std::nullopt;
      offsetMinutes = sign * (oh * 60 + om);
      pos += colon ? 6 : 5;
    }
  }
  if (pos != s.size()) return std::nullopt;

  const double dayNumber = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
  // The sum may be negative or exceed a day, which moves the date: 2024-01-01T08:00:00+09:00 gives
  // 28800 - 32400 = -3600, so day 45292 becomes 45291.9583, 23:00 the evening before.
  const double seconds = hour * 3600.0 + minute * 60.0 + second - offsetMinutes * 60.0;
  return dayNumber + seconds / kSecondsPerDay;
}

QString FormatTrackTime(double days) {
  // Rounding comes before the split, so 23:59:59.6 carries into the next day instead of showing 60
  // seconds.
  const long long totalSeconds = std::llround(days * kSecondsPerDay);
  long long dayCount = totalSeconds / 86400;
  long long secondOfDay = totalSeconds % 86400;
  // Integer division truncates towards zero, so one second before the epoch gives day 0 and -1;
  // this turns it into day -1 and second 86399.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --dayCount;
  }
  const QDate date = QDate(1899, 12, 30).addDays(dayCount);
  const int s = static_cast<int>(secondOfDay);
  return QStringLiteral("%1 %2:%3:%4")
      .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace tnb
