#pragma once
// The small outline map of the loaded track (Panel23 with Image23) and its red marker (Shape2) on the
// point under the pointer of the GPS bar.
#include <QWidget>

#include "gps/TrackViews.h"

class QFrame;

namespace tnb {

class ImageBox;

class TrackMapView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSize = 150;

  explicit TrackMapView(QWidget* parent = nullptr);

  // Draws the track (not empty) and keeps the scale for the marker.
  void Draw(const GpsTrack& track);
  // Puts the red marker on a point of the drawn track.
  void MarkPoint(const TrackPoint& point);
  const TrackMapScale& scale() const { return scale_; }

  ImageBox* picture_;  // Image23
  QFrame* marker_;     // Shape2

 private:
  TrackMapScale scale_;
};

}  // namespace tnb
