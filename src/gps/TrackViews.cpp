/*
 * Draws the outline map and the elevation profile to fit the images the caller supplies, and
 * returns the scale used for each. markerAt and ProfileMarkerX repeat the layout arithmetic of the
 * drawings so that markers can move without a redraw; a change to one side must be made on the
 * other.
 */
#include "gps/TrackViews.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "geo/Numeric.h"

namespace tnb {
namespace {
constexpr double kLonShrink = 0.8;  // a degree of longitude drawn at 0.8 of a degree of latitude
constexpr double kMapFill = 0.9;    // the track fills 90 % of the small map
constexpr int kMarkerHalf = 6;
constexpr int kTrackPenWidth = 2;
// Profile layout: plot from (40, 30) to (width − 10, height − 20).
constexpr int kPlotLeft = 40;
constexpr int kPlotTop = 30;
constexpr int kPlotRightMargin = 10;
constexpr int kPlotBottomMargin = 20;
constexpr int kPlotWidthLess = 50;   // plot width = width − 50
constexpr int kPlotHeightLess = 50;  // plot height = height − 50
constexpr double kMinRange = 50;
constexpr float kLowestStart = 4000;
constexpr int kLowestMultiple = 20;
const QColor kPlotColour(230, 255, 255);
const QColor kGridColour(200, 200, 255);
}  // namespace

// Returns the marker's top-left corner, hence the subtracted half size: on a 150 px map the centre
// point gives (69, 69). Latitude is subtracted from the centre because y grows downwards.
QPoint TrackMapScale::markerAt(float lat, float lon) const {
  const double dx = (static_cast<double>(lon) - static_cast<double>(centreLon)) * kx;
  const double dy = (static_cast<double>(centreLat) - static_cast<double>(lat)) * ky;
  return {width / 2 + static_cast<int>(RoundHalfEven(dx)) - kMarkerHalf,
          height / 2 + static_cast<int>(RoundHalfEven(dy)) - kMarkerHalf};
}

// Below 2000 m the range holds fewer than ten steps. The limits are exclusive: 149 still gives 20,
// 150 gives 50.
int ProfileGridStep(double range) {
  if (range < 150) return 20;
  if (range < 400) return 50;
  if (range < 1000) return 100;
  if (range < 2000) return 200;
  return 500;
}

TrackMapScale DrawTrackMap(QImage& map, const GpsTrack& track) {
  map.fill(Qt::yellow);
  TrackMapScale s;
  s.width = map.width();
  s.height = map.height();
  // Only the extent and centre are used here, not the zoom, so the view size does not matter.
  const TrackBounds b = ComputeTrackBounds(track, 0, 0);
  s.centreLat = b.centreLat;
  s.centreLon = b.centreLon;
  // The larger extent sets the scale, which also keeps the divisor above zero. Spans of 0.02°
  // latitude and 0.05° longitude give dLon = 0.04, so at 150 px ky = 0.9 * 150 / 0.04 = 3375 and
  // kx = 2700, and the track is 135 px wide.
  const double dLat = static_cast<double>(b.maxLat) - static_cast<double>(b.minLat);
  const double dLon = kLonShrink * (static_cast<double>(b.maxLon) - static_cast<double>(b.minLon));
  // A track without extent (one point) has no scale: it is drawn at the centre.
  if (dLat > 0 || dLon > 0) s.ky = kMapFill * (dLat > dLon ? s.height / dLat : s.width / dLon);
  s.kx = kLonShrink * s.ky;

  QPainter p(&map);
  p.setPen(QPen(Qt::blue, kTrackPenWidth));
  QPolygon line;
  line.reserve(track.count());
  for (const TrackPoint& pt : track.points) {
    const double dx = (static_cast<double>(pt.lon) - static_cast<double>(s.centreLon)) * s.kx;
    const double dy = (static_cast<double>(s.centreLat) - static_cast<double>(pt.lat)) * s.ky;
    // floor shifts points on both sides of the centre the same way, where a plain cast would pull
    // them towards it.
    line << QPoint(static_cast<int>(std::floor(dx)) + s.width / 2, static_cast<int>(std::floor(dy)) + s.height / 2);
  }
  p.drawPolyline(line);
  return s;
}

ProfileScale DrawTrackProfile(QImage& profile, const GpsTrack& track) {
  ProfileScale s;
  // The start value is also a cap: a track wholly above 4000 m still has its base at 4000.
  s.lowest = kLowestStart;
  for (const TrackPoint& pt : track.points) {
    s.highest = std::max(s.highest, pt.elevation);
    s.lowest = std::min(s.lowest, pt.elevation);
  }
  // Points without elevation count as 0 and pull the base down to 0. Otherwise it is rounded down
  // to a multiple of 20, so 137 becomes 120.
  s.lowest = std::max(s.lowest, 0.0f);
  s.lowest = static_cast<float>(std::floor(s.lowest / kLowestMultiple) * kLowestMultiple);
  // The minimum range stops a nearly flat track from being stretched over the whole plot and
  // avoids division by zero.
  s.range = std::max(static_cast<double>(s.highest) - static_cast<double>(s.lowest), kMinRange);
  s.step = ProfileGridStep(s.range);

  const int width = profile.width();
  const int height = profile.height();
  const int bottom = height - kPlotBottomMargin;
  const int plotHeight = height - kPlotHeightLess;
  const int plotWidth = width - kPlotWidthLess;
  profile.fill(Qt::white);
  QPainter p(&profile);
  p.fillRect(QRect(QPoint(kPlotLeft, kPlotTop), QPoint(width - kPlotRightMargin, bottom)), kPlotColour);

  p.setPen(QPen(Qt::green, 1));
  const int count = track.count();
  for (int k = 1; k <= count; ++k) {
    // The last point lands on the right edge of the plot: at width 240, 40 + 190 = 230.
    const int x = kPlotLeft + static_cast<int>(std::floor(static_cast<double>(k) / count * plotWidth));
    const double above = std::max(static_cast<double>(track.points[k - 1].elevation) - s.lowest, 0.0);
    const int h = static_cast<int>(std::floor(above / s.range * plotHeight));
    if (h > 0) p.drawLine(x, bottom, x, bottom - h);
  }

  // Values run from 0 to one step above the highest point, and those outside the plot are skipped.
  // With base 120, highest 150, range 50 and height 150, only 120, 140 and 160 are drawn, at y =
  // 130, 90 and 50.
  const int steps = static_cast<int>(std::floor(s.highest / s.step)) + 1;
  for (int n = 0; n <= steps; ++n) {
    const int value = n * s.step;
    const int y = bottom - static_cast<int>(std::floor((value - s.lowest) / s.range * plotHeight));
    if (y < kPlotTop || y > bottom) continue;
    p.setPen(kGridColour);
    p.drawLine(kPlotLeft, y, width - kPlotRightMargin, y);
    p.setPen(Qt::black);
    // drawText takes the baseline, so adding the ascent makes y - 8 the top of the text.
    p.drawText(QPoint(3, y - 8 + p.fontMetrics().ascent()), QString::number(value) + QStringLiteral(" m"));
    s.labels << value;
  }
  return s;
}

int ProfileMarkerX(int k, int count, int profileWidth) {
  if (count <= 0) return kPlotLeft;
  return static_cast<int>(std::floor(static_cast<double>(k) * (profileWidth - kPlotWidthLess) / count + kPlotLeft));
}

}  // namespace tnb
