/*
 * Computes sun and moon positions from trigonometric series, and finds rise, set and new moon by
 * repeating those computations at corrected times. Control runs from the observation time through
 * TimeArgument and SiderealTime to ecliptic and equatorial coordinates and, in Horizontal, to
 * azimuth and altitude. The steps share state_: the observer and the time must be set first, and
 * the searches then move the clock and positions, so a caller sets the time again before asking
 * for another instant.
 */
#include "astro/Ephemeris.h"

#include <cmath>

#include "astro/AstroText.h"
#include "astro/DayCount.h"
#include "astro/SeriesTables.h"
#include "geo/GeoPos.h"
#include "geo/HorizonDip.h"
#include "geo/Numeric.h"

namespace tnb {

namespace {

double SinD(double x) { return std::sin(x * kDegToRad); }
double CosD(double x) { return std::cos(x * kDegToRad); }
double TanD(double x) { return std::tan(x * kDegToRad); }
double AtanD(double x) { return std::atan(x) / kDegToRad; }
double AsinD(double x) { return std::asin(x) / kDegToRad; }
double AcosD(double x) { return std::acos(x) / kDegToRad; }

template <typename Terms>
double SumTerms(const Terms& terms, double T) {
  double sum = 0;
  for (const series::Term& term : terms) sum += term.a * SinD(term.p + term.r * T);
  return sum;
}

double Reduce360(double x) {
  while (x >= 360) x -= 360;
  while (x < 0) x += 360;
  return x;
}

// A longitude kept in single precision within [0, 360) (a value just below 360 may round up).
float SingleLongitude(double x) {
  const float f = static_cast<float>(Reduce360(x));
  return f >= 360.0f ? 0.0f : f;
}

double Obliquity(double T) { return 23.439291 - 0.000130042 * T; }

// The constant lag of the moon's hour angle per day used by the moonrise iteration (degrees/day).
constexpr double kMoonHourAngleRate = 347.8;
// Mean motion of the moon away from the sun, degrees per day.
constexpr double kSynodicRate = 12.1818;
// Altitude of the moon's centre at its rise and set before dip and parallax.
constexpr double kMoonHorizonAltitude = -0.585556;

constexpr double kSunRiseTolerance = 1.0 / 600.0;  // degrees of altitude
constexpr int kSunRiseMaxIterations = 100;
constexpr double kMoonRiseTolerance = 0.00005;     // days
constexpr int kMoonRiseMaxIterations = 500;
// A search that needs 99 to 500 iterations counts as no event, although the loop lets it run on.
constexpr int kMoonRiseFoundBelow = 99;

}  // namespace

// January and February count as months 13 and 14 of the year before, which puts the leap day at
// the year's end. 2000-01-15 becomes Y = -1, M = 13 and gives -365 + 390 + 15 - 33.875 + 8 - 1 =
// 13.125. The last floor matters there: integer division would turn -1 / 4 into 0.
double DayOffsetK(int year, int month, int day) {
  int Y = year - 2000;
  int M = month;
  if (M <= 2) {
    Y -= 1;
    M += 12;
  }
  return 365.0 * Y + 30.0 * M + day - 33.875 + std::floor(3.0 * (M + 1) / 5.0) + std::floor(Y / 4.0);
}

void Ephemeris::SetObserver(float latitude, float longitude, float elevation) {
  state_.latitude = latitude;
  state_.longitude = longitude;
  state_.elevation = elevation;
}

void Ephemeris::SetObservationTime(double dateTime) {
  const CivilTime c = SplitDayCount(dateTime);
  ObservationTime& t = state_.time;
  t.year = c.year;
  t.month = c.month;
  t.day = c.day;
  t.hour = c.hour;
  t.minute = c.minute;
  t.second = c.second;
  t.wholeDay = c.wholeDay;
  t.dayFraction = dateTime - t.wholeDay;
}

// Changes hour, minute and second but not the date or dayFraction. Flooring keeps negative
// fractions consistent: -0.0625 becomes hour -2, minute 30, second 0, which still adds up to minus
// 90 minutes in TimeArgument and SiderealTime.
void Ephemeris::SetClock(double f) {
  ObservationTime& t = state_.time;
  t.hour = static_cast<int>(std::floor(24 * f));
  t.minute = static_cast<int>(std::floor(1440 * f - 60.0 * t.hour));
  t.second = static_cast<int>(std::floor(86400 * f - 3600.0 * t.hour - 60.0 * t.minute));
}

double Ephemeris::TimeArgument() const {
  const ObservationTime& t = state_.time;
  const double K = DayOffsetK(t.year, t.month, t.day);
  const double d = t.hour / 24.0 + t.minute / 1440.0 + t.second / 86400.0;
  const double deltaT = 65 + 0.722 * (t.year - 2000);
  return (K + d + deltaT / 86400.0) / 365.25;
}

double Ephemeris::SiderealTime(double T) const {
  const ObservationTime& t = state_.time;
  const double d = t.hour / 24.0 + t.minute / 1440.0 + t.second / 86400.0;
  double theta = 325.4606 + 360.007700536 * T + 3879 / std::pow(10.0, 11) * T * T + 360 * d +
                 static_cast<double>(state_.longitude);
  while (theta > 360) theta -= 360;
  while (theta < 0) theta += 360;
  return theta;
}

void Ephemeris::Horizontal(double alpha, double delta, double theta, double parallax, float& azimuth,
                           float& topocentric, float& refraction, float& apparent) const {
  const double phi = static_cast<double>(state_.latitude);
  double t = theta - alpha;
  if (t > 180) t -= 360;
  if (t < -180) t += 360;
  const double N = -CosD(delta) * SinD(t);
  const double D = CosD(phi) * SinD(delta) - SinD(phi) * CosD(delta) * CosD(t);
  double A = 0;
  // N points east and D north. The arctangent covers half the circle, so a southern D adds 180: N
  // = 1, D = -1 gives -45, then 135, the southeast. A negative northwestern angle gains 360.
  if (D != 0) {
    A = AtanD(N / D);
    if (D < 0) A += 180;
    if (A < 0) A += 360;
  } else {
    A = N > 0 ? 90 : 270;
  }
  const double h = AsinD(SinD(delta) * SinD(phi) + CosD(delta) * CosD(phi) * CosD(t));
  // Parallax lowers the body by its full amount at the horizon and by nothing at the zenith;
  // refraction is then taken for this lowered altitude.
  const double hTopo = h - parallax * CosD(h);
  azimuth = static_cast<float>(A);
  topocentric = static_cast<float>(hTopo);
  refraction = Refraction(topocentric);
  apparent = topocentric + refraction;
}

void Ephemeris::ComputeSun() {
  const double T = TimeArgument();
  const double theta = SiderealTime(T);
  double lambda = 280.4603 + 360.00769 * T + (1.9146 - 0.00005 * T) * SinD(357.538 + 359.991 * T) +
                  SumTerms(series::kSunLongitude, T);
  // Rounded to single precision before it is used, so right ascension and declination come from
  // the same longitude that is stored.
  const float lambdaSingle = SingleLongitude(lambda);
  lambda = static_cast<double>(lambdaSingle);

  const double q = (0.007256 - 0.0000002 * T) * SinD(267.54 + 359.991 * T) + 0.000091 * SinD(265.1 + 719.98 * T) +
                   0.000030 * SinD(90) + 0.000013 * SinD(27.8 + 4452.67 * T) + 0.000007 * SinD(254 + 450.4 * T) +
                   0.000007 * SinD(156 + 329.6 * T);
  const double r = std::pow(10.0, q);
  const double parallax = 0.0024428 / r;
  const double eps = Obliquity(T);

  double alpha = AtanD(TanD(lambda) * CosD(eps));
  // The arctangent loses the half circle, so alpha is moved to the half that lambda lies in:
  // longitude 200 first gives 18.5 and ends at 198.5.
  if (lambda < 180) {
    while (alpha < 0) alpha += 180;
    while (alpha >= 180) alpha -= 180;
  } else {
    while (alpha < 180) alpha += 180;
    while (alpha >= 360) alpha -= 180;
  }
  const double delta = AsinD(SinD(lambda) * SinD(eps));

  SunPosition& s = state_.sun;
  s.rightAscension = alpha;
  s.declination = delta;
  s.siderealTime = theta;
  s.eclipticLongitude = lambdaSingle;
  s.distance = r;
  s.semidiameter = 0.266994 / r;
  Horizontal(alpha, delta, theta, parallax, s.azimuth, s.topocentricAltitude, s.refraction, s.apparentAltitude);
}

void Ephemeris::ComputeMoon() {
  const double T = TimeArgument();
  const double theta = SiderealTime(T);
  const double eps = Obliquity(T);

  // These two sums correct the phase angles of the leading terms below; they are added inside the
  // sine, not to the result.
  const double A = SumTerms(series::kMoonCorrectionA, T);
  const double B = SumTerms(series::kMoonCorrectionB, T);
  const float parallax = static_cast<float>(0.9507 + SumTerms(series::kMoonParallax, T));
  const double semidiameter = AtanD(1738 * SinD(static_cast<double>(parallax)) / 6378.14);

  using series::kMoonLatitudeFirst, series::kMoonLatitudeSecond, series::kMoonLongitudeFirst;
  const double lambda = 218.3161 + 4812.67881 * T +
                        kMoonLongitudeFirst.a * SinD(kMoonLongitudeFirst.p + kMoonLongitudeFirst.r * T + A) +
                        SumTerms(series::kMoonLongitudeRest, T);
  const double beta = kMoonLatitudeFirst.a * SinD(kMoonLatitudeFirst.p + kMoonLatitudeFirst.r * T + B) +
                      kMoonLatitudeSecond.a * SinD(kMoonLatitudeSecond.p + kMoonLatitudeSecond.r * T + A) +
                      SumTerms(series::kMoonLatitudeRest, T);

  const double x = CosD(beta) * CosD(lambda);
  const double y = -SinD(beta) * SinD(eps) + CosD(beta) * SinD(lambda) * CosD(eps);
  const double z = SinD(beta) * CosD(eps) + CosD(beta) * SinD(lambda) * SinD(eps);
  double alpha = AtanD(y / x);
  // Leaves alpha between -90 and 270 rather than 0 and 360, so code that subtracts it from the
  // sidereal time wraps the difference.
  if (x < 0) alpha += 180;
  const double delta = AtanD(z / std::sqrt(x * x + y * y));

  MoonPosition& m = state_.moon;
  m.rightAscension = alpha;
  m.declination = delta;
  m.siderealTime = theta;
  m.eclipticLongitude = SingleLongitude(lambda);
  m.parallax = parallax;
  m.semidiameter = semidiameter;
  Horizontal(alpha, delta, theta, static_cast<double>(parallax), m.azimuth, m.topocentricAltitude, m.refraction,
             m.apparentAltitude);
}

// Searches the date already set in the observation time, starting from 6:00 or 18:00. The clock
// and the sun's position are left at the last instant tried.
void Ephemeris::FindSunRiseSet(RiseSetKind kind) {
  const bool rise = kind == RiseSetKind::kRise;
  const double dip = static_cast<double>(kSunDipFactor) * std::sqrt(static_cast<double>(state_.elevation)) / 60;
  double f = rise ? 0.25 : 0.75;
  double e = 1;
  for (int iterations = 0; std::fabs(e) > kSunRiseTolerance && iterations < kSunRiseMaxIterations; ++iterations) {
    SetClock(f);
    ComputeSun();
    e = static_cast<double>(state_.sun.apparentAltitude) + state_.sun.semidiameter + dip;
    // A limb above the horizon moves a sunrise earlier and a sunset later: 3.6 degrees too high
    // shifts it by 0.005 day, or 7.2 minutes. Once within tolerance f is left alone, so it matches
    // the azimuth just computed.
    if (std::fabs(e) > kSunRiseTolerance) f += rise ? -e / 720 : e / 720;
  }
  SunRiseSet& event = state_.sunEvents[static_cast<size_t>(kind)];
  event.dateTime = state_.time.wholeDay + f;
  event.timeOfDay = event.dateTime - std::floor(event.dateTime);
  event.azimuth = state_.sun.azimuth;
  event.roundedAzimuth = static_cast<int>(RoundHalfEven(static_cast<double>(state_.sun.azimuth)));
}

void Ephemeris::FindMoonRiseSet(RiseSetKind kind) {
  const bool rise = kind == RiseSetKind::kRise;
  // Both flags are cleared, so a result of the other kind must be read before this call.
  state_.moonEvents[0].found = false;
  state_.moonEvents[1].found = false;
  const double dip = static_cast<double>(kMoonDipFactor) * std::sqrt(static_cast<double>(state_.elevation)) / 60;
  const double phi = static_cast<double>(state_.latitude);
  double f = 0.5;
  double step = 1;
  int iterations = 0;
  while (std::fabs(step) > kMoonRiseTolerance && iterations < kMoonRiseMaxIterations) {
    ++iterations;
    SetClock(f);
    ComputeMoon();
    const MoonPosition& m = state_.moon;
    // The geocentric altitude to look for, hence the parallax added back: without dip and with a
    // parallax of 0.9507 it is about 0.365.
    const double k = kMoonHorizonAltitude - dip + static_cast<double>(m.parallax);
    const double c = (SinD(k) - SinD(m.declination) * SinD(phi)) / (CosD(m.declination) * CosD(phi));
    // A c outside -1 to 1 means the moon does not reach that altitude at this declination; the
    // previous hour angle is kept so the search can move on. Rising lies before the meridian,
    // hence the minus sign.
    if (std::fabs(c) < 1) lastMoonHourAngle_ = rise ? -AcosD(c) : AcosD(c);
    double dh = lastMoonHourAngle_ - (m.siderealTime - m.rightAscension);
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    // A difference of 34.78 degrees makes 0.1 day. The steps may carry f outside 0 to 1, which
    // puts the event on a neighbouring day.
    step = dh / kMoonHourAngleRate;
    f += step;
  }
  if (iterations >= kMoonRiseFoundBelow) return;
  MoonRiseSet& event = state_.moonEvents[static_cast<size_t>(kind)];
  event.found = true;
  event.fraction = f;
  event.dateTime = state_.time.wholeDay + f;
  event.azimuth = state_.moon.azimuth;
  event.roundedAzimuth = static_cast<int>(RoundHalfEven(static_cast<double>(state_.moon.azimuth)));
  event.eventDay = std::floor(event.dateTime);
}

void Ephemeris::ComputeMoonAge(double dateTime) {
  SetObservationTime(dateTime);
  ComputeSun();
  ComputeMoon();
  float elongation = state_.moon.eclipticLongitude - state_.sun.eclipticLongitude;
  if (elongation < 0) elongation += 360;
  double c = dateTime - static_cast<double>(elongation) / kSynodicRate;
  double e = 1;
  for (int iterations = 0; std::fabs(e) > 0.05 && iterations < 100; ++iterations) {
    SetObservationTime(c);
    ComputeSun();
    ComputeMoon();
    e = static_cast<double>(state_.moon.eclipticLongitude) - static_cast<double>(state_.sun.eclipticLongitude);
    // Wrapped to the nearer side, so a guess just before the new moon, at 359 degrees, moves on by
    // 1 degree and not back by 359.
    if (e > 180) e -= 360;
    if (e < -180) e += 360;
    c -= e / kSynodicRate;
    state_.moonAge = static_cast<float>(dateTime - c);
  }
  state_.tideName = TideName(elongation);
}

void Ephemeris::SeasonTable(int year) {
  // Carries the 1997 instants along by mean years: for 2001 the offset is 1460.9688 days, 45
  // minutes short of four calendar years.
  const double offset = (year - 1997) * 365.2422;
  state_.seasons.vernalEquinox = DayCountOf(1997, 3, 20, 22, 55) + offset;
  state_.seasons.summerSolstice = DayCountOf(1997, 6, 22, 3, 55) + offset;
  state_.seasons.autumnalEquinox = DayCountOf(1997, 9, 23, 8, 56) + offset;
  state_.seasons.winterSolstice = DayCountOf(1997, 12, 21, 18, 49) + offset;
}

}  // namespace tnb
