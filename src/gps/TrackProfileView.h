#pragma once
// The elevation profile of the loaded track (Panel20 with Image22) and the red vertical line (Panel28)
// at the point under the pointer of the GPS bar.
#include <QWidget>

#include "gps/TrackViews.h"

namespace tnb {

class ImageBox;

class TrackProfileView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 150;

  explicit TrackProfileView(QWidget* parent = nullptr);

  // Draws the profile of the track (not empty).
  void Draw(const GpsTrack& track);
  // Puts the red line on point k (1..count).
  void MarkPoint(int k, int count);
  const ProfileScale& scale() const { return scale_; }

  ImageBox* picture_;  // Image22
  QWidget* line_;      // Panel28

 private:
  ProfileScale scale_;
};

}  // namespace tnb
