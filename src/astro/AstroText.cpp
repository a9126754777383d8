/*
 * Turns single numbers into corrections, names and short texts for display; the functions keep no
 * state between calls and don't depend on one another.
 */
#include "astro/AstroText.h"

#include <array>
#include <cmath>

#include "astro/DayCount.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"

namespace tnb {

// The straight piece meets the tangent formula at 1 degree, where both give about 0.3688, so the
// correction has no jump there.
float Refraction(float altitude) {
  const float x = altitude;
  if (x >= 1.0f) {
    const float arg = x + 8.6f / (x + 4.4f);
    return 0.0167f / std::tan(arg * static_cast<float>(kDegToRad));
  }
  if (x > 0.0f) return 0.58555f - 0.21675f * x;
  return 0.58555f;
}

const char* TideName(float elongation) {
  struct Band {
    float below;
    const char* name;
  };
  static constexpr std::array<Band, 13> kBands{{
      {36, "大潮"}, {72, "中潮"}, {108, "小潮"}, {120, "長潮"}, {132, "若潮"}, {168, "中潮"}, {216, "大潮"},
      {252, "中潮"}, {288, "小潮"}, {300, "長潮"}, {312, "若潮"}, {348, "中潮"}, {360, "大潮"},
  }};
  // Upper limits ascend and are exclusive, so the first hit wins: 110 passes 36, 72 and 108 and
  // stops at 120, "長潮", while exactly 36 is already "中潮".
  for (const Band& band : kBands)
    if (elongation < band.below) return band.name;
  return "大潮";
}

QString FormatFixed(int decimals, float value) {
  const float y = static_cast<float>(static_cast<double>(value) + 0.5 / std::pow(10.0, decimals));
  const QString text = FormatGeneral(static_cast<double>(y));
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point < 0) return text;
  return text.left(point + 1 + decimals);
}

QString WeekdayName(double dateTime) {
  static const std::array<QString, 7> kNames{QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                                             QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土"),
                                             QStringLiteral("日")};
  // QDate counts Monday as 1, hence the table starting at "月"; an invalid date gives an empty
  // text.
  const QDate date = DateOfDayCount(dateTime);
  return date.isValid() ? kNames[static_cast<size_t>(date.dayOfWeek() - 1)] : QString();
}

// Cuts without rounding, so 0.48 gives "0.4".
QString CutAfterFirstDecimal(float value) {
  const QString text = FormatGeneral(static_cast<double>(value));
  if (text.contains(QLatin1Char('E')))  // below 1E-4 in size: nothing shows before the cut
    return value < 0 ? QStringLiteral("-0.0") : QStringLiteral("0.0");
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  return point < 0 ? text : text.left(point + 2);
}

}  // namespace tnb
