/*
 * Evaluates a quadratic in the offsets from latitude 37 and longitude 138, where it gives 460.585
 * minutes, about 7.68 degrees.
 */
#include "photos/MagneticDeclination.h"

namespace tnb {

double MagneticDeclinationMinutes(double lat, double lon) {
  const double dp = lat - 37.0, dl = lon - 138.0;
  return 460.585 + 19.003 * dp - 6.265 * dl + 0.009 * dp * dp + 0.024 * dp * dl - 0.591 * dl * dl;
}

double MagneticDeclination(double lat, double lon) { return MagneticDeclinationMinutes(lat, lon) / 60.0; }

}  // namespace tnb
