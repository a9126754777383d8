#include "astro/Alignment.h"

#include <array>
#include <cmath>
#include <limits>

#include "astro/AstroText.h"
#include "astro/DayCount.h"

namespace tnb {

namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kHour = 1.0 / 24.0;

struct DaySample {
  double day = 0;
  double crossingTime = 0;
  float miss = 0;
  float absMiss = std::numeric_limits<float>::infinity();
};

// Azimuth and apparent altitude of the body at the observation time.
void BodyAt(Ephemeris& e, SkyBody body, double t, float& azimuth, float& altitude) {
  e.SetObservationTime(t);
  if (body == SkyBody::kSun) {
    e.ComputeSun();
    azimuth = e.state().sun.azimuth;
    altitude = e.state().sun.apparentAltitude;
  } else {
    e.ComputeMoon();
    azimuth = e.state().moon.azimuth;
    altitude = e.state().moon.apparentAltitude;
  }
}

// The rise (or set) of the day as the search leaves it; a moon day without the event keeps the
// last one found.
double EventOfDay(Ephemeris& e, SkyBody body, double day, RiseSetKind kind) {
  e.SetObservationTime(day);
  if (body == SkyBody::kSun) {
    e.FindSunRiseSet(kind);
    return e.state().sunEvents[static_cast<size_t>(kind)].dateTime;
  }
  e.FindMoonRiseSet(kind);
  return e.state().moonEvents[static_cast<size_t>(kind)].dateTime;
}

// The first one-minute step j (1..maxSteps) at which the body has reached the target altitude,
// found by bisection. Within the 200 minutes of a day's stepping the altitude has at most one
// extremum, so when the altitude at the start lies below the target and the one at the last
// step does not, exactly one step follows a step below the target, and it is the first step
// the minute-by-minute walk would stop at. 0 when that does not hold: the caller walks then.
int BisectCrossingStep(Ephemeris& e, SkyBody body, double t0, double direction, float targetAltitude,
                       float startAltitude, int maxSteps) {
  if (!(targetAltitude - startAltitude > 0)) return 0;
  float az = 0, alt = 0;
  BodyAt(e, body, t0 + direction * maxSteps * kMinute, az, alt);
  if (!(targetAltitude - alt <= 0)) return 0;
  int below = 0, reached = maxSteps;
  while (reached - below > 1) {
    const int mid = (below + reached) / 2;
    BodyAt(e, body, t0 + direction * mid * kMinute, az, alt);
    if (targetAltitude - alt <= 0)
      reached = mid;
    else
      below = mid;
  }
  return reached;
}

DaySample SampleDay(Ephemeris& e, SkyBody body, const AlignmentTarget& target, const AlignmentRules& rules,
                    double day) {
  const bool rising = target.azimuth < 180;
  const double event = EventOfDay(e, body, day, rising ? RiseSetKind::kRise : RiseSetKind::kSet);
  const double t0 = rising ? event - kHour : event + kHour;
  const double direction = rising ? 1 : -1;

  float prevAz = 0, prevAlt = 0, az = 0, alt = 0;
  BodyAt(e, body, t0, az, alt);
  double t = t0;
  if (const int j = BisectCrossingStep(e, body, t0, direction, target.altitude, alt, rules.maxSteps); j > 0) {
    BodyAt(e, body, t0 + direction * (j - 1) * kMinute, prevAz, prevAlt);
    t = t0 + direction * j * kMinute;
    BodyAt(e, body, t, az, alt);
  } else {
    for (int step = 1; step <= rules.maxSteps; ++step) {
      prevAz = az;
      prevAlt = alt;
      t = t0 + direction * step * kMinute;
      BodyAt(e, body, t, az, alt);
      if (target.altitude - alt <= 0) break;
    }
  }
  DaySample sample;
  sample.day = day;
  sample.crossingTime = t - std::floor(t);
  const double dh = static_cast<double>(alt) - static_cast<double>(prevAlt);
  if (dh == 0) return sample;  // no crossing to interpolate: never a match
  const double c = (static_cast<double>(az) - static_cast<double>(prevAz)) / dh;
  const double crossingAzimuth = c * static_cast<double>(target.altitude) + (static_cast<double>(az) - alt * c);
  sample.miss = static_cast<float>(crossingAzimuth - static_cast<double>(target.azimuth));
  sample.absMiss = std::fabs(sample.miss);
  return sample;
}

}  // namespace

QString MoonShapeSymbol(float age) {
  const float off = std::fabs(age - 14.5f);
  if (off < 2) return QStringLiteral("◎");
  if (off < 6) return QStringLiteral("○");
  if (off < 10) return QStringLiteral("□");
  if (off < 13) return QStringLiteral("△");
  return QStringLiteral("●");
}

QString SunAlignmentLine(const AlignmentMatch& m) {
  return FormatSlashDate(m.day) + QLatin1Char(' ') + FormatHourMinute(m.crossingTime) + QStringLiteral("   ") +
         WeekdayName(m.day) + QStringLiteral("          ") + CutAfterFirstDecimal(m.miss);
}

QString MoonAlignmentLine(const AlignmentMatch& m) {
  const QString miss = (m.miss > 0 ? QStringLiteral("+") : QString()) + CutAfterFirstDecimal(m.miss);
  return FormatSlashDate(m.day) + QLatin1Char(' ') + FormatHourMinute(m.crossingTime) + QLatin1Char(' ') +
         WeekdayName(m.day) + QStringLiteral("  ") + MoonShapeSymbol(m.moonAge) + QStringLiteral("(月齢：") +
         FormatFixed(1, m.moonAge).rightJustified(4, QLatin1Char(' ')) + QStringLiteral(") ") + QLatin1Char(' ') +
         miss + QStringLiteral(" °");
}

AlignmentResult FindAlignment(Ephemeris& e, SkyBody body, const AlignmentTarget& target, double fromDay) {
  const AlignmentRules& rules = body == SkyBody::kSun ? kSunAlignment : kMoonAlignment;
  const double firstDay = std::floor(fromDay) - rules.daysBefore;
  AlignmentResult result;
  std::array<DaySample, 3> window{};  // the last three days, oldest first
  for (int n = 0; n < rules.days; ++n) {
    window[0] = window[1];
    window[1] = window[2];
    window[2] = SampleDay(e, body, target, rules, firstDay + n);
    if (n < 3) continue;
    const DaySample& mid = window[1];
    if (!(mid.absMiss < window[0].absMiss && mid.absMiss < window[2].absMiss && mid.absMiss < rules.tolerance)) continue;
    if (static_cast<int>(result.matches.size()) >= rules.maxMatches) continue;
    AlignmentMatch match;
    match.day = mid.day;
    match.crossingTime = mid.crossingTime;
    match.miss = mid.miss;
    if (body == SkyBody::kMoon) {
      e.ComputeMoonAge(mid.day + mid.crossingTime);
      match.moonAge = e.state().moonAge;
      result.lines.append(MoonAlignmentLine(match));
    } else {
      result.lines.append(SunAlignmentLine(match));
    }
    result.matches.push_back(match);
  }
  return result;
}

}  // namespace tnb
