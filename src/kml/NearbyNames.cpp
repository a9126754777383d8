/*
 * Gathers the named objects around a centre by reading the data files of the map sheets that a 10
 * km box touches, then keeping what lies within a reach set for each source. CornerMeshCodes picks
 * the sheets, and CollectNamesAround reads them and appends source by source. The box only limits
 * which files are opened; DistanceKm makes the actual choice.
 */
#include "kml/NearbyNames.h"

#include <QFileInfo>
#include <cmath>

#include "geo/GeoPos.h"

namespace tnb {

namespace {

constexpr double kBoxDegrees = 0.0899928;  // 10 km of latitude
constexpr double kBoxPi = 3.14159;
constexpr float kSummitReachKm = 9;
constexpr float kNameReachKm = 10;
constexpr float kLandmarkReachKm = 20;
constexpr int kListedHutFirst = 80, kListedHutLast = 85;

float DistanceKm(float lat0, float lon0, double lat, double lon) {
  return SightLine(lat0, lon0, 0, static_cast<float>(lat), static_cast<float>(lon), 0).distance;
}

// Narrows the record's position and elevation to float. Without the reading, that field stays
// empty.
NearbyName FromPeak(const PeakRecord& p, bool withReading = true) {
  return {p.name, withReading ? p.reading : QString(), static_cast<float>(p.lat), static_cast<float>(p.lon), p.kind,
          static_cast<float>(p.elevation)};
}

}  // namespace

QStringList CornerMeshCodes(float centreLat, float centreLon) {
  // A degree of longitude shrinks with the cosine of the latitude, so the box is widened to match:
  // at 36° the half width is about 0.0900 / 0.809 = 0.111°.
  const double d = kBoxDegrees, dl = d / std::cos(centreLat * kBoxPi / 180);
  const double corners[4][2] = {{centreLat - d, centreLon - dl}, {centreLat - d, centreLon + dl},
                                {centreLat + d, centreLon - dl}, {centreLat + d, centreLon + dl}};
  QStringList codes;
  for (const auto& c : corners) {
    // MeshCodeOf takes longitude first. Corners are enough because a first-level mesh (40 minutes
    // by 1 degree) is larger than the box. Dropping repeated codes keeps a sheet from being read
    // twice and its names from being doubled.
    const QString code = MeshCodeOf(static_cast<float>(c[1]), static_cast<float>(c[0])).first;
    if (!codes.contains(code)) codes << code;
  }
  return codes;
}

NearbyNameList CollectNamesAround(const AppPaths& paths, float centreLat, float centreLon, const Landmark& landmark) {
  NearbyNameList out;
  const PlaceData data(paths.summitFolder, paths.placeFolder);
  const QStringList codes = CornerMeshCodes(centreLat, centreLon);
  for (const QString& code : codes)
    for (const PeakRecord& p : data.ReadPeakFile(code))
      if (DistanceKm(centreLat, centreLon, p.lat, p.lon) < kSummitReachKm) out.push_back(FromPeak(p));
  for (const PeakRecord& p : PlaceData::ReadPeakList(paths.summitFolder + QStringLiteral("03.03")))
    if (p.kind >= kListedHutFirst && p.kind <= kListedHutLast &&
        DistanceKm(centreLat, centreLon, p.lat, p.lon) < kNameReachKm)
      out.push_back(FromPeak(p));
  for (const QString& code : codes)
    for (const PlaceNameRecord& p : data.ReadPlaceFile(code))
      if (DistanceKm(centreLat, centreLon, p.lat, p.lon) < kNameReachKm)
        out.push_back({p.name, p.reading, static_cast<float>(p.lat), static_cast<float>(p.lon), p.kind,
                       static_cast<float>(p.elevation)});
  for (const PeakRecord& p : PlaceData::ReadPeakList(paths.placeIndex))
    if (DistanceKm(centreLat, centreLon, p.lat, p.lon) < kNameReachKm) out.push_back(FromPeak(p, false));
  // A latitude of 0 or less counts as no landmark. The elevation stored is that of its top, ground
  // plus height.
  if (landmark.tokyoLat > 0 &&
      DistanceKm(centreLat, centreLon, landmark.tokyoLat, landmark.tokyoLon) < kLandmarkReachKm)
    out.push_back({QStringLiteral("ランドマーク"), QStringLiteral("-"), landmark.tokyoLat, landmark.tokyoLon,
                   kLandmarkClass, landmark.groundElev + landmark.height});
  return out;
}

}  // namespace tnb
