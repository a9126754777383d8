/*
 * Pins down the colour ShadePoint gives a terrain point from its slope, distance, elevation, land
 * class and drawing style. A table fixes exact channels for single cases, and sweeps then check
 * ranges and the random texture. The caller passes in the generator that the textures draw from,
 * so fixed seeds make each run repeatable. HslToRgb is checked separately against known hues.
 */
#include <gtest/gtest.h>

#include "render/PixelColour.h"
#include "render/ShadePoint.h"

namespace tnb {
namespace {

struct ShadeCase {
  const char* what;
  float slope, distance, elevation;
  int landClass, style, skyMode;
  float darkFactor;
  int r, g, b;
};

TEST(ShadePoint, ColourTable) {
  // Slope 0 at distance 0 gives the base (15, 48, 32), and full light adds 100 to each channel. In
  // the grey row q weights C, not D: 84 × 7/12 + 48 × 5/12 = 49 + 20 = 69. The sunset sea has its
  // own expected colour; it is not the daylight one times 0.4, which would be (76, 90, 98).
  const ShadeCase cases[] = {
      {"near flat ground", 0, 0, 500, 0, kStylePhoto, 0, 1, 15, 48, 32},
      {"beyond the far stop, slope ignored", 1, 250, 500, 0, kStylePhoto, 0, 1, 170, 225, 250},
      {"full light capped at 100", 1, 0, 500, 0, kStylePhoto, 0, 1, 115, 148, 132},
      {"deep shade clamps to 5", -1, 0, 500, 0, kStylePhoto, 0, 1, 5, 5, 5},
      // h = 3000: grey stops C (84, 94, 104) and D (48, 58, 68), q = 7/12 at 10 km.
      {"high ground greys", 0, 10, 3000, 0, kStylePhoto, 0, 1, 69, 79, 89},
      {"sea in photo style", 0.5f, 30, 0, 9, kStylePhoto, 0, 1, 192, 225, 245},
      {"sea in ink style", 0, 30, 0, 9, kStyleInk, 0, 1, 192, 225, 245},
      {"sea at sunset", 0, 30, 0, 9, kStylePhoto, 1, 0.4f, 96, 110, 120},
      // 40 < d: q = sqrt((d − 40) / 170) = 0.5 at d = 82.5: A/2 + B/2.
      {"far blend", 0, 82.5f, 500, 0, kStylePhoto, 0, 1, 145, 190, 220},
      // watercolour: c + round((255 − c) × 0.3)
      {"watercolour lightens", 0, 0, 500, 0, kStyleWatercolour, 0, 1, 87, 110, 99},
      // sunset darkening truncates each channel
      {"sunset darkens", 0, 0, 500, 0, kStylePhoto, 1, 0.5f, 7, 24, 16},
  };
  for (const auto& c : cases) {
    ShadeParams p;
    p.drawStyle = c.style;
    p.obsElev = 1000;
    p.skyMode = c.skyMode;
    p.darkFactor = c.darkFactor;
    // A new generator for each row keeps its result independent of the rows before it.
    DrawRandom rng(1);
    const ShadeResult r = ShadePoint(c.slope, c.distance, c.elevation, c.landClass, p, rng);
    EXPECT_EQ(r.r, c.r) << c.what;
    EXPECT_EQ(r.g, c.g) << c.what;
    EXPECT_EQ(r.b, c.b) << c.what;
    EXPECT_EQ(r.colour, MakeColour24(r.r, r.g, r.b)) << c.what;
  }
}

TEST(ShadePoint, InkStyleAtEyeLevelFarAway) {
  ShadeParams p;
  p.drawStyle = kStyleInk;
  p.obsElev = 1500;
  DrawRandom rng(1);
  // At lightness 80 and saturation 50 the channels run from 70% to 90% of 255, that is 178.5 to
  // 229.5, so the tolerance of 1 allows either rounding.
  const ShadeResult r = ShadePoint(1, 100, 1500, 0, p, rng);  // k = 0, v = 80: hsl(210, 50, 80)
  EXPECT_NEAR(r.r, 178, 1);
  EXPECT_NEAR(r.g, 204, 1);
  EXPECT_NEAR(r.b, 229, 1);
  // Ground far below the eye is lighter.
  const ShadeResult low = ShadePoint(0, 10, 0, 0, p, rng);
  const ShadeResult level = ShadePoint(0, 10, 1500, 0, p, rng);
  EXPECT_GT(low.r + low.g + low.b, level.r + level.g + level.b);
}

// CountTerrainHoles relies on this range: its probe background has green 0, which no terrain pixel
// may take.
TEST(ShadePoint, NoTerrainColourIsMarkerRedAndTexturesStayInRange) {
  ShadeParams p;
  for (int style : {kStylePhoto, kStyleWatercolour, kStyleInk, kStylePen})
    for (int cls = 0; cls <= 9; ++cls)
      for (float d : {0.f, 2.f, 10.f, 30.f, 100.f, 300.f})
        for (float s : {-1.f, 0.f, 1.f}) {
          p.drawStyle = style;
          // The seed depends only on class and style, so a failing combination can be repeated
          // alone.
          DrawRandom rng(static_cast<uint64_t>(cls * 1000 + style));
          for (int k = 0; k < 20; ++k) {
            const ShadeResult r = ShadePoint(s, d, 2500, cls, p, rng);
            ASSERT_GE(r.r, 5);
            ASSERT_LE(r.r, 250);
            ASSERT_GE(r.g, 5);
            ASSERT_LE(r.b, 250);
            ASSERT_NE(r.colour, kMarkerRed);
            ASSERT_NE(r.colour, kWhite24);
          }
        }
}

TEST(ShadePoint, TexturesVaryWithTheGenerator) {
  ShadeParams p;
  DrawRandom a(1), b(2);
  int differences = 0;
  for (int k = 0; k < 20; ++k)
    if (ShadePoint(0, 5, 500, 1, p, a).colour != ShadePoint(0, 5, 500, 1, p, b).colour) ++differences;
  // Two seeds may agree by chance on some draws, so only a majority of the 20 has to differ.
  EXPECT_GT(differences, 10);
  // Class 1 adds 10..59 to red and green only.
  DrawRandom c(3);
  for (int k = 0; k < 50; ++k) {
    // On the base (15, 48, 32) this gives red 15 + 10 to 15 + 59 and green 48 + 10 to 48 + 59.
    const ShadeResult r = ShadePoint(0, 0, 500, 1, p, c);
    EXPECT_GE(r.r, 25);
    EXPECT_LE(r.r, 74);
    EXPECT_GE(r.g, 58);
    EXPECT_LE(r.g, 107);
    EXPECT_EQ(r.b, 32);
  }
}

TEST(HslToRgb, PrimaryHuesAndInkHue) {
  struct Case {
    double h, s, l;
    int r, g, b;
  } cases[] = {
      {0, 100, 50, 255, 0, 0},   {60, 100, 50, 255, 255, 0}, {120, 100, 50, 0, 255, 0},
      {240, 100, 50, 0, 0, 255}, {300, 100, 50, 255, 0, 255}, {0, 0, 100, 255, 255, 255},
      {0, 0, 0, 0, 0, 0},        {210, 50, 50, 64, 128, 191}, {180, 100, 25, 0, 128, 128},
  };
  for (const auto& c : cases) {
    const Rgb r = HslToRgb(c.h, c.s, c.l);
    EXPECT_NEAR(r.r, c.r, 1) << c.h << " " << c.s << " " << c.l;
    EXPECT_NEAR(r.g, c.g, 1) << c.h << " " << c.s << " " << c.l;
    EXPECT_NEAR(r.b, c.b, 1) << c.h << " " << c.s << " " << c.l;
  }
  // Hue 210: R = m1, G = (m1 + m2) / 2, B = m2; lightness and saturation are clamped.
  const Rgb over = HslToRgb(210, 150, 120);
  // Lightness 120 is clamped to 100, which is white at any hue.
  EXPECT_EQ(over.r, 255);
  EXPECT_EQ(over.b, 255);
}

}  // namespace
}  // namespace tnb
