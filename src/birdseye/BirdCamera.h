#pragma once
// The camera of the bird's-eye view: hanging in the air 30 km from the centre point, looking down
// at it at the chosen depression angle, with the field of view of the chosen lens. The picture is
// scaled as if it were 1800 pixels wide; a narrower picture area shows its middle part.
#include <optional>

#include "geo/GeoPos.h"

namespace tnb {

inline constexpr float kBirdEyeDistanceKm = 30;   // from the eye point to the centre
inline constexpr int kBirdScaleWidth = 1800;      // the width the scale is computed for
inline constexpr float kBirdFilmHalfWidthMm = 18; // half the width of the 36 mm film frame

// Depression angles of the angle buttons "10°" … "40°".
inline constexpr int kBirdAngles[] = {10, 20, 30, 40};
inline constexpr int kBirdDefaultAngle = 30;
// Focal lengths of the range buttons "広範囲", "デフォルト", "小範囲".
inline constexpr int kBirdFocalWide = 70;
inline constexpr int kBirdFocalDefault = 100;
inline constexpr int kBirdFocalNarrow = 150;

// Brings an angle difference into (−180, 180].
float RelativeAzimuth(float azimuth, float direction);
// Brings an angle into [0, 360).
float WrapDegrees(float a);

struct BirdCamera {
  float centreLat = 0, centreLon = 0;  // Tokyo datum
  float centreElev = 0;                // metres
  float direction = 0;                 // azimuth from the eye point to the centre
  float eyeLat = 0, eyeLon = 0;
  float eyeAltitude = 0;               // metres
  int tilt = -kBirdDefaultAngle;       // −depression
  int focalLength = kBirdFocalDefault; // mm
  float fieldOfView = 0;               // degrees
  float scale = 0;                     // pixels per degree
  float leftEdge = 0, rightEdge = 0;   // azimuths of the picture's edges (at the 1800-pixel scale)
  int horizonRow = 0;                  // row of the horizontal; above the picture for every angle
  int width = 0, height = 0;           // picture area

  // The eye point lies 30 km from the centre opposite to the requested direction; the direction
  // then becomes the azimuth from the eye point back to the centre.
  static BirdCamera Make(float centreLat, float centreLon, float centreElev, float direction, int depression,
                         int focalLength, int width, int height);

  static float EyeHeightAbove(int depression);    // tan(depression) × 30 km, metres
  static float FieldOfViewOf(int focalLength);    // 2·atan(18 / f), degrees
  static float ScaleOf(int focalLength);          // 1800 / field of view

  struct Projected {
    int x = 0, y = 0;
    float distance = 0;   // km from the eye point
    float azimuth = 0;
    float elevAngle = 0;
  };
  // A point seen from the eye point (elevation angle not limited).
  Projected Project(float lat, float lon, float elevation) const;
  // Picture column of an azimuth and row of an elevation angle.
  int ColumnOf(float azimuth) const;
  int RowOf(float elevAngle) const;

  // The ground point (at the centre's elevation) shown at picture pixel (x, y); none for a row at
  // or above the horizontal, where the line of sight never meets the ground.
  std::optional<GeoPos> GroundPointUnder(int x, int y) const;
};

}  // namespace tnb
