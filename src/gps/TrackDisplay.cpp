/*
 * Ties four sibling widgets on the map screen to one borrowed track: the bar's pointer signals
 * drive the read-out, the map marker and the profile line. ShowTrack renders the map and profile
 * once, and pointer moves then only shift markers over the finished pictures. The track is held by
 * pointer, not copied, so the caller must keep it alive until Clear or another ShowTrack. Point
 * numbers start at 1, and 0 means no point.
 */
#include "gps/TrackDisplay.h"

#include <QLabel>

#include "geo/Numeric.h"
#include "gps/GpsBar.h"
#include "gps/GpsBarView.h"
#include "gps/TrackMapView.h"
#include "gps/TrackProfileView.h"
#include "shell/NamedWidget.h"

namespace tnb {

namespace {
constexpr int kReadoutGap = 5;  // between the read-out and the top of the bar
}  // namespace

TrackDisplay::TrackDisplay(QWidget* screen) : QObject(screen) {
  bar_ = new GpsBarView(screen);
  bar_->hide();
  profile_ = new TrackProfileView(screen);
  profile_->hide();
  map_ = new TrackMapView(screen);
  map_->hide();
  readout_ = Named(new QLabel(screen), "Memo10");
  readout_->setTextFormat(Qt::PlainText);
  readout_->setStyleSheet(QStringLiteral("background: white; border: 1px solid #808080; padding: 2px;"));
  readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
  readout_->hide();
  connect(bar_, &GpsBarView::pointerMoved, this, &TrackDisplay::PointerAt);
  connect(bar_, &GpsBarView::pointerLeft, this, &TrackDisplay::HidePointerViews);
  connect(bar_, &GpsBarView::pressed, this, &TrackDisplay::Press);
}

void TrackDisplay::ShowTrack(const GpsTrack* track, const QVector<int>& linkedPoints) {
  // An empty track is stored as null, so later code needs to test only the pointer.
  track_ = track && !track->empty() ? track : nullptr;
  linkedPoints_ = linkedPoints;
  HidePointerViews();
  bar_->HidePressMark();
  bar_->SetTrack(track_, linkedPoints_);
  // The small views keep their old pictures here, but HidePointerViews has already hidden them.
  if (!track_) return;
  map_->Draw(*track_);
  profile_->Draw(*track_);
}

void TrackDisplay::SetLinkedPoints(const QVector<int>& linkedPoints) {
  linkedPoints_ = linkedPoints;
  bar_->SetTrack(track_, linkedPoints_);
}

void TrackDisplay::Clear() {
  // ShowTrack leaves the distance texts alone, so they are dropped here.
  distanceTexts_.clear();
  ShowTrack(nullptr, {});
}

void TrackDisplay::PointerAt(int x) {
  const int k = bar_->PointAt(x);
  if (k == 0) {
    HidePointerViews();
    return;
  }
  const TrackPoint& point = track_->points[k - 1];
  // value() gives an empty string while no distance text exists for this point.
  QString text = GpsBarReadout(*track_, k, distanceTexts_.value(k - 1));
  text.remove(QLatin1Char('\r'));
  readout_->setText(text.trimmed());
  // The label must take its new size before the move, which uses its width and height. With the
  // bar at 10, x = 100 and a width of 80, the left edge is 100 + 10 - 40 = 70.
  readout_->adjustSize();
  readout_->move(x + bar_->x() - static_cast<int>(RoundHalfEven(readout_->width() / 2.0)),
                 bar_->y() - readout_->height() - kReadoutGap);
  map_->MarkPoint(point);
  profile_->MarkPoint(k, track_->count());
  map_->show();
  map_->raise();
  readout_->show();
  readout_->raise();
  profile_->show();
  profile_->raise();
}

void TrackDisplay::HidePointerViews() {
  readout_->hide();
  map_->hide();
  profile_->hide();
}

void TrackDisplay::MarkPoint(int k) {
  // The mark is centred on the point's column.
  constexpr int kMarkHalfWidth = 3;
  if (!track_ || k < 1 || k > track_->count()) {
    bar_->HidePressMark();
    return;
  }
  bar_->MarkPress(GpsBarX(k, track_->count(), bar_->width()) - kMarkHalfWidth);
}

void TrackDisplay::Press(int x) {
  const int k = bar_->PointAt(x);
  if (k == 0) return;
  bar_->MarkPress(x);
  emit pointPressed(k);
}

}  // namespace tnb
