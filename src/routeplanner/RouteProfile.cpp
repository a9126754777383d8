/*
 * Draws the route's elevation profile into an image and answers pointer queries against it.
 * DrawRouteProfile scales the elevations and distances, stores each point's pixel position in the
 * route, outlines the profile and flood-fills the ground, then adds point lines, names and the
 * distance axis on top. NearestProfilePoint reads those stored positions, so the route must have
 * been drawn at the current picture size before a hover is looked up. The number it returns then
 * selects the point for ProfileHoverText.
 */
#include "routeplanner/RouteProfile.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <vector>

#include "geo/Numeric.h"

namespace tnb {

namespace {

constexpr int kFirstPointX = 40;
constexpr int kPointMarksBelow = 30;
constexpr int kNearestWithinPixels = 1000;  // routes with this many points get no white point lines
const QColor kTitleRed(255, 0, 0);
const QColor kSky(100, 200, 255);
const QColor kOutline(255, 255, 0);
const QColor kGround(100, 150, 100);
const QColor kNames(0, 0, 255);

// 5, 10 or 20 tenths of the decade of the value whose logarithm is e.
int DecadeStep(double e) {
  // For a range of 600, a is 2 and m is 6, so q is 20 and the step is 10 × 20 = 200; a range of
  // 300 gives 100 and one of 150 gives 50.
  const long long a = TruncToInt(e);
  const double m = std::pow(10.0, e - static_cast<double>(a));
  const int q = m < 2 ? 5 : (m < 5 ? 10 : 20);
  return static_cast<int>(RoundHalfEven(std::pow(10.0, static_cast<double>(a - 1)) * q));
}

QFont ProfileFont() {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(11);
  return font;
}

// The name written downwards from y, one character a line, centred on x.
void DrawVerticalName(QPainter& painter, const QString& name, int x, int y) {
  const QFontMetrics metrics(painter.font());
  for (const QChar c : name) {
    // The long vowel mark and the hyphen are horizontal strokes, so an upright bar replaces them
    // in vertical writing.
    const QString glyph = (c == QChar(0x30FC) || c == QLatin1Char('-')) ? QStringLiteral("｜") : QString(c);
    const QRect box = metrics.boundingRect(glyph);
    const int width = metrics.horizontalAdvance(glyph);
    // drawText takes the baseline, so the ascent is added to make y the top of the character.
    painter.drawText(x - width / 2, y + metrics.ascent(), glyph);
    y += std::max(metrics.height(), box.height());
  }
}

}  // namespace

int ElevationGridStep(double range) { return range > 10 ? DecadeStep(std::log10(range)) : 1; }

// A route of a few metres would round its step to 0 m and never reach the right edge.
int DistanceTickStep(double totalKm) { return std::max(DecadeStep(std::log10(totalKm * 1000)), 1); }

QString DistanceTickLabel(int i, int step, double totalKm) {
  // A 3 km route has ticks every 1000 m, which whole kilometres label exactly; a 1.5 km route has
  // 500 m ticks and needs metres.
  if (totalKm >= 2) {
    const QString v = QString::number(RoundHalfEven(i * static_cast<double>(step) / 1000));
    return i == 0 ? v + QStringLiteral(" Km") : v;
  }
  const QString v = QString::number(RoundHalfEven(i * static_cast<double>(step)));
  return i == 0 ? v + QStringLiteral(" m") : v;
}

int NearestProfilePoint(const RouteState& route, QPoint at, QSize picture) {
  if (route.points.isEmpty()) return 0;
  if (!(at.x() > 33 && at.x() < picture.width() - 8 && at.y() >= 30 && at.y() < picture.height() - 100)) return 0;
  int best = 0, bestDistance = kNearestWithinPixels;
  for (int i = 0; i < route.count(); ++i) {
    const int d = std::abs(route.points[i].profileX - at.x());
    // Only the horizontal distance counts. The strict comparison keeps the earlier of two equally
    // near points, and a point 1000 or more pixels away is not taken, which leaves 0.
    if (d < bestDistance) {
      bestDistance = d;
      best = i + 1;
    }
  }
  return best;
}

QString ProfileHoverText(const RouteState& route, int index) {
  // The index is 1-based, so the caller must filter out the 0 that NearestProfilePoint returns for
  // no point.
  const RoutePoint& p = route.points[index - 1];
  return QStringLiteral("(N0.%1)  \r\n%2 Km  標高：%3 m\r\n(左クリックで地名記入）\r\n（右クリックで地図移動）")
      .arg(QString::number(index), FormatRouteKm(p.cumulativeKm), FormatGeneral(static_cast<double>(p.elevation)));
}

QPoint ProfileHoverBoxAt(int pointX, int pointerY, int pictureWidth) {
  // The box is centred on the point and then kept inside the picture: at width 800 a point at 780
  // gives min(715, 670) = 670, and a point at 40 gives −25, raised to 10.
  return {std::max(10, std::min(pointX - 65, pictureWidth - 130)), pointerY + 30};
}

void FloodFillBounded(QImage& picture, int x, int y, QRgb border, QRgb fill) {
  const int w = picture.width(), h = picture.height();
  // Colours are compared with the alpha byte forced to opaque, so only red, green and blue decide.
  const QRgb borderRgb = border | 0xff000000u, fillRgb = fill | 0xff000000u;
  // The cast needs 32-bit pixels, which DrawRouteProfile ensures by converting the picture first.
  auto at = [&](int px, int py) -> QRgb& { return reinterpret_cast<QRgb*>(picture.scanLine(py))[px]; };
  auto open = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= w || py >= h) return false;
    const QRgb c = at(px, py) | 0xff000000u;
    return c != borderRgb && c != fillRgb;
  };
  if (borderRgb == fillRgb || !open(x, y)) return;
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    // A waiting seed may have been filled through another span since it was pushed.
    if (!open(px, py)) continue;
    int l = px, r = px;
    while (open(l - 1, py)) --l;
    while (open(r + 1, py)) ++r;
    for (int i = l; i <= r; ++i) at(i, py) = fillRgb;
    // Each open run in the rows above and below gets one seed, at its first pixel within the span.
    // For a span 3 to 9 under open runs 2 to 5 and 7 to 12, the seeds are 3 and 7; the widening
    // step later reaches the pixels outside the span.
    for (int ny : {py - 1, py + 1})
      for (int i = l; i <= r; ++i)
        if (open(i, ny) && (i == l || !open(i - 1, ny))) stack.push_back({i, ny});
  }
}

void DrawRouteProfile(QImage& picture, RouteState& route) {
  const int n = route.count();
  if (n < 2) return;
  if (picture.format() != QImage::Format_RGB32) picture = picture.convertToFormat(QImage::Format_RGB32);
  const int w = picture.width(), h = picture.height();
  const ProfileFrame f = ProfileFrame::For(w, h);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    // Without antialiasing the outline keeps its exact colour; blended edge pixels would not match
    // the border and the fill could leak through.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(ProfileFont());
    const QFontMetrics metrics(p.font());

    const int x0 = Trunc((w - 45) / 2.0);
    p.fillRect(QRect(QPoint(x0, 3), QPoint(x0 + 44, 21)), kTitleRed);
    p.setPen(Qt::white);
    p.drawText(x0 + 5, 6 + metrics.ascent(), QStringLiteral("高低図"));
    p.fillRect(QRect(QPoint(35, 25), QPoint(f.right - 1, f.bottom + 4)), kSky);

    const double range = static_cast<double>(route.highest) - route.lowest;
    const int step = ElevationGridStep(range);
    // With elevations from 430 to 1030 m the step is 200, the base 400 and the span 630, so grid
    // lines fall at 400, 600, 800 and 1000 m. The minimum span of 5 keeps a flat route from
    // dividing by zero.
    const double base = static_cast<double>(TruncToInt(route.lowest / step) * step);
    const double span = std::max(static_cast<double>(route.highest) - base, 5.0);
    for (int i = 0;; ++i) {
      const double v = base + static_cast<double>(i) * step;
      const int y = f.bottom - Trunc((v - base) / span * f.plotHeight);
      if (y <= f.top - 4) break;
      p.setPen(Qt::white);
      p.drawLine(35, y, f.right, y);
      p.setPen(Qt::black);
      const QString label = FormatGeneral(v) + (i == 0 ? QStringLiteral(" m") : QString());
      p.drawText(5, y - 4 + metrics.ascent(), label);
    }

    const double total = route.points[n - 1].cumulativeKm;
    QPolygon outline;
    for (int i = 0; i < n; ++i) {
      RoutePoint& pt = route.points[i];
      // The last point lands at plotWidth + 40, which equals f.right − 5, the column where the
      // outline turns down. A route of zero length keeps all its points at the left edge.
      pt.profileX = i == 0 || total <= 0 ? kFirstPointX : Trunc(pt.cumulativeKm / total * f.plotWidth) + kFirstPointX;
      pt.profileY = f.bottom - Trunc((pt.elevation - base) / span * f.plotHeight);
      outline << QPoint(pt.profileX, pt.profileY);
    }
    // Closing the outline 5 pixels below the plot leaves a band under even the lowest point, and
    // the fill starts inside that band.
    outline << QPoint(f.right - 5, f.bottom + 5) << QPoint(kFirstPointX, f.bottom + 5)
            << QPoint(route.points[0].profileX, route.points[0].profileY);
    p.setPen(QPen(kOutline, 0));
    p.drawPolyline(outline);
    // The painter must end before the flood fill writes to the pixels directly; a second painter
    // then draws over the filled ground.
    p.end();
    FloodFillBounded(picture, f.right - 7, f.bottom + 2, kOutline.rgb(), kGround.rgb());
  }
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(ProfileFont());
  const QFontMetrics metrics(p.font());
  if (n < kPointMarksBelow) {
    p.setPen(QPen(Qt::white, 0));
    // The first and last points are skipped because the outline already has its side edges there.
    for (int i = 1; i < n - 1; ++i)
      p.drawLine(route.points[i].profileX, route.points[i].profileY, route.points[i].profileX, f.bottom + 4);
  }
  const auto drawNames = [&](bool withLines) {
    p.setPen(QPen(kNames, 0));
    for (const RoutePoint& pt : route.points) {
      if (pt.name.isEmpty()) continue;
      if (withLines) p.drawLine(pt.profileX, f.bottom + 22, pt.profileX, pt.profileY + 1);
      DrawVerticalName(p, pt.name, pt.profileX, f.bottom + 25);
    }
  };
  drawNames(true);

  const double total = route.points[n - 1].cumulativeKm;
  if (total > 0) {
    const int step = DistanceTickStep(total);
    for (int i = 0;; ++i) {
      // For 3 km in a picture 800 wide, the ticks fall at 40, 288, 536 and 785; the next would
      // pass f.right = 790 and ends the loop.
      const int x = Trunc(i * static_cast<double>(step) / 1000 / total * f.plotWidth) + kFirstPointX;
      if (x >= f.right) break;
      p.setPen(QPen(Qt::black, 0));
      p.drawLine(x, f.bottom + 7, x, f.bottom + 12);
      const QString label = DistanceTickLabel(i, step, total);
      p.setPen(kNames);
      p.drawText(Trunc(x - metrics.horizontalAdvance(label) / 2.0) + 1, f.bottom + 10 + metrics.ascent(), label);
    }
  }
  // The names are drawn again without their lines, so that they stay on top where tick labels
  // overlap them.
  drawNames(false);
}

}  // namespace tnb
