#pragma once
#include <QString>
#include <QStringList>

namespace tnb {

// Splits one line of a data file at a one-character separator. Fields are trimmed of blanks
// and control characters; an empty field reads as "0". At most 50 fields are kept.
struct SplitFields {
  QStringList fields;     // fields 1..n (index 0 is field 1)
  bool emptyFlag = false; // whether the last field that ended in a separator was empty
  int count() const { return static_cast<int>(fields.size()); }
  // 1-based access; a field beyond the count reads as "".
  QString at(int oneBased) const { return oneBased >= 1 && oneBased <= fields.size() ? fields[oneBased - 1] : QString(); }
};

SplitFields FieldSplitter(const QString& line, QChar separator = QLatin1Char(','));

}  // namespace tnb
