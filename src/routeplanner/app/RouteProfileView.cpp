/*
 * Holds the profile as an image that is drawn into from outside through picture(), and copies it
 * to the widget on every paint.
 */
#include "RouteProfileView.h"

#include <QMouseEvent>
#include <QPainter>

namespace tnb {

RouteProfileView::RouteProfileView(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt reports moves only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  ClearPicture();
}

void RouteProfileView::ClearPicture() {
  picture_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  picture_.fill(Qt::white);
  update();
}

void RouteProfileView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void RouteProfileView::resizeEvent(QResizeEvent* event) {
  if (picture_.size() != size()) {
    QImage grown(size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is whitened before the old drawing is copied to its
    // top left corner.
    grown.fill(Qt::white);
    QPainter(&grown).drawImage(0, 0, picture_);
    picture_ = grown;
  }
  QWidget::resizeEvent(event);
}

void RouteProfileView::mouseMoveEvent(QMouseEvent* event) { emit pointerMoved(event->position().toPoint()); }

void RouteProfileView::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->position().toPoint(), event->button());
}

}  // namespace tnb
