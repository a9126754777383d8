#pragma once
// The points of the sun's and moon's rising and setting paths over the panorama: 31 points five
// minutes apart from the event (forwards from a rise, backwards from a set), placed at 25 pixels
// per degree of azimuth and apparent altitude above the panorama's horizon row.
#include <array>

#include "astro/Ephemeris.h"

namespace tnb {

inline constexpr int kSkyPathPoints = 31;
inline constexpr double kSkyPathStepMinutes = 5;

struct SkyPathPoint {
  int x = 0, y = 0;
  double time = 0;  // date-time of the point
};
using SkyPath = std::array<SkyPathPoint, kSkyPathPoints>;

struct PanoramaSkyFrame {
  int horizonRow = 0;
  int pxPerDeg = 25;
};

// The sun's or the moon's apparent place at a date-time (the ephemeris is moved to that time).
struct SkyBodyPlace {
  float azimuth = 0;
  float altitude = 0;       // apparent altitude, degrees
  double semidiameter = 0;  // degrees
};
SkyBodyPlace BodyPlaceAt(Ephemeris& ephemeris, bool sun, double time);

// The path of one event of a day: point 0 at the event itself.
SkyPath SunPath(Ephemeris& ephemeris, double day, RiseSetKind kind, const PanoramaSkyFrame& frame);
SkyPath MoonPath(Ephemeris& ephemeris, double day, RiseSetKind kind, const PanoramaSkyFrame& frame);

// The picked day's sun paths with those of both solstices of a year (the current one).
struct SunPathSet {
  enum Which { kPicked = 0, kWinterSolstice = 1, kSummerSolstice = 2 };
  std::array<SkyPath, 3> rising, setting;
  std::array<double, 3> days{};
};
SunPathSet SunPathsWithSolstices(Ephemeris& ephemeris, double pickedDay, int solsticeYear,
                                 const PanoramaSkyFrame& frame);

}  // namespace tnb
