#pragma once
// The main map page gmapfile1.html: a Leaflet page with the observer, camera and click markers,
// the famous summits, the GPS track with arrows and time markers, photo markers and the landmark,
// plus the script functions and hidden fields through which the program and the page talk.
#include <QString>
#include <QStringList>

#include "geo/DemStore.h"
#include "mapview/MapPageContent.h"
#include "mapview/MapState.h"
#include "core/AppPaths.h"
#include "core/AppState.h"

namespace tnb {

struct MainMapPageResult {
  bool ok = true;
  QString error;                   // why the page could not be written
  QStringList lines;               // the page, one entry per line (without line ends)
  QStringList trackDistanceTexts;  // per track point (index 0 = point 1): cumulative km text
  MapState map;                    // the map state with this page: its centre, zoom and photo count
};

// Composes the page lines for the map state before the build; the result carries the state after it.
// Reads the famous-summit list when the summit markers are on and tests for 584000.bh2.
MainMapPageResult ComposeMainMapPage(const AppState& state, const AppPaths& paths,
                                     const ServiceSettings& services, const MapPageContent& content,
                                     const MapState& before);

// Composes the page and writes it whole to paths.mapPage (UTF-8 with byte-order mark, CR LF).
// On failure nothing is navigated to: the result says why.
MainMapPageResult BuildMainMapPage(const AppState& state, const AppPaths& paths,
                                   const ServiceSettings& services, const MapPageContent& content,
                                   const MapState& before);

// The tile layers every map page offers (standard map, ortho-photos, OpenStreetMap) with their
// attribution links, as script lines.
QStringList TileLayerLines(const ServiceSettings& services);

// The opening lines of the small map pages (the reference map and the route planner's map), up
// to the map object's creation in init().
QStringList SmallMapPageHead(const ServiceSettings& services);

// A page's lines with CR LF line ends as UTF-8 (with a byte-order mark when asked).
QByteArray PageFileBytes(const QStringList& lines, bool byteOrderMark);

// Writes lines with CR LF line ends as UTF-8 (with a byte-order mark when asked), replacing the
// file (inside dataFolder) whole under the folder's lock. Returns an empty text on success, else
// the error.
QString WritePageFile(const QString& dataFolder, const QString& path, const QStringList& lines, bool byteOrderMark);

}  // namespace tnb
