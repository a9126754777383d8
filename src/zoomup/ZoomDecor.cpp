/*
 * Draws what surrounds the zoom-up's terrain: an azimuth ruler over the bottom rows of the
 * picture, a title string and a separate compass image. The ruler takes scale and edges from the
 * camera, so ComputeZoomGeometry must have filled them first. The three functions share no state.
 */
#include "zoomup/ZoomDecor.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "geo/Numeric.h"
#include "render/CanvasDraw.h"

namespace tnb {

void DrawAzimuthRuler(QImage& picture, const ZoomCamera& c, bool magnetic, float magDecl) {
  const int H = picture.height(), W = picture.width();
  const int top = H - kRulerHeight;
  const QColor strip = magnetic ? QColor(10, 10, 10) : QColor(225, 225, 225);
  const QColor ink = magnetic ? QColor(Qt::white) : QColor(Qt::black);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, top, W, kRulerHeight), strip);
  const double offset = magnetic ? magDecl : 0.0;
  const double left = c.leftEdge + offset;
  // The first mark is the next whole degree right of the edge: a left edge of 354.5 at 50 pixels
  // per degree starts with 355 at column 25.
  int value = Trunc(left) + 1;
  double x = Trunc((value - left) * c.scale);
  int n = Trunc(static_cast<double>(c.rightEdge) - c.leftEdge);
  if (n < 0) n += 360;
  const QFont f = LabelFont(8);
  p.setPen(QPen(ink, 1));
  // Runs a fifth past the degrees in view so that the right end is covered, 26 marks for 21
  // degrees; the surplus is clipped. x keeps its fraction, so truncation does not build up from
  // mark to mark.
  for (int i = 0; i < Trunc(n * 1.2) + 1; ++i, ++value, x += c.scale) {
    int shown = value;
    while (shown > 359) shown -= 360;
    const int col = Trunc(x);
    // drawLine includes its end point, hence the −1: 5 rows at multiples of five, 3 elsewhere.
    p.drawLine(col, top, col, top + (shown % 5 == 0 ? 5 : 3) - 1);
    const QString text = QString::number(shown) + (magnetic ? QStringLiteral("  M") : QString());
    DrawPlainText(p, col - LabelTextWidth(f, text) / 2, H - 18, text, f, ink);
  }
}

QString ZoomTitle(const QString& viewTitle, float altitudeAbove, float direction) {
  const qsizetype from = viewTitle.indexOf(QStringLiteral("から"));
  QString t = from >= 0 ? viewTitle.left(from) : viewTitle;
  if (altitudeAbove > 0) t += QStringLiteral("の上空") + QString::number(Trunc(altitudeAbove)) + QStringLiteral("m");
  // Halves go to the even neighbour, so 22.5 reads 22.
  long long d = RoundHalfEven(direction);
  return t + QStringLiteral("から") + QString::number(d) + QStringLiteral("度方向を見る");
}

QImage CompassIcon(float direction) {
  QImage img(kCompassIconSize, kCompassIconSize, QImage::Format_RGB32);
  img.fill(QColor(150, 150, 150));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawEllipse(QRectF(5, 5, 90, 90));
  const double a = direction * 3.14159265358979323846 / 180;
  const double tip = 0.9 * 50, base = 0.3 * 50;
  const QPointF centre(50, 50);
  // The needle turns against the view: looking east, at 90 degrees, puts north at (5, 50), on the
  // left.
  const QPointF north(50 - tip * std::sin(a), 50 - tip * std::cos(a));
  const QPointF south(50 + tip * std::sin(a), 50 + tip * std::cos(a));
  // The base corners, across the needle.
  const QPointF side(base * std::cos(a), -base * std::sin(a));
  p.setBrush(QColor(255, 0, 0));
  p.drawPolygon(QPolygonF({north, centre + side, centre - side}));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({south, centre + side, centre - side}));
  p.setBrush(Qt::black);
  p.drawEllipse(centre, 6, 6);
  return img;
}

}  // namespace tnb
