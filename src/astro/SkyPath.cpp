/*
 * Turns a day's rise or set into a row of picture points that follow the sun or moon. A path
 * function sets the date and has the ephemeris find the event, and PathFrom then samples
 * BodyPlaceAt at fixed steps from it. These calls move the observation time and positions of the
 * ephemeris passed in.
 */
#include "astro/SkyPath.h"

#include <cmath>

#include "geo/Numeric.h"

namespace tnb {

SkyBodyPlace BodyPlaceAt(Ephemeris& e, bool sun, double time) {
  e.SetObservationTime(time);
  if (sun) {
    e.ComputeSun();
    return {e.state().sun.azimuth, e.state().sun.apparentAltitude, e.state().sun.semidiameter};
  }
  e.ComputeMoon();
  return {e.state().moon.azimuth, e.state().moon.apparentAltitude, e.state().moon.semidiameter};
}

namespace {

SkyPath PathFrom(Ephemeris& e, bool sun, double event, RiseSetKind kind, const PanoramaSkyFrame& frame) {
  // A rising path runs forward in time and a setting path backward, so both start at the horizon
  // and climb.
  const double step = (kind == RiseSetKind::kRise ? 1 : -1) * kSkyPathStepMinutes / 1440.0;
  SkyPath path;
  for (int r = 0; r < kSkyPathPoints; ++r) {
    SkyPathPoint& p = path[static_cast<size_t>(r)];
    p.time = event + r * step;
    const SkyBodyPlace place = BodyPlaceAt(e, sun, p.time);
    p.x = Trunc(frame.pxPerDeg * static_cast<double>(place.azimuth));
    // Rows grow downward, so altitude is subtracted: with 10 pixels per degree and the horizon at
    // row 500, altitude 3.5 is row 465.
    p.y = Trunc(frame.horizonRow - frame.pxPerDeg * static_cast<double>(place.altitude));
  }
  return path;
}

}  // namespace

SkyPath SunPath(Ephemeris& e, double day, RiseSetKind kind, const PanoramaSkyFrame& frame) {
  e.SetObservationTime(std::floor(day));
  e.FindSunRiseSet(kind);
  return PathFrom(e, true, e.state().sunEvents[static_cast<size_t>(kind)].dateTime, kind, frame);
}

// A day without the event keeps the event the last search found (the daily panel disables its button).
SkyPath MoonPath(Ephemeris& e, double day, RiseSetKind kind, const PanoramaSkyFrame& frame) {
  e.SetObservationTime(std::floor(day));
  e.FindMoonRiseSet(kind);
  return PathFrom(e, false, e.state().moonEvents[static_cast<size_t>(kind)].dateTime, kind, frame);
}

// The arrays days, rising and setting share one index. The solstices belong to solsticeYear, which
// need not be the year of pickedDay.
SunPathSet SunPathsWithSolstices(Ephemeris& e, double pickedDay, int solsticeYear, const PanoramaSkyFrame& frame) {
  e.SeasonTable(solsticeYear);
  SunPathSet set;
  set.days[SunPathSet::kPicked] = std::floor(pickedDay);
  set.days[SunPathSet::kWinterSolstice] = std::floor(e.state().seasons.winterSolstice);
  set.days[SunPathSet::kSummerSolstice] = std::floor(e.state().seasons.summerSolstice);
  for (size_t i = 0; i < set.days.size(); ++i) {
    set.rising[i] = SunPath(e, set.days[i], RiseSetKind::kRise, frame);
    set.setting[i] = SunPath(e, set.days[i], RiseSetKind::kSet, frame);
  }
  return set;
}

}  // namespace tnb
