#pragma once
// The scale of the web map (256-pixel tiles, spherical Mercator) at a zoom level and latitude.
#include <cmath>

namespace tnb {

// Screen pixels per kilometre on the ground.
inline double MapPixelsPerKm(int zoom, double centreLat) {
  return (256.0 / (20037.5 / std::pow(2.0, zoom - 1))) / std::cos(centreLat * 3.14159 / 180.0);
}

}  // namespace tnb
