#pragma once
// The two small views under the map: the outline map of the track (blue on yellow) and the
// elevation profile (green bars over a grid labelled in metres), with the positions the pointer
// read-out marks on them.
#include <QImage>
#include <QPoint>
#include <QVector>

#include "gps/GpsTrack.h"

namespace tnb {

// The small map's scale: pixels per degree of latitude (ky) and longitude (kx = 0.8 · ky) around
// the track's centre, which lies at the middle of the picture.
struct TrackMapScale {
  double kx = 0;
  double ky = 0;
  float centreLat = 0;
  float centreLon = 0;
  int width = 0;
  int height = 0;
  // Where the red marker (12 × 12 pixels) has its top-left corner for a point.
  QPoint markerAt(float lat, float lon) const;
};

// The profile's vertical scale and the grid drawn.
struct ProfileScale {
  float highest = 0;    // metres, from 0 up
  float lowest = 4000;  // metres, at least 0, cut down to a multiple of 20
  double range = 50;    // highest − lowest, at least 50
  int step = 20;        // grid step in metres
  QVector<int> labels;  // the grid values drawn, in metres
};

// Grid step of the profile for an elevation range: 20, 50, 100, 200 or 500 m.
int ProfileGridStep(double range);

// Draws the small map into `map` and returns its scale; the track must not be empty.
TrackMapScale DrawTrackMap(QImage& map, const GpsTrack& track);
// Draws the profile into `profile` and returns its scale; the track must not be empty.
ProfileScale DrawTrackProfile(QImage& profile, const GpsTrack& track);

// x of the red line that marks point k (1..count) on a profile of the given width.
int ProfileMarkerX(int k, int count, int profileWidth);

}  // namespace tnb
