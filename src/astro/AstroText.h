#pragma once
// Small sun-and-moon rules: atmospheric refraction near the horizon, the tide name of an
// elongation, the fixed-decimal text of the panels and the one-character weekday.
#include <QString>

namespace tnb {

// Refraction in degrees for an altitude in degrees (single precision); 0.58555 at and below 0.
float Refraction(float altitude);

// Tide name of the moon–sun elongation E in degrees, [0, 360): "大潮", "中潮", "小潮", "長潮", "若潮".
const char* TideName(float elongation);

// x rounded half up at n decimals, written in the general form and cut after the n-th
// decimal: 12.34 → "12.3", 12.96 → "13.0", 12.95 → "13" (the sum is whole in single precision).
QString FormatFixed(int decimals, float value);

// "日", "月", "火", "水", "木", "金", "土" for the date of a date-time (days since 1899-12-30).
QString WeekdayName(double dateTime);

// The general text of a value cut after its first decimal digit ("-0.43" → "-0.4", "2" → "2").
QString CutAfterFirstDecimal(float value);

}  // namespace tnb
