/*
 * Paints the elevation profile once into an image and then only slides a thin line across it. The
 * line's column comes from the current widget width, so after a resize Draw must run again before
 * picture and line agree.
 */
#include "gps/TrackProfileView.h"

#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"

namespace tnb {

namespace {
constexpr int kLineWidth = 2;
}  // namespace

TrackProfileView::TrackProfileView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel20"));
  resize(kWidth, kHeight);
  picture_ = new ImageBox(QStringLiteral("Image22"), this);
  picture_->setGeometry(rect());
  picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
  line_ = NamedPanel(this, "Panel28", Qt::red);
  line_->setAttribute(Qt::WA_TransparentForMouseEvents);
  line_->resize(kLineWidth, kHeight);
}

void TrackProfileView::Draw(const GpsTrack& track) {
  QImage profile(size(), QImage::Format_RGB32);
  scale_ = DrawTrackProfile(profile, track);
  picture_->setGeometry(rect());
  picture_->setImage(profile);
  // The widget may have been resized since construction, so the line takes the current height.
  line_->resize(kLineWidth, height());
}

void TrackProfileView::MarkPoint(int k, int count) {
  line_->move(ProfileMarkerX(k, count, width()), 0);
  line_->raise();
}

}  // namespace tnb
