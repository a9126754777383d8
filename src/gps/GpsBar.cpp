/*
 * Turns a track into the picture of its speed bar and maps between point numbers and pixel
 * columns. Drawing takes the speed of each leg, scales it to a bar height and places it at the
 * column of the leg's end point; photo dots use the same columns, and the pointer lookup reverses
 * that mapping. Point numbers start at 1, while the track's array starts at 0.
 */
#include "gps/GpsBar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "geo/Numeric.h"
#include "gps/TrackTime.h"

namespace tnb {
namespace {
const QColor kStripColour(128, 255, 255);
constexpr int kStripBottom = 22;
constexpr int kBarPenWidth = 3;
constexpr int kDotRadius = 3;
constexpr int kDotTop = 17;
}  // namespace

int GpsBarX(int k, int count, int barWidth) {
  if (count <= 0) return kGpsBarLeft;
  // With 100 points and a bar 500 wide the plot is 400, so point 50 lands at 40 + 200 = 240 and
  // the last point at the right end, 440.
  return kGpsBarLeft + static_cast<int>(RoundHalfEven(static_cast<double>(k) / count * GpsBarPlotWidth(barWidth)));
}

int GpsBarPointAt(int x, int count, int barWidth) {
  const int plot = GpsBarPlotWidth(barWidth);
  if (x <= kGpsBarLeft || count <= 0 || plot <= 0) return 0;
  const long long k = RoundHalfEven(static_cast<double>(x - kGpsBarLeft) / plot * count);
  // Just right of the plot's left edge the rounding can give 0, and past the right edge more than
  // count; both are pulled to the nearest real point.
  return static_cast<int>(std::clamp<long long>(k, 1, count));
}

int SpeedBarHeight(double kmh) {
  // Infinity and NaN have no integer value, so they must be caught before the rounding.
  if (!std::isfinite(kmh)) return kGpsBarFullHeight;
  const long long h = RoundHalfEven(kmh / kGpsBarFullSpeedKmh * kGpsBarFullHeight);
  return static_cast<int>(std::clamp<long long>(h, 0, kGpsBarFullHeight));
}

double TrackSpeedKmh(const GpsTrack& track, int k) {
  // k must be at least 2: k = 2 reads points[0] and points[1]. Times are in days, hence the factor
  // 86400.
  const TrackPoint& a = track.points[k - 2];
  const TrackPoint& b = track.points[k - 1];
  const double seconds = (b.time - a.time) * 86400.0;
  const double km = static_cast<double>(TrackLegKm(a, b));
  // Without forward time there is no quotient: a moved point gives infinity, an unmoved one NaN,
  // and SpeedBarHeight draws both as full bars.
  if (seconds <= 0) return km > 0 ? HUGE_VAL : NAN;
  return km / seconds * 3600.0;
}

void DrawGpsBar(QImage& bar, const GpsTrack& track, const QVector<int>& linkedPoints) {
  bar.fill(Qt::white);
  const int count = track.count();
  if (count == 0) return;
  const int width = bar.width();
  QPainter p(&bar);
  p.fillRect(QRect(QPoint(kGpsBarLeft, 0), QPoint(kGpsBarLeft + GpsBarPlotWidth(width), kStripBottom)), kStripColour);
  p.setPen(QPen(Qt::red, kBarPenWidth, Qt::SolidLine, Qt::FlatCap));
  for (int k = 2; k <= count; ++k) {
    const int h = SpeedBarHeight(TrackSpeedKmh(track, k));
    if (h == 0) continue;
    const int x = GpsBarX(k, count, width);
    // The half pixel centres the 3-pixel pen on column x, and the flat cap keeps the bar from
    // growing past its height.
    p.drawLine(QPointF(x + 0.5, kGpsBarBase), QPointF(x + 0.5, kGpsBarBase - h));
  }
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  for (const int k : linkedPoints) {
    if (k < 1 || k > count) continue;
    const int x = GpsBarX(k, count, width);
    p.drawEllipse(QRect(x - kDotRadius, kDotTop, 2 * kDotRadius, 2 * kDotRadius));
  }
}

QString GpsBarReadout(const GpsTrack& track, int k, const QString& distanceText) {
  const TrackPoint& p = track.points[k - 1];
  const QString time = FormatTrackTime(p.time + kJstOffsetDays).replace(QLatin1Char('-'), QLatin1Char('/'));
  return time + QStringLiteral("\r\n行程: ") + distanceText + QStringLiteral("Km  GPS標高: ") +
         QString::number(RoundHalfEven(static_cast<double>(p.elevation))) + QStringLiteral(" m\r\n");
}

}  // namespace tnb
