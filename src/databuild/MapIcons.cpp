/*
 * Paints a fixed set of small icons with QPainter and returns them in memory, each with the file
 * name it is meant for. Each drawing function starts from a transparent canvas and uses fixed
 * pixel coordinates, with half-pixel offsets and margins that leave room for the outlines. Later
 * shapes cover earlier ones, so the order of the draw calls is part of each picture. AllMapIcons()
 * is the only entry point and decides names, colours and labels.
 */
#include "databuild/MapIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tnb::databuild {

namespace {

// A new QImage has undefined pixels, so the fill is needed for the background to be transparent.
QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// The size is set in pixels, not points, so labels fit their boxes whatever the screen resolution
// is. Qt requires a QGuiApplication to exist before a QFont is made.
QFont IconFont(int pixelSize) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixelSize);
  f.setBold(true);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// A map pin: round head at (cx, headY) with radius r and a point at (cx, tipY).
QPainterPath PinPath(double cx, double headY, double r, double tipY) {
  QPainterPath path;
  path.moveTo(cx, tipY);
  path.cubicTo(cx - r * 0.3, tipY - (tipY - headY) * 0.45, cx - r, headY + r * 0.8, cx - r, headY);
  // Qt measures angles counter-clockwise from three o'clock. Starting at 180 and sweeping by -180
  // runs from the left side over the top to the right side, exactly where the second curve begins.
  path.arcTo(QRectF(cx - r, headY - r, 2 * r, 2 * r), 180, -180);
  path.cubicTo(cx + r, headY + r * 0.8, cx + r * 0.3, tipY - (tipY - headY) * 0.45, cx, tipY);
  path.closeSubpath();
  return path;
}

// A mountain of three peaks with snow caps inside the rectangle.
void DrawMountain(QPainter& p, const QRectF& r, const QColor& body) {
  QPainterPath m;
  m.moveTo(r.left(), r.bottom());
  m.lineTo(r.left() + r.width() * 0.5, r.top());
  m.lineTo(r.right(), r.bottom());
  m.closeSubpath();
  p.setPen(QPen(QColor(40, 30, 20), 1.0));
  p.setBrush(body);
  p.drawPath(m);
  QPainterPath snow;
  const double sx = r.left() + r.width() * 0.5, sy = r.top();
  // Both factors are 0.3, so the outer corners of the cap lie on the slopes of the body. In a 28 x
  // 24 rectangle the cap is 7.2 high and reaches 4.2 to each side. Change the two together, or the
  // snow leaves the outline.
  const double h = r.height() * 0.3, w = r.width() * 0.5 * 0.3;
  snow.moveTo(sx, sy);
  snow.lineTo(sx + w, sy + h);
  snow.lineTo(sx + w * 0.3, sy + h * 0.8);
  snow.lineTo(sx - w * 0.2, sy + h);
  snow.lineTo(sx - w, sy + h);
  snow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(snow);
}

QImage CameraIcon() {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(QColor(30, 30, 36));
  p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
  p.drawRect(QRectF(11, 5.5, 10, 4));
  p.setBrush(QColor(90, 140, 210));
  p.drawEllipse(QPointF(16, 18), 6, 6);
  p.setBrush(QColor(240, 200, 40));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(25, 12.5), 1.6, 1.6);
  return img;
}

QImage PinIcon(int w, int h, const QColor& fill) {
  QImage img = Blank(w, h);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A width of 32 gives r = 13.5, so the head spans x from 2.5 to 29.5 and starts at y = 2, which
  // leaves room for the pen. With a height of 49 the tip is at y = 48.
  const double r = w / 2.0 - 2.5;
  p.setPen(QPen(QColor(90, 0, 0), 1.2));
  p.setBrush(fill);
  p.drawPath(PinPath(w / 2.0, r + 2, r, h - 1.0));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(w / 2.0, r + 2), r * 0.38, r * 0.38);
  return img;
}

// Famous-summit badge hanging below its point (anchor at the top centre): a pointer, a round
// badge with a mountain, and the list number.
QImage FamousSummitIcon(const QString& label, const QColor& colour) {
  QImage img = Blank(33, 45);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath pointer;
  pointer.moveTo(16.5, 0.5);
  pointer.lineTo(11, 9);
  pointer.lineTo(22, 9);
  pointer.closeSubpath();
  p.setPen(QPen(QColor(30, 30, 30), 1));
  p.setBrush(colour);
  p.drawPath(pointer);
  // Starts at y = 8.5 and is drawn after the pointer, so it covers the pointer's base line at y =
  // 9 and the two read as one shape.
  p.drawRoundedRect(QRectF(1.5, 8.5, 30, 35), 5, 5);
  DrawMountain(p, QRectF(5, 11, 23, 15), QColor(120, 90, 60));
  // DrawMountain() leaves the painter without a pen and with a white brush, so the pen has to be
  // set again before the text is drawn.
  p.setPen(Qt::white);
  p.setFont(IconFont(11));
  p.drawText(QRectF(1.5, 27, 30, 15), Qt::AlignCenter, label);
  return img;
}

QImage SmallSummitIcon() {
  QImage img = Blank(26, 35);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 40, 20), 1));
  p.setBrush(QColor(255, 250, 235));
  p.drawRoundedRect(QRectF(1.5, 1.5, 23, 22), 4, 4);
  DrawMountain(p, QRectF(4, 4, 18, 16), QColor(150, 105, 60));
  QPainterPath tip;
  tip.moveTo(9, 23.5);
  tip.lineTo(13, 34.5);
  tip.lineTo(17, 23.5);
  // The path is left open on purpose of its shape: filling closes it implicitly, while the pen
  // draws only the two slanted sides and no line against the box above.
  p.setPen(QPen(QColor(60, 40, 20), 1));
  p.setBrush(QColor(150, 105, 60));
  p.drawPath(tip);
  return img;
}

// Arrow pointing to a compass direction (0 up = north, clockwise).
QImage ArrowIcon(int degrees) {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The origin moves to the centre before the rotation, so the arrow turns about (16, 16).
  // Positive angles turn clockwise on the screen: 90 points right. The farthest corner is 14 from
  // the centre, so the arrow fits the canvas at every angle.
  p.translate(16, 16);
  p.rotate(degrees);
  QPainterPath arrow;
  arrow.moveTo(0, -14);
  arrow.lineTo(9, -2);
  arrow.lineTo(3.5, -2);
  arrow.lineTo(3.5, 13);
  arrow.lineTo(-3.5, 13);
  arrow.lineTo(-3.5, -2);
  arrow.lineTo(-9, -2);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(80, 30, 0), 1.2));
  p.setBrush(QColor(255, 120, 0));
  p.drawPath(arrow);
  return img;
}

QImage LandmarkIcon() {
  QImage img = Blank(32, 50);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawLine(QPointF(16, 49), QPointF(16, 3));
  QPainterPath flag;
  flag.moveTo(17, 3);
  flag.lineTo(31, 9);
  flag.lineTo(17, 16);
  flag.closeSubpath();
  p.setPen(QPen(QColor(120, 0, 0), 1));
  p.setBrush(QColor(230, 20, 20));
  p.drawPath(flag);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(QColor(255, 220, 0));
  // Drawn last so that the dot sits on top of the foot of the pole.
  p.drawEllipse(QPointF(16, 46), 3, 3);
  return img;
}

QImage KmlSummitIcon(const QColor& colour, const QString& label) {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  DrawMountain(p, QRectF(2, 3, 28, 24), colour);
  // An empty label leaves the bare mountain. Otherwise a slightly translucent plate covers its
  // lower part, from y = 20 down, to keep the digits legible on the body colour.
  if (!label.isEmpty()) {
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(QRectF(5, 20, 22, 11), 3, 3);
    p.setPen(Qt::black);
    p.setFont(IconFont(9));
    p.drawText(QRectF(5, 20, 22, 11), Qt::AlignCenter, label);
  }
  return img;
}

QImage HutIcon() {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath roof;
  roof.moveTo(2, 15);
  roof.lineTo(16, 3);
  roof.lineTo(30, 15);
  roof.closeSubpath();
  p.setPen(QPen(QColor(60, 20, 10), 1.2));
  p.setBrush(QColor(200, 40, 30));
  p.drawPath(roof);
  // The pen set for the roof still applies here and outlines the wall and the door as well. The
  // door is drawn after the wall and ends on the same bottom edge, y = 29.
  p.setBrush(QColor(250, 220, 120));
  p.drawRect(QRectF(6, 15, 20, 14));
  p.setBrush(QColor(110, 70, 30));
  p.drawRect(QRectF(13.5, 20, 5, 9));
  return img;
}

QImage DotIcon() {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(QColor(20, 80, 220));
  p.drawEllipse(QPointF(16, 16), 7, 7);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(16, 16), 2, 2);
  return img;
}

}  // namespace

std::vector<NamedIcon> AllMapIcons() {
  std::vector<NamedIcon> icons;
  icons.push_back({QStringLiteral("icon46.png"), CameraIcon()});
  icons.push_back({QStringLiteral("redicon.png"), PinIcon(32, 49, QColor(225, 30, 30))});
  icons.push_back({QStringLiteral("100mzn.png"), FamousSummitIcon(QStringLiteral("100"), QColor(210, 30, 30))});
  icons.push_back({QStringLiteral("200mzn.png"), FamousSummitIcon(QStringLiteral("200"), QColor(30, 90, 200))});
  icons.push_back({QStringLiteral("300mzn.png"), FamousSummitIcon(QStringLiteral("300"), QColor(20, 140, 60))});
  icons.push_back({QStringLiteral("1003zan.png"), SmallSummitIcon()});
  // Gives ar0.png to ar350.png in steps of ten, with no leading zeros in the names.
  for (int d = 0; d < 360; d += 10) icons.push_back({QStringLiteral("ar%1.png").arg(d), ArrowIcon(d)});
  icons.push_back({QStringLiteral("LMK_icon.png"), LandmarkIcon()});
  // The numbered KML icons repeat the colours of the map badges of the same number, so a colour
  // change belongs in both places.
  icons.push_back({QStringLiteral("mt100.png"), KmlSummitIcon(QColor(210, 30, 30), QStringLiteral("100"))});
  icons.push_back({QStringLiteral("mt200.png"), KmlSummitIcon(QColor(30, 90, 200), QStringLiteral("200"))});
  icons.push_back({QStringLiteral("mt300.png"), KmlSummitIcon(QColor(20, 140, 60), QStringLiteral("300"))});
  icons.push_back({QStringLiteral("mt1003.png"), KmlSummitIcon(QColor(150, 105, 60), QString())});
  icons.push_back({QStringLiteral("mt0.png"), KmlSummitIcon(QColor(130, 130, 130), QString())});
  icons.push_back({QStringLiteral("LDG.png"), HutIcon()});
  icons.push_back({QStringLiteral("ta.png"), DotIcon()});
  return icons;
}

}  // namespace tnb::databuild
