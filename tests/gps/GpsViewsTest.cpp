// The GPS bar, the small track map and the profile, drawn into pictures.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "gps/GpsBar.h"
#include "gps/TrackViews.h"

namespace tnb {
namespace {

class GpsViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QGuiApplication::instance()) {
      static int argc = 1;
      static char name[] = "gps_views_test";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);
    }
  }
};

constexpr double kMinute = 1.0 / 1440;
constexpr double kKmPerDegreeLat = 60 * 1.852;

// A walk north along one meridian: point i + 1 after i minutes, legs at the given speeds (km/h).
GpsTrack Walk(const QVector<double>& speeds, const QVector<float>& elevations = {}) {
  GpsTrack t;
  double lat = 35.0;
  for (int i = 0; i <= speeds.size(); ++i) {
    TrackPoint p;
    p.lat = static_cast<float>(lat);
    p.lon = 138.0f;
    p.time = 40000 + i * kMinute;
    if (i < elevations.size()) {
      p.elevation = elevations[i];
      p.hasElevation = true;
    }
    t.points << p;
    if (i < speeds.size()) lat += speeds[i] / 60 / kKmPerDegreeLat;
  }
  return t;
}

// Rows of column x that are pure red.
int RedRows(const QImage& img, int x) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) n += img.pixelColor(x, y) == QColor(Qt::red);
  return n;
}

TEST_F(GpsViewsTest, SpeedBarHeights) {
  EXPECT_EQ(SpeedBarHeight(4), 2);
  EXPECT_EQ(SpeedBarHeight(40), 17);
  EXPECT_EQ(SpeedBarHeight(300), 17);
  EXPECT_EQ(SpeedBarHeight(0), 0);
  EXPECT_EQ(SpeedBarHeight(HUGE_VAL), 17);
  EXPECT_EQ(SpeedBarHeight(NAN), 17);

  // Walking 4 km/h, then 40 km/h, then standing, then a repeated time: bars of 2, 17, 0, 17 pixels.
  GpsTrack t = Walk({4, 40, 0, 4});
  t.points[4].time = t.points[3].time;
  EXPECT_NEAR(TrackSpeedKmh(t, 2), 4, 0.01);
  QImage bar(200 + 100, 30, QImage::Format_RGB32);
  DrawGpsBar(bar, t, {});
  const int heights[] = {2, 17, 0, 17};
  for (int k = 2; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const int x = GpsBarX(k, 5, bar.width());
    EXPECT_EQ(x, 40 + 40 * k);
    EXPECT_EQ(RedRows(bar, x), heights[k - 2]);
    EXPECT_EQ(RedRows(bar, x - 1), heights[k - 2]);  // the pen is 3 pixels wide
    EXPECT_EQ(RedRows(bar, x + 2), 0);
    if (heights[k - 2] > 0) {
      EXPECT_EQ(bar.pixelColor(x, 19), QColor(Qt::red));
    }
  }
  EXPECT_EQ(bar.pixelColor(45, 21), QColor(128, 255, 255));
  EXPECT_EQ(bar.pixelColor(10, 10), QColor(Qt::white));
}

TEST_F(GpsViewsTest, PhotoDotsAndEmptyTrack) {
  const GpsTrack t = Walk({4, 4, 4, 4});
  QImage bar(300, 30, QImage::Format_RGB32);
  DrawGpsBar(bar, t, {3, 0, 99});
  const int x = GpsBarX(3, 5, 300);
  EXPECT_EQ(bar.pixelColor(x, 20), QColor(Qt::white));  // inside the dot, over the strip
  EXPECT_EQ(bar.pixelColor(x, 17), QColor(Qt::black));  // its outline
  QImage empty(300, 30, QImage::Format_RGB32);
  DrawGpsBar(empty, GpsTrack{}, {1});
  EXPECT_EQ(empty.pixelColor(100, 10), QColor(Qt::white));
}

TEST_F(GpsViewsTest, PointerPlaces) {
  EXPECT_EQ(GpsBarPointAt(190, 1000, 400), 500);  // round(150 / 300 · 1000)
  EXPECT_EQ(GpsBarPointAt(40, 1000, 400), 0);
  EXPECT_EQ(GpsBarPointAt(41, 1000, 400), 3);
  EXPECT_EQ(GpsBarPointAt(41, 10, 400), 1);    // kept within 1..count
  EXPECT_EQ(GpsBarPointAt(399, 10, 400), 10);
  EXPECT_EQ(GpsBarPointAt(100, 0, 400), 0);
  EXPECT_EQ(GpsBarPointAt(100, 10, 90), 0);    // a bar too narrow for a plot
  EXPECT_EQ(ProfileMarkerX(500, 1000, 250), 140);
}

TEST_F(GpsViewsTest, ReadoutText) {
  GpsTrack t = Walk({4}, {1234.5f, 1235.5f});
  t.points[0].time = 43743 + (1 * 3600 + 23 * 60 + 45) / 86400.0;  // 2019-10-05 01:23:45 UTC
  EXPECT_EQ(GpsBarReadout(t, 1, "2.3"), "2019/10/05 10:23:45\r\n行程: 2.3Km  GPS標高: 1234 m\r\n");
  EXPECT_TRUE(GpsBarReadout(t, 2, "2.4").endsWith("GPS標高: 1236 m\r\n"));
}

TEST_F(GpsViewsTest, ProfileStepsAndLabels) {
  struct Case {
    double range;
    int step;
  };
  for (const Case c : {Case{50, 20}, Case{149.9, 20}, Case{150, 50}, Case{399, 50}, Case{400, 100}, Case{999, 100},
                       Case{1000, 200}, Case{1999, 200}, Case{2000, 500}, Case{3700, 500}})
    EXPECT_EQ(ProfileGridStep(c.range), c.step) << c.range;

  const GpsTrack t = Walk({4, 4, 4}, {1013, 1480, 1200, 1100});
  QImage profile(300, 200, QImage::Format_RGB32);
  const ProfileScale s = DrawTrackProfile(profile, t);
  EXPECT_EQ(s.lowest, 1000);
  EXPECT_EQ(s.range, 480);
  EXPECT_EQ(s.step, 100);
  EXPECT_EQ(s.labels, QVector<int>({1000, 1100, 1200, 1300, 1400}));
  // The grid line of 1400 m: bottom 180 − ⌊400 / 480 · 150⌋ = 55.
  EXPECT_EQ(profile.pixelColor(200, 55), QColor(200, 200, 255));
  // The bar of point 2 (1480 m) reaches 180 − ⌊480 / 480 · 150⌋ = 30 at x = 40 + ⌊2 / 4 · 250⌋ = 165.
  EXPECT_EQ(profile.pixelColor(165, 31), QColor(Qt::green));
  EXPECT_EQ(profile.pixelColor(165, 29), QColor(Qt::white));

  const GpsTrack flat = Walk({4}, {0, 0});  // sea level: range at least 50
  const ProfileScale f = DrawTrackProfile(profile, flat);
  EXPECT_EQ(f.lowest, 0);
  EXPECT_EQ(f.range, 50);
  EXPECT_EQ(f.labels, QVector<int>({0, 20}));  // n runs to ⌊highest / step⌋ + 1
}

TEST_F(GpsViewsTest, SmallMapScale) {
  GpsTrack t = Walk({6, 6});  // 0.2 km north: taller than wide
  t.points[2].lon = 138.001f;
  QImage map(200, 100, QImage::Format_RGB32);
  const TrackMapScale s = DrawTrackMap(map, t);
  const double dLat = static_cast<double>(t.points[2].lat) - static_cast<double>(t.points[0].lat);
  EXPECT_NEAR(s.ky, 0.9 * 100 / dLat, 1e-6 * s.ky);
  EXPECT_DOUBLE_EQ(s.kx, 0.8 * s.ky);
  // The first point lies at the bottom of the drawn track, 5 % above the picture's bottom edge.
  const QPoint first = s.markerAt(t.points[0].lat, t.points[0].lon) + QPoint(6, 6);
  EXPECT_NEAR(first.y(), 95, 1);
  int blue = 0;
  for (int x = first.x() - 2; x <= first.x() + 2; ++x) blue += map.pixelColor(x, first.y() - 3) == QColor(Qt::blue);
  EXPECT_GE(blue, 1);  // the track runs north from there
  EXPECT_EQ(map.pixelColor(5, 5), QColor(Qt::yellow));

  GpsTrack one = Walk({});
  const TrackMapScale o = DrawTrackMap(map, one);  // no extent: drawn at the centre
  EXPECT_EQ(o.markerAt(one.points[0].lat, one.points[0].lon), QPoint(94, 44));
}

}  // namespace
}  // namespace tnb
