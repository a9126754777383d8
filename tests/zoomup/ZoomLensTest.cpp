#include <gtest/gtest.h>

#include "zoomup/ZoomCamera.h"
#include "zoomup/ZoomLens.h"

namespace tnb {
namespace {

TEST(ZoomLens, SliderColumns) {
  struct Case {
    int column, focal;
  } cases[] = {{0, 50}, {22, 50}, {23, 60}, {45, 200}, {74, 390}, {75, 400}, {106, 400}};
  for (const Case& c : cases) EXPECT_EQ(LensFromSliderColumn(c.column), c.focal) << "column " << c.column;
}

TEST(ZoomLens, TenWheelStepsAndTheirPreview) {
  int f = 100;
  for (int i = 0; i < 10; ++i) f = LensAfterWheel(f, 1);
  EXPECT_EQ(f, 150);
  EXPECT_EQ(LensAfterWheel(398, 1), 400);
  EXPECT_EQ(LensAfterWheel(52, -1), 50);
  // 1.5×: the central two thirds of the picture stretched over the whole area.
  const PreviewPlacement p = PreviewOf(150, 100, 1224, 700);
  EXPECT_EQ(p.source, QRect(204, 117, 816, 466));
  EXPECT_EQ(p.target, QRect(0, 0, 1224, 700));
  // Shorter lens: the whole picture shrunk and centred.
  const PreviewPlacement q = PreviewOf(50, 100, 1224, 700);
  EXPECT_EQ(q.source, QRect(0, 0, 1224, 700));
  EXPECT_EQ(q.target, QRect(306, 175, 612, 350));
}

TEST(ZoomLens, DragTurnsTheViewAndKeepsTheTiltFloor) {
  EXPECT_FLOAT_EQ(DraggedDirection(100, 100, 50), 98);  // 100 px right at 50 px/° turns 2° left
  EXPECT_FLOAT_EQ(DraggedDirection(1, 100, 50), 359);
  EXPECT_FLOAT_EQ(DraggedDirection(359, -100, 50), 1);
  EXPECT_FLOAT_EQ(DraggedTilt(0, 100, 50), 2);
  EXPECT_FLOAT_EQ(DraggedTilt(-20, -500, 50), kMinTilt);
  EXPECT_FLOAT_EQ(DraggedTilt(-25, -1, 50), -25);
}

}  // namespace
}  // namespace tnb
