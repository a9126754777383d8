#pragma once
// What the program knows about the map page between builds: the centre the page last reported,
// the famous-summit switch and the last handled click and photo-marker values.
#include <QString>
#include <optional>

#include "geo/GeoPos.h"

namespace tnb {

struct MapState {
  double centreLat = 0;           // WGS84, as last reported by the page or set by a search
  double centreLon = 0;
  bool summitMarkersOn = false;   // CheckBox2 "100~300名山山頂に目印をつける"
  QString lastClickLatText;       // "lat" field of the last handled click
  QString lastPhotoNumberText;    // "pnum" field of the last handled photo-marker click
  int drawnPhotoCount = 0;        // photo markers written by the last build
  int pageZoom = 0;               // zoom the page shows: opened at by the last build, then as reported
  // The markers the user placed, put back when the page is rebuilt (WGS84).
  std::optional<GeoPos> clickMarker;     // the clicked point's marker
  std::optional<GeoPos> positionMarker;  // the red marker of a searched summit
};

}  // namespace tnb
