#pragma once
// Plain data the map page is built from: the GPS track and the two photo lists.
// The GPX and photo readers fill these; the page builder only reads them.
#include <QString>
#include <QVector>
#include <functional>

namespace tnb {

struct MapTrackPoint {
  double timeUtc = 0;  // days since 1899-12-30, UTC
  float lat = 0;       // WGS84
  float lon = 0;
};

// A photo placed on a track: position from the link, shooting time in local time.
struct LinkedPhotoEntry {
  QString fileName;
  float lat = 0;  // WGS84; 0 when the photo has no position
  float lon = 0;
  double shotTime = 0;  // days since 1899-12-30, Japan time
};

// The texts a photo's EXIF data give for the map page.
struct PhotoExifTexts {
  QString lat;       // decimal degrees, "0" when absent
  QString lon;
  QString dateTime;  // shooting date-time as shown to the user
};
using ExifTextReader = std::function<PhotoExifTexts(const QString& path)>;

struct MapPageContent {
  QVector<MapTrackPoint> track;
  QVector<LinkedPhotoEntry> linkedPhotos;
  QStringList folderPhotos;   // file names in the photo folder
  QString photoFolder;        // ends with "/"
  ExifTextReader exifReader;  // reads a folder photo's position; none: no position
};

}  // namespace tnb
