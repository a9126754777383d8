/*
 * Shows the speed bar as a child picture with a press mark above it, and passes mouse activity on
 * as signals. A new track or a new size redraws the whole picture at the widget's size. Presses
 * only emit a signal; the mark moves when the owner calls MarkPress, and PointAt translates a
 * reported x to a track point using the current width.
 */
#include "gps/GpsBarView.h"

#include <QFrame>
#include <QMouseEvent>

#include "gps/GpsBar.h"
#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"

namespace tnb {

namespace {
constexpr int kPressMarkWidth = 2;
}  // namespace

GpsBarView::GpsBarView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlGPSbar"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Without tracking, Qt reports moves only while a button is held down.
  setMouseTracking(true);
  picture_ = new ImageBox(QStringLiteral("Image16"), this);
  // Mouse events pass through the picture, and likewise the mark, to this widget; otherwise the
  // children covering it would receive them first.
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  pressMark_ = Named(new QFrame(this), "Shape6");
  pressMark_->setAutoFillBackground(true);
  QPalette black = pressMark_->palette();
  black.setColor(QPalette::Window, Qt::black);
  pressMark_->setPalette(black);
  pressMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  pressMark_->hide();
}

void GpsBarView::SetTrack(const GpsTrack* track, const QVector<int>& linkedPoints) {
  // Only the pointer is kept, while the point list is copied. Changes made inside the track later
  // show only after another redraw.
  track_ = track;
  linkedPoints_ = linkedPoints;
  Redraw();
}

void GpsBarView::Redraw() {
  picture_->setGeometry(rect());
  if (width() <= 0 || height() <= 0) return;
  QImage bar(size(), QImage::Format_RGB32);
  static const GpsTrack kNoTrack;
  // An empty track stands in for none, so the old picture is still cleared to white.
  DrawGpsBar(bar, track_ ? *track_ : kNoTrack, linkedPoints_);
  picture_->setImage(bar);
  // Only the mark's size follows the widget; its x stays where the last press put it.
  pressMark_->resize(kPressMarkWidth, height());
}

int GpsBarView::PointAt(int x) const { return track_ ? GpsBarPointAt(x, track_->count(), width()) : 0; }

void GpsBarView::MarkPress(int x) {
  pressMark_->setGeometry(x, 0, kPressMarkWidth, height());
  pressMark_->show();
  pressMark_->raise();
}

void GpsBarView::HidePressMark() { pressMark_->hide(); }

void GpsBarView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Redraw();
}

void GpsBarView::mouseMoveEvent(QMouseEvent* event) {
  emit pointerMoved(event->position().toPoint().x());
  QWidget::mouseMoveEvent(event);
}

void GpsBarView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed(event->position().toPoint().x());
  QWidget::mousePressEvent(event);
}

void GpsBarView::leaveEvent(QEvent* event) {
  emit pointerLeft();
  QWidget::leaveEvent(event);
}

}  // namespace tnb
