/*
 * Sets up the bird's-eye camera and converts between ground positions and picture pixels. Make has
 * to run first, since projection and its inverse read the eye point, direction, scale and horizon
 * row it derives. Columns and rows are linear in degrees, so one scale serves both axes. The
 * inverse takes the ground as flat at the centre's elevation, so a summit's pixel leads to a point
 * at that level, not to the summit.
 */
#include "birdseye/BirdCamera.h"

#include <cmath>

#include "geo/Numeric.h"

namespace tnb {

float RelativeAzimuth(float azimuth, float direction) {
  // Azimuth 350 seen in direction 10 gives 340, then −20, so sights across north stay beside the
  // centre.
  float r = azimuth - direction;
  while (r > 180) r -= 360;
  while (r <= -180) r += 360;
  return r;
}

float WrapDegrees(float a) {
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  return a;
}

float BirdCamera::EyeHeightAbove(int depression) {
  // A depression of 30 degrees gives about 17,320 m.
  return static_cast<float>(std::tan(depression * kPi / 180.0) * kBirdEyeDistanceKm * 1000.0);
}

float BirdCamera::FieldOfViewOf(int focalLength) {
  // A 100 mm lens covers about 20.4 degrees, which makes the scale about 88.2 pixels per degree.
  return static_cast<float>(2.0 * std::atan(kBirdFilmHalfWidthMm / focalLength) * 180.0 / kPi);
}

float BirdCamera::ScaleOf(int focalLength) { return kBirdScaleWidth / FieldOfViewOf(focalLength); }

BirdCamera BirdCamera::Make(float centreLat, float centreLon, float centreElev, float direction, int depression,
                            int focalLength, int width, int height) {
  BirdCamera c;
  c.centreLat = centreLat;
  c.centreLon = centreLon;
  c.centreElev = centreElev;
  c.width = width;
  c.height = height;
  float back = direction + 180;
  if (back > 360) back -= 360;
  const GeoPos eye = DestinationPoint(back, kBirdEyeDistanceKm, centreLon, centreLat);
  c.eyeLat = static_cast<float>(eye.lat);
  c.eyeLon = static_cast<float>(eye.lon);
  c.tilt = -depression;
  c.eyeAltitude = EyeHeightAbove(depression) + centreElev;
  // Measured again from the eye, because on a globe the way back is not exactly 180 degrees from
  // the way out. It needs the eye's position and altitude from the lines above.
  c.direction = SightLine(c.eyeLat, c.eyeLon, c.eyeAltitude, centreLat, centreLon, centreElev).azimuth;
  c.focalLength = focalLength;
  c.fieldOfView = FieldOfViewOf(focalLength);
  c.scale = ScaleOf(focalLength);
  c.leftEdge = WrapDegrees(c.direction - c.fieldOfView / 2);
  c.rightEdge = WrapDegrees(c.direction + c.fieldOfView / 2);
  // At 30 degrees, 100 mm and a height of 800 this is about −2246, far above the picture.
  c.horizonRow = Trunc(c.tilt * c.scale + height / 2);
  return c;
}

int BirdCamera::ColumnOf(float azimuth) const {
  return Trunc(RelativeAzimuth(azimuth, direction) * scale + width / 2);
}

int BirdCamera::RowOf(float elevAngle) const { return Trunc(horizonRow - elevAngle * scale); }

BirdCamera::Projected BirdCamera::Project(float lat, float lon, float elevation) const {
  const Sight s = SightLine(eyeLat, eyeLon, eyeAltitude, lat, lon, elevation);
  return {ColumnOf(s.azimuth), RowOf(s.elevAngle), s.distance, s.azimuth, s.elevAngle};
}

std::optional<GeoPos> BirdCamera::GroundPointUnder(int x, int y) const {
  if (y <= horizonRow) return std::nullopt;
  const float azimuth = WrapDegrees(static_cast<float>(x - width / 2) / scale + direction);
  const double depressionRad = (y - horizonRow) / static_cast<double>(scale) * kPi / 180.0;
  // At 30 degrees below the horizontal, 17,320 m of height leads back to 30 km, the centre's
  // distance.
  const float km = static_cast<float>((eyeAltitude - centreElev) / std::tan(depressionRad) / 1000.0);
  return DestinationPoint(azimuth, km, eyeLon, eyeLat);
}

}  // namespace tnb
