#pragma once
// The invented names that belong to the demo terrain: summits on its real local maxima (all
// classes 1–9), places of every kind the views distinguish, the two point lists and the
// municipality list. Every name starts with "デモ" so that nobody takes it for a real place.
#include <QVector>

#include "databuild/DemoTerrain.h"
#include "geo/PlaceData.h"

namespace tnb::databuild {

struct DemoNames {
  QVector<PeakRecord> summits;           // kind = class 1–9; Tokyo datum
  QVector<PlaceNameRecord> places;       // kinds 11 … 99
  QVector<PeakRecord> nearPoints;        // 03.03 (kind in field 7)
  QVector<PeakRecord> farPoints;         // 150.03
  QVector<PeakRecord> municipalities;    // 11.03 (kind unused)
};

DemoNames GenerateDemoNames(const DemoGrid& grid);

// Rough prefecture of a Tokyo-datum position inside the demo block.
QString DemoPrefecture(double lat, double lon);

}  // namespace tnb::databuild
