#pragma once
// The elevation tiles of one zoom-up pass: every second-level cell of the view sector up to the
// drawing distance, farthest first.
#include <vector>

#include "render/PanoramaGeometry.h"
#include "zoomup/ZoomCamera.h"

namespace tnb {

// The cells seen between the azimuths start and end (clockwise, across north when start ≥ end)
// from the camera's observer within its drawing distance, farthest first.
std::vector<TileListEntry> SelectZoomTiles(const ZoomCamera& c, float start, float end);

}  // namespace tnb
