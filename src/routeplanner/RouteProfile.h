#pragma once
// The elevation profile ("高低図") of the route: elevation grid, the filled profile, point
// markers, vertical point names and the distance axis. Stores where each point was drawn.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "routeplanner/RouteModel.h"

namespace tnb {

// The plot area inside a profile picture of width w and height h.
struct ProfileFrame {
  int left = 35, right = 0, top = 30, bottom = 0, plotWidth = 0, plotHeight = 0;
  static ProfileFrame For(int w, int h) { return {35, w - 10, 30, h - 150, w - 55, h - 180}; }
};

// The round step for a range: the leading digits of the range (1.0 … 9.99) choose 5, 10 or 20
// units of one tenth of its decade. Elevations: a range of 10 m or less gets 1 m.
int ElevationGridStep(double rangeMetres);
// Distance ticks in metres for a route length (always by the decade rule).
int DistanceTickStep(double totalKm);

// The label of distance tick i (the first one carries the unit: " Km" from 2 km, else " m").
QString DistanceTickLabel(int i, int stepMetres, double totalKm);

// Draws the profile into the picture (which it clears first) and stores the points' profile
// positions. A route of fewer than two points draws nothing.
void DrawRouteProfile(QImage& picture, RouteState& route);

// The hover readout over the profile: which point (1-based, 0 none) is nearest to the pointer,
// when the pointer is inside the plot (x > 33, x < w − 8, y ≥ 30, y < h − 100), and its text.
int NearestProfilePoint(const RouteState& route, QPoint pointer, QSize picture);
QString ProfileHoverText(const RouteState& route, int index);
// Where the readout box of width 130 sits for a point drawn at x with the pointer at y.
QPoint ProfileHoverBoxAt(int pointX, int pointerY, int pictureWidth);

// Fills the 4-connected area around (x, y) that is not the border colour with the fill colour.
void FloodFillBounded(QImage& picture, int x, int y, QRgb border, QRgb fill);

}  // namespace tnb
