#pragma once
// The names written onto the zoom-up picture: summits vertically (above each summit or in a row
// along the top edge) and places with their symbols; only points whose marker survived.
#include <QImage>
#include <vector>

#include "render/PanoramaLabels.h"

namespace tnb {

struct ZoomLabelModes {
  int summitMode = 2;         // 0 none … 4 every visible summit
  int placeMode = 2;          // 0 nothing, 1 symbols, 2 + names below class 99, 3 + all names
  bool summitsAtTop = false;  // names along the top edge instead of just above the summits
};
inline constexpr int kSummitModeCount = 5;
inline constexpr int kPlaceModeCount = 4;
// The next label mode: up after a left click (after the highest comes 0), down otherwise.
int CycleLabelMode(int mode, int count, bool up);

// points: the zoom-up's named points (x, y in picture pixels).
void DrawZoomPlaceLabels(QImage& working, const std::vector<LabelCandidate>& points, int placeMode, int drawStyle);
void DrawZoomSummitLabels(QImage& working, const std::vector<LabelCandidate>& points, const ZoomLabelModes& modes,
                          int drawStyle);

}  // namespace tnb
