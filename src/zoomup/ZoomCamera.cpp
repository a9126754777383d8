/*
 * Turns lens, aim and observer height into picture geometry and supplies the azimuth arithmetic
 * around it. ComputeZoomGeometry must run before SplitPasses, which reads the edges and scale it
 * derives. Azimuths are in degrees and wrap at north.
 */
#include "zoomup/ZoomCamera.h"

#include <cmath>

#include "geo/Numeric.h"

namespace tnb {
namespace {
constexpr double kRadianInDeg = 180.0 / 3.14159265358979323846;
constexpr double kDegreeInRad = 1.0 / kRadianInDeg;
}  // namespace

float FieldOfView(double focal) { return static_cast<float>(2 * std::atan(kFilmHalfWidthMm / focal) * kRadianInDeg); }

double RelativeAzimuthTo(double azimuth, double centre) {
  // fmod keeps the sign, so one correction is enough: 350 seen from 10 gives 340 and then −20.
  double r = std::fmod(azimuth - centre, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

void ComputeZoomGeometry(ZoomCamera& c) {
  c.eyeElev = c.groundElev + c.altitudeAbove;
  c.fieldOfView = FieldOfView(c.focal);
  c.scale = static_cast<float>(c.width) / c.fieldOfView;
  c.leftEdge = c.direction - c.fieldOfView / 2;
  if (c.leftEdge < 0) c.leftEdge += 360;
  c.rightEdge = c.direction + c.fieldOfView / 2;
  if (c.rightEdge > 360) c.rightEdge -= 360;
  // Rows grow downward, so a positive tilt moves the horizon below the middle: 2 degrees at 49
  // pixels per degree in a 600-row picture give 98 + 300 = 398.
  c.horizonRow = Trunc(static_cast<double>(c.tilt * c.scale) + Trunc(c.height / 2));
  // An eye at 900 m gives 1.92 × 30 / 60 = 0.96 degrees; a negative height, as with the eye below
  // the clouds, counts as zero.
  auto dip = [](double height) { return static_cast<float>(kDipArcMinPerRootM * std::sqrt(std::max(0.0, height)) / 60); };
  auto row = [&c](float d) { return Trunc(static_cast<double>(d * c.scale) + c.horizonRow); };
  auto reach = [](float d) { return static_cast<float>(std::tan(d * kRoughPi / 180) * kEarthRadiusKm); };
  c.seaDip = dip(c.eyeElev);
  c.seaRow = row(c.seaDip);
  c.seaDistance = reach(c.seaDip);
  c.cloudDip = 0;
  c.cloudRow = c.seaRow;
  c.cloudDistance = c.seaDistance;
  if (c.CloudsOn()) {
    c.cloudDip = dip(static_cast<double>(c.eyeElev) - c.cloudAlt);
    c.cloudRow = row(c.cloudDip);
    c.cloudDistance = reach(c.cloudDip);
  }
}

GeoPos SphericalDestination(double lat, double lon, double bearing, double km) {
  const double c = (90 - lat) * kDegreeInRad;
  // One nautical mile, 1.852 km, is one arc minute, so 111.12 km make one degree.
  const double f = km / 1.852 / 60 * kDegreeInRad;
  const double b = bearing * kDegreeInRad;
  const double arg = std::cos(c) * std::cos(f) + std::sin(c) * std::sin(f) * std::cos(b);
  // The negated comparison also catches NaN.
  if (!(std::fabs(arg) <= 1)) return {lat, lon};
  const double nc = std::acos(arg);
  GeoPos out{90 - nc * kRadianInDeg, lon};
  if (bearing == 0 || bearing == 180) return out;
  double q = (std::cos(f) - std::cos(c) * std::cos(nc)) / (std::sin(c) * std::sin(nc));
  // Rounding can carry an exact ±1 a hair beyond; anything further is a failure.
  if (std::fabs(q) > 1 && std::fabs(q) < 1 + 1e-12) q = q > 0 ? 1 : -1;
  if (!(std::fabs(q) <= 1)) return {lat, lon};
  const double dLon = std::acos(q) * kRadianInDeg;
  // acos carries no sign, so the bearing decides between west and east.
  out.lon = bearing >= 180 ? lon - dLon : lon + dLon;
  return out;
}

int QuadrantOf(double azimuth) {
  double a = std::fmod(azimuth, 360.0);
  if (a < 0) a += 360;
  return Trunc(a / 90) + 1;
}

std::vector<ZoomPass> SplitPasses(const ZoomCamera& c) {
  const int ql = QuadrantOf(c.leftEdge), qr = QuadrantOf(c.rightEdge);
  if (ql == qr) return {{c.leftEdge, c.rightEdge, 0, c.width, ql}};
  const float b = static_cast<float>(90 * qr - 90);
  // The distance to the boundary wraps at north: edges 350 and 10 give b = 0 and a span of −350,
  // which becomes 10 degrees.
  double span = std::fmod(static_cast<double>(b) - c.leftEdge, 360.0);
  if (span < 0) span += 360;
  const int xb = Trunc(c.scale * span);
  return {{b, c.rightEdge, xb, c.width, qr}, {c.leftEdge, b, 0, xb, ql}};
}

}  // namespace tnb
