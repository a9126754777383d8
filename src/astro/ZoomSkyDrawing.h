#pragma once
// The sun's and moon's discs over the zoom-up's working picture (after its labels): the picked
// day's rising or setting path in the zoom-up's own projection, discs of the true apparent size,
// the moon's showing its phase, with clock times. The caller shows the picture afterwards.
#include <QImage>

#include "astro/ZoomSkyPath.h"

namespace tnb {

// Returns the path drawn (the pointer readout of the sun reads it).
ZoomSkyPath DrawSunInZoomUp(QImage& working, Ephemeris& ephemeris, double pickedDate, const ZoomSkyFrame& frame);
ZoomSkyPath DrawMoonInZoomUp(QImage& working, Ephemeris& ephemeris, double pickedDate, const ZoomSkyFrame& frame);

}  // namespace tnb
