/*
 * Cuts a line from left to right: each separator ends one field, and the text after it, trimmed
 * and capped in length, becomes the input of the next round. What is left after the last separator
 * makes the final field while there is room, so even an empty line yields one field, "0".
 */
#include "geo/FieldSplitter.h"

#include <QStringView>

namespace tnb {

namespace {

constexpr int kMaxFields = 50;
constexpr int kMaxRest = 5000;  // the text kept after each separator

bool IsBlankOrControl(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F; }

QStringView Trimmed(QStringView s) {
  qsizetype begin = 0, end = s.size();
  while (begin < end && IsBlankOrControl(s[begin])) ++begin;
  while (end > begin && IsBlankOrControl(s[end - 1])) --end;
  return s.sliced(begin, end - begin);
}

}  // namespace

SplitFields FieldSplitter(const QString& line, QChar separator) {
  SplitFields out;
  QStringView rest(line);
  for (;;) {
    const qsizetype k = rest.indexOf(separator);
    if (k < 0) break;
    // Reset at each separator, so only the latest one counts: "a,,b" leaves the flag true,
    // "a,,b,c" leaves it false.
    out.emptyFlag = false;
    QStringView field = Trimmed(rest.first(k));
    QString text;
    if (field.isEmpty()) {
      text = QStringLiteral("0");
      out.emptyFlag = true;
    } else {
      text = field.toString();
    }
    if (out.fields.size() < kMaxFields) out.fields.append(text);
    rest = Trimmed(rest.sliced(k + 1).first(std::min<qsizetype>(rest.size() - k - 1, kMaxRest)));
  }
  const QStringView last = Trimmed(rest);
  if (out.fields.size() < kMaxFields) out.fields.append(last.isEmpty() ? QStringLiteral("0") : last.toString());
  return out;
}

}  // namespace tnb
