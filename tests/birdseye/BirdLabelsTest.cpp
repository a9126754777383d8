/*
 * Checks the summit and place label passes and the flood fill by drawing on a plain picture and
 * probing its pixels. The passes draw straight into the image they are given, so each mode starts
 * from a fresh Ground(). Modes 0 to 3 add detail step by step, and both passes take the same
 * BirdPoint list, in which the name class decides which pass handles a point. A picture equal to
 * an untouched Ground() shows that nothing was drawn.
 */
#include <gtest/gtest.h>

#include "birdseye/BirdLabels.h"
#include "render/FloodFill.h"
#include "render/PixelColour.h"

namespace tnb {
namespace {

constexpr Colour24 kGround = MakeColour24(40, 60, 40);
const Colour24 kNameBg = MakeColour24(71, 107, 125);

BirdPoint Point(const char* name, int cls, int x, int y) {
  BirdPoint p;
  p.name.name = QString::fromUtf8(name);
  p.name.nameClass = cls;
  p.x = x;
  p.y = y;
  return p;
}

QImage Ground() {
  QImage img(300, 200, QImage::Format_RGB32);
  img.fill(ToQColor(kGround));
  return img;
}

// Whether any pixel of the rectangle has the colour.
bool AnyPixel(const QImage& img, QRect r, Colour24 c) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (GetPixel24(img, x, y) == c) return true;
  return false;
}

TEST(BirdSummitLabels, ModesAddTrianglesThenMajorThenMinorNames) {
  const std::vector<BirdPoint> points = {Point("赤岳", 1, 60, 180), Point("小山", 5, 200, 180)};
  // The rectangles cover the columns x ± 5 and end at rows 139 and 149, well above the marks near
  // row 180. Name and triangle are sought by the same colour, so a rectangle reaching down to the
  // triangle would report a name in mode 1 already.
  const QRect majorName(55, 0, 11, 140), minorName(195, 0, 11, 150);
  const struct {
    int mode;
    bool triangles, major, minor;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false}, {3, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    QImage img = Ground();
    DrawBirdSummitLabels(img, points, c.mode);
    EXPECT_EQ(GetPixel24(img, 60, 178) == MakeColour24(255, 0, 0), c.triangles) << "class 1 fills red";
    EXPECT_EQ(GetPixel24(img, 200, 178) == kWhite24, c.triangles) << "class 5 fills white";
    EXPECT_EQ(AnyPixel(img, majorName, MakeColour24(255, 0, 0)), c.major);
    EXPECT_EQ(AnyPixel(img, minorName, kWhite24), c.minor);
  }
}

TEST(BirdSummitLabels, ClassEightAndAboveGetNoMark) {
  QImage img = Ground();
  DrawBirdSummitLabels(img, {Point("台地", 8, 100, 100), Point("集落", 30, 150, 100)}, 3);
  EXPECT_EQ(img, Ground());
}

TEST(FloodFill, StartingOnTheBorderColourLeavesItAsItIs) {
  QImage img = Ground();
  SetPixel24(img, 5, 5, kWhite24);
  // The start pixel already has the border colour, so neither it nor its neighbour may change.
  FloodFillToBorder(img, 5, 5, kWhite24, MakeColour24(255, 0, 0));
  EXPECT_EQ(GetPixel24(img, 5, 5), kWhite24);
  EXPECT_EQ(GetPixel24(img, 6, 5), kGround);
  FloodFillToBorder(img, -1, 5, kWhite24, MakeColour24(255, 0, 0));  // outside: nothing
  // Bounded by a white box: the inside only.
  for (int i = 10; i <= 20; ++i)
    for (auto [x, y] : {std::pair{i, 10}, {i, 20}, {10, i}, {20, i}}) SetPixel24(img, x, y, kWhite24);
  FloodFillToBorder(img, 15, 15, kWhite24, MakeColour24(0, 0, 255));
  EXPECT_EQ(GetPixel24(img, 11, 11), MakeColour24(0, 0, 255));
  EXPECT_EQ(GetPixel24(img, 19, 19), MakeColour24(0, 0, 255));
  EXPECT_EQ(GetPixel24(img, 21, 15), kGround);
}

TEST(BirdPlaceLabels, ModesAddNamesBelowNinetyNineThenAll) {
  // A place name of class 30 is written under its symbol, a class-99 name (7 points) nearer to it.
  const std::vector<BirdPoint> points = {Point("本町", 30, 80, 60), Point("小字", 99, 220, 60)};
  // Place names are found by their background colour. From the point at row 60, class 30 is sought
  // 16 to 29 rows below, class 99 from 8 to 19 rows below.
  const QRect name30(40, 76, 80, 14), name99(180, 68, 80, 12);
  const struct {
    int mode;
    bool symbols, name30, name99;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false}, {3, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    QImage img = Ground();
    DrawBirdPlaceLabels(img, points, c.mode);
    EXPECT_EQ(GetPixel24(img, 80, 58) == kBlack24, c.symbols) << "the black dot of other classes";
    EXPECT_EQ(AnyPixel(img, name30, kNameBg), c.name30);
    EXPECT_EQ(AnyPixel(img, name99, kNameBg), c.name99);
  }
}

TEST(BirdPlaceLabels, SummitsAreLeftToTheSummitPass) {
  QImage img = Ground();
  // Mode 3 shows the most, so an untouched picture means that classes 1 and 500 are left out
  // because of their class.
  DrawBirdPlaceLabels(img, {Point("赤岳", 1, 100, 100), Point("LANDMARK", 500, 150, 100)}, 3);
  EXPECT_EQ(img, Ground());
}

}  // namespace
}  // namespace tnb
