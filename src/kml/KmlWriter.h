#pragma once
// The Google Earth files: a camera view on a place with a marker and, in the full form, the
// nearby names sorted into folders and the GPS track with time marks every 5 minutes.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/AppPaths.h"
#include "kml/NearbyNames.h"

namespace tnb {

struct KmlRequest {
  QString viewLat, viewLon;  // the place, WGS84, as written
  QString heading = QStringLiteral("0");
  QString tilt = QStringLiteral("60");
  QString range = QStringLiteral("500");
  QString pointName;         // short form only; may be empty
};

struct KmlTrackPoint {
  float lat = 0, lon = 0;  // WGS84
  double time = 0;         // days since 1899-12-30, UTC
};

// The lines of the full form. iconFolder ends with "/".
QStringList FullKmlLines(const KmlRequest& request, const NearbyNameList& names,
                         const std::vector<KmlTrackPoint>& track, const QString& iconFolder);
QStringList ShortKmlLines(const KmlRequest& request, const QString& iconFolder);

// Writes the lines as UTF-8 with a byte-order mark and CR LF line ends.
bool WriteKmlFile(const QString& path, const QStringList& lines, QString* error = nullptr);
// Write gefile.kml (UTF-8 with a byte-order mark, CR LF) under the data folder's lock. False with
// the reason in *error.
bool WriteFullKml(const AppPaths& paths, const KmlRequest& request, const NearbyNameList& names,
                  const std::vector<KmlTrackPoint>& track, QString* error = nullptr);
bool WriteShortKml(const AppPaths& paths, const KmlRequest& request, QString* error = nullptr);

// The folder of the marker icons (ya inside the work folder).
QString KmlIconFolder(const AppPaths& paths);

// A summit's display name: cut before its first "&".
QString KmlDisplayName(const QString& name);

}  // namespace tnb
