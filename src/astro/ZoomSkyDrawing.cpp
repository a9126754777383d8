/*
 * Draws the rising or setting sun or moon as a chain of discs over the zoom-up picture, with a
 * clock time beside each. The path is computed first, with its side, points and disc radius; then
 * come the connecting line, the discs and last the times, so the labels lie over the discs. For
 * the moon, one phase shape is worked out from the age and repeated at all points. The returned
 * path holds the very points drawn, so a later pointer lookup agrees with the picture.
 */
#include "astro/ZoomSkyDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "astro/DayCount.h"
#include "render/CanvasDraw.h"

namespace tnb {

namespace {

const QColor kLightBlue(225, 225, 255);  // the background of the time labels
const QColor kPaleYellow(225, 225, 0);   // the moon's terminator
constexpr int kLabelPointSize = 8;

void DrawPolyline(QPainter& p, const SkyPath& path) {
  QPolygon line;
  for (const SkyPathPoint& point : path) line << QPoint(point.x, point.y);
  p.drawPolyline(line);
}

void DrawCircle(QPainter& p, QPoint c, int r) { p.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r)); }

// An arc of the given radius around centre, joined by a straight line from the pen position `from`.
void DrawAngleArc(QPainter& p, QPoint from, QPoint centre, int radius, double start, double sweep) {
  QPainterPath arc;
  arc.moveTo(from);
  // arcTo counts degrees counter-clockwise from three o'clock and first draws a line from the
  // current point to the arc's start. Where `from` already is that start, the line shrinks to a
  // pixel or so of rounding.
  arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius), start, sweep);
  p.drawPath(arc);
}

void DrawTimes(QPainter& p, const ZoomSkyPath& path, int dx, int dy, const QString& firstFormat) {
  const QFont font = LabelFont(kLabelPointSize);
  for (size_t r = 0; r < path.points.size(); ++r) {
    const SkyPathPoint& point = path.points[r];
    const QString text = QStringLiteral(" ") + FormatDayCount(point.time, r == 0 ? firstFormat : QStringLiteral("HH:mm"));
    // Adding the radius keeps the text outside the disc at any zoom.
    DrawOpaqueText(p, point.x + path.radius + dx, point.y + dy, text, font, Qt::black, kLightBlue);
  }
}

}  // namespace

ZoomSkyPath DrawSunInZoomUp(QImage& working, Ephemeris& ephemeris, double pickedDate, const ZoomSkyFrame& frame) {
  const ZoomSkyPath path = SunZoomPath(ephemeris, pickedDate, frame);
  QPainter p(&working);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::red, 2));
  p.setBrush(Qt::NoBrush);
  DrawPolyline(p, path.points);
  for (const SkyPathPoint& point : path.points) DrawCircle(p, QPoint(point.x, point.y), path.radius);
  DrawTimes(p, path, 5, -6, QStringLiteral("HH:mm"));
  return path;
}

ZoomSkyPath DrawMoonInZoomUp(QImage& working, Ephemeris& ephemeris, double pickedDate, const ZoomSkyFrame& frame) {
  // The result is left in the shared state, so this must precede the read below; the path search
  // then moves the same ephemeris on to other times.
  ephemeris.ComputeMoonAge(pickedDate);
  const double age = ephemeris.state().moonAge;
  const ZoomSkyPath path = MoonZoomPath(ephemeris, pickedDate, frame);
  const int R = path.radius;
  const bool west = frame.viewAzimuth > kSettingSideAzimuth;
  const MoonPhaseShape shape = MoonPhase(age, R, west);
  QPainter p(&working);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::yellow, 1));
  DrawPolyline(p, path.points);
  for (const SkyPathPoint& point : path.points) {
    const QPoint c(point.x, point.y);
    if (shape.fullCircle) {
      p.setPen(QPen(Qt::white, 2, Qt::SolidLine));
      DrawCircle(p, c, R);
    }
    if (shape.dottedCircle) {
      p.setPen(QPen(Qt::white, 2, Qt::DotLine));
      DrawCircle(p, c, R);
    }
    if (!shape.phase) continue;
    const QPen limbPen(Qt::yellow, 3);
    // Set anew at each point, because the circles and the curved terminator change the pen.
    p.setPen(limbPen);
    DrawAngleArc(p, LimbStart(c, shape.limbStart, R), c, R, shape.limbStart, 180);
    if (shape.curvedTerminator) {
      p.setPen(QPen(kPaleYellow, 2));
      DrawAngleArc(p, c + shape.poleOffset, c + shape.centreOffset, shape.arcRadius, shape.startAngle, shape.sweep);
    } else {
      // The limb's pen is still set here, so a straight terminator comes out yellow and 3 wide.
      p.drawLine(c + shape.lineFrom, c + shape.lineTo);
    }
  }
  DrawTimes(p, path, 10, -5, QStringLiteral("yyyy/MM/dd HH:mm"));
  return path;
}

}  // namespace tnb
