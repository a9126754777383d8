#pragma once
// The marks and names of the bird's-eye view, drawn on its working picture for the visible
// named objects: summit triangles and vertical summit names, place symbols and place names; and
// a name written into the picture by hand.
#include <QImage>
#include <vector>

#include "birdseye/BirdPoint.h"

namespace tnb {

// Places (classes 10–99), from the last entry to the first; mode 0 draws nothing, 1 symbols,
// 2 also the names below class 99, 3 all names.
void DrawBirdPlaceLabels(QImage& img, const std::vector<BirdPoint>& points, int placeMode);
// Summits: mode 1 the coloured triangles of classes below 8, 2 also the names of classes 1–4,
// 3 also those of classes 5–7.
void DrawBirdSummitLabels(QImage& img, const std::vector<BirdPoint>& points, int summitMode);
// A name written into the picture at its object (Shift and the right button): horizontal on green
// for classes above 5, vertical in the summit colours for the others.
void WriteBirdName(QImage& img, const BirdPoint& point);

}  // namespace tnb
