#pragma once
// "tnb data build": writes a complete data folder. Without demo data it holds everything but the
// terrain and the names (pictures, icons, help page, Leaflet, settings, the declination table, empty
// lists), ready for the importers; with demo data it also holds the demo terrain and its names.
// The folder is built under a temporary name beside the target, and its files are then renamed
// over those of the target one by one (an existing 10/services.ini is kept). A folder that holds
// anything but a data folder's entries is refused unless forced.
#include <QString>
#include <QStringList>

namespace tnb::databuild {

struct BuildOptions {
  QString outDir;
  bool demo = false;
  // The leaflet npm package folder (holds dist/); an error when it has no Leaflet. Empty: the
  // package found at build time, and when that is missing the folder is built without Leaflet
  // (the report says so) rather than not at all.
  QString leafletDir;
  // Write into a folder that holds other things than a data folder.
  bool force = false;
};

struct BuildReport {
  QStringList lines;  // what was written
  qint64 bytes = 0;
  int tiles = 0;
  int summits = 0;
  int places = 0;
};

// Throws DataBuildError on failure; the target is then left as it was.
BuildReport BuildDataFolder(const BuildOptions& options);

// Whether a folder is empty or holds only what a data folder holds (01, 03, 10, 20, 50, help).
bool IsDataFolderOrEmpty(const QString& folder);

// The leaflet package folder compiled in (may not exist).
QString DefaultLeafletDir();

// The default service addresses in the [services] section of services.ini.
QByteArray DefaultServicesIni();

}  // namespace tnb::databuild
