/*
 * Paints five-minute marks of the sun's or moon's rising and setting paths onto the panorama image
 * and notes in the caller's marks where each event's first point landed. Both entry points set the
 * sky mode, have the paths computed by the shared ephemeris, then pass them to one common routine
 * that lays down line, circles and labels in that order, so the text stays on top. Each call flags
 * its own body as drawn and the other as not, but leaves the other body's stored columns as they
 * were.
 */
#include "astro/SkyPathDrawing.h"

#include <QPainter>
#include <QPolygon>

#include "astro/DayCount.h"
#include "render/CanvasDraw.h"

namespace tnb {

namespace {

const QColor kLightBlue(225, 225, 255);  // the background of the time labels
constexpr int kLabelPointSize = 8;
constexpr int kSunSkyMode = 1, kMoonSkyMode = 2;

// Only the event's own mark carries a date. A path going back from a set at 00:30 crosses midnight
// at its seventh step, yet those marks show the clock time alone.
QString TimeText(double t, const QString& firstFormat, bool first) {
  return QStringLiteral(" ") + FormatDayCount(t, first ? firstFormat : QStringLiteral("HH:mm"));
}

struct PathStyle {
  QColor pen;
  QColor fill;       // transparent: outlines only
  // With 6 the box is 12 pixels wide and centred on the point; with 7 it is 13 wide and reaches
  // one pixel further left and up.
  int circleLeft;    // the circle spans (x − circleLeft, y − circleLeft) to (x + 6, y + 6)
  int labelDy;       // time labels at (x + 10, y + labelDy)
  bool timeLabels;
  QString firstTimeFormat;
};

void DrawPath(QPainter& p, const SkyPath& path, const PathStyle& style, const QString& caption) {
  const QFont font = LabelFont(kLabelPointSize);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPolygon line;
  for (const SkyPathPoint& point : path) line << QPoint(point.x, point.y);
  p.setPen(QPen(style.pen, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(line);
  for (const SkyPathPoint& point : path)
    DrawBoxEllipse(p, point.x - style.circleLeft, point.y - style.circleLeft, point.x + 6, point.y + 6, style.fill,
                   style.pen);
  // A separate loop after the circles, so that a neighbouring mark cannot cover a time already
  // written.
  if (style.timeLabels)
    for (size_t r = 0; r < path.size(); ++r)
      DrawOpaqueText(p, path[r].x + 10, path[r].y + style.labelDy, TimeText(path[r].time, style.firstTimeFormat, r == 0),
                     font, Qt::black, kLightBlue);
  // 20 pixels below the event's mark, clear of the time label just above it; the moon's paths pass
  // an empty caption.
  if (!caption.isEmpty()) DrawOpaqueText(p, path[0].x + 10, path[0].y + 20, caption, font, Qt::black, kLightBlue);
}

}  // namespace

void DrawSunPathsOnPanorama(QImage& display, AppState& state, Ephemeris& ephemeris, double pickedDate,
                            int solsticeYear, int horizonRow, SkyPathMarks& marks) {
  state.skyMode = kSunSkyMode;
  state.darkFactor = kSunPathDarkFactor;
  const SunPathSet paths = SunPathsWithSolstices(ephemeris, pickedDate, solsticeYear, {horizonRow, state.pxPerDeg});
  QPainter p(&display);
  // Indexed by SunPathSet::Which, so the order must stay picked, winter, summer.
  const QString words[3] = {FormatSlashDate(pickedDate) + QStringLiteral(" "), QStringLiteral("冬至 "),
                            QStringLiteral("夏至 ")};
  // The picked date comes last so that its red marks lie over the yellow ones where the paths
  // meet, as they do close to a solstice.
  for (const int which : {SunPathSet::kSummerSolstice, SunPathSet::kWinterSolstice, SunPathSet::kPicked}) {
    const bool picked = which == SunPathSet::kPicked;
    const QColor pen = picked ? QColor(Qt::red) : QColor(Qt::yellow);
    const QColor fill = picked ? QColor(Qt::red) : QColor(Qt::transparent);
    const size_t i = static_cast<size_t>(which);
    DrawPath(p, paths.rising[i], {pen, fill, 6, -6, picked, QStringLiteral("M/dd HH:mm")},
             words[i] + QStringLiteral("日の出"));
    DrawPath(p, paths.setting[i], {pen, fill, 7, -6, picked, QStringLiteral("M/dd HH:mm")},
             words[i] + QStringLiteral("日没"));
  }
  marks.sunriseX = paths.rising[SunPathSet::kPicked][0].x;
  marks.sunsetX = paths.setting[SunPathSet::kPicked][0].x;
  marks.sunPathDrawn = true;
  marks.moonPathDrawn = false;
}

void DrawMoonPathOnPanorama(QImage& display, AppState& state, Ephemeris& ephemeris, double pickedDate,
                            int horizonRow, SkyPathMarks& marks) {
  // Unlike the sun's drawing, this leaves state.darkFactor as it stands.
  state.skyMode = kMoonSkyMode;
  const PanoramaSkyFrame frame{horizonRow, state.pxPerDeg};
  const SkyPath rise = MoonPath(ephemeris, pickedDate, RiseSetKind::kRise, frame);
  const SkyPath set = MoonPath(ephemeris, pickedDate, RiseSetKind::kSet, frame);
  QPainter p(&display);
  // The moon's search can end outside the picked day, so the first label shows which date the
  // event belongs to.
  const QString firstFormat = QStringLiteral("yyyy/MM/dd HH:mm");
  DrawPath(p, rise, {Qt::yellow, Qt::yellow, 6, -6, true, firstFormat}, QString());
  DrawPath(p, set, {Qt::yellow, Qt::yellow, 7, -5, true, firstFormat}, QString());
  marks.moonriseX = rise[0].x;
  marks.moonsetX = set[0].x;
  marks.sunPathDrawn = false;
  marks.moonPathDrawn = true;
}

}  // namespace tnb
