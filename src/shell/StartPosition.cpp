/*
 * Restores the map position, zoom and folders from one comma-separated line and writes that line
 * back. Loading either takes the position and zoom from the line together or sets all defaults.
 * CheckStartPosition is a separate range check on the state, and saving builds the line in the
 * same field order that loading reads.
 */
#include "shell/StartPosition.h"

#include <algorithm>
#include <cmath>

#include "geo/DataFolderLock.h"
#include "geo/FieldSplitter.h"
#include "geo/TextFile.h"

namespace tnb {

namespace {

void SetDefaults(AppState& state) {
  state.mapLat = kDefaultMapLat;
  state.mapLon = kDefaultMapLon;
  state.mapZoom = kDefaultMapZoom;
  state.savedZoom = kDefaultMapZoom;
  state.photoFolder.clear();
  state.gpxFolder.clear();
}

bool ParseFiniteDouble(const QString& text, double* value) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// A field that would split the line or end it early cannot be stored in it.
QString StorableField(const QString& text) {
  // A comma would shift the fields after it, and a line break would cut them off, since only the
  // first line is read.
  if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\n')) ||
      text.contains(QLatin1Char('\r')))
    return QString();
  return text;
}

}  // namespace

void LoadStartPosition(AppState& state, const QString& path) {
  bool ok = false;
  const QStringList lines = ReadTextLines(path, &ok);
  if (!ok || lines.isEmpty() || lines.first().size() <= 30) {
    SetDefaults(state);
    return;
  }
  const SplitFields f = FieldSplitter(lines.first());
  double lat = 0, lon = 0;
  bool zoomOk = false;
  const int zoom = f.at(3).toInt(&zoomOk);
  // All three numbers are checked before the state is changed, so a bad line cannot leave a mixed
  // position. The zoom range is that of uint8_t, to which it is cast below.
  if (!ParseFiniteDouble(f.at(1), &lat) || !ParseFiniteDouble(f.at(2), &lon) || !zoomOk ||
      zoom < 0 || zoom > 255) {
    SetDefaults(state);
    return;
  }
  state.mapLat = lat;
  state.mapLon = lon;
  state.savedZoom = static_cast<uint8_t>(zoom);
  // The map opens at zoom 10 or closer while savedZoom keeps the stored value: a stored 7 gives
  // mapZoom 10 and savedZoom 7.
  state.mapZoom = static_cast<uint8_t>(std::max(zoom, 10));
  // Empty folder fields read as "0"; that is no folder.
  const QString photo = f.at(4), gpx = f.at(5);
  state.photoFolder = photo == QLatin1String("0") ? QString() : photo;
  state.gpxFolder = gpx == QLatin1String("0") ? QString() : gpx;
  // Latitude and longitude are replaced as a pair; the zoom and folders just read are kept.
  if (state.mapLat < 25) {
    state.mapLat = kLowLatitudeLat;
    state.mapLon = kLowLatitudeLon;
  }
}

void CheckStartPosition(AppState& state) {
  // One coordinate out of range resets both and mapZoom, but savedZoom and the folders stay as
  // they were.
  if (state.mapLat < 10 || state.mapLat > 45.7 || state.mapLon < 10 || state.mapLon > 146) {
    state.mapLat = kDefaultMapLat;
    state.mapLon = kDefaultMapLon;
    state.mapZoom = kDefaultMapZoom;
  }
}

QString StartPositionLine(const AppState& state, const QString& latText, const QString& lonText) {
  const int zoom = state.savedZoom < 5 ? 15 : state.savedZoom;
  return StorableField(latText) + QLatin1Char(',') + StorableField(lonText) + QLatin1Char(',') +
         QString::number(zoom) + QLatin1Char(',') + StorableField(state.photoFolder) +
         QLatin1Char(',') + StorableField(state.gpxFolder);
}

bool SaveStartPosition(const AppState& state, const QString& latText, const QString& lonText,
                       const QString& dataFolder, const QString& path) {
  return WriteDataFolderFile(dataFolder, path,
                             (StartPositionLine(state, latText, lonText) + QStringLiteral("\r\n")).toUtf8());
}

}  // namespace tnb
