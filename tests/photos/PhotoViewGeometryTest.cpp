// The viewer's fit, zoom and pan: the part of the photo shown never leaves the photo.
#include <gtest/gtest.h>

#include "photos/PhotoViewGeometry.h"

namespace tnb {
namespace {

// Drives the view through fitting, wheel steps and drags, and checks the scale, the centre and the
// visible part. Fitting takes the smaller ratio: 800/4000 = 0.2 against 500/3000 = 0.1667. The
// shown width is cut to whole pixels, 666 of 666.7, so the source width is 666 × 6 = 3996, not
// 4000.
TEST(PhotoViewGeometry, FitsTheWholePhotoCentred) {
  PhotoView v = FitPhotoView(QSize(4000, 3000), QSize(820, 520));  // room 800 × 500
  EXPECT_DOUBLE_EQ(v.fitScale, 500.0 / 3000.0);
  EXPECT_EQ(v.centre, QPoint(2000, 1500));
  const PhotoViewPart part = VisiblePart(v);
  EXPECT_EQ(part.shown, QSize(666, 500));
  EXPECT_NEAR(part.source.width(), 3996, 1e-9);
  EXPECT_NEAR(part.source.height(), 3000, 1e-9);
}

TEST(PhotoViewGeometry, WheelStaysBetweenFitAndFive) {
  // The room is 800 × 600, so the fit scale is 2 and a wheel step outwards has no effect.
  PhotoView v = FitPhotoView(QSize(400, 300), QSize(820, 620));
  WheelPhotoView(v, false);
  EXPECT_DOUBLE_EQ(v.scale, v.fitScale);
  for (int i = 0; i < 200; ++i) WheelPhotoView(v, true);
  EXPECT_DOUBLE_EQ(v.scale, 5.0);
  WheelPhotoView(v, false);
  EXPECT_NEAR(v.scale, 5.0 / 1.05, 1e-6);
}

TEST(PhotoViewGeometry, DragIsKeptWithinThePhoto) {
  PhotoView v = FitPhotoView(QSize(4000, 3000), QSize(820, 520));
  for (int i = 0; i < 40; ++i) WheelPhotoView(v, true);
  const QPoint pressCentre = v.centre;
  DragPhotoView(v, pressCentre, QPoint(100, 100), QPoint(5100, 4100));  // far to the bottom right
  const PhotoViewPart part = VisiblePart(v);
  EXPECT_DOUBLE_EQ(part.source.left(), 0.0);
  EXPECT_DOUBLE_EQ(part.source.top(), 0.0);
  // A drag is measured from the centre and point of the press, so the clamped drag before it
  // leaves no trace.
  DragPhotoView(v, pressCentre, QPoint(100, 100), QPoint(110, 90));
  EXPECT_EQ(v.centre.x(), pressCentre.x() - static_cast<int>(10 / v.scale));
  EXPECT_EQ(v.centre.y(), pressCentre.y() + static_cast<int>(10 / v.scale));
  DragPhotoView(v, pressCentre, QPoint(0, 0), QPoint(-99999, -99999));
  const PhotoViewPart far = VisiblePart(v);
  EXPECT_NEAR(far.source.right(), 4000, 1e-9);
  EXPECT_NEAR(far.source.bottom(), 3000, 1e-9);
}

}  // namespace
}  // namespace tnb
