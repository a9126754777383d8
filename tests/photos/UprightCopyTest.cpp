// The upright copy: the turn of each orientation, no copy where none is needed, a message for a
// damaged photo.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "photos/UprightCopy.h"
#include "support/PhotoFixture.h"

namespace tnb {
namespace {

// The colour family of a pixel: 'r', 'g', 'b' or 'w'.
char Family(QRgb c) {
  // White has to be tested first, since it would also pass the red and green tests.
  if (qRed(c) > 200 && qGreen(c) > 200) return 'w';
  if (qRed(c) > 200) return 'r';
  if (qGreen(c) > 200) return 'g';
  return 'b';
}

// The corner colours top left, top right, bottom left, bottom right.
std::string Corners(const QImage& image) {
  // w − 3 lies as far from the right edge as 2 does from the left; h − 3 does the same for the
  // bottom.
  const int w = image.width(), h = image.height();
  return {Family(image.pixel(2, 2)), Family(image.pixel(w - 3, 2)), Family(image.pixel(2, h - 3)),
          Family(image.pixel(w - 3, h - 3))};
}

// Orientation 3 is a half turn, 6 a quarter turn clockwise and 8 one anticlockwise; the quarter
// turns swap width and height. For 6 the bottom left corner moves to the top left and the top left
// to the top right, so r g / b w becomes b r / w g. The cases share one target path, so each copy
// replaces the one before.
TEST(UprightCopy, TurnsByOrientation) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.jpg"), copy = dir.filePath("10/temp.jpg");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("10")));
  ASSERT_TRUE(test::WriteTestJpeg(photo, 64, 32));  // corners r g / b w
  struct Case {
    int orientation;
    int width, height;
    const char* corners;
  };
  for (const Case& c : {Case{3, 64, 32, "wbgr"}, Case{6, 32, 64, "brwg"}, Case{8, 32, 64, "gwrb"}}) {
    SCOPED_TRACE(c.orientation);
    const UprightCopyResult r = MakeUprightCopy(photo, c.orientation, copy);
    ASSERT_TRUE(r.written) << r.error.toStdString();
    const QImage image(copy);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
    EXPECT_EQ(Corners(image), c.corners);
  }
}

TEST(UprightCopy, OtherOrientationsWriteNothing) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.jpg"), copy = dir.filePath("temp.jpg");
  ASSERT_TRUE(test::WriteTestJpeg(photo));
  // 1 is already upright, 2, 4, 5 and 7 are the mirrored orientations, and the rest lie outside
  // the EXIF range of 1 to 8. The empty error tells this result from a failure.
  for (int orientation : {0, 1, 2, 4, 5, 7, 9, 65535}) {
    const UprightCopyResult r = MakeUprightCopy(photo, orientation, copy);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.error.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(copy));
}

TEST(UprightCopy, DamagedPhotoGivesAMessageAndKeepsTheEarlierCopy) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.jpg"), copy = dir.filePath("temp.jpg");
  ASSERT_TRUE(test::WriteTestJpeg(photo));
  ASSERT_TRUE(MakeUprightCopy(photo, 3, copy).written);
  QFile c(copy);
  ASSERT_TRUE(c.open(QIODevice::ReadOnly));
  const QByteArray before = c.readAll();
  c.close();

  QFile bad(dir.filePath("bad.jpg"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The first bytes look like a JPEG, so the damage shows when the content is decoded.
  bad.write("\xff\xd8\xff\xe0 not a jpeg at all");
  bad.close();
  const UprightCopyResult r = MakeUprightCopy(dir.filePath("bad.jpg"), 6, copy);
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_FALSE(MakeUprightCopy(dir.filePath("missing.jpg"), 6, copy).written);
  ASSERT_TRUE(c.open(QIODevice::ReadOnly));
  // Compared byte by byte after both failed calls: neither may truncate or replace the target.
  EXPECT_EQ(c.readAll(), before);
}

}  // namespace
}  // namespace tnb
