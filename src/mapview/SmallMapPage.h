#pragma once
// The small reference map page ssmap.html: distance rings around a point, the line of sight from
// the observer in a direction, or the line from the observer to a chosen summit.
#include <QString>
#include <QStringList>

#include "geo/DemStore.h"

namespace tnb {

struct SmallMapRequest {
  int mode = 1;            // 1 rings, 2 line of sight, 3 two points
  float p1Lat = 0, p1Lon = 0;  // WGS84: ring centre (1) or observer (2, 3)
  float p2Lat = 0, p2Lon = 0;  // WGS84: the chosen summit (3)
  float viewBearing = 0;   // degrees clockwise from north (2)
  float obsDataLat = 0, obsDataLon = 0;  // observer in the Tokyo datum (2)
};

// The point reached on the sphere from (lat, lon) along a bearing after distanceKm;
// the start when the arithmetic leaves the domain of acos.
void SphericalDestination(double lat, double lon, double bearing, double distanceKm,
                          double& outLat, double& outLon);

QStringList ComposeSmallMapPage(const SmallMapRequest& request, const ServiceSettings& services);

// Writes the page whole (UTF-8) to pagePath inside dataFolder; returns an empty text on success,
// else the error.
QString BuildSmallMapPage(const SmallMapRequest& request, const ServiceSettings& services,
                          const QString& dataFolder, const QString& pagePath);

}  // namespace tnb
