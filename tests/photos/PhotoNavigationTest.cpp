// Stepping through the photos, the counter and the jump bar of the photo viewer.
#include <gtest/gtest.h>

#include "photos/PhotoNavigation.h"

namespace tnb {
namespace {

constexpr int kBar = 155;

TEST(PhotoNavigation, StepsCyclically) {
  PhotoCursor c{10, 4, 10, false};
  StepPhoto(c, +1);
  EXPECT_EQ(c.current, 1);
  StepPhoto(c, -1);
  EXPECT_EQ(c.current, 10);
  StepPhoto(c, 0);
  EXPECT_EQ(c.current, 10);
  PhotoCursor empty{};
  StepPhoto(empty, +1);
  EXPECT_EQ(empty.current, 1);
}

TEST(PhotoNavigation, CounterAndMarkerOfTheFolderList) {
  struct Case {
    int current;
    const char* counter;
    int marker;
  };
  // Ten photos, the chosen one fourth: the viewer counts from it.
  for (const Case& c : {Case{4, "1 / 10", 0}, Case{5, "2 / 10", 16},  // 15.5 rounds to even
                        Case{3, "10 / 10", 140},                      // 139.5 rounds to even
                        Case{10, "7 / 10", 93}, Case{1, "8 / 10", 108}}) {  // 108.5 → 108
    const PhotoCursor cursor{10, 4, c.current, false};
    EXPECT_EQ(PhotoCounterText(cursor), c.counter) << c.current;
    EXPECT_EQ(JumpMarkerLeft(cursor, kBar), c.marker) << c.current;
  }
  const PhotoCursor linked{10, 1, 3, true};
  EXPECT_EQ(PhotoCounterText(linked), "3/10");
  EXPECT_EQ(JumpMarkerLeft(linked, kBar), 46);  // 3/10 · 155 = 46.5 rounds to even
}

TEST(PhotoNavigation, JumpBarPresses) {
  const PhotoCursor folder{10, 4, 7, false};
  struct Case {
    int x;
    bool right;
    int folderIndex, linkedIndex;
  };
  for (const Case& c : {Case{0, false, 4, 1}, Case{155, false, 3, 10}, Case{77, false, 8, 4},
                        Case{16, false, 4, 1}, Case{100, true, 4, 1}, Case{-20, false, 4, 1}, Case{400, false, 3, 10}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(JumpBarIndex(folder, c.x, kBar, c.right), c.folderIndex);
    EXPECT_EQ(JumpBarIndex(PhotoCursor{10, 1, 7, true}, c.x, kBar, c.right), c.linkedIndex);
  }
  EXPECT_EQ(JumpBarPosition(folder, 77, kBar), 5);
  EXPECT_EQ(JumpBarPosition(PhotoCursor{10, 1, 1, true}, 77, kBar), 4);
}

}  // namespace
}  // namespace tnb
