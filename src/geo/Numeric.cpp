#include "geo/Numeric.h"

#include <cstdio>
#include <cstring>

namespace tnb {

QString FormatGeneral(double value) {
  if (value == 0.0) return QStringLiteral("0");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  // %G may give an exponent form ("1E-05"); keep it but with the usual lower-case-free layout.
  return QString::fromLatin1(buf);
}

}  // namespace tnb
