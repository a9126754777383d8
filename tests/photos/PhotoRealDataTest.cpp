// The real photos and tracks of the shared data: their EXIF facts, the folder scan, and photos
// shot during a real walk placed on its track.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gps/GpxReader.h"
#include "photos/LinkPhotos.h"
#include "photos/MagneticDeclination.h"
#include "photos/PhotoInfo.h"
#include "support/PhotoFixture.h"
#include "support/SharedData.h"

namespace tnb {
namespace {

// Checks the photo code against real files, named by paths relative to the shared data; a test is
// skipped when the files it needs are absent. The first two tests read single photos and scan
// their folder. The last one also needs exiftool: it makes photos timed within a recorded walk,
// rescans their folder, links them to the track by time and compares the resulting positions with
// the bounds of the track.
const char kIwaki[] = "photos/php-photogps_with_gps_iwaki.jpg";
const char kNikon[] = "photos/exif-samples_DSCN0010.jpg";
const char kSnowman[] = "photos/php-photogps_sendai_snowman01.jpg";
const char kTrack[] = "gpx/kinpusan_odarumi.gpx";

TEST(PhotoRealData, ExifFactsOfRealPhotos) {
  TNB_SKIP_WITHOUT_SHARED_DATA(kIwaki, kNikon, kSnowman);
  const PhotoReadResult iwaki = ReadPhotoInfo(test::SharedDataFile(kIwaki));
  ASSERT_TRUE(iwaki.ok()) << iwaki.error.toStdString();
  EXPECT_EQ(iwaki.info.latitude, "37.057274167");
  EXPECT_EQ(iwaki.info.longitude, "140.892441667");
  EXPECT_TRUE(iwaki.info.hasPosition);
  EXPECT_EQ(iwaki.info.directionDisplay, "306.2 (T)");
  // The photo records a true bearing, so the magnetic one is derived by adding the declination at
  // the photo's own position.
  EXPECT_NEAR(iwaki.info.magneticDirectionDeg, 306.2 + MagneticDeclination(37.057274167, 140.892441667), 1e-3);
  EXPECT_EQ(iwaki.info.make, "Apple");
  EXPECT_EQ(iwaki.info.dateTime, "2023/09/18 12:43:31");

  const PhotoReadResult nikon = ReadPhotoInfo(test::SharedDataFile(kNikon));
  ASSERT_TRUE(nikon.ok());
  EXPECT_EQ(nikon.info.longitude, "11.885126667");
  EXPECT_EQ(nikon.info.exposure, "1/75");

  const PhotoReadResult snowman = ReadPhotoInfo(test::SharedDataFile(kSnowman));
  ASSERT_TRUE(snowman.ok());
  EXPECT_FALSE(snowman.info.hasExif);  // GPS references but no maker tag
  EXPECT_FALSE(snowman.info.hasPosition);
}

TEST(PhotoRealData, FolderScanOfTheRealPhotos) {
  TNB_SKIP_WITHOUT_SHARED_DATA(kIwaki, kNikon);
  // The scan is given a photo, not a folder, and covers the folder around it.
  const PhotoFolderScan scan = ScanPhotoFolder(test::SharedDataFile(kIwaki));
  EXPECT_TRUE(scan.unreadable.isEmpty());
  // Lower bounds, so further photos in the shared folder do not break the test.
  EXPECT_GE(scan.all.size(), 7);
  EXPECT_GE(scan.withPosition, 5);
  EXPECT_TRUE(scan.outsideJapan);  // the Italian samples
  const FolderPhotoList list = SortedPhotoList(scan, false);
  for (int i = 1; i < list.count(); ++i) EXPECT_LE(list.photos[i - 1].time, list.photos[i].time);
  // startIndex counts from 1 and points at the photo the scan was started with.
  EXPECT_EQ(list.photos[list.startIndex - 1].name, QFileInfo(kIwaki).fileName());
}

TEST(PhotoRealData, PhotosOfARealWalkLieOnItsTrack) {
  TNB_SKIP_WITHOUT_SHARED_DATA(kTrack, kIwaki);
  TNB_SKIP_WITHOUT_EXIFTOOL();
  const GpxLoadResult load = LoadGpxFile(test::SharedDataFile(kTrack));
  ASSERT_GT(load.read.track.count(), 5);
  const GpsTrack& track = load.read.track;  // 13 October 2025, 10:10 to 15:47 Japan time

  QTemporaryDir dir;
  test::ExifToolBatch batch;
  for (const char* time : {"10:30:00", "12:00:00", "15:00:00"}) {
    const QString path = dir.filePath(QStringLiteral("walk_%1.jpg").arg(QString(time).left(2)));
    ASSERT_TRUE(test::WriteTestJpeg(path));
    // Make is needed for the shooting date to count; without it the file time would date the
    // photo. No GPS tags are added, so the positions have to come from the track.
    batch.add(path, {"-Make=Cam", QStringLiteral("-DateTimeOriginal=2025:10:13 %1").arg(time)});
  }
  QString error;
  ASSERT_TRUE(batch.run(&error)) << error.toStdString();
  // This photo has a position of its own but dates from 2023, so it is listed in the folder and
  // yet must not be linked.
  ASSERT_TRUE(QFile::copy(test::SharedDataFile(kIwaki), dir.filePath("iwaki.jpg")));

  const FolderPhotoList photos = RescanPhotoFolder(dir.path());
  ASSERT_EQ(photos.count(), 4);
  // One photo outside the time of the walk does not make the check fail.
  EXPECT_TRUE(LinkCheck(track, photos));
  const LinkedPhotoList linked = LinkPhotosToTrack(track, photos, {});
  ASSERT_EQ(linked.count(), 3);  // not the photo of 2023
  EXPECT_EQ(linked.onTrack, 3);
  const TrackBounds bounds = ComputeTrackBounds(track, 0, 0);
  for (const LinkedPhoto& p : linked.photos) {
    EXPECT_GE(p.lat, bounds.minLat);
    EXPECT_LE(p.lat, bounds.maxLat);
    EXPECT_GE(p.lon, bounds.minLon);
    EXPECT_LE(p.lon, bounds.maxLon);
    EXPECT_GT(p.matchedPoint, 0);
  }
}

}  // namespace
}  // namespace tnb
