#pragma once
// The profile picture of the route planner (Image1): shows the drawn profile and reports the
// pointer's moves and presses in picture coordinates.
#include <QImage>
#include <QWidget>

namespace tnb {

class RouteProfileView : public QWidget {
  Q_OBJECT
 public:
  explicit RouteProfileView(QWidget* parent = nullptr);
  QImage& picture() { return picture_; }
  // The picture takes the widget's size and is cleared to white.
  void ClearPicture();

 signals:
  void pointerMoved(QPoint at);
  void pressed(QPoint at, Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace tnb
