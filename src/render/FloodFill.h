#pragma once
// Flood fill bounded by a colour: every pixel reachable from the seed through its four
// neighbours without crossing a pixel of the border colour takes the fill colour.
#include <QImage>

#include "geo/Colour24.h"

namespace tnb {

// Nothing happens when the seed lies outside the picture or already has the border colour.
void FloodFillToBorder(QImage& img, int x, int y, Colour24 border, Colour24 fill);

}  // namespace tnb
