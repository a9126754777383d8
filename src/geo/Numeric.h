#pragma once
// The two rounding rules and the number-to-text form used throughout Tenbora.
#include <QString>
#include <cmath>

namespace tnb {

// trunc: toward zero.
inline long long TruncToInt(double x) { return static_cast<long long>(std::trunc(x)); }
// trunc to an int, for picture coordinates and other values well within its range.
inline int Trunc(double x) { return static_cast<int>(TruncToInt(x)); }

// round: to nearest, halves to even (banker's rounding).
inline long long RoundHalfEven(double x) {
  const double r = std::round(x);  // halves away from zero
  if (std::fabs(x - std::trunc(x)) == 0.5) {
    const double t = std::trunc(x);
    return static_cast<long long>(std::fmod(t, 2.0) == 0.0 ? t : r);
  }
  return static_cast<long long>(r);
}

// Rounds to single precision and widens again, where a value is held as a 32-bit float.
inline double ToSingle(double x) { return static_cast<double>(static_cast<float>(x)); }

// The general float-to-text form: shortest text with at most 15 significant digits,
// "." as the decimal point. Single-precision values are widened to double first,
// so 35.12345f is written 35.1234512329102.
QString FormatGeneral(double value);

}  // namespace tnb
