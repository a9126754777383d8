#pragma once
// The shared record of the sun and moon computations: the observer, the observation time and
// the last result of every operation of the ephemeris. Callers read the fields right after a call.
#include <QString>
#include <array>

namespace tnb {

enum class RiseSetKind { kRise = 0, kSet = 1 };

struct ObservationTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;  // seconds truncated
  double wholeDay = 0;                   // days since 1899-12-30, fraction removed
  double dayFraction = 0;
};

struct SunPosition {
  double rightAscension = 0, declination = 0, siderealTime = 0;
  float eclipticLongitude = 0;  // [0, 360)
  double distance = 1;          // astronomical units
  double semidiameter = 0;      // degrees
  float azimuth = 0;            // from north through east, [0, 360)
  float topocentricAltitude = 0;  // parallax applied, no refraction
  float refraction = 0;
  float apparentAltitude = 0;
};

struct MoonPosition {
  double rightAscension = 0, declination = 0, siderealTime = 0;
  float eclipticLongitude = 0;  // [0, 360)
  float parallax = 0;           // horizontal parallax, degrees
  double semidiameter = 0;
  float azimuth = 0;
  float topocentricAltitude = 0;
  float refraction = 0;
  float apparentAltitude = 0;
};

struct SunRiseSet {
  double dateTime = 0;
  double timeOfDay = 0;
  float azimuth = 0;
  int roundedAzimuth = 0;  // half to even
};

struct MoonRiseSet {
  bool found = false;
  double fraction = 0;  // day fraction reached by the search; may lie outside 0..1
  double dateTime = 0;  // whole day + fraction
  float azimuth = 0;
  int roundedAzimuth = 0;
  double eventDay = 0;  // whole day of dateTime
};

struct SeasonInstants {
  double vernalEquinox = 0, summerSolstice = 0, autumnalEquinox = 0, winterSolstice = 0;
};

struct SunMoonState {
  float latitude = 0;   // degrees north
  float longitude = 0;  // degrees east
  float elevation = 0;  // eye, metres above sea level
  ObservationTime time;
  SunPosition sun;
  MoonPosition moon;
  std::array<SunRiseSet, 2> sunEvents;    // indexed by RiseSetKind
  std::array<MoonRiseSet, 2> moonEvents;  // indexed by RiseSetKind
  float moonAge = 0;                      // days since the last new moon
  const char* tideName = "";              // one of the five tide names (UTF-8)
  SeasonInstants seasons;
};

}  // namespace tnb
