#pragma once
// The sun's and moon's paths drawn over the panorama's display picture: marks five minutes
// apart with their clock times, the solstice paths in yellow, and the captions at the events.
// The caller first copies the terrain picture (without overlays) into the display picture and
// redraws the labels, then calls these; it keeps the result to centre the view on a path.
#include <QImage>

#include "astro/SkyPath.h"
#include "core/AppState.h"

namespace tnb {

struct SkyPathMarks {
  int sunriseX = 0, sunsetX = 0;    // point 0 of the picked date's sun paths
  int moonriseX = 0, moonsetX = 0;  // point 0 of the moon paths
  bool sunPathDrawn = false;
  bool moonPathDrawn = false;
};

inline constexpr float kSunPathDarkFactor = 0.5f;

// Sets state.skyMode to the sun's (1) and state.darkFactor to 0.5; draws both solstices and the
// picked date. solsticeYear: the current calendar year (the solstices are never the picked year's).
void DrawSunPathsOnPanorama(QImage& display, AppState& state, Ephemeris& ephemeris, double pickedDate,
                            int solsticeYear, int horizonRow, SkyPathMarks& marks);
// Sets state.skyMode to the moon's (2); draws the picked date's moonrise and moonset paths.
void DrawMoonPathOnPanorama(QImage& display, AppState& state, Ephemeris& ephemeris, double pickedDate,
                            int horizonRow, SkyPathMarks& marks);

// Scroll position that puts a path's first point in the middle of a view of the given width.
inline int CentredScroll(int pointX, int viewWidth) { return pointX - viewWidth / 2; }

}  // namespace tnb
