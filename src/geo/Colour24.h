#pragma once
// A 24-bit colour held as the data files and drawing code hold it: red in the low byte,
// green in the middle byte, blue in the high byte.
#include <cstdint>

namespace tnb {

using Colour24 = uint32_t;
inline constexpr Colour24 MakeColour24(int r, int g, int b) {
  return static_cast<Colour24>(r) | (static_cast<Colour24>(g) << 8) | (static_cast<Colour24>(b) << 16);
}

// The water and shore colours of every terrain view.
inline constexpr Colour24 kWaterColour = MakeColour24(192, 225, 245);
inline constexpr Colour24 kShoreColour = MakeColour24(150, 160, 160);

}  // namespace tnb
