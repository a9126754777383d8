#pragma once
// The distance rulers beside the map: the left ruler (Image12) and the bottom ruler (Image13).
#include <QImage>
#include <QString>
#include <QVector>

namespace tnb {

// Tick spacing in metres for a zoom level (50000 below 10 … 50 at 18 and above).
int RulerTickMetres(int zoom);

struct RulerTick {
  int pos = 0;     // x on the bottom ruler, y on the left ruler
  QString label;   // the tick's value (with its unit on the bottom ruler)
};

struct RulerTicks {
  int zero = 0;               // x0 (bottom) or y0 (left)
  QVector<RulerTick> ticks;   // every tick except the zero tick, in the order they are drawn
};

// Ticks of the bottom ruler: zero at x0, ticks while x < width − 100 to the right and x > 100 to
// the left. Labels are the value in metres + " m" above zoom 15, else the value in km + " Km".
RulerTicks BottomRulerTicks(int zoom, double centreLat, int x0, int rulerWidth);

// Ticks of the left ruler: zero at y0, ticks while y > 100 upwards and y within the ruler height
// downwards, labelled without unit.
RulerTicks LeftRulerTicks(int zoom, double centreLat, int y0, int rulerHeight);

// Draws the rulers into their pictures (cleared first); nothing but the background for zoom 8 or less.
// x0 is the left of the lower centre bar + 1; y0 the top of the left centre bar + 1.
void DrawBottomRuler(QImage& image, int zoom, double centreLat, int x0);
void DrawLeftRuler(QImage& image, int zoom, double centreLat, int y0);

}  // namespace tnb
