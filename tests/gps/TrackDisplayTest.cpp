// The track views as widgets: where the pointer read-out, the small-map marker and the profile line
// go for the point under the pointer of the GPS bar, and what leaving and pressing the bar do.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWidget>

#include "gps/GpsBarView.h"
#include "gps/TrackDisplay.h"
#include "gps/TrackMapView.h"
#include "gps/TrackProfileView.h"
#include "shell/ImageBox.h"

namespace tnb {
namespace {

// n points along a line north-east, one a minute, climbing 1 m each.
GpsTrack Line(int n) {
  GpsTrack t;
  for (int i = 0; i < n; ++i) {
    TrackPoint p;
    p.time = 43743.0 + i / 1440.0;
    p.lat = static_cast<float>(35.0 + 0.0001 * i);
    p.lon = static_cast<float>(138.0 + 0.0002 * i);
    p.elevation = static_cast<float>(1000 + i);
    t.points.push_back(p);
  }
  return t;
}

void Move(QWidget* bar, int x) {
  const QPoint pos(x, 10);
  QMouseEvent e(QEvent::MouseMove, pos, bar->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &e);
}

class TrackDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.resize(800, 600);
    display = new TrackDisplay(&screen);
    display->bar()->setGeometry(30, 500, 400, 25);
    display->profile()->move(35, 300);
    display->trackMap()->move(285, 300);
    display->bar()->show();  // the window's layout shows the bar with a track
    screen.show();
  }
  bool Shown(QWidget* w) { return w->isVisibleTo(&screen); }

  QWidget screen;
  TrackDisplay* display = nullptr;
  GpsTrack track = Line(1000);
};

TEST_F(TrackDisplayTest, PointerShowsThePointUnderItOnTheReadoutMapAndProfile) {
  QStringList distances;
  for (int k = 1; k <= 1000; ++k) distances << QString::number(k * 0.01, 'f', 1);
  display->SetDistanceTexts(distances);
  display->ShowTrack(&track, {});
  // A bar 400 pixels wide with 1000 points: x = 190 is point round(150 / 300 · 1000) = 500.
  Move(display->bar(), 190);
  const TrackPoint& p = track.points[499];
  QLabel* readout = display->readout();
  EXPECT_EQ(readout->text(), QStringLiteral("2019/10/05 17:19:00\n行程: 5.0Km  GPS標高: 1499 m"));
  EXPECT_EQ(readout->x(), 190 + 30 - static_cast<int>(std::lround(readout->width() / 2.0)));
  EXPECT_EQ(readout->y() + readout->height() + 5, 500);
  EXPECT_EQ(display->trackMap()->marker_->pos(), display->trackMap()->scale().markerAt(p.lat, p.lon));
  EXPECT_EQ(display->profile()->line_->x(), ProfileMarkerX(500, 1000, TrackProfileView::kWidth));
  EXPECT_EQ(display->profile()->line_->x(), 500 * 190 / 1000 + 40);
  for (QWidget* w : {static_cast<QWidget*>(readout), static_cast<QWidget*>(display->trackMap()),
                     static_cast<QWidget*>(display->profile())})
    EXPECT_TRUE(Shown(w));
  // Left of the plot, and off the bar, they go.
  Move(display->bar(), 40);
  EXPECT_FALSE(Shown(readout));
  EXPECT_FALSE(Shown(display->profile()));
  Move(display->bar(), 41);
  EXPECT_TRUE(Shown(readout));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(display->bar(), &leave);
  EXPECT_FALSE(Shown(readout));
  EXPECT_FALSE(Shown(display->trackMap()));
}

TEST_F(TrackDisplayTest, PressReportsThePointAndMarksTheBar) {
  display->ShowTrack(&track, {});
  QSignalSpy pressed(display, &TrackDisplay::pointPressed);
  auto press = [&](int x) {
    const QPoint pos(x, 10);
    QMouseEvent e(QEvent::MouseButtonPress, pos, display->bar()->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(display->bar(), &e);
  };
  press(30);  // left of the plot: nothing
  EXPECT_TRUE(pressed.isEmpty());
  EXPECT_FALSE(Shown(display->bar()->pressMark_));
  press(340);  // the right end of the plot: the last point
  ASSERT_EQ(pressed.size(), 1);
  EXPECT_EQ(pressed.front().front().toInt(), 1000);
  EXPECT_TRUE(Shown(display->bar()->pressMark_));
  EXPECT_EQ(display->bar()->pressMark_->x(), 340);
}

TEST_F(TrackDisplayTest, BarFollowsItsSizeTheLinkedPhotosAndAClear) {
  display->ShowTrack(&track, {});
  EXPECT_EQ(display->bar()->picture_->image().size(), QSize(400, 25));
  display->bar()->resize(600, 25);
  EXPECT_EQ(display->bar()->picture_->image().size(), QSize(600, 25));
  // A photo on point 500 puts a white dot with a black ring under its bar.
  const int x = 40 + 250;
  EXPECT_NE(display->bar()->picture_->image().pixelColor(x, 22), QColor(Qt::black));
  display->SetLinkedPoints({500});
  const QImage& bar = display->bar()->picture_->image();
  EXPECT_EQ(bar.pixelColor(x, 20), QColor(Qt::white));
  EXPECT_EQ(bar.pixelColor(x, 23), QColor(Qt::black));
  // No track: the bar is blank and the pointer shows nothing.
  display->Clear();
  EXPECT_EQ(display->bar()->picture_->image().pixelColor(45, 5), QColor(Qt::white));
  Move(display->bar(), 190);
  EXPECT_FALSE(Shown(display->readout()));
}

}  // namespace
}  // namespace tnb
