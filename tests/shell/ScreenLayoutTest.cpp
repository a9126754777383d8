/*
 * Checks the arithmetic that places the parts of the window. The functions take plain sizes and
 * return rectangles and positions, so no window is needed. Expected values follow from the client
 * size less fixed margins, with halves truncated.
 */
#include <gtest/gtest.h>

#include "shell/ScreenLayout.h"

using namespace tnb;

TEST(ScreenLayout, PanoramaPictureAndControlColumn) {
  struct Case { int cw, ch, panel7H; int pictureW; int panel7Top; };
  const Case cases[] = {
      {1384, 830, 370, 1224, 830 - 370 - 5},  // no room under the picture
      {1384, 1080, 370, 1224, 705},           // 380 left under the picture: exactly enough
      {1384, 1079, 370, 1224, 1079 - 375},    // one pixel short
      {960, 680, 370, 800, 680 - 375},
      {1920, 1080, 200, 1760, 705},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch);
    // The picture is 160 narrower than the window and 700 high in all cases. The panel's top is
    // the smaller of 705 and the height less the panel and 5: 1079 − 375 gives 704, while 1080 −
    // 205 = 875 is held at 705.
    const PanoramaLayout p = ComputePanoramaLayout(c.cw, c.ch, c.panel7H, 25);
    EXPECT_EQ(p.picture, QRect(0, 0, c.pictureW, 700));
    EXPECT_EQ(p.panel7Top, c.panel7Top);
  }
}

TEST(ScreenLayout, MapBrowserRulersAndCross) {
  const MapLayout m = ComputeMapLayout(1384, 830, 245, false, 0);
  // 1384 − 245 − 25 = 1114 wide and 830 − 25 = 805 high.
  EXPECT_EQ(m.browser, QRect(26, 0, 1114, 805));
  EXPECT_EQ(m.leftRuler, QRect(0, 0, 25, 805));
  EXPECT_EQ(m.bottomRuler, QRect(0, 806, 1114, 25));
  EXPECT_EQ(m.centreX, 557);
  EXPECT_EQ(m.centreY, 402);
  // Measured from the centre at 557, 402: the side bars start at −22 and +28, the upper and lower
  // ones at −40 and +10.
  EXPECT_EQ(m.crossBars[0].topLeft(), QPoint(535, 400));
  EXPECT_EQ(m.crossBars[1].topLeft(), QPoint(585, 400));
  EXPECT_EQ(m.crossBars[2].topLeft(), QPoint(574, 362));
  EXPECT_EQ(m.crossBars[3].topLeft(), QPoint(574, 412));
  EXPECT_FALSE(m.gpsBarShown);

  // Odd sizes: trunc of the halves.
  const MapLayout odd = ComputeMapLayout(1385, 831, 245, false, 0);
  EXPECT_EQ(odd.centreX, 557);  // W = 1115
  EXPECT_EQ(odd.centreY, 403);  // 806 / 2
}

TEST(ScreenLayout, PhotosHalveTheBrowserAndSixTrackPointsBringTheTimeBar) {
  const MapLayout photos = ComputeMapLayout(1384, 830, 245, true, 0);
  // Half of 830 less 25 is 390, and the bottom ruler moves up with it to 391.
  EXPECT_EQ(photos.browser.height(), 830 / 2 - 25);
  EXPECT_EQ(photos.leftRuler.height(), photos.browser.height());
  EXPECT_EQ(photos.bottomRuler.top(), photos.browser.height() + 1);

  EXPECT_FALSE(ComputeMapLayout(1384, 830, 245, false, 5).gpsBarShown);
  const MapLayout six = ComputeMapLayout(1384, 830, 245, false, 6);
  EXPECT_TRUE(six.gpsBarShown);
  EXPECT_EQ(six.gpsBar, QRect(30, 805, 1114, 25));
}

TEST(ScreenLayout, LensPictureWidthAndProgressPlacement) {
  EXPECT_EQ(LensPictureWidth(50), 22);
  // The values fit about 0.1512 pixel for each unit above 50, added to 22.
  EXPECT_EQ(LensPictureWidth(100), 29);   // trunc(7.56) + 22
  EXPECT_EQ(LensPictureWidth(275), 56);   // trunc(34) + 22
  EXPECT_EQ(LensPictureWidth(400), 74);   // trunc(52.9) + 22
  // (1384 − 165 − 160) / 2, the same 160 that the picture leaves free.
  EXPECT_EQ(ProgressPanelLeft(1384, 165), 529);  // trunc(1059 / 2)
  EXPECT_EQ(ProgressPanelLeft(100, 165), -112);  // trunc toward zero of −112.5
}
