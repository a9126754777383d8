/*
 * Does the stateless arithmetic for choosing a focal length, previewing it and re-aiming by drag.
 */
#include "zoomup/ZoomLens.h"

#include <algorithm>
#include <cmath>

#include "geo/Numeric.h"
#include "zoomup/ZoomCamera.h"

namespace tnb {

int LensFromSliderColumn(int x) {
  // Column 22 maps to 50 mm and column 75 to 400; column 52 gives about 248.5, which rounds to
  // 250.
  int f = static_cast<int>(RoundHalfEven((((x * 450.0) - 9900) / 68 + 50) / 10)) * 10;
  if (f <= 48) f = kLensMinMm;
  if (f > kLensMaxMm) f = kLensMaxMm;
  return f;
}

int LensAfterWheel(int focal, int steps) {
  return std::clamp(focal + steps * kWheelStepMm, kLensMinMm, kLensMaxMm);
}

PreviewPlacement PreviewOf(int g, int f, int w, int h) {
  const double x = static_cast<double>(g) / f;
  if (x > 1) {
    // A longer lens enlarges the middle of the base picture: 200 over 100 at 1000 × 600 takes the
    // 500 × 300 block at (250, 150).
    const int sw = Trunc(w / x), sh = Trunc(h / x);
    return {QRect(Trunc((w - sw) / 2), Trunc((h - sh) / 2), sw, sh), QRect(0, 0, w, h)};
  }
  const int tw = Trunc(x * w), th = Trunc(x * h);
  return {QRect(0, 0, w, h), QRect((w - tw) / 2, (h - th) / 2, tw, th)};
}

float DraggedDirection(float savedDirection, int dx, float scale) {
  // Dragging right turns the view left: from 10 degrees, 1000 pixels at 50 per degree give −10,
  // wrapped to 350.
  double d = std::fmod(savedDirection - dx / static_cast<double>(scale), 360.0);
  if (d < 0) d += 360;
  return static_cast<float>(d);
}

float DraggedTilt(float tilt, int dy, float scale) {
  return std::max(kMinTilt, static_cast<float>(tilt + dy / static_cast<double>(scale)));
}

}  // namespace tnb
