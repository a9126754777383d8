#pragma once
// The route map page smap.html that Tenbora hands to the route planner tbr_map: a map centred on
// the picked point where every click leaves a marker, extends one blue line through all clicked
// points and writes the clicked position into the page's hidden fields.
#include <QString>
#include <QStringList>

#include "geo/DemStore.h"

namespace tnb {

// startLat, startLon: WGS84, single precision as the picked-point texts give them.
QStringList ComposeRouteMapPage(float startLat, float startLon, const ServiceSettings& services);

// Writes the page whole (UTF-8, CR LF) under the data folder's lock; returns an empty text on
// success, else the error.
QString BuildRouteMapPage(float startLat, float startLon, const ServiceSettings& services, const QString& dataFolder,
                          const QString& pagePath);

}  // namespace tnb
