#pragma once
// The bird's-eye picture control (Image27): shows the working picture, shifted while it is being
// dragged with the uncovered strips in the screen's colour, and reports the pointer.
#include <QImage>
#include <QPoint>
#include <QWidget>

namespace tnb {

inline const QColor kBirdScreenColour(80, 116, 119);

class BirdPicture : public QWidget {
  Q_OBJECT
 public:
  explicit BirdPicture(QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  void setShift(QPoint shift);  // the drag's offset, (0, 0) when none

 signals:
  void pressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void moved(QPoint pos, Qt::MouseButtons buttons);
  void released(QPoint pos, Qt::MouseButton button);
  void left();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QImage image_;
  QPoint shift_;
};

}  // namespace tnb
