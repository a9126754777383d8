#pragma once
// The GPS bar under the map: a strip of the walking speed along the track, one red bar per point
// (40 km/h fills the strip), with a white dot for every photo linked to a track point; and the
// pointer's place on it.
#include <QImage>
#include <QString>
#include <QVector>

#include "gps/GpsTrack.h"

namespace tnb {

inline constexpr int kGpsBarLeft = 40;          // left end of the plot
inline constexpr int kGpsBarRightMargin = 60;   // the plot is the bar width less 100
inline constexpr int kGpsBarFullSpeedKmh = 40;  // the speed that fills the strip
inline constexpr int kGpsBarFullHeight = 17;    // pixels of a full speed bar
inline constexpr int kGpsBarBase = 20;          // the row the speed bars stand on

// Plot width of a bar of the given width.
inline int GpsBarPlotWidth(int barWidth) { return barWidth - kGpsBarLeft - kGpsBarRightMargin; }
// x of track point k (1..count).
int GpsBarX(int k, int count, int barWidth);
// The track point (1..count) under the pointer at x; 0 left of the plot (x ≤ 40) or for no track.
int GpsBarPointAt(int x, int count, int barWidth);
// Height in pixels of the bar for a speed in km/h: round(v / 40 · 17), at most 17; a speed that
// is not finite (two points with one time) gives a full bar.
int SpeedBarHeight(double kmh);
// Speed in km/h from point k − 1 to point k (k = 2..count): great-circle distance over the time.
double TrackSpeedKmh(const GpsTrack& track, int k);

// Draws the bar into the picture (its width and height are the bar's): nothing but the cleared
// picture for an empty track. linkedPoints: for each linked photo, the number (1..count) of its
// track point; numbers outside the track are passed over.
void DrawGpsBar(QImage& bar, const GpsTrack& track, const QVector<int>& linkedPoints);

// The read-out shown above the pointer for point k (1..count): the time in Japan time, the
// distance text of the point (as the map page gives it) and the GPS elevation.
QString GpsBarReadout(const GpsTrack& track, int k, const QString& distanceText);

}  // namespace tnb
