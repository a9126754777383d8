/*
 * Draws summit and place labels, the azimuth ruler and the compass on small plain images and reads
 * single pixels back to check positions and colours. The label candidates are made by hand,
 * without terrain; only the ruler needs a camera with computed geometry. Label anchoring is
 * checked on a bare grid, by counting the marks left in it.
 */
#include <gtest/gtest.h>

#include "render/PanoramaLabels.h"
#include "render/PixelColour.h"
#include "render/TileGrid.h"
#include "zoomup/ZoomDecor.h"
#include "zoomup/ZoomLabels.h"

namespace tnb {
namespace {

// Points start visible, so a test of hidden ones must clear the flag; kind holds a summit's class
// or a place's kind, such as 80.
LabelCandidate Summit(const char* name, int x, int y, int kind, float distance) {
  LabelCandidate c;
  c.name = QString::fromUtf8(name);
  c.x = x;
  c.y = y;
  c.kind = kind;
  c.distance = distance;
  c.visible = true;
  return c;
}

bool ColumnHas(const QImage& img, int x, int y0, int y1, Colour24 colour) {
  for (int y = y0; y <= y1; ++y)
    if (GetPixel24(img, x, y) == colour) return true;
  return false;
}

TEST(ZoomLabels, AlongTheTopCloseNamesArePushedRight) {
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::black);
  // The points are not in column order. The first box stands at the leftmost column, 100, and the
  // others follow in steps of 17 instead of at 105 and 110.
  const std::vector<LabelCandidate> pts = {Summit("甲", 110, 250, 1, 20), Summit("乙", 100, 250, 1, 30),
                                           Summit("丙", 105, 250, 1, 40)};
  ZoomLabelModes modes;
  modes.summitMode = 4;
  modes.summitsAtTop = true;
  DrawZoomSummitLabels(img, pts, modes, 1);
  // Red boxes of class 1 centred on columns 100, 117 and 134, from row 7; none at 110.
  const Colour24 red = MakeColour24(255, 0, 0);
  auto boxAt = [&](int column) {
    for (int x = column - 3; x <= column + 3; ++x)
      if (ColumnHas(img, x, 8, 16, red)) return true;
    return false;
  };
  for (int column : {100, 117, 134}) EXPECT_TRUE(boxAt(column)) << column;
  // Column 126 lies in the gap between the boxes at 117 and 134.
  EXPECT_FALSE(ColumnHas(img, 126, 8, 16, red));
}

TEST(ZoomLabels, HiddenPointsAndModes) {
  QImage img(300, 300, QImage::Format_RGB32);
  img.fill(Qt::black);
  std::vector<LabelCandidate> pts = {Summit("近", 80, 200, 5, 9), Summit("遠", 160, 200, 5, 11),
                                     Summit("隠", 240, 200, 1, 5)};
  pts[2].visible = false;
  ZoomLabelModes modes;
  modes.summitMode = 1;  // class 5: within 10 km only
  DrawZoomSummitLabels(img, pts, modes, 1);
  EXPECT_TRUE(ColumnHas(img, 80, 150, 198, kWhite24));    // its white leader
  EXPECT_FALSE(ColumnHas(img, 160, 150, 198, kWhite24));
  EXPECT_FALSE(ColumnHas(img, 240, 90, 198, MakeColour24(255, 0, 0)));
  // Place mode 1: the symbol without the name below.
  QImage places(200, 200, QImage::Format_RGB32);
  places.fill(Qt::black);
  LabelCandidate hut = Summit("小屋", 100, 100, 80, 5);
  DrawZoomPlaceLabels(places, {hut}, 1, 1);
  EXPECT_EQ(GetPixel24(places, 100, 95), MakeColour24(255, 0, 0));  // red box
  EXPECT_FALSE(ColumnHas(places, 100, 102, 130, kWhite24));          // no leader, no name
  // Mode 2 draws over the same picture, so the check for no white below the symbol has to come
  // first.
  DrawZoomPlaceLabels(places, {hut}, 2, 1);
  EXPECT_TRUE(ColumnHas(places, 100, 102, 114, kWhite24));
  // Both ends wrap: after summit mode 4 comes 0, before place mode 0 comes 3.
  EXPECT_EQ(CycleLabelMode(4, kSummitModeCount, true), 0);
  EXPECT_EQ(CycleLabelMode(0, kPlaceModeCount, false), 3);
}

TEST(ZoomLabels, APointCloserThanATenthOfAKilometreIsNeverAnchored) {
  TileGrid g;
  g.n = 201;
  g.step = 1;
  const double lat0 = 35.5, lon0 = 138.5;
  LabelCandidate own = Summit("自山", 500, 300, 1, 0.05f);
  own.lat = static_cast<float>(lat0 + 0.04);
  own.lon = static_cast<float>(lon0 + 0.06);
  for (int i = 1; i <= g.n; ++i)
    for (int j = 1; j <= g.n; ++j) g.L[TileGrid::Idx(i, j)] = 0, g.Y[TileGrid::Idx(i, j)] = 900;
  // At 50 m nothing is marked, so the grid is still all zero for the second call, where only the
  // distance differs: 0.1 km itself is accepted.
  AnchorLabelsInColumns({own}, lat0, lon0, 1, 0, 1224, g);
  int anchored = 0;
  for (int v : g.L) anchored += v != 0;
  EXPECT_EQ(anchored, 0);
  own.distance = 0.1f;
  AnchorLabelsInColumns({own}, lat0, lon0, 1, 0, 1224, g);
  for (int v : g.L) anchored += v != 0;
  EXPECT_EQ(anchored, 1);
}

TEST(ZoomDecor, TitleAndRuler) {
  // The words after the place name are replaced. The azimuth goes to the nearest degree, but 128.5
  // gives 128, not 129; 129.6 gives 130, so it is not simply cut off.
  EXPECT_EQ(ZoomTitle(QString::fromUtf8("北岳から見たパノラマ"), 0, 128.5f), QString::fromUtf8("北岳から128度方向を見る"));
  EXPECT_EQ(ZoomTitle(QString::fromUtf8("北岳から見た"), 1000, 129.6f),
            QString::fromUtf8("北岳の上空1000mから130度方向を見る"));
  ZoomCamera c;
  c.direction = 0;
  c.focal = 100;
  c.width = 1224;
  c.height = 700;
  ComputeZoomGeometry(c);
  QImage img(1224, 700, QImage::Format_RGB32);
  img.fill(Qt::white);
  DrawAzimuthRuler(img, c, false, 7);
  // The tick of 0° (a multiple of 5: 5 pixels) at the centre column, 10 degrees left at 350.
  const int centre = static_cast<int>(std::trunc((360 - (c.leftEdge)) * c.scale));
  bool tick = false;
  // Row 679 is the last of the five that start at 675; a column either side allows for truncation.
  for (int x = centre - 1; x <= centre + 1; ++x) tick = tick || GetPixel24(img, x, 675 + 4) == kBlack24;
  EXPECT_TRUE(tick);
  EXPECT_EQ(GetPixel24(img, 3, 690 - 20), kWhite24);
  EXPECT_EQ(GetPixel24(img, 3, 699), MakeColour24(225, 225, 225));
  const QImage compass = CompassIcon(90);
  // Looking east, north lies to the left: the red tip points left.
  EXPECT_EQ(GetPixel24(compass, 15, 50), MakeColour24(255, 0, 0));
  EXPECT_EQ(GetPixel24(compass, 85, 50), kWhite24);
}

}  // namespace
}  // namespace tnb
