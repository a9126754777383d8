#pragma once
// The GPS bar under the map (pnlGPSbar): the speed strip of the loaded track (Image16) and the black
// mark (Shape6) where the bar was last pressed. It reports the pointer's moves, leaving and presses.
#include <QVector>
#include <QWidget>

#include "gps/GpsTrack.h"

class QFrame;

namespace tnb {

class ImageBox;

class GpsBarView : public QWidget {
  Q_OBJECT
 public:
  explicit GpsBarView(QWidget* parent = nullptr);

  // The track drawn (kept by the caller while shown; nullptr: none) and the track points of the
  // linked photos; the bar is drawn again at once and whenever its size changes.
  void SetTrack(const GpsTrack* track, const QVector<int>& linkedPoints);
  // The track point (1..count) under x; 0 left of the plot or without a track.
  int PointAt(int x) const;
  // Puts the press mark at x and shows it.
  void MarkPress(int x);
  void HidePressMark();

  ImageBox* picture_;    // Image16
  QFrame* pressMark_;    // Shape6

 signals:
  void pointerMoved(int x);
  void pointerLeft();
  void pressed(int x);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Redraw();

  const GpsTrack* track_ = nullptr;
  QVector<int> linkedPoints_;
};

}  // namespace tnb
