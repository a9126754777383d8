/*
 * Paints a stored image at an offset over a plain background and passes mouse events on as signals
 * in widget coordinates. The setters store their value and ask for a repaint; what a press or drag
 * means is left to the receiver.
 */
#include "birdseye/BirdPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace tnb {

BirdPicture::BirdPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Image27"));
  // Without tracking, Qt reports moves only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
}

void BirdPicture::setImage(const QImage& image) {
  image_ = image;
  update();
}

void BirdPicture::setShift(QPoint shift) {
  shift_ = shift;
  update();
}

void BirdPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBirdScreenColour);
  if (!image_.isNull()) p.drawImage(shift_, image_);
}

void BirdPicture::mousePressEvent(QMouseEvent* e) {
  emit pressed(e->position().toPoint(), e->button(), e->modifiers());
}
void BirdPicture::mouseMoveEvent(QMouseEvent* e) { emit moved(e->position().toPoint(), e->buttons()); }
void BirdPicture::mouseReleaseEvent(QMouseEvent* e) { emit released(e->position().toPoint(), e->button()); }
void BirdPicture::leaveEvent(QEvent*) { emit left(); }

}  // namespace tnb
