#pragma once
// What the values of the map page's hidden fields mean to the program: a new click, a zoom,
// a new centre, a photo-marker click; plus the texts the side panel shows for them.
#include <QString>
#include <cstdint>

#include "mapview/MapState.h"

namespace tnb {

// The hidden fields, read in this order.
struct PageFieldValues {
  QString lat, lng, zoomLevel, clat, clon, pnum;
};

struct PageFieldOutcome {
  bool clicked = false;      // a click not handled before
  double lat = 0, lon = 0;   // the clicked point (WGS84), lon folded into (−180, 180]
  QString latitudeText, longitudeText;  // the side panel's latitude and longitude texts
  bool zoomRead = false;
  int zoom = 0;
  bool centreChanged = false;
  bool photoClicked = false; // a photo-marker number not handled before
  int photoNumber = 0;
  bool zoomChanged = false;  // the zoom differs from the one before this notification
};

// Applies the field values to the map state (last click text, centre, last photo number) and
// to the zoom level; says what happened. Texts that are not numbers are ignored.
PageFieldOutcome InterpretPageFields(const PageFieldValues& fields, MapState& map, uint8_t& zoomLevel);

// The side panel's class suffix: "  《 100名山 》" for classes 1 to 3, else empty.
QString SummitClassSuffix(int summitClass);

// "中心からの距離と方位： <distance>  ,  <bearing> °" for a pointer dx, dy pixels from the
// centre mark (y down) at a map zoom level and centre latitude.
QString DistanceReadoutText(double dx, double dy, int zoom, double centreLat);

}  // namespace tnb
