#pragma once
// The named objects within about 10 km of a point: summits, huts and listed points, place names,
// further named points and the landmark. Used by the Google Earth export and the bird's-eye view.
#include <QString>
#include <vector>

#include "core/AppPaths.h"
#include "geo/PlaceData.h"

namespace tnb {

inline constexpr int kLandmarkClass = 500;

struct NearbyName {
  QString name;
  QString reading;
  float lat = 0, lon = 0;  // Tokyo datum
  int nameClass = 0;       // summit class 1–9, point and place kinds, 500 the landmark
  float elevation = 0;     // metres
};
using NearbyNameList = std::vector<NearbyName>;

// Summits below 9 km, huts and points of 03.03 (classes 80–85), place names and the points of
// 150.03 below 10 km, and the landmark below 20 km, around a centre in the Tokyo datum. Missing
// files are skipped.
NearbyNameList CollectNamesAround(const AppPaths& paths, float centreLat, float centreLon, const Landmark& landmark);

// The distinct first-level mesh codes of the corners of the ±10 km box around a centre, in the
// order south-west, south-east, north-west, north-east.
QStringList CornerMeshCodes(float centreLat, float centreLon);

}  // namespace tnb
