#include "geo/Numeric.h"

#include <cmath>

namespace tnb {

QString FormatGeneral(double value) {
  if (value == 0.0) return QStringLiteral("0");  // also −0
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // QString::number is locale-independent ("." always) and drops trailing zeros in 'G' form.
  QString text = QString::number(value, 'G', 15);
  // Exponent without "+" and without leading zeros: 1E-5, 1E20.
  const qsizetype e = text.indexOf(QLatin1Char('E'));
  if (e >= 0) {
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    bool negative = false;
    if (exponent.startsWith(QLatin1Char('+')) || exponent.startsWith(QLatin1Char('-'))) {
      negative = exponent[0] == QLatin1Char('-');
      exponent.remove(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == QLatin1Char('0')) exponent.remove(0, 1);
    text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
  }
  return text;
}

}  // namespace tnb
