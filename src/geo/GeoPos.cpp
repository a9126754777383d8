/*
 * Converts positions between mesh codes, datums and sight geometry with functions that keep no
 * state. The datum shift has one forward formula, ShiftToMapDatum, and both reverse functions
 * subtract the difference it reports. SightLine and DestinationPoint share one scale, 111.12 km
 * per degree. Argument order differs: the mesh codes and DestinationPoint take longitude first,
 * the datum and sight functions latitude first, as GeoPos holds them.
 */
#include "geo/GeoPos.h"

#include <algorithm>
#include <cmath>

#include "geo/Numeric.h"

namespace tnb {

namespace {

// Bessel 1841 (Tokyo datum) and GRS80 (the map datum) ellipsoids.
constexpr double kBesselA = 6377397.155;
constexpr double kBesselF = 1.0 / 299.152813;
constexpr double kBesselE2 = 2 * kBesselF - kBesselF * kBesselF;
constexpr double kGrs80F = 1.0 / 298.257222101;
constexpr double kGrs80E2 = 2 * kGrs80F - kGrs80F * kGrs80F;

// Tokyo → WGS84 translation of the Earth-centred frame, metres.
constexpr double kShiftX = -148;
constexpr double kShiftY = 508;
constexpr double kShiftZ = 680;

constexpr double kKmPerDegree = 60 * 1.852;  // one arc-minute is one nautical mile

}  // namespace

// Latitude 35.7, longitude 139.7 gives p 53 and u 39; the remainders 0.367° and 0.7° give q 4 and
// v 5, so the codes are 5339 and 533945. The roundings to single decide which cell a point on an
// edge falls in, so their places matter.
MeshCode MeshCodeOf(float lon, float lat) {
  const double la = lat;
  const double lo = lon;
  const long long p = TruncToInt(la * 1.5);
  const double r = ToSingle(la - 2.0 * static_cast<double>(p) / 3.0);
  const long long q = TruncToInt(r * 60.0 / 5.0);
  const double lonOff = ToSingle(lo - 100.0);
  const long long u = TruncToInt(lonOff);
  const double w = ToSingle((lo - 100.0) - static_cast<double>(u));
  const long long v = TruncToInt(w * 8.0);
  MeshCode code;
  code.first = QString::number(p) + QString::number(u);
  code.second = code.first + QString::number(q) + QString::number(v);
  return code;
}

// Rounds after scaling to minutes, unlike MeshCodeOf, so a point right at a cell edge can get a
// different code from each.
QString SecondMeshCodeOfPoint(double lon, double lat) {
  const long long p = TruncToInt(lat * 1.5);
  const double minutesLat = ToSingle((lat - static_cast<double>(p) / 1.5) * 60.0);
  const long long q = TruncToInt(minutesLat / 5.0);
  const long long u = TruncToInt(lon - 100.0);
  const double minutesLon = ToSingle((lon - 100.0 - static_cast<double>(u)) * 60.0);
  const long long v = TruncToInt(minutesLon / 7.5);
  return QString::number(p) + QString::number(u) + QString::number(q) + QString::number(v);
}

// 533945 gives 35.667° north, 139.625° east. A part that is not a number reads as 0, so an empty
// code yields latitude 0, longitude 100.
GeoPos MeshOrigin(const QString& code) {
  const int pp = code.mid(0, 2).toInt();
  const int uu = code.mid(2, 2).toInt();
  const int q = code.mid(4, 1).toInt();
  const int v = code.mid(5, 1).toInt();
  GeoPos corner;
  corner.lat = pp * 2.0 / 3.0 + q * 5.0 / 60.0;
  corner.lon = uu + 100.0 + v * 7.5 / 60.0;
  return corner;
}

DatumShiftResult ShiftToMapDatum(double lat, double lon) {
  const double phi = lat * kDegToRad;
  const double lam = lon * kDegToRad;
  const double sinPhi = std::sin(phi);
  const double n = kBesselA / std::sqrt(1.0 - kBesselE2 * sinPhi * sinPhi);
  const double x = n * std::cos(phi) * std::cos(lam) + kShiftX;
  const double y = n * std::cos(phi) * std::sin(lam) + kShiftY;
  const double z = n * (1.0 - kBesselE2) * sinPhi + kShiftZ;

  double lonOut = std::atan(y / x) / kDegToRad;
  // Japanese longitudes have x < 0: move the result into the right half-turn.
  if (lonOut > 180) lonOut -= 180;
  if (lonOut < 0) lonOut += 180;
  // Distance from the Earth's axis, taken back from y and the new longitude. The latitude formula
  // below is exact for a point on the ellipsoid and ignores the height the shift leaves.
  const double horizontal = y / std::sin(lonOut * kDegToRad);
  const double latOut = std::atan((z / (1.0 - kGrs80E2)) / horizontal) / kDegToRad;

  DatumShiftResult result;
  result.pos = {latOut, lonOut};
  result.dLat = latOut - lat;
  result.dLon = lonOut - lon;
  return result;
}

// Evaluates the shift at the WGS84 position itself instead of solving for the Tokyo one, so a
// round trip returns close to the start, not exactly to it.
GeoPos ShiftToDataDatum(double lat, double lon) {
  const DatumShiftResult s = ShiftToMapDatum(lat, lon);
  return {lat - s.dLat, lon - s.dLon};
}

// Second points converted with the same first point all move by the same amount, which keeps the
// offsets between them.
GeoPos ShiftToDataDatumAt(const GeoPos& first, const GeoPos& second) {
  const DatumShiftResult s = ShiftToMapDatum(first.lat, first.lon);
  return {second.lat - s.dLat, second.lon - s.dLon};
}

Sight SightLine(float obsLat, float obsLon, float eyeElev, float tgtLat, float tgtLon, float tgtElev) {
  const double phi1 = static_cast<double>(obsLat) * kDegToRad;
  const double phi2 = static_cast<double>(tgtLat) * kDegToRad;
  const double dLonDeg = static_cast<double>(tgtLon) - static_cast<double>(obsLon);
  const double dLam = dLonDeg * kDegToRad;
  const double sin1 = std::sin(phi1), cos1 = std::cos(phi1);
  const double sin2 = std::sin(phi2), cos2 = std::cos(phi2);
  const double cosDLam = std::cos(dLam);

  double azimuth;
  if (dLonDeg == 0) {
    azimuth = tgtLat >= obsLat ? 0.0 : 180.0;
  } else {
    azimuth = std::atan2(std::sin(dLam) * cos2, cos1 * sin2 - sin1 * cos2 * cosDLam) / kDegToRad;
    if (azimuth < 0) azimuth += 360.0;
    if (azimuth >= 360.0) azimuth -= 360.0;
  }

  double distance = 0;
  if (!(obsLat == tgtLat && obsLon == tgtLon)) {
    // Rounding can push the cosine of a tiny angle just past 1; the angle is then 0.
    const double cosC = std::clamp(sin1 * sin2 + cos1 * cos2 * cosDLam, -1.0, 1.0);
    distance = std::acos(cosC) / kDegToRad * kKmPerDegree;
  }

  double elevAngle = -60.0;
  if (distance > 0.1) {
    // Metres by which the curved ground falls below the observer's level, with 10000 km as a
    // quarter turn: at 100 km the angle is 0.9° and the drop about 786 m, so a 1000 m target seen
    // from height 0 stands only about 0.12° high.
    const double drop = (6371.0 - 6371.0 * std::cos(distance / 10000.0 * 90.0 * kDegToRad)) * 1000.0;
    elevAngle = std::atan((static_cast<double>(tgtElev) - drop - static_cast<double>(eyeElev)) /
                          (distance * 1000.0)) / kDegToRad;
  }

  Sight s;
  s.azimuth = static_cast<float>(azimuth);
  if (s.azimuth >= 360.0f) s.azimuth = 0.0f;  // a value just below 360 may round up in single
  s.distance = static_cast<float>(distance);
  s.elevAngle = static_cast<float>(elevAngle);
  return s;
}

GeoPos DestinationPoint(float bearing, float distanceKm, float lon, float lat) {
  if (!(distanceKm > 0)) return {static_cast<double>(lat), static_cast<double>(lon)};
  // The step in degrees; the longitude part is widened by the cosine of the latitude: 111.12 km at
  // bearing 90 from latitude 60 moves 2° east.
  const double h = static_cast<double>(distanceKm) / 1.852 / 60.0;
  const double b = static_cast<double>(bearing) * kDegToRad;
  const double latOut = static_cast<double>(lat) + h * std::cos(b);
  const double lonOut = static_cast<double>(lon) + h * std::sin(b) / std::cos(static_cast<double>(lat) * kDegToRad);
  return {ToSingle(latOut), ToSingle(lonOut)};
}

double ScreenBearing(double down, double right) {
  const double c = -down;
  if (c == 0) {
    if (right > 0) return 90.0;
    if (right < 0) return 270.0;
    return 0.0;
  }
  const double pi = 4.0 * std::atan(1.0);
  double b = std::atan(right / c) * 180.0 / pi;
  // atan covers only upward vectors, so a downward one needs half a turn more: down 1, right 1
  // gives −45 + 180 = 135.
  if (c < 0) b += 180.0;
  if (b < 0) b += 360.0;
  if (b >= 360.0) b -= 360.0;
  return b + 0.0;  // no negative zero
}

int CheckInJapan(double lat, double lon) {
  const bool inside = lat >= 10 && lat <= 46 && lon >= 120 && lon <= 149;  // NaN is outside
  return inside ? 0 : kOutsideJapanByCheck;
}

}  // namespace tnb
