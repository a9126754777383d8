#pragma once
// The dip of the sea horizon below the eye's level, in arc-minutes per square root of a metre
// of eye height; the moon's rise and set use a slightly larger factor.
namespace tnb {

inline constexpr float kSunDipFactor = 1.92f;
inline constexpr float kMoonDipFactor = 2.12f;

}  // namespace tnb
