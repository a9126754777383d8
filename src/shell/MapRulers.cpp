/*
 * Converts a zoom level and latitude into tick positions in pixels and paints them as two rulers.
 * The tick functions only calculate, walking outwards from the zero point in both directions. The
 * drawing functions clear the picture, draw the zero mark and then paint the ticks they get back.
 * Below the minimum zoom the tick lists are empty and the pictures stay white.
 */
#include "shell/MapRulers.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "geo/MapScale.h"
#include "geo/Numeric.h"

namespace tnb {

namespace {

constexpr int kMinZoomDrawn = 9;

// The 'g' format drops trailing zeros: 500 m reads "0.5" and 20000 m reads "20". Twelve digits
// keep large values out of exponent form.
QString ValueText(long long metres, bool inMetres) {
  if (inMetres) return QString::number(metres);
  return QString::number(static_cast<double>(metres) / 1000.0, 'g', 12);
}

QFont RulerFont() {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(11);
  return font;
}

}  // namespace

int RulerTickMetres(int zoom) {
  // Ticks are drawn from zoom 9 on, so for the rulers this branch serves zoom 9 alone.
  if (zoom < 10) return 50000;
  switch (zoom) {
    case 10: return 20000;
    case 11: return 10000;
    case 12: return 5000;
    case 13: return 2000;
    case 14: return 1000;
    case 15: return 500;
    case 16: return 200;
    case 17: return 100;
    default: return 50;
  }
}

RulerTicks BottomRulerTicks(int zoom, double centreLat, int x0, int rulerWidth) {
  RulerTicks r;
  r.zero = x0;
  if (zoom < kMinZoomDrawn) return r;
  const double p = MapPixelsPerKm(zoom, centreLat);
  const int t = RulerTickMetres(zoom);
  const bool inMetres = zoom > 15;
  const QString unit = inMetres ? QStringLiteral(" m") : QStringLiteral(" Km");
  // The negated comparison also returns for a NaN scale.
  if (!(p * t / 1000.0 >= 1.0)) return r;  // a spacing under one pixel would never end
  for (int k = 1;; ++k) {
    // Each position is computed from k, not by adding a truncated step, so the error never builds
    // up. With 66.7 pixels per tick the offsets are 66, 133 and 200; adding 66 each time would
    // reach only 198.
    const int x = x0 + static_cast<int>(TruncToInt(k * p * t / 1000.0));
    if (x >= rulerWidth - 100) break;
    r.ticks.push_back({x, ValueText(static_cast<long long>(k) * t, inMetres) + unit});
  }
  // The second run restarts at k = 1 and goes left. Labels are distances from zero, so they are
  // positive on both sides.
  for (int k = 1;; ++k) {
    const int x = x0 - static_cast<int>(TruncToInt(k * p * t / 1000.0));
    if (x <= 100) break;
    r.ticks.push_back({x, ValueText(static_cast<long long>(k) * t, inMetres) + unit});
  }
  return r;
}

// The labels carry no unit because DrawLeftRuler writes it once below the zero mark.
RulerTicks LeftRulerTicks(int zoom, double centreLat, int y0, int rulerHeight) {
  RulerTicks r;
  r.zero = y0;
  if (zoom < kMinZoomDrawn) return r;
  const double p = MapPixelsPerKm(zoom, centreLat);
  const int t = RulerTickMetres(zoom);
  const bool inMetres = zoom > 15;
  if (!(p * t / 1000.0 >= 1.0)) return r;
  for (int k = 1;; ++k) {
    const int y = y0 - static_cast<int>(TruncToInt(k * p * t / 1000.0));
    if (y <= 100) break;
    r.ticks.push_back({y, ValueText(static_cast<long long>(k) * t, inMetres)});
  }
  for (int k = 1;; ++k) {
    const int y = y0 + static_cast<int>(TruncToInt(k * p * t / 1000.0));
    if (y >= rulerHeight) break;
    r.ticks.push_back({y, ValueText(static_cast<long long>(k) * t, inMetres)});
  }
  return r;
}

void DrawBottomRuler(QImage& image, int zoom, double centreLat, int x0) {
  // Filling comes before the zoom test, so a ruler from an earlier zoom is erased even when
  // nothing new is drawn. The null test must precede the painter, which cannot open a null image.
  image.fill(Qt::white);
  if (zoom < kMinZoomDrawn || image.isNull()) return;
  QPainter painter(&image);
  painter.setFont(RulerFont());
  painter.setPen(Qt::black);
  // The zero mark: a small triangle pointing up at x0.
  painter.setBrush(Qt::blue);
  painter.drawPolygon(QPolygon({QPoint(x0, 0), QPoint(x0 - 4, 7), QPoint(x0 + 4, 7)}));
  painter.drawLine(x0, 0, x0, 10);
  // drawText takes the baseline, so adding the ascent turns a wanted top edge into the y it
  // expects.
  painter.drawText(x0 - 3, 10 + painter.fontMetrics().ascent(), QStringLiteral("0"));
  const RulerTicks ticks = BottomRulerTicks(zoom, centreLat, x0, image.width());
  const QFontMetrics fm = painter.fontMetrics();
  for (const RulerTick& tick : ticks.ticks) {
    painter.drawLine(tick.pos, 0, tick.pos, 7);
    const int w = fm.horizontalAdvance(tick.label);
    // Half the label's width is subtracted to centre it under its tick.
    painter.drawText(tick.pos - w / 2, 8 + fm.ascent(), tick.label);
  }
}

void DrawLeftRuler(QImage& image, int zoom, double centreLat, int y0) {
  image.fill(Qt::white);
  if (zoom < kMinZoomDrawn || image.isNull()) return;
  QPainter painter(&image);
  painter.setFont(RulerFont());
  painter.setPen(Qt::black);
  const QFontMetrics fm = painter.fontMetrics();
  // The zero mark: a small triangle pointing left at y0.
  painter.setBrush(Qt::blue);
  painter.drawPolygon(QPolygon({QPoint(image.width() - 1, y0), QPoint(image.width() - 8, y0 - 4),
                                QPoint(image.width() - 8, y0 + 4)}));
  painter.drawLine(5, y0, 25, y0);
  painter.drawText(6, y0 + 3 + fm.ascent(), QStringLiteral("0"));
  // This threshold must stay equal to the one in LeftRulerTicks, or the unit shown would not fit
  // the numbers.
  if (zoom > 15)
    painter.drawText(5, y0 + 15 + fm.ascent(), QStringLiteral("m"));
  else
    painter.drawText(2, y0 + 18 + fm.ascent(), QStringLiteral("Km"));
  const RulerTicks ticks = LeftRulerTicks(zoom, centreLat, y0, image.height());
  for (const RulerTick& tick : ticks.ticks) {
    painter.drawLine(5, tick.pos, 25, tick.pos);
    painter.drawText(QRect(2, tick.pos + 2, 21, fm.height()), Qt::AlignHCenter | Qt::AlignTop, tick.label);
  }
}

}  // namespace tnb
