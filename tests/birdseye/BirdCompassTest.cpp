#include <gtest/gtest.h>

#include "birdseye/BirdCompass.h"

namespace tnb {
namespace {

TEST(BirdCompass, BearingOfScreenVector) {
  const struct {
    double up, right, bearing;
  } cases[] = {{1, 0, 0},   {0, 1, 90},   {-1, 0, 180}, {0, -1, 270}, {1, 1, 45},
               {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 0, 270}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.up << "," << c.right);
    EXPECT_NEAR(BearingOfScreenVector(c.up, c.right), c.bearing, 1e-9);
  }
}

TEST(BirdCompass, ClickBelowKeepsTheViewAboveTurnsItRound) {
  const int c = kCompassWidth / 2;
  for (double d : {0.0, 90.0, 300.0}) {
    SCOPED_TRACE(d);
    EXPECT_NEAR(CompassClickDirection(d, c, kCompassCentreRow + 30), d, 1e-9);
    EXPECT_NEAR(CompassClickDirection(d, c, kCompassCentreRow - 30), std::fmod(d + 180, 360), 1e-9);
    // A click to the right puts the viewpoint to the right: the view turns to the left.
    EXPECT_NEAR(CompassClickDirection(d, c + 30, kCompassCentreRow), std::fmod(d + 270, 360), 1e-9);
  }
}

TEST(BirdCompass, DirectionTexts) {
  EXPECT_EQ(CompassText(90), QStringLiteral("270°　⇒ 90°"));
  EXPECT_EQ(CompassText(270.7), QStringLiteral("90°　⇒ 270°"));
  EXPECT_EQ(CompassRestText(0), QStringLiteral("180° ➡ 0°"));
  // The pointer straight above the centre: the viewpoint would stand at d, the view face d + 180.
  EXPECT_EQ(CompassPointerText(90, kCompassWidth / 2, 10), QStringLiteral("90° ➡ 270°"));
}

TEST(BirdCompass, PicturesHaveTheirSizesAndTurnWithTheView) {
  const QImage north = DrawCompass(0), east = DrawCompass(90);
  EXPECT_EQ(north.size(), QSize(kCompassWidth, kCompassHeight));
  EXPECT_NE(north, east);
  // The red half of the needle points up when the view looks north, to the left when it looks east.
  const int c = kCompassWidth / 2;
  EXPECT_EQ(north.pixelColor(c, kCompassCentreRow - 18), QColor(255, 0, 0));
  EXPECT_EQ(east.pixelColor(c - 18, kCompassCentreRow), QColor(255, 0, 0));
  const QImage panel = DrawDirectionPanel(45, 150);
  EXPECT_EQ(panel.size(), QSize(150, 225));
}

}  // namespace
}  // namespace tnb
