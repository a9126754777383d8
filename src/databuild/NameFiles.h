#pragma once
// The text layouts of the summit, place-name and list files, and their writers. Positions are
// written with six decimals (about 0.1 m); files are UTF-8 with CR LF line ends.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "geo/PlaceData.h"

namespace tnb::databuild {

QString FormatElevation(double metres);   // "3776", "12.5"
QString FormatDegrees(double degrees);    // six decimals

// name,reading,prefecture,elevation,lat,lon,class (summit files, 1308.033, 03.03, 150.03)
QString PeakLine(const PeakRecord& r);
// name,reading,elevation,lat,lon,kind (place-name files)
QString PlaceLine(const PlaceNameRecord& r);
// name,elevation,lat,lon,class (the famous-summit list; WGS84 positions)
QString FamousLine(const QString& name, double elevation, double wgsLat, double wgsLon, int cls);
// name,reading,prefecture,elevation,lat,lon (the municipality list; elevation may be empty)
QString MunicipalityLine(const QString& name, const QString& reading, const QString& prefecture,
                         const QString& elevationText, double lat, double lon);

// First-level code of a Tokyo-datum position, by the single-precision rule the readers use.
QString FirstLevelCodeOf(double lat, double lon);

// Groups lines by the first-level code of their positions: code → lines in input order.
template <class Rec, class LineFn>
QMap<QString, QStringList> GroupByMesh(const QVector<Rec>& recs, LineFn line) {
  QMap<QString, QStringList> out;
  for (const auto& r : recs) out[FirstLevelCodeOf(r.lat, r.lon)].append(line(r));
  return out;
}

}  // namespace tnb::databuild
