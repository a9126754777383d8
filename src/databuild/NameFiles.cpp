/*
 * Builds the comma-separated lines of the name files, with all numbers going through
 * FormatElevation() and FormatDegrees() so that every layout writes them alike, and derives the
 * mesh code by which lines are grouped.
 */
#include "databuild/NameFiles.h"

#include <cmath>

#include "geo/GeoPos.h"

namespace tnb::databuild {

QString FormatElevation(double metres) {
  // The tolerance absorbs floating-point noise, so a whole height loses its decimal: 3776.0
  // becomes "3776" and 12.5 stays "12.5". A height such as 3776.04 is not whole and becomes
  // "3776.0".
  if (std::fabs(metres - std::round(metres)) < 1e-9) return QString::number(static_cast<long long>(std::llround(metres)));
  return QString::number(metres, 'f', 1);
}

QString FormatDegrees(double degrees) { return QString::number(degrees, 'f', 6); }

QString PeakLine(const PeakRecord& r) {
  return QStringList{r.name, r.reading, r.prefecture, FormatElevation(r.elevation), FormatDegrees(r.lat),
                     FormatDegrees(r.lon), QString::number(r.kind)}
      .join(QLatin1Char(','));
}

QString PlaceLine(const PlaceNameRecord& r) {
  return QStringList{r.name, r.reading, FormatElevation(r.elevation), FormatDegrees(r.lat), FormatDegrees(r.lon),
                     QString::number(r.kind)}
      .join(QLatin1Char(','));
}

QString FamousLine(const QString& name, double elevation, double wgsLat, double wgsLon, int cls) {
  return QStringList{name, FormatElevation(elevation), FormatDegrees(wgsLat), FormatDegrees(wgsLon), QString::number(cls)}
      .join(QLatin1Char(','));
}

QString MunicipalityLine(const QString& name, const QString& reading, const QString& prefecture,
                         const QString& elevationText, double lat, double lon) {
  return QStringList{name, reading, prefecture, elevationText, FormatDegrees(lat), FormatDegrees(lon)}.join(QLatin1Char(','));
}

QString FirstLevelCodeOf(double lat, double lon) {
  // The file holds the six-decimal text, so the reader sees the rounded position.
  const double la = FormatDegrees(lat).toDouble(), lo = FormatDegrees(lon).toDouble();
  // MeshCodeOf() takes the longitude first. Near a cell border the rounding to six decimals and
  // then to float can decide the cell, so both steps must be kept in this order.
  return MeshCodeOf(static_cast<float>(lo), static_cast<float>(la)).first;
}

}  // namespace tnb::databuild
