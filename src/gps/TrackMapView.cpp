/*
 * Paints the track once into an image and afterwards only moves a round marker over it, using the
 * scale that the drawing returned. Draw must therefore come before MarkPoint, and again after the
 * widget changes size.
 */
#include "gps/TrackMapView.h"

#include <QFrame>

#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"

namespace tnb {

namespace {
// The 6 px border radius below and kMarkerHalf in TrackViews.cpp are half of this, so the three
// change together.
constexpr int kMarkerSize = 12;
}  // namespace

TrackMapView::TrackMapView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel23"));
  resize(kSize, kSize);
  picture_ = new ImageBox(QStringLiteral("Image23"), this);
  picture_->setGeometry(rect());
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  marker_ = Named(new QFrame(this), "Shape2");
  marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
  marker_->resize(kMarkerSize, kMarkerSize);
  marker_->setStyleSheet(QStringLiteral("background: red; border: 1px solid black; border-radius: 6px;"));
}

void TrackMapView::Draw(const GpsTrack& track) {
  QImage map(size(), QImage::Format_RGB32);
  scale_ = DrawTrackMap(map, track);
  picture_->setGeometry(rect());
  picture_->setImage(map);
}

void TrackMapView::MarkPoint(const TrackPoint& point) {
  marker_->move(scale_.markerAt(point.lat, point.lon));
  marker_->raise();
}

}  // namespace tnb
