#pragma once
// The GPS track the program keeps in memory: the points read from one GPX file, in file order,
// with times in UTC as written in the file, and the values derived from them (extent, start and
// end in Japan time, the map zoom that fits the track).
#include <QString>
#include <QVector>

namespace tnb {

// Japan Standard Time minus UTC, in days (9 hours). Every track time shown to the user or
// compared with a photo's clock is the stored time plus this offset.
inline constexpr double kJstOffsetDays = 0.375;

struct TrackPoint {
  double time = 0;        // days since 1899-12-30, UTC
  float lat = 0;          // WGS84 degrees
  float lon = 0;
  float elevation = 0;    // metres; 0 when the point has no usable elevation
  bool hasElevation = false;
};

struct GpsTrack {
  QVector<TrackPoint> points;  // index 0 is point 1
  int segments = 0;            // track segments that gave at least one point
  QString file;                // full path of the GPX file
  QString folder;              // the folder it came from (the next file dialog opens there)
  double firstTime = 0;        // times of the first and last points (UTC)
  double lastTime = 0;

  int count() const { return static_cast<int>(points.size()); }
  bool empty() const { return points.isEmpty(); }
};

// The extent of a track and the map zoom that shows it whole.
struct TrackBounds {
  float maxLat = -100;
  float minLat = 100;
  float maxLon = -200;
  float minLon = 200;
  float centreLat = 0;
  float centreLon = 0;
  double startJst = 0;  // first and last times in Japan time
  double endJst = 0;
  int zoom = kSinglePointZoom;

  // The zoom of a track without extent (one point, or all points on one parallel or meridian),
  // and the highest zoom the fitting rule gives.
  static constexpr int kSinglePointZoom = 17;
};

// The extent over all points; the zoom fits the track into a map view of the given size in pixels.
// An empty track gives the initial (inverted) extent and zoom 17.
TrackBounds ComputeTrackBounds(const GpsTrack& track, int viewWidth, int viewHeight);

// Figures of a whole track.
struct TrackTotals {
  double distanceKm = 0;  // sum of the great-circle legs between consecutive points
  double ascentM = 0;     // sums of the rises and falls between consecutive points with elevation
  double descentM = 0;
};
TrackTotals ComputeTrackTotals(const GpsTrack& track);

// Great-circle distance in km between two track points, as the map page and the GPS bar measure it.
float TrackLegKm(const TrackPoint& a, const TrackPoint& b);

}  // namespace tnb
