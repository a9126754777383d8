/*
 * Turns the slope, distance, height and land class of one terrain post into a colour. ShadePoint
 * takes three integer channels through numbered steps in order, each changing or replacing what
 * the last one left; values may leave 0–255 on the way and are clamped only at the end. The
 * textures draw from the caller's random generator, and HslToRgb supplies the colour of the ink
 * style.
 */
#include "render/ShadePoint.h"

#include <algorithm>
#include <cmath>

#include "geo/DemStore.h"
#include "geo/Numeric.h"
#include "render/PixelColour.h"

namespace tnb {
namespace {

struct Stop {
  int c[3];
  float distance;
};
// Far (A) to near (D).
constexpr Stop kStops[4] = {
    {{170, 225, 250}, 210}, {{120, 155, 190}, 40}, {{60, 96, 96}, 15}, {{15, 48, 32}, 3}};

// Nearest integer, halves to even (the default rounding mode of the floating-point unit).
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

ShadeResult ShadePoint(float slope, float distance, float elevation, int landClass, const ShadeParams& p,
                       DrawRandom& rng) {
  const double d = distance;
  const double h = elevation;

  // 1. Light and shade of the slope, fading with distance.
  double e = std::max(0.0, 1.0 - d / 210.0);
  // Only the upper side is capped. A slope of 0.8 gives 140 at distance 0, cut to 100, and 70 at
  // 105 km, where e is 0.5; a negative slope gives a negative shade, which darkens.
  const double s = std::min(1.0, static_cast<double>(slope));
  double shade = std::min(100.0, s * 175.0 * e);
  if (p.drawStyle == kStyleInk) shade = 0;

  // 2. High ground turns grey.
  int B[3], C[3], D[3];
  // The far stop is not greyed, so A points into the table; B, C and D are copies because step 2
  // rewrites them.
  const int* A = kStops[0].c;
  for (int i = 0; i < 3; ++i) {
    B[i] = kStops[1].c[i];
    C[i] = kStops[2].c[i];
    D[i] = kStops[3].c[i];
  }
  if (h > 2200) {
    // Grey levels: of stop C (84), of the near stop × 1.5 (48) and of stop B (155).
    constexpr int gB = 84, gC = 48, gA = 155;
    if (h > 2700) {
      for (int i = 0; i < 3; ++i) {
        B[i] = gA + 10 * i;
        C[i] = gB + 10 * i;
        D[i] = gC + 10 * i;
      }
    } else {
      // f reaches 1 at 2700 m, where the plain greys take over. At 2350 m it is 0.5 and the red of
      // B becomes 137.5, rounded to 138.
      const double f = (h - 2000) / 700;
      for (int i = 0; i < 3; ++i) {
        B[i] = Round(f * (gA + 10 * i) + (1 - f) * kStops[1].c[i]);
        C[i] = Round(f * (gB + 10 * i) + (1 - f) * kStops[2].c[i]);
        D[i] = Round(f * (gC + 10 * i) + (1 - f) * kStops[3].c[i]);
      }
    }
  }

  // 3. Blend between the stops by distance.
  int ch[3];
  // The limits 210, 40, 15 and 3 km repeat the distances in kStops; change both together.
  if (d > 210) {
    for (int i = 0; i < 3; ++i) ch[i] = A[i];
  } else if (d > 40) {
    // The square root brings the far colour in early: at 82.5 km, a quarter of the way from 40 to
    // 210, q is already 0.5.
    float q = static_cast<float>(std::sqrt((d - 40) / (210.0 - 40)));
    q = std::min(q, 1.0f);
    for (int i = 0; i < 3; ++i) ch[i] = Round(A[i] * static_cast<double>(q) + (1 - static_cast<double>(q)) * B[i] + shade);
  } else if (d > 15) {
    float q = static_cast<float>((d - 15) / (40.0 - 15));
    q = std::max(q, 0.0f);
    for (int i = 0; i < 3; ++i) ch[i] = Round(B[i] * static_cast<double>(q) + (1 - static_cast<double>(q)) * C[i] + shade);
  } else if (d > 3) {
    float q = static_cast<float>((d - 3) / (15.0 - 3));
    q = std::max(q, 0.0f);
    for (int i = 0; i < 3; ++i) ch[i] = Round(C[i] * static_cast<double>(q) + (1 - static_cast<double>(q)) * D[i] + shade);
  } else {
    // Any distance of 3 km or less ends here, including a negative one left by the caller's
    // distance reduction.
    for (int i = 0; i < 3; ++i) ch[i] = Round(D[i] + shade);
  }

  // 4. Watercolour: lighter by 30 %.
  if (p.drawStyle == kStyleWatercolour)
    for (int i = 0; i < 3; ++i) ch[i] += Round((255 - ch[i]) * 0.3);

  // 5. Land-class textures.
  switch (landClass) {
    case 1:
      ch[0] += rng.Below(50) + 10;
      ch[1] += rng.Below(50) + 10;
      break;
    case 2:
      for (int i = 0; i < 3; ++i) ch[i] += rng.Below(30) - 10;
      break;
    case 3:
    case 4:
      // Moves each channel 40 % of the way to 255: 100 becomes 162 before the noise. Green and
      // blue lose 5 more, which warms the tint.
      ch[0] = Trunc(ch[0] + rng.Below(20) + (255 - ch[0]) * 0.4);
      for (int i = 1; i < 3; ++i) ch[i] = Trunc(ch[i] + rng.Below(20) + (255 - ch[i]) * 0.4 - 5);
      break;
    case 5:
    case 6:
    case 8:
      ch[0] = Trunc(ch[0] + rng.Below(20) + (255 - ch[0]) * 0.3) + 20;
      for (int i = 1; i < 3; ++i) ch[i] = Trunc(ch[i] + rng.Below(20) + (255 - ch[i]) * 0.3 + 15);
      break;
    case 9:
      // No noise here: TerrainRasterizer recognises water by an exact colour match, so these posts
      // must share one colour.
      ch[0] = RedOf(kWaterColour), ch[1] = GreenOf(kWaterColour), ch[2] = BlueOf(kWaterColour);
      break;
    default:
      break;
  }

  // 6. Ink painting: a monochrome azure from distance and depth below the eye.
  if (p.drawStyle == kStyleInk) {
    // k is 0 for ground at or above the eye and grows with depth: eye 990 m and ground 490 m give
    // 500 / 1000 = 0.5.
    const double k = std::max(0.0, (static_cast<double>(p.obsElev) - h) / (static_cast<double>(p.obsElev) + 10));
    float v;
    if (d > 50)
      v = 80;
    else if (d > 2)
      v = static_cast<float>(std::log10(d) * 41.606 + 7.47);
    else
      v = 16;
    // Deep ground is lightened by up to about half of the way to 85. At 10 km v is 49.1, and with
    // k = 0.5 it becomes 58.1.
    v = static_cast<float>((85 - static_cast<double>(v)) * k * 0.5 + v);
    const Rgb c = HslToRgb(210, 50, v);
    ch[0] = c.r, ch[1] = c.g, ch[2] = c.b;
    // The ink colour has just replaced the result of step 5, so the sea has to be set again.
    if (landClass == kLandClassSea) ch[0] = RedOf(kWaterColour), ch[1] = GreenOf(kWaterColour), ch[2] = BlueOf(kWaterColour);
  }

  // 7. Sunrise and sunset darken everything.
  if (p.skyMode == 1) {
    for (int i = 0; i < 3; ++i) ch[i] = Trunc(ch[i] * static_cast<double>(p.darkFactor));
    if (landClass == kLandClassSea)
      ch[0] = RedOf(kSunsetSeaColour), ch[1] = GreenOf(kSunsetSeaColour), ch[2] = BlueOf(kSunsetSeaColour);
  }

  // 8. Keep pure red (and pure white) free for the markers.
  ShadeResult out;
  // Red stops at 250, so terrain cannot equal kMarkerRed, which marks visible objects, nor
  // kWhite24, which the rasterizer reads as a corner under cloud.
  out.r = std::clamp(ch[0], 5, 250);
  out.g = std::clamp(ch[1], 5, 250);
  out.b = std::clamp(ch[2], 5, 250);
  out.colour = MakeColour24(out.r, out.g, out.b);
  return out;
}

Rgb HslToRgb(double hue, double saturation, double lightness) {
  const double L = std::clamp(lightness / 100.0, 0.0, 1.0);
  const double S = std::clamp(saturation / 100.0, 0.0, 1.0);
  const double m2 = L <= 0.5 ? L * (1 + S) : L + S - L * S;
  const double m1 = 2 * L - m2;
  const long long H = RoundHalfEven(hue);
  // l rises from 0 to 1 and falls back over every 120°, placing the middle channel between m1 and
  // m2. Hue 210, saturation 50, lightness 49: pos is 1.5, then −0.5, so l = 0.5 and the result is
  // (62, 125, 187).
  double pos = static_cast<double>(((H % 120) + 120) % 120) / 60.0;
  if (pos > 1) pos -= 2;
  const double l = std::fabs(pos);
  const double mid = m1 + l * (m2 - m1);
  double r, g, b;
  if (hue < 60 || hue > 300) {
    r = m2;
    if (hue < 60) g = mid, b = m1;
    else g = m1, b = mid;
  } else if (hue < 180) {
    g = m2;
    if (hue <= 120) r = mid, b = m1;
    else r = m1, b = mid;
  } else {
    b = m2;
    if (hue < 240) r = m1, g = mid;
    else r = mid, g = m1;
  }
  auto ch = [](double v) { return static_cast<int>(std::min<long long>(255, RoundHalfEven(v * 255))); };
  return {ch(r), ch(g), ch(b)};
}

}  // namespace tnb
