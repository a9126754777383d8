// The sun's and moon's paths in the zoom-up's frame: the side by view azimuth, the steps, the
// disc radius, columns across north, the pointer readout and the moon's phase shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/DayCount.h"
#include "astro/ZoomSkyPath.h"

namespace tnb {
namespace {

constexpr double kMinute = 1.0 / 1440;

TEST(ZoomSkyPathTest, RisingOrSettingSideByViewAzimuthWithWholeMinuteSteps) {
  Ephemeris e;
  e.SetObserver(35.68f, 139.77f, 0);
  const double day = DayCountOf(2024, 3, 20);
  struct Case { float view; bool setting; double step; bool sun; };
  for (const Case c : {Case{90, false, 5, true}, Case{180, true, -5, true}, Case{270, true, -5, true},
                       Case{100, false, 2, false}, Case{250, true, -2, false}}) {
    SCOPED_TRACE(::testing::Message() << "view " << c.view << (c.sun ? " sun" : " moon"));
    const ZoomSkyFrame frame{c.view - 10, 60, 500, c.view};
    const ZoomSkyPath path = c.sun ? SunZoomPath(e, day, frame) : MoonZoomPath(e, day, frame);
    EXPECT_EQ(path.setting, c.setting);
    const double t0 = path.points[0].time * 1440;
    EXPECT_NEAR(t0, std::round(t0), 1e-4) << "the seconds are removed";
    for (size_t r = 1; r < path.points.size(); ++r)
      EXPECT_NEAR((path.points[r].time - path.points[r - 1].time) / kMinute, c.step, 1e-4);
  }
}

TEST(ZoomSkyPathTest, SunDiscRadiusFromTheSemidiameterAtTheZoomScale) {
  Ephemeris e;
  e.SetObserver(35.68f, 139.77f, 0);
  // Around the equinox the sun's semidiameter is 0.268°: 60 px per degree give a radius of 16.
  const ZoomSkyPath path = SunZoomPath(e, DayCountOf(2024, 3, 20), {80, 60, 500, 90});
  EXPECT_EQ(path.radius, 16);
  // The equinox sunrise lies near azimuth 90, ten degrees right of the left edge, on the horizon row.
  EXPECT_NEAR(path.points[0].x, 600, 90);
  EXPECT_NEAR(path.points[0].y, 500, 60);
  EXPECT_LT(path.points[30].y, path.points[0].y) << "the sun climbs";
}

TEST(ZoomSkyPathTest, ColumnsAcrossNorthStayInOnePiece) {
  const ZoomSkyFrame frame{350, 10, 0, 0};
  EXPECT_EQ(ZoomSkyColumn(355, frame), 50);
  EXPECT_EQ(ZoomSkyColumn(5, frame), 150);
  EXPECT_EQ(ZoomSkyColumn(349, frame), -10);
}

TEST(ZoomSkyPathTest, SunReadoutInterpolatesTimeAndRowBetweenPoints) {
  ZoomSkyPath rising, setting;
  for (int r = 0; r < kSkyPathPoints; ++r) {
    rising.points[static_cast<size_t>(r)] = {10 * r, 500 - 8 * r, 1000 + r * 5 * kMinute};
    setting.points[static_cast<size_t>(r)] = {400 - 10 * r, 500 - 8 * r, 2000 - r * 5 * kMinute};
  }
  const auto up = SunReadoutAt(rising, 15);
  ASSERT_TRUE(up.has_value());
  EXPECT_NEAR((up->time - 1000) * 86400, 450, 1e-3);  // 1.5 steps of 300 s
  EXPECT_EQ(up->row, 488);
  const auto down = SunReadoutAt(setting, 395);
  ASSERT_TRUE(down.has_value());
  EXPECT_NEAR((down->time - 2000) * 86400, -150, 1e-3);
  EXPECT_EQ(down->row, 496);
  EXPECT_FALSE(SunReadoutAt(rising, -1).has_value());
  EXPECT_FALSE(SunReadoutAt(rising, 301).has_value());
}

TEST(ZoomSkyPathTest, MoonPhaseShapes) {
  // Near full: white circles only.
  MoonPhaseShape full = MoonPhase(15.2, 20, false);
  EXPECT_TRUE(full.fullCircle);
  EXPECT_FALSE(full.dottedCircle);
  EXPECT_FALSE(full.phase);
  // A disc too small for a phase is a full circle whatever the age; a new moon is dotted.
  EXPECT_TRUE(MoonPhase(7, 5, false).fullCircle);
  EXPECT_FALSE(MoonPhase(7, 5, false).phase);
  EXPECT_TRUE(MoonPhase(0.3, 20, true).dottedCircle);
  EXPECT_TRUE(MoonPhase(29.2, 20, true).dottedCircle);
  // First quarter: k ≈ −0.004, the terminator is straight.
  const MoonPhaseShape quarter = MoonPhase(7.4, 20, false);
  EXPECT_TRUE(quarter.phase);
  EXPECT_FALSE(quarter.curvedTerminator);
  EXPECT_EQ(quarter.limbStart, 315);
  EXPECT_EQ(quarter.lineFrom, QPoint(-14, -14));
  EXPECT_EQ(quarter.lineTo, QPoint(14, 14));
  EXPECT_EQ(MoonPhase(7.4, 20, true).lineFrom, QPoint(14, -14));
  // A young moon on the east side: k = 0.800, l = 24, θ = 38.66°.
  const MoonPhaseShape east = MoonPhase(3.0, 30, false);
  EXPECT_TRUE(east.curvedTerminator);
  EXPECT_EQ(east.arcRadius, 31);
  EXPECT_EQ(east.sweep, 155);
  EXPECT_NEAR(east.startAngle, 327.68, 0.01);
  EXPECT_EQ(east.centreOffset, QPoint(-5, 5));
  EXPECT_EQ(east.poleOffset, QPoint(21, 21));
  // The same moon on the west side turns the other way.
  const MoonPhaseShape west = MoonPhase(3.0, 30, true);
  EXPECT_EQ(west.limbStart, 225);
  EXPECT_NEAR(west.startAngle, 237.68, 0.01);
  EXPECT_EQ(west.centreOffset, QPoint(-5, -5));
  EXPECT_EQ(west.poleOffset, QPoint(-21, 21));
  // Waning limbs start at 45 (west) and 135 (east).
  EXPECT_EQ(MoonPhase(20, 30, true).limbStart, 45);
  EXPECT_EQ(MoonPhase(20, 30, false).limbStart, 135);
}

TEST(ZoomSkyPathTest, LimbStartIsTruncatedAfterTheOffset) {
  // 315°: (cos, −sin) · 20 = (14.14, 14.14) from the centre.
  EXPECT_EQ(LimbStart(QPoint(100, 100), 315, 20), QPoint(114, 114));
  // 225°: (−14.14, 14.14); 100 − 14.14 truncates to 85.
  EXPECT_EQ(LimbStart(QPoint(100, 100), 225, 20), QPoint(85, 114));
}

}  // namespace
}  // namespace tnb
