/*
 * Checks the arithmetic behind a scrolling window on the panorama strip, a closed circle of 9000
 * columns. At 25 pixels per degree that is 360°, so scroll positions, azimuths and the search for
 * the object under the pointer all have to carry on across north. The remaining tests cover the
 * direction disc, the hover label and the angle buttons, with plain values and no widget.
 */
#include <gtest/gtest.h>

#include "render/PanoramaGeometry.h"
#include "render/StripWindow.h"

using namespace tnb;

TEST(StripWindowTest, WindowPastTheEndContinuesAtTheStart) {
  // Each column of the strip carries its own number in red and green.
  QImage strip(kLabelledWidth, 4, QImage::Format_RGB32);
  // Two channels are needed because a column number exceeds 255: 8999 is stored as green 35 and
  // red 39, and 35 × 256 + 39 gives it back.
  for (int x = 0; x < kLabelledWidth; ++x)
    for (int y = 0; y < 4; ++y) strip.setPixel(x, y, qRgb(x & 0xff, x >> 8, 0));
  auto column = [](const QImage& img, int x) { return qRed(img.pixel(x, 1)) + (qGreen(img.pixel(x, 1)) << 8); };
  // Only 1000 columns remain from 8000 to the end, so the last 500 come from the start of the
  // strip.
  const QImage w = StripWindowPicture(strip, 8000, 1500, kLabelledWidth);
  ASSERT_EQ(w.width(), 1500);
  EXPECT_EQ(column(w, 0), 8000);
  EXPECT_EQ(column(w, 999), 8999);
  EXPECT_EQ(column(w, 1000), 0);
  EXPECT_EQ(column(w, 1499), 499);
  const QImage inside = StripWindowPicture(strip, 100, 1500, kLabelledWidth);
  EXPECT_EQ(column(inside, 0), 100);
  EXPECT_EQ(column(inside, 1499), 1599);
}

TEST(StripWindowTest, ScrollWrapsAndFlingStepsFollowTheReleaseSpeed) {
  EXPECT_EQ(WrapScroll(9100, kLabelledWidth), 100);
  EXPECT_EQ(WrapScroll(9000, kLabelledWidth), 9000);  // only above the width wraps
  EXPECT_EQ(WrapScroll(-100, kLabelledWidth), 8900);
  // The step is ten times the speed in pixels per millisecond: 12 / 4 × 10 = 30, and 7 / 3 × 10 =
  // 23.3 becomes 23.
  EXPECT_EQ(FlingStep(12, 4), 30);
  EXPECT_EQ(FlingStep(-12, 4), -30);
  EXPECT_EQ(FlingStep(5, 0), 50);  // dt at least 1 ms
  EXPECT_EQ(FlingStep(7, 3), 23);  // truncated
}

TEST(StripWindowTest, VisibleAzimuthsAcrossNorth) {
  const VisibleAzimuths a = VisibleAzimuthsOf(0, 1000, 25);
  EXPECT_FLOAT_EQ(a.left, 0);
  EXPECT_FLOAT_EQ(a.right, 40);
  EXPECT_FLOAT_EQ(a.centre, 20);
  // The right edge is (8500 + 1000) / 25 = 380, brought back to 20, while the centre is exactly
  // 360 and stays.
  const VisibleAzimuths b = VisibleAzimuthsOf(8500, 1000, 25);  // 340° … 20°
  EXPECT_FLOAT_EQ(b.left, 340);
  EXPECT_FLOAT_EQ(b.right, 20);
  EXPECT_FLOAT_EQ(b.centre, 360);  // brought back only when above 360
  const VisibleAzimuths c = VisibleAzimuthsOf(8000, 1500, 25);  // 320° … 20°
  EXPECT_FLOAT_EQ(c.centre, 350);
  // The azimuth's column minus half the window: 180 × 25 − 612 = 3888.
  EXPECT_EQ(CentreScroll(180, 1224, 25), 3888);
}

TEST(StripWindowTest, DirectionDiscTurnsTowardsThePress) {
  struct Case {
    int x, y;
    float azimuth;
  };
  // A 70 × 70 disc: centre (35, 35).
  const Case cases[] = {{35, 60, 180}, {35, 10, 360}, {60, 35, 90}, {10, 35, 270}, {35, 35, 0},
                        {60, 10, 45},  {60, 60, 135}, {10, 60, 225}, {10, 10, 315}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(DiscAzimuth(c.x, c.y, 70, 70), c.azimuth) << c.x << "," << c.y;
  EXPECT_EQ(DiscScroll(180, 1224, 25, kLabelledWidth), 3888);
  // 250 − 612 is negative, so one strip width is added, giving 8638.
  EXPECT_EQ(DiscScroll(10, 1224, 25, kLabelledWidth), 250 - 612 + kLabelledWidth);
}

TEST(StripWindowTest, HoverPicksTheNearerVisibleObject) {
  std::vector<LabelCandidate> c(4);
  c[0].x = 1000; c[0].y = 300; c[0].visible = true;
  c[1].x = 1010; c[1].y = 300; c[1].visible = true;
  c[2].x = 1004; c[2].y = 300; c[2].visible = false;  // hidden objects are never picked
  c[3].x = 8995; c[3].y = 200; c[3].visible = true;   // just west of north
  // The distance is |dx| + |dy|: 3 + 5 = 8 to the first object against 7 + 5 = 12 to the second.
  // The hidden one would win with 6 if it were not skipped.
  EXPECT_EQ(HoveredCandidate(c, 1003, 305, 25), 0);
  EXPECT_EQ(HoveredCandidate(c, 1008, 305, 25), 1);
  EXPECT_EQ(HoveredCandidate(c, 1500, 300, 25), -1);
  EXPECT_EQ(HoveredCandidate(c, 1000, 349, 25), 0);   // sum 49
  EXPECT_EQ(HoveredCandidate(c, 1000, 350, 25), -1);  // sum 50 is too far
  EXPECT_EQ(HoveredCandidate(c, 5, 200, 25), 3);      // across the seam
  // Equal sums: the smaller vertical distance wins.
  std::vector<LabelCandidate> tie(2);
  tie[0].x = 100; tie[0].y = 120; tie[0].visible = true;  // |dx| 0, |dy| 20
  tie[1].x = 120; tie[1].y = 100; tie[1].visible = true;  // |dx| 20, |dy| 0
  EXPECT_EQ(HoveredCandidate(tie, 100, 100, 25), 1);
}

TEST(StripWindowTest, InformationLabelLinesAndColours) {
  LabelCandidate fuji;
  fuji.name = QStringLiteral("富士山");
  fuji.reading = QStringLiteral("ふじさん");
  fuji.elevation = 3776;
  fuji.distance = 42.4f;
  fuji.kind = 1;
  EXPECT_EQ(HoverText(fuji),
            QStringLiteral("  富士山  \n (ふじさん) \n 標高: 3776 m \n (100名山)\n距離: 42 km"));
  EXPECT_EQ(HoverColours(fuji).background, QColor(Qt::red));
  // The copy differs from the summit in kind alone, so the lines that disappear depend on kind and
  // not on empty fields.
  LabelCandidate point = fuji;
  point.kind = 22;
  EXPECT_EQ(HoverText(point), QStringLiteral("  富士山  \n距離: 42 km"));
  EXPECT_EQ(HoverColours(point).background, QColor(Qt::white));
  point.kind = 3;
  EXPECT_EQ(HoverColours(point).background, QColor(0, 192, 0));
  // The hint rounds the azimuth to the nearest degree; truncation would show 89.
  EXPECT_EQ(CompassBandHint(89.6f), QStringLiteral("Ctrlボタンで90度（真方位）方向に線が入った地図表示"));
}

// The result is the new pixels per degree, or 0 when the button's own angle is already set, so a
// caller must test for 0 before using it as a scale.
TEST(StripWindowTest, AngleButtonsRedrawOnlyWhenTheyChangeTheView) {
  EXPECT_EQ(AngleAfterClick(AngleButton::kWide, kAngleUp), 0);  // ▲ at 25 does nothing
  EXPECT_EQ(AngleAfterClick(AngleButton::kWide, kAngleStandard), kAngleUp);
  EXPECT_EQ(AngleAfterClick(AngleButton::kWide, kAngleDown), kAngleUp);
  EXPECT_EQ(AngleAfterClick(AngleButton::kStandard, kAngleStandard), 0);
  EXPECT_EQ(AngleAfterClick(AngleButton::kStandard, kAngleUp), kAngleStandard);
  EXPECT_EQ(AngleAfterClick(AngleButton::kNarrow, kAngleDown), 0);
  EXPECT_EQ(AngleAfterClick(AngleButton::kNarrow, kAngleUp), kAngleDown);
}
