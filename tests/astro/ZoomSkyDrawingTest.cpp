// The sun's and moon's discs over a zoom-up picture: red sun circles, the moon's yellow path with
// its phase, both placed where the path points lie.
#include <gtest/gtest.h>

#include <QImage>

#include "astro/DayCount.h"
#include "astro/ZoomSkyDrawing.h"

namespace tnb {
namespace {

class ZoomSkyDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ephemeris_.SetObserver(35.68f, 139.77f, 0);
    picture_ = QImage(1200, 700, QImage::Format_RGB32);
    picture_.fill(QColor(40, 80, 40));
  }
  int CountNear(const QColor& colour, QPoint c, int reach) const {
    int n = 0;
    for (int y = c.y() - reach; y <= c.y() + reach; ++y)
      for (int x = c.x() - reach; x <= c.x() + reach; ++x)
        if (picture_.rect().contains(x, y)) n += picture_.pixelColor(x, y) == colour;
    return n;
  }
  Ephemeris ephemeris_;
  QImage picture_;
};

TEST_F(ZoomSkyDrawingTest, SunDiscsAtThePathPoints) {
  const ZoomSkyFrame frame{80, 60, 600, 90};
  const ZoomSkyPath path = DrawSunInZoomUp(picture_, ephemeris_, DayCountOf(2024, 3, 20), frame);
  ASSERT_EQ(path.radius, 16);
  const QPoint first(path.points[0].x, path.points[0].y);
  // The circle's rim is red; its middle keeps the ground where the polyline does not pass.
  EXPECT_GT(CountNear(Qt::red, first + QPoint(-path.radius, 0), 2), 0);
  EXPECT_GT(CountNear(Qt::red, first + QPoint(0, path.radius), 2), 0);
}

TEST_F(ZoomSkyDrawingTest, MoonPathWithItsPhase) {
  // 2024-03-10 is a new moon; ten days on the moon is waxing gibbous, rising in the east.
  const double day = DayCountOf(2024, 3, 20);
  const ZoomSkyPath path = DrawMoonInZoomUp(picture_, ephemeris_, day, {50, 60, 600, 60});
  EXPECT_FALSE(path.setting);
  EXPECT_GE(path.radius, 14);
  int yellow = 0;
  for (const SkyPathPoint& p : path.points) yellow += CountNear(Qt::yellow, QPoint(p.x, p.y), path.radius + 2);
  EXPECT_GT(yellow, 0) << "the limb and the path are yellow";
}

}  // namespace
}  // namespace tnb
