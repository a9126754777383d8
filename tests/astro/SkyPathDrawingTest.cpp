// The sun and moon paths over a panorama picture: colours, marks, the sky mode and the points
// the view is centred on.
#include <gtest/gtest.h>

#include <QImage>

#include "astro/DayCount.h"
#include "astro/SkyPathDrawing.h"

namespace tnb {
namespace {

constexpr int kHorizonRow = 700;
const QColor kGround(40, 80, 40);

class SkyPathDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ephemeris_.SetObserver(35.68f, 139.77f, 0);
    picture_ = QImage(360 * 25, 1000, QImage::Format_RGB32);
    picture_.fill(kGround);
  }
  int Count(const QColor& colour, int x0, int x1) const {
    int n = 0;
    for (int y = 0; y < picture_.height(); ++y)
      for (int x = std::max(0, x0); x < std::min(picture_.width(), x1); ++x) n += picture_.pixelColor(x, y) == colour;
    return n;
  }
  Ephemeris ephemeris_;
  AppState state_;
  QImage picture_;
};

TEST_F(SkyPathDrawingTest, SunPathsOfThePickedDateAndTheSolstices) {
  SkyPathMarks marks;
  marks.moonPathDrawn = true;
  const double picked = DayCountOf(2024, 3, 20);
  DrawSunPathsOnPanorama(picture_, state_, ephemeris_, picked, 2024, kHorizonRow, marks);
  EXPECT_EQ(state_.skyMode, 1);
  EXPECT_FLOAT_EQ(state_.darkFactor, 0.5f);
  EXPECT_TRUE(marks.sunPathDrawn);
  EXPECT_FALSE(marks.moonPathDrawn);
  // The equinox sun rises near azimuth 90 and sets near 270.
  EXPECT_NEAR(marks.sunriseX / 25.0, 89.5, 1.5);
  EXPECT_NEAR(marks.sunsetX / 25.0, 270.5, 1.5);
  EXPECT_EQ(CentredScroll(marks.sunriseX, 1000), marks.sunriseX - 500);
  // Red marks at the picked date, yellow ones at the solstices (about 60 and 118 degrees for sunrise).
  EXPECT_GT(Count(Qt::red, marks.sunriseX - 20, marks.sunriseX + 300), 200);
  EXPECT_GT(Count(Qt::yellow, 55 * 25, 66 * 25), 100);
  EXPECT_GT(Count(Qt::yellow, 112 * 25, 124 * 25), 100);
  EXPECT_EQ(Count(Qt::yellow, 180 * 25, 200 * 25), 0);  // nothing near the south
  EXPECT_GT(Count(QColor(225, 225, 255), marks.sunriseX, marks.sunriseX + 400), 100);  // time labels
}

TEST_F(SkyPathDrawingTest, MoonPathsOfThePickedDate) {
  SkyPathMarks marks;
  marks.sunPathDrawn = true;
  DrawMoonPathOnPanorama(picture_, state_, ephemeris_, DayCountOf(2024, 6, 21), kHorizonRow, marks);
  EXPECT_EQ(state_.skyMode, 2);
  EXPECT_TRUE(marks.moonPathDrawn);
  EXPECT_FALSE(marks.sunPathDrawn);
  EXPECT_NEAR(marks.moonriseX / 25.0, 125.5, 1.5);
  EXPECT_NEAR(marks.moonsetX / 25.0, 236, 1.5);
  EXPECT_GT(Count(Qt::yellow, marks.moonriseX - 20, marks.moonriseX + 300), 200);
  EXPECT_EQ(Count(Qt::red, 0, picture_.width()), 0);
}

}  // namespace
}  // namespace tnb
