#pragma once
// The colour of one terrain post: aerial perspective by distance, slope light, high-ground
// greys, land-class textures and the four drawing styles.
#include "render/DrawRandom.h"
#include "geo/Colour24.h"

namespace tnb {

enum DrawStyle : int { kStylePhoto = 1, kStyleWatercolour = 2, kStyleInk = 4, kStylePen = 6 };

inline constexpr Colour24 kSunsetSeaColour = MakeColour24(96, 110, 120);

struct ShadeParams {
  int drawStyle = kStylePhoto;
  float obsElev = 0;     // eye elevation, metres
  int skyMode = 0;       // 1: sunrise or sunset, darkened by darkFactor
  float darkFactor = 1;
};

struct ShadeResult {
  Colour24 colour = 0;
  int r = 0, g = 0, b = 0;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// slope −1..1 (positive: descending toward the south), distance km, elevation m, land class 0–9.
ShadeResult ShadePoint(float slope, float distance, float elevation, int landClass, const ShadeParams& p,
                       DrawRandom& rng);

// hue degrees, saturation and lightness in percent → channels 0–255.
Rgb HslToRgb(double hue, double saturation, double lightness);

}  // namespace tnb
