/*
 * Compares the page's field texts with what MapState remembers, so a notification that repeats old
 * values reports no new click, photo or centre. Each kind of field is parsed on its own, and a
 * text that fails to parse leaves its stored value as it was. The two text functions keep no state
 * and only format the summit class and the pointer distance for display.
 */
#include "mapview/PageFields.h"

#include <cmath>

#include "geo/GeoPos.h"
#include "geo/MapScale.h"
#include "geo/Numeric.h"

namespace tnb {

PageFieldOutcome InterpretPageFields(const PageFieldValues& f, MapState& map, uint8_t& zoomLevel) {
  PageFieldOutcome o;
  const uint8_t before = zoomLevel;

  // The remembered text is replaced only once both numbers parse, so a click with an unreadable
  // longitude stays unhandled and can still be taken on a later call.
  if (!f.lat.isEmpty() && !f.lng.isEmpty() && f.lat != map.lastClickLatText) {
    bool okLat = false, okLon = false;
    const double lat = f.lat.toDouble(&okLat);
    double lon = f.lng.toDouble(&okLon);
    if (okLat && okLon) {
      QString lngText = f.lng;
      // A longitude of 190.5 becomes -169.5, and its text is rebuilt so that the panel shows the
      // folded value.
      if (lon > 180) {
        lon -= 360;
        lngText = FormatGeneral(lon);
      }
      o.clicked = true;
      o.lat = lat;
      o.lon = lon;
      o.latitudeText = f.lat.left(8);
      o.longitudeText = lngText.left(9);
      map.lastClickLatText = f.lat;
    }
  }
  if (!f.zoomLevel.isEmpty()) {
    bool ok = false;
    const int z = f.zoomLevel.toInt(&ok);
    // The range is checked before the narrowing cast, which would turn 256 into 0.
    if (ok && z >= 0 && z <= 255) {
      o.zoomRead = true;
      o.zoom = z;
      zoomLevel = static_cast<uint8_t>(z);
    }
  }
  bool ok = false;
  if (!f.clat.isEmpty()) {
    const double v = f.clat.toDouble(&ok);
    if (ok) {
      o.centreChanged = o.centreChanged || v != map.centreLat;
      map.centreLat = v;
    }
  }
  if (!f.clon.isEmpty()) {
    const double v = f.clon.toDouble(&ok);
    if (ok) {
      o.centreChanged = o.centreChanged || v != map.centreLon;
      map.centreLon = v;
    }
  }
  if (!f.pnum.isEmpty() && f.pnum != map.lastPhotoNumberText) {
    const int k = f.pnum.toInt(&ok);
    if (ok) {
      o.photoClicked = true;
      o.photoNumber = k;
      map.lastPhotoNumberText = f.pnum;
    }
  }
  o.zoomChanged = zoomLevel != before;
  return o;
}

QString SummitClassSuffix(int summitClass) {
  switch (summitClass) {
    case 1: return QStringLiteral("  《 100名山 》");
    case 2: return QStringLiteral("  《 200名山 》");
    case 3: return QStringLiteral("  《 300名山 》");
    default: return QString();
  }
}

QString DistanceReadoutText(double dx, double dy, int zoom, double centreLat) {
  const double pxPerKm = MapPixelsPerKm(zoom, centreLat);
  // The distance is in kilometres: 0.25 reads "250 m", 12.5 reads "12.50 Km" and 250.4 reads "250
  // Km".
  const float d = static_cast<float>(std::sqrt(static_cast<float>(dx * dx + dy * dy)) / pxPerKm);
  QString distance;
  if (d < 1.0f) distance = QString::number(RoundHalfEven(static_cast<double>(d) * 1000.0)) + QStringLiteral(" m");
  else if (d < 100.0f) distance = QString::number(static_cast<double>(d), 'f', 2) + QStringLiteral(" Km");
  else distance = QString::number(RoundHalfEven(static_cast<double>(d))) + QStringLiteral(" Km");
  const QString bearing = QString::number(RoundHalfEven(ScreenBearing(dy, dx))) + QStringLiteral(" °");
  return QStringLiteral("中心からの距離と方位： ") + distance + QStringLiteral("  ,  ") + bearing;
}

}  // namespace tnb
