#pragma once
// The camera of the zoom-up: a lens on 36 mm film aimed from an observer, and the picture
// geometry that follows from it (scale, edges, horizon, sea and cloud horizons).
#include <vector>

#include "geo/GeoPos.h"

namespace tnb {

inline constexpr double kFilmHalfWidthMm = 18;     // half of the 36 mm film width
inline constexpr double kDipArcMinPerRootM = 1.92; // horizon dip per square-root metre of height
inline constexpr double kRoughPi = 3.14159;        // π of the two horizon distances
inline constexpr double kEarthRadiusKm = 6371;
inline constexpr float kCloudOff = -1000;          // zoom cloud altitude when the sea of clouds is off
inline constexpr float kMinTilt = -25;             // lowest tilt the screen aims at

struct ZoomCamera {
  // Set by the caller.
  float obsLat = 0, obsLon = 0;  // Tokyo datum
  float groundElev = 0;          // obsElev, metres
  float altitudeAbove = 0;       // metres, 0 unless the view is raised
  float direction = 0;           // azimuth of the picture centre
  float tilt = 0;                // elevation angle of the picture centre
  int focal = 100;               // mm
  int distance = 100;            // drawing distance, km: 100, 150 or 200
  float cloudAlt = kCloudOff;    // metres, kCloudOff when off
  int width = 0, height = 0;     // picture size

  // Derived by ComputeZoomGeometry.
  float eyeElev = 0;
  float fieldOfView = 0;  // degrees
  float scale = 0;        // pixels per degree
  float leftEdge = 0, rightEdge = 0;
  int horizonRow = 0;
  float seaDip = 0;
  int seaRow = 0;
  float seaDistance = 0;
  float cloudDip = 0;
  int cloudRow = 0;
  float cloudDistance = 0;

  bool CloudsOn() const { return cloudAlt > 0; }
};

// Field of view in degrees of a lens of the given focal length (mm).
float FieldOfView(double focal);
// Fills the derived fields from the fields set by the caller.
void ComputeZoomGeometry(ZoomCamera& c);
// azimuth − centre brought into (−180, 180].
double RelativeAzimuthTo(double azimuth, double centre);

// The point reached from an observer on the sphere along a bearing (degrees) for km kilometres;
// the observer's own position when the arithmetic leaves the domain of acos.
GeoPos SphericalDestination(double lat, double lon, double bearing, double km);

// One drawing pass: the azimuths from start to end fill the columns x0..x1.
struct ZoomPass {
  float start = 0, end = 0;
  int x0 = 0, x1 = 0;
  int quadrant = 1;
};
// Quadrant 1..4 of an azimuth.
int QuadrantOf(double azimuth);
// One pass when both edges lie in one quadrant, else two split at the quadrant boundary
// (the right part first).
std::vector<ZoomPass> SplitPasses(const ZoomCamera& c);

}  // namespace tnb
