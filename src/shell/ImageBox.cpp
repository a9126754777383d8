/*
 * Keeps the current picture and repaints it unscaled from the top-left corner; setImage only
 * schedules that repaint through update().
 */
#include "shell/ImageBox.h"

#include <QPainter>

namespace tnb {

ImageBox::ImageBox(const QString& objectName, QWidget* parent) : QWidget(parent) {
  setObjectName(objectName);
}

void ImageBox::setImage(const QImage& image) {
  image_ = image;
  update();
}

void ImageBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

}  // namespace tnb
