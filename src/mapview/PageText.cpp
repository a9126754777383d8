/*
 * Stateless helpers that prepare and check text: paths become slash-separated or fit for a URL,
 * day counts become dates, and number texts are vetted character by character.
 */
#include "mapview/PageText.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace tnb {

QString ToSlashPath(const QString& path) {
  QString out = path;
  out.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return out;
}

QString PathAsUrlText(const QString& path) {
  QString out;
  for (const QChar c : path) {
    // Each source character is handled once, so the % of an inserted code is not escaped again:
    // "a#1%" becomes "a%231%25".
    if (c == QLatin1Char('%')) out += QLatin1String("%25");
    else if (c == QLatin1Char('#')) out += QLatin1String("%23");
    else if (c == QLatin1Char('?')) out += QLatin1String("%3F");
    else out += c;
  }
  return out;
}

QString FormatPageDateTime(double days) {
  // Milliseconds since the epoch day, rounded, so 0.5 s steps do not drift.
  const double wholeDays = std::floor(days);
  long long ms = std::llround((days - wholeDays) * 86400000.0);
  long long dayCount = static_cast<long long>(wholeDays);
  // Rounding can reach a full day, which QTime would wrap to midnight of the same date, so the day
  // is carried over.
  if (ms >= 86400000LL) {
    ms -= 86400000LL;
    ++dayCount;
  }
  const QDate date = QDate(1899, 12, 30).addDays(dayCount);
  QString text = date.toString(QStringLiteral("yyyy/MM/dd"));
  // Midnight gets the date alone: 1.0 gives "1899/12/31", 1.5 gives "1899/12/31 12:00:00".
  if (ms != 0) {
    const QTime time = QTime(0, 0).addMSecs(static_cast<int>(ms));
    text += QLatin1Char(' ') + time.toString(QStringLiteral("H:mm:ss"));
  }
  return text;
}

// At least one digit is required: "-.5" and "5." pass, while "-", "1e3" and "1.2.3" fail.
bool IsPlainNumber(const QString& text) {
  if (text.isEmpty()) return false;
  int i = 0;
  if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) i = 1;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digit = true;
    else if (c == QLatin1Char('.') && !point) point = true;
    else return false;
  }
  return digit;
}

}  // namespace tnb
