/*
 * Draws the compass rose and the larger direction panel, and turns pointer positions on the rose
 * into bearings and captions. The view direction d stays at the top while the rose turns beneath
 * it: north is drawn at 360 − d, and adding d to an angle on the screen gives the true azimuth.
 * The pointer caption and the click share one conversion from screen to bearing, measured from the
 * rose's centre. Both take the pointer as the place looked from, so the new direction is the
 * opposite bearing.
 */
#include "birdseye/BirdCompass.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "render/CanvasDraw.h"

namespace tnb {
namespace {

double Wrap360(double a) {
  // fmod keeps the sign, so −30 stays −30 and becomes 330 below.
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

// A point at angle a (degrees clockwise from up) and radius r around (cx, cy).
QPoint AtAngle(int cx, int cy, double a, double r) {
  // Sine goes with x and cosine with y because angles run clockwise from up; the cosine is
  // subtracted as rows grow downwards.
  return {Trunc(cx + r * std::sin(a * kDegToRad)), Trunc(cy - r * std::cos(a * kDegToRad))};
}

// Pen width in pixels, and the radii between which a tick runs.
struct Ticks {
  int width;
  double from, to;
};

// Ticks at the half-octants, the octants and the cardinal points of a rose whose north is at angle north.
void DrawTicks(QPainter& p, int cx, int cy, double north, Ticks half, Ticks octant, Ticks cardinal) {
  for (int k = 0; k < 8; ++k) {
    const double a = north + 22.5 + 45 * k;
    p.setPen(QPen(Qt::white, half.width));
    p.drawLine(AtAngle(cx, cy, a, half.from), AtAngle(cx, cy, a, half.to));
  }
  for (int k = 0; k < 8; ++k) {
    const double a = north + 45 * k;
    p.setPen(QPen(Qt::white, octant.width));
    p.drawLine(AtAngle(cx, cy, a, octant.from), AtAngle(cx, cy, a, octant.to));
  }
  // The octant pass has already drawn these four directions; the cardinal ticks go over them,
  // wider and starting nearer the centre.
  for (int k = 0; k < 4; ++k) {
    const double a = north + 90 * k;
    p.setPen(QPen(Qt::white, cardinal.width));
    p.drawLine(AtAngle(cx, cy, a, cardinal.from), AtAngle(cx, cy, a, cardinal.to));
  }
}

// The needle: a rhombus with tips length pixels towards north and south and side corners 10
// pixels aside, its north half red and its south half white.
void DrawNeedle(QPainter& p, int cx, int cy, double north, double length, const QColor& outline) {
  const QPoint tipN = AtAngle(cx, cy, north, length), tipS = AtAngle(cx, cy, north + 180, length);
  const QPoint east = AtAngle(cx, cy, north + 90, 10), west = AtAngle(cx, cy, north - 90, 10);
  p.setPen(QPen(outline, 1));
  p.setBrush(QColor(255, 0, 0));
  p.drawPolygon(QPolygon({tipN, east, west}));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({tipS, east, west}));
  p.drawLine(east, west);
}

void DrawDot(QPainter& p, int cx, int cy) {
  p.setPen(QPen(QColor(0, 160, 0), 1));
  p.setBrush(QColor(0, 160, 0));
  p.drawEllipse(QPoint(cx, cy), 3, 3);
}

// Cut to whole degrees, not rounded: 359.9 reads 359, and 360 wraps to 0.
QString Degrees(double a) { return QString::number(Trunc(Wrap360(a))); }

}  // namespace

double BearingOfScreenVector(double up, double right) {
  if (up != 0 && right != 0) {
    // atan covers just −90 to 90, so the signs choose the quadrant. Up −10 and right −10 give 45 +
    // 180 = 225; up 10 and right −10 give −45 + 360 = 315.
    double b = std::atan(right / up) * 180 / kPi;
    if (up < 0) b += 180;
    if (right < 0 && up > 0) b += 360;
    return b;
  }
  // The axes are handled apart from the formula above, which would divide by zero when up is 0.
  if (right == 0 && up != 0) return up > 0 ? 0 : 180;
  if (up == 0) return right > 0 ? 90 : 270;
  return 0;
}

// The reverse bearing comes first, then the view direction: d = 30 reads 210 and 30.
QString CompassText(double d) { return Degrees(d + 180) + QStringLiteral("°　⇒ ") + Degrees(d) + QStringLiteral("°"); }

QString CompassPointerText(double d, int x, int y) {
  // Rows grow downwards, so up is the centre row minus y. A pointer straight below the centre
  // gives b = 180 and the same two numbers as the resting text.
  const double b = BearingOfScreenVector(kCompassCentreRow - y, x - kCompassWidth / 2);
  return Degrees(d + b) + QStringLiteral("° ➡ ") + Degrees(d + b + 180) + QStringLiteral("°");
}

QString CompassRestText(double d) { return Degrees(d + 180) + QStringLiteral("° ➡ ") + Degrees(d) + QStringLiteral("°"); }

double CompassClickDirection(double d, int x, int y) {
  // With d = 30, a click straight below the centre gives 390, wrapped to 30, and leaves the
  // direction unchanged; a click straight to the right gives 300.
  return Wrap360(d + BearingOfScreenVector(kCompassCentreRow - y, x - kCompassWidth / 2) + 180);
}

QImage DrawCompass(double d) {
  QImage img(kCompassWidth, kCompassHeight, QImage::Format_RGB32);
  img.fill(QColor(240, 240, 240));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const int c = kCompassWidth / 2, m = kCompassCentreRow;
  // Facing east (d = 90) puts north at 270, on the left.
  const double north = 360 - d;
  // The arrow of the view direction at the top.
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 0, 0));
  p.drawPolygon(QPolygon({{c, 6}, {c - 10, 13}, {c - 5, 13}, {c - 5, 20}, {c + 5, 20}, {c + 5, 13}, {c + 10, 13}}));
  // The viewer below the rose.
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(QPoint(c - 7, 110), QPoint(c + 7, 124)));
  p.setBrush(Qt::black);
  // Qt counts chord angles in sixteenths of a degree, so this fills the upper half.
  p.drawChord(QRect(QPoint(c - 5, 110), QPoint(c + 5, 122)), 0, 180 * 16);
  // The disc and its rings.
  p.setBrush(QColor(240, 230, 220));
  p.setPen(QPen(QColor(100, 100, 100), 13));
  p.drawEllipse(QPoint(c, m), 36, 36);
  p.setBrush(Qt::NoBrush);
  // A narrower pen on the same radius leaves 1.5 pixels of the darker ring showing on either side.
  p.setPen(QPen(QColor(150, 150, 150), 10));
  p.drawEllipse(QPoint(c, m), 36, 36);
  DrawTicks(p, c, m, north, {2, 36, 40}, {2, 30, 40}, {3, 25, 40});
  DrawNeedle(p, c, m, north, 30, Qt::black);
  DrawDot(p, c, m);
  return img;
}

QImage DrawDirectionPanel(double d, int width) {
  const int height = Trunc(1.5 * width);
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(QColor(50, 100, 50));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const int c = width / 2, m = Trunc(1.5 * width / 2 - 10);
  const double north = 360 - d;
  p.setBrush(QColor(110, 110, 110));
  p.setPen(QPen(QColor(100, 100, 100), 21));
  p.drawEllipse(QPoint(c, m), 60, 60);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(150, 150, 150), 16));
  p.drawEllipse(QPoint(c, m), 60, 60);
  // The needle's shadow.
  {
    // The shadow stays on the rose's centre while the needle is drawn 30 pixels higher, which
    // makes the needle seem to float. It comes before the ticks so that they remain visible over
    // it.
    const QPoint tipN = AtAngle(c, m, north, 70), tipS = AtAngle(c, m, north + 180, 70);
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(QColor(50, 50, 50));
    p.drawPolygon(QPolygon({tipN, AtAngle(c, m, north + 90, 10), tipS, AtAngle(c, m, north - 90, 10)}));
  }
  DrawTicks(p, c, m, north, {3, 60, 70}, {5, 55, 70}, {8, 50, 70});
  const QFont f = LabelFont(24);
  // Radius 95 clears the ring, whose outer edge lies at about 70; half the text's width and height
  // are then taken off to centre the letter.
  const QPoint n = AtAngle(c, m, north, 95);
  DrawPlainText(p, n.x() - LabelTextWidth(f, "N") / 2, n.y() - 5 - LabelTextHeight(f) / 2, QStringLiteral("N"), f,
                Qt::white);
  DrawNeedle(p, c, m - 30, north, 30, QColor(255, 255, 0));
  DrawDot(p, c, m - 30);
  return img;
}

}  // namespace tnb
