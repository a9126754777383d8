/*
 * Checks the distance rulers below and to the left of the map, from scale to pixels. Zoom and
 * latitude give the pixels per kilometre, the zoom alone gives the tick distance, and both give a
 * list of tick positions and labels. The last tests draw into images and look for dark pixels
 * where that list puts the ticks, so list and drawing must stay in step.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "shell/MapRulers.h"

#include "geo/MapScale.h"

using namespace tnb;

TEST(MapRulers, PixelsPerKmAndTickSpacing) {
  EXPECT_NEAR(MapPixelsPerKm(14, 35), 127.8, 0.05);
  // One zoom step doubles the scale: 2 × 127.8 is about 255.5.
  EXPECT_NEAR(MapPixelsPerKm(15, 35), 255.5, 0.1);
  const int expected[][2] = {{9, 50000}, {10, 20000}, {11, 10000}, {12, 5000}, {13, 2000}, {14, 1000},
                             {15, 500}, {16, 200}, {17, 100}, {18, 50}};
  for (const auto& e : expected) EXPECT_EQ(RulerTickMetres(e[0]), e[1]) << "zoom " << e[0];
}

TEST(MapRulers, BottomTicksAtZoom14AreAbout128PixelsApart) {
  const int x0 = 575, width = 1114;
  const RulerTicks r = BottomRulerTicks(14, 35, x0, width);
  const double p = MapPixelsPerKm(14, 35);
  // Right of zero while x < width − 100, then left of zero while x > 100.
  std::vector<int> right, left;
  for (const RulerTick& t : r.ticks) (t.pos > x0 ? right : left).push_back(t.pos);
  ASSERT_EQ(right.size(), 3u);  // 702, 830, 958 (1086 would pass 1014)
  ASSERT_EQ(left.size(), 3u);   // 448, 320, 192 (64 would pass 100)
  for (size_t k = 0; k < right.size(); ++k) {
    // The whole product is truncated, not the single step, so errors do not add up: 3 × 127.8
    // gives 383 and the tick at 958, where three steps of 127 would end at 956.
    EXPECT_EQ(right[k], x0 + static_cast<int>(std::trunc((k + 1) * p)));
    EXPECT_EQ(left[k], x0 - static_cast<int>(std::trunc((k + 1) * p)));
  }
  EXPECT_NEAR(right[1] - right[0], 128, 1);
  EXPECT_EQ(r.ticks[0].label, "1 Km");
  EXPECT_EQ(r.ticks[2].label, "3 Km");
  // The list holds the ticks right of zero first, then those on the left, both counted outwards
  // from zero.
  EXPECT_EQ(r.ticks[3].label, "1 Km");  // first tick left of zero
}

TEST(MapRulers, LabelsAndUnitsByZoom) {
  struct Case { int zoom; const char* bottom; const char* left; };
  const Case cases[] = {{15, "0.5 Km", "0.5"}, {16, "200 m", "200"}, {18, "50 m", "50"}, {10, "20 Km", "20"}, {9, "50 Km", "50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    // The length of 4000 leaves room for a first tick even at zoom 9, where 50 km take about 200
    // pixels.
    const RulerTicks b = BottomRulerTicks(c.zoom, 35, 600, 4000);
    const RulerTicks l = LeftRulerTicks(c.zoom, 35, 400, 4000);
    ASSERT_FALSE(b.ticks.isEmpty());
    ASSERT_FALSE(l.ticks.isEmpty());
    EXPECT_EQ(b.ticks[0].label, QString::fromUtf8(c.bottom));
    EXPECT_EQ(l.ticks[0].label, QString::fromUtf8(c.left));
  }
}

TEST(MapRulers, LeftTicksGoUpToRow100AndDownToTheRulerEnd) {
  const int y0 = 401, height = 805;
  const RulerTicks r = LeftRulerTicks(14, 35, y0, height);
  for (const RulerTick& t : r.ticks) {
    EXPECT_GT(t.pos, 100);
    EXPECT_LT(t.pos, height);
  }
  // Up: 274, 146 (18 would pass 100); down: 528, 656, 784.
  ASSERT_EQ(r.ticks.size(), 5);
  // The margin of 100 holds only at the top: the tick at 784 stays although it is within 100 of
  // the end at 805.
  EXPECT_LT(r.ticks[0].pos, y0);
  EXPECT_GT(r.ticks[2].pos, y0);
  EXPECT_EQ(r.ticks[2].label, "1");
}

namespace {
bool AllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}
// Both end rows are included; grey below 128 counts as ink, so faint edge pixels do not.
bool ColumnHasInk(const QImage& image, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}
}  // namespace

TEST(MapRulers, NothingIsDrawnAtZoom8) {
  QImage bottom(1114, 25, QImage::Format_RGB32), left(25, 805, QImage::Format_RGB32);
  // Red beforehand, so that white afterwards proves the drawing clears the image even when it has
  // no ticks to draw.
  bottom.fill(Qt::red);
  left.fill(Qt::red);
  DrawBottomRuler(bottom, 8, 35, 575);
  DrawLeftRuler(left, 8, 35, 401);
  EXPECT_TRUE(AllWhite(bottom));
  EXPECT_TRUE(AllWhite(left));
  EXPECT_TRUE(BottomRulerTicks(8, 35, 575, 1114).ticks.isEmpty());
}

TEST(MapRulers, DrawnTicksSitWhereTheTickListPutsThem) {
  QImage bottom(1114, 25, QImage::Format_RGB32);
  DrawBottomRuler(bottom, 14, 35, 575);
  const RulerTicks r = BottomRulerTicks(14, 35, 575, 1114);
  for (const RulerTick& t : r.ticks) EXPECT_TRUE(ColumnHasInk(bottom, t.pos, 0, 6)) << t.pos;
  // The zero mark is not in the tick list and is checked by itself.
  EXPECT_TRUE(ColumnHasInk(bottom, 575, 0, 10));
  EXPECT_FALSE(ColumnHasInk(bottom, 575 + 64, 0, 6));  // between two ticks, above the labels

  QImage left(25, 805, QImage::Format_RGB32);
  DrawLeftRuler(left, 14, 35, 401);
  for (const RulerTick& t : LeftRulerTicks(14, 35, 401, 805).ticks) {
    // Dark at columns 5 and 20 of 25: a left tick shows on both sides of the ruler.
    EXPECT_LT(qGray(left.pixel(5, t.pos)), 128) << t.pos;
    EXPECT_LT(qGray(left.pixel(20, t.pos)), 128) << t.pos;
  }
}
