// The photo folder: which names a large folder keeps, the sorting by shooting time, the same-day
// list, photos outside Japan and files that are no picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "photos/PhotoFolder.h"
#include "support/PhotoFixture.h"

namespace tnb {
namespace {

// Positions count from 1 and both ends are included. The range starts at the chosen photo, but no
// later than 201 of 1200, so that a full thousand remains: 200 gives 200 to 1199, 201 gives 201 to
// 1200. A chosen position of 0 gives the last thousand. Exactly 1000 photos are not limited, and
// an empty folder gives 1 to 0, a range that holds nothing.
TEST(PhotoFolder, LimitKeepsTheChosenPhotoAndThoseAfterIt) {
  struct Case {
    int total, chosen, first, last;
    bool limited;
  };
  for (const Case& c : {Case{1200, 300, 201, 1200, true},  // only 900 follow the chosen one: the last thousand
                        Case{1200, 100, 100, 1099, true},
                        Case{1200, 200, 200, 1199, true},  // the chosen photo itself stays listed
                        Case{1200, 201, 201, 1200, true},
                        Case{1200, 0, 201, 1200, true},
                        Case{1000, 1, 1, 1000, false},
                        Case{0, 0, 1, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.total << " " << c.chosen);
    const PhotoRange r = LimitPhotoRange(c.total, c.chosen);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
    EXPECT_EQ(r.limited, c.limited);
  }
  EXPECT_EQ(PhotoLimitMessage(), "1000個以上の画像があるので1000個のみ表示します。");
}

TEST(PhotoFolder, PhotoFileNames) {
  // What counts is whether the part after the dot contains "jpg" in either case, so "xjpgx" passes
  // and "jpeg" does not. A bare "jpg" has no dot, and a folder called x.jpg does not make the file
  // inside it a photo.
  for (const char* yes : {"a.jpg", "/x/B.JPG", "c.Jpg", "d.xjpgx"}) EXPECT_TRUE(IsPhotoFileName(yes)) << yes;
  for (const char* no : {"a.jpeg", "b.png", "jpg", "/x.jpg/c.gpx"}) EXPECT_FALSE(IsPhotoFileName(no)) << no;
}

// A folder of 1200 photos without maker tags, dated by their file times a minute apart: the names
// run against the times (p0001 is the newest, 2 May 10:00), and p0001..p0601 are of 2 May, the
// rest of 1 May.
class LargeFolderTest : public ::testing::Test {
 protected:
  // The folder is built once for the whole suite because writing 1200 files is slow work to
  // repeat, so the tests must leave it unchanged.
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    ASSERT_TRUE(test::WriteTestJpeg(dir_->filePath("template"), 16, 16));
    QFile templateFile(dir_->filePath("template"));
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly));
    // One encoded picture is copied to each name, which spares encoding it 1200 times.
    const QByteArray jpeg = templateFile.readAll();
    templateFile.remove();
    const QDateTime newest(QDate(2024, 5, 2), QTime(10, 0, 0));
    for (int i = 1; i <= 1200; ++i) {
      QFile f(dir_->filePath(Name(i)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(jpeg), jpeg.size());
      ASSERT_TRUE(f.flush());  // before the time is set: a later write would change it
      // p0601 is 600 minutes before 10:00, at midnight of 2 May, and p0602 falls at 23:59 on 1
      // May.
      ASSERT_TRUE(f.setFileTime(newest.addSecs(-60LL * (i - 1)), QFileDevice::FileModificationTime));
    }
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the folder and its photos from the disk.
    delete dir_;
    dir_ = nullptr;
  }
  // Padding to four digits makes the order of names equal the order of numbers: 7 gives p0007.jpg.
  // The expected ranges rest on this.
  static QString Name(int i) { return QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0')); }
  static QTemporaryDir* dir_;
};
QTemporaryDir* LargeFolderTest::dir_ = nullptr;

TEST_F(LargeFolderTest, KeepsAThousandSortedByTime) {
  QVector<std::pair<int, int>> progress;
  // The chosen photo 300 comes after 201, so the last thousand are kept, p0201 to p1200.
  const PhotoFolderScan scan =
      ScanPhotoFolder(dir_->filePath(Name(300)), [&](int done, int total) { progress.push_back({done, total}); });
  // Told every fifth photo of those kept, up to the last.
  ASSERT_EQ(progress.size(), PHOTO_LIMIT / kScanProgressStep);
  // The total reported is the number kept, 1000, and not the 1200 in the folder.
  EXPECT_EQ(progress.first(), std::make_pair(5, PHOTO_LIMIT));
  EXPECT_EQ(progress.last(), std::make_pair(PHOTO_LIMIT, PHOTO_LIMIT));
  EXPECT_TRUE(scan.limited);
  ASSERT_EQ(scan.all.size(), PHOTO_LIMIT);
  // The scan itself stays in name order; sorting by time happens in SortedPhotoList.
  EXPECT_EQ(scan.all.first().name, Name(201));
  EXPECT_EQ(scan.all.last().name, Name(1200));
  EXPECT_EQ(scan.withPosition, 0);

  const FolderPhotoList all = SortedPhotoList(scan, false);
  EXPECT_EQ(all.photos.first().name, Name(1200));  // the oldest first
  EXPECT_EQ(all.photos.last().name, Name(201));
  // startIndex is the chosen photo's place in the sorted list, counted from 1. Time runs against
  // the names, so p1200 is 1 and p0300 is 901.
  EXPECT_EQ(all.startIndex, 1200 - 300 + 1);
  EXPECT_LT(all.earliest, all.latest);

  // The chosen photo's day among those kept: p0201..p0601.
  const FolderPhotoList sameDay = SortedPhotoList(scan, true);
  ASSERT_EQ(sameDay.count(), 401);
  EXPECT_EQ(sameDay.photos.first().name, Name(601));
  EXPECT_EQ(sameDay.photos.last().name, Name(201));
  // Here p0601 is 1, which puts p0300 at 302.
  EXPECT_EQ(sameDay.startIndex, 601 - 300 + 1);
}

TEST_F(LargeFolderTest, ChosenEarlyKeepsTheThousandFromIt) {
  // 100 comes before 201, so the range starts at the chosen photo and ends at 100 + 999 = 1099.
  const PhotoFolderScan scan = ScanPhotoFolder(dir_->filePath(Name(100)));
  ASSERT_EQ(scan.all.size(), PHOTO_LIMIT);
  EXPECT_EQ(scan.all.first().name, Name(100));
  EXPECT_EQ(scan.all.last().name, Name(1099));
}

TEST_F(LargeFolderTest, RescanTakesEveryPhoto) {
  const FolderPhotoList list = RescanPhotoFolder(dir_->path());
  // A rescan has no chosen photo and does not apply the limit of a thousand.
  EXPECT_EQ(list.count(), 1200);
  EXPECT_EQ(list.photos.first().name, Name(1200));
  EXPECT_TRUE(list.folder.endsWith('/'));
}

TEST(PhotoFolder, ListingSkipsOtherFilesAndUnreadablePhotos) {
  TNB_SKIP_WITHOUT_EXIFTOOL();
  QTemporaryDir dir;
  ASSERT_TRUE(test::WriteTestJpeg(dir.filePath("a.jpg")));
  ASSERT_TRUE(test::WriteTestJpeg(dir.filePath("B.JPG")));
  ASSERT_TRUE(test::WriteTestJpeg(dir.filePath("far.jpg")));
  // The contents are a valid JPEG; the name alone keeps this file out of the list.
  ASSERT_TRUE(test::WriteTestJpeg(dir.filePath("c.png")));
  QFile text(dir.filePath("notes.jpg"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  // A folder whose name looks like a photo's must not be listed.
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub.jpg"));
  test::ExifToolBatch batch;
  const QStringList day = {"-Make=Cam", "-DateTimeOriginal=2020:08:01 09:00:00"};
  batch.add(dir.filePath("a.jpg"), day + QStringList{"-GPSLatitude=35.5", "-GPSLatitudeRef=N",
                                                     "-GPSLongitude=138.5", "-GPSLongitudeRef=E"});
  batch.add(dir.filePath("B.JPG"), {"-Make=Cam", "-DateTimeOriginal=2020:08:01 08:00:00"});
  batch.add(dir.filePath("far.jpg"), {"-Make=Cam", "-DateTimeOriginal=2020:07:31 08:00:00", "-GPSLatitude=35",
                                      "-GPSLatitudeRef=N", "-GPSLongitude=151", "-GPSLongitudeRef=E"});
  QString error;
  // The tags have to be in the files before the scan below reads dates and positions.
  ASSERT_TRUE(batch.run(&error)) << error.toStdString();

  // Capitals sort before small letters, so B.JPG precedes a.jpg. Listing goes by name alone, so
  // notes.jpg is still here; the scan is what finds it unreadable.
  EXPECT_EQ(ListPhotoFiles(dir.path()), (QStringList{"B.JPG", "a.jpg", "far.jpg", "notes.jpg"}));
  const PhotoFolderScan scan = ScanPhotoFolder(dir.filePath("a.jpg"));
  EXPECT_EQ(scan.unreadable, QStringList{"notes.jpg"});
  EXPECT_EQ(scan.all.size(), 3);
  // a.jpg and far.jpg. A position outside Japan still counts as a position, and one such photo is
  // enough to set outsideJapan.
  EXPECT_EQ(scan.withPosition, 2);
  EXPECT_TRUE(scan.outsideJapan);  // longitude 151
  // The day is that of the chosen a.jpg, 1 August, which leaves out far.jpg of 31 July.
  ASSERT_EQ(scan.sameDay.size(), 2);
  EXPECT_EQ(scan.sameDayWithPosition, 1);
  const FolderPhotoList list = SortedPhotoList(scan, true);
  EXPECT_EQ(list.photos[0].name, "B.JPG");
  // B.JPG was taken at 08:00 and a.jpg at 09:00, so the chosen photo comes second.
  EXPECT_EQ(list.startIndex, 2);
}

}  // namespace
}  // namespace tnb
