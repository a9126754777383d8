#pragma once
// The sun and moon of one observer: positions at an instant, rise and set of a day, the moon
// age with its tide name and the year's equinoxes and solstices. The object owns its
// SunMoonState; every operation overwrites the fields it writes (the searches and the moon
// age also move the observation time and the positions). Computing a position allocates
// nothing. Times are Japan time, days since 1899-12-30.
#include <QString>

#include "astro/SunMoonState.h"

namespace tnb {

class Ephemeris {
 public:
  // Position in the datum of the terrain data, eye elevation in metres (the horizon dip).
  void SetObserver(float latitude, float longitude, float elevation);
  const SunMoonState& state() const { return state_; }

  void SetObservationTime(double dateTime);
  void ComputeSun();
  void ComputeMoon();
  // Upper limb of the sun on the dipped horizon on the date of the observation time.
  void FindSunRiseSet(RiseSetKind kind);
  // Centre of the moon; the event may fall on the day before or after (check found and eventDay).
  void FindMoonRiseSet(RiseSetKind kind);
  void ComputeMoonAge(double dateTime);
  void SeasonTable(int year);

  // Time argument T (Julian years from J2000.0, terrestrial time) of the observation time.
  double TimeArgument() const;

 private:
  void SetClock(double fraction);  // hour, minute, second of a day fraction (may lie outside 0..1)
  double SiderealTime(double T) const;
  void Horizontal(double rightAscension, double declination, double siderealTime, double parallax, float& azimuth,
                  float& topocentric, float& refraction, float& apparent) const;

  SunMoonState state_;
  double lastMoonHourAngle_ = 0;  // reused when an iteration finds no rise altitude
};

// The day-count offset K of a calendar date (step 2 of the time argument): 2000-03-01 gives 59.125.
double DayOffsetK(int year, int month, int day);

}  // namespace tnb
