/*
 * Works out where the sun or moon stands on the zoom-up, in pixels, and which shape the moon shows
 * there. The view azimuth chooses rising or setting, the ephemeris finds that event for the picked
 * date and is then moved from point to point, ending at the last one's time. The phase shapes need
 * no ephemeris, just age, radius and side. The readout goes the other way, from a pointer column
 * back to a time and row on a finished path.
 */
#include "astro/ZoomSkyPath.h"

#include <cmath>

#include "geo/Numeric.h"

namespace tnb {

namespace {

constexpr double kMinutesPerDay = 1440;
constexpr double kRoughPiDeg = 3.14159 / 180;  // the limb's start point uses this π
constexpr double kSqrt2 = 1.4142;
constexpr double kSynodicMonth = 29.3;

double DegToRad(double d) { return d * 3.14159265358979323846 / 180; }

// The event with its seconds removed.
double WholeMinute(double dateTime) { return std::floor(dateTime * kMinutesPerDay + 1e-7) / kMinutesPerDay; }

ZoomSkyPath PathFrom(Ephemeris& e, bool sun, double pickedDate, const ZoomSkyFrame& frame) {
  ZoomSkyPath path;
  path.setting = frame.viewAzimuth >= kSettingSideAzimuth;
  const RiseSetKind kind = path.setting ? RiseSetKind::kSet : RiseSetKind::kRise;
  // The searches below receive only the kind of event, so the day has to be set beforehand.
  e.SetObservationTime(pickedDate);
  double event = 0;
  if (sun) {
    e.FindSunRiseSet(kind);
    event = e.state().sunEvents[static_cast<size_t>(kind)].dateTime;
  } else {
    e.FindMoonRiseSet(kind);
    event = e.state().moonEvents[static_cast<size_t>(kind)].dateTime;
  }
  // The tiny allowance in WholeMinute keeps a product such as 659.99999999 minutes at 660 instead
  // of dropping it to 659.
  const double start = WholeMinute(event);
  // Negative for a set, so the last of the 31 points lies 150 minutes before sunset or 60 before
  // moonset.
  const double step = (path.setting ? -1 : 1) * (sun ? kZoomSunStepMinutes : kZoomMoonStepMinutes) / kMinutesPerDay;
  double semidiameter = 0;
  for (int r = 0; r < kSkyPathPoints; ++r) {
    SkyPathPoint& p = path.points[static_cast<size_t>(r)];
    p.time = start + r * step;
    const SkyBodyPlace place = BodyPlaceAt(e, sun, p.time);
    // Overwritten at each point, so the disc radius comes from the last one.
    semidiameter = place.semidiameter;
    p.x = ZoomSkyColumn(place.azimuth, frame);
    p.y = Trunc(frame.horizonRow - static_cast<double>(place.altitude) * frame.pxPerDeg);
  }
  path.radius = Trunc(semidiameter * frame.pxPerDeg);
  return path;
}

}  // namespace

int ZoomSkyColumn(double azimuth, const ZoomSkyFrame& frame) {
  // With the left edge at 350, azimuth 5 gives −345, which wraps to 15 degrees right of the edge;
  // azimuth 348 stays at −2, just off the picture.
  double rel = azimuth - frame.leftEdge;
  while (rel > 180) rel -= 360;
  while (rel <= -180) rel += 360;
  return Trunc(rel * frame.pxPerDeg);
}

ZoomSkyPath SunZoomPath(Ephemeris& e, double pickedDate, const ZoomSkyFrame& frame) {
  return PathFrom(e, true, pickedDate, frame);
}

ZoomSkyPath MoonZoomPath(Ephemeris& e, double pickedDate, const ZoomSkyFrame& frame) {
  return PathFrom(e, false, pickedDate, frame);
}

std::optional<SunReadout> SunReadoutAt(const ZoomSkyPath& path, int x) {
  for (size_t i = 0; i + 1 < path.points.size(); ++i) {
    const SkyPathPoint& a = path.points[i];
    const SkyPathPoint& b = path.points[i + 1];
    // Skipping pairs with equal columns also keeps the division below from dividing by zero; the
    // first pair that spans x wins.
    if (a.x == b.x || x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    // For columns 100 and 110 and a pointer at 104, g is 0.4, two minutes along a five-minute
    // step. On a setting path b is the earlier time, so the same formula counts backwards.
    const double g = static_cast<double>(x - a.x) / (b.x - a.x);
    return SunReadout{a.time + g * (b.time - a.time), Trunc(a.y + g * (b.y - a.y))};
  }
  return std::nullopt;
}

MoonPhaseShape MoonPhase(double age, int radius, bool west) {
  MoonPhaseShape s;
  const double R = radius;
  s.fullCircle = (age >= 14 && age <= 16) || radius < 6;
  s.dottedCircle = age < 0.5 || age > 29;
  s.phase = !s.fullCircle && !s.dottedCircle;
  const bool waning = age > 15;
  // The limb runs 180 degrees counter-clockwise from here: 225 gives the lower right half, 45 the
  // upper left, 315 the upper right and 135 the lower left.
  s.limbStart = west ? (waning ? 45 : 225) : (waning ? 135 : 315);
  // k is 1 at new moon, 0 at the quarters and −1 at full, so l is the terminator's distance from
  // the disc's centre in pixels.
  const double k = std::cos(DegToRad(age / kSynodicMonth * 360));
  const double l = std::fabs(k * R);
  // Near a quarter l approaches 0 and the arc radius below would grow without bound, so a straight
  // line takes over.
  s.curvedTerminator = l >= 2 && radius > 4;
  if (s.curvedTerminator) {
    const double theta = std::atan(l / R) * 180 / 3.14159265358979323846;
    // The circle through both poles and the terminator's middle. For R = 20 and an age of about
    // 3.66 days, l is 14.14, theta 35.3, the radius 21 and the sweep 141.
    s.arcRadius = static_cast<int>(RoundHalfEven((R * R / l + l) / 2));
    s.sweep = static_cast<int>(RoundHalfEven(4 * theta));
    const int d = static_cast<int>(RoundHalfEven(s.arcRadius - l));
    int w = 0;
    double base = 0;
    if (age >= 15) {
      w = k >= 0 ? d : -d;
      base = k >= 0 ? 180 : 360;
    } else {
      w = k > 0 ? -d : d;
      base = k > 0 ? 360 : 180;
    }
    // The arc is laid out for an upright disc, then turned by 45 degrees to match the limb. The
    // example gives 289.5, and 244.5 in the west.
    double start = base - 2 * theta;
    const int b = static_cast<int>(RoundHalfEven(w / kSqrt2));
    if (west) {
      s.centreOffset = QPoint(b, b);
      start -= 45;
      if (start < 0) start += 360;
    } else {
      s.centreOffset = QPoint(b, -b);
      start += 45;
      if (start > 360) start -= 360;
    }
    s.startAngle = start;
    const int c = static_cast<int>(RoundHalfEven(R / kSqrt2));
    // The pen has to come from the pole where the arc begins, or the joining line would cut across
    // the disc. In the western example b is −5 and that pole is (−14, 14).
    if (b < 1) s.poleOffset = west ? QPoint(-c, c) : QPoint(c, c);
    else s.poleOffset = west ? QPoint(c, -c) : QPoint(-c, -c);
  } else {
    // A diameter tilted by 45 degrees that joins the limb's two ends: upper right to lower left in
    // the west, mirrored in the east.
    int q = static_cast<int>(RoundHalfEven(R * std::sin(DegToRad(45))));
    const int e = static_cast<int>(RoundHalfEven(R * std::cos(DegToRad(45))));
    if (!west) q = -q;
    s.lineFrom = QPoint(q, -e);
    s.lineTo = QPoint(-q, e);
  }
  return s;
}

QPoint LimbStart(QPoint centre, int limbStart, int radius) {
  // Rows grow downwards, hence the subtracted sine. Centre (100, 100), start 225 and radius 20
  // give (85, 114).
  return QPoint(Trunc(centre.x() + radius * std::cos(limbStart * kRoughPiDeg)),
                Trunc(centre.y() - radius * std::sin(limbStart * kRoughPiDeg)));
}

}  // namespace tnb
