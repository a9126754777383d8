#pragma once
// The magnetic declination in Japan from the Geospatial Information Authority of Japan's
// approximate formula (epoch 2010.0), valid around the Japanese islands.
namespace tnb {

// Westward declination in arc-minutes at a position (degrees, signed).
double MagneticDeclinationMinutes(double lat, double lon);
// The same in degrees, positive west of true north.
double MagneticDeclination(double lat, double lon);

}  // namespace tnb
