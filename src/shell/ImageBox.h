#pragma once
// An image control: shows a picture at its top-left corner, 1:1, on a background colour.
#include <QImage>
#include <QWidget>

namespace tnb {

class ImageBox : public QWidget {
  Q_OBJECT
 public:
  explicit ImageBox(const QString& objectName, QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  QImage& image() { return image_; }  // draw into it, then update()

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace tnb
