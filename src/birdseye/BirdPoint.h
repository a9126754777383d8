#pragma once
// One named object of the bird's-eye view: an entry of the names collected around the centre,
// with its distance from the eye point and its position in the picture.
#include "kml/NearbyNames.h"

namespace tnb {

struct BirdPoint {
  NearbyName name;
  float distance = 0;  // km from the eye point
  int x = 0, y = 0;    // picture position (negative: above or left of the picture)
};

// Label modes of the buttons "山　名" and "地　名", 0–3; every opener of the view sets both to 3.
struct BirdLabelModes {
  int summitMode = 3;
  int placeMode = 3;
};
inline constexpr int kBirdLabelModeCount = 4;

}  // namespace tnb
