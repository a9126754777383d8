// tnb exif and tnb link, run as separate processes on photos and a track written here.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/GpxFixture.h"
#include "support/PhotoFixture.h"
#include "support/RunTnb.h"

namespace tnb {
namespace {

using test::RunTnb;

// Writes three small JPEGs and a GPX track into a temporary folder, then runs tnb exif and tnb
// link on them and checks the JSON, the text and the exit codes. The photos carry camera clock
// times and the track carries UTC times, and the link results expect the two to be nine hours
// apart: 10:30:00 on the camera is 01:30:00Z on the track. SetUp queues the tags of the photos in
// one ExifTool batch, so they exist only once the batch has run. Exit code 1 is expected for a
// file that cannot be read and 2 for a wrong command line.
class PhotoCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TNB_SKIP_WITHOUT_TNB();
    TNB_SKIP_WITHOUT_EXIFTOOL();
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("photos")));
    test::ExifToolBatch batch;
    // The unreduced 10/2000 s is deliberate input for the "1/200" expected later. The # after
    // Orientation makes ExifTool take the raw number instead of its text form.
    const QStringList camera = {"-Make=Cam", "-Model=M1", "-ExposureTime=10/2000", "-FNumber=8", "-ISO=100",
                                "-FocalLength=50", "-Orientation#=1"};
    const auto add = [&](const char* name, const char* time, QStringList extra = {}) {
      const QString path = dir_.filePath(QStringLiteral("photos/") + name);
      ASSERT_TRUE(test::WriteTestJpeg(path));
      batch.add(path, camera + QStringList{QStringLiteral("-DateTimeOriginal=2019:10:05 ") + time} + extra);
    };
    // Latitude is given in degrees, minutes and seconds: 35 + 21/60 + 36/3600 = 35.36, and the S
    // reference makes it negative in the JSON. The other two photos get no position at all.
    add("mid.jpg", "10:30:00", {"-GPSLatitude=35 21 36", "-GPSLatitudeRef=S", "-GPSLongitude=138.5",
                                "-GPSLongitudeRef=E", "-GPSAltitude=12.34", "-GPSImgDirection=90",
                                "-GPSImgDirectionRef=T"});
    add("late.jpg", "12:00:00");
    add("night.jpg", "23:00:00");
    QString error;
    ASSERT_TRUE(batch.run(&error)) << error.toStdString();
    QByteArray points;
    // Times and latitudes pair up by index. The points at 01:29:50 and 01:30:10 sit evenly around
    // mid.jpg, with latitudes 35.03 and 35.05.
    const char* times[] = {"01:00:00", "01:10:00", "01:20:00", "01:29:50", "01:30:10", "01:40:00", "01:50:00"};
    const char* lats[] = {"35.00", "35.01", "35.02", "35.03", "35.05", "35.06", "35.07"};
    for (int i = 0; i < 7; ++i)
      points += test::Trkpt(lats[i], "138.5", "1000", (QByteArray("2019-10-05T") + times[i] + "Z").constData());
    ASSERT_TRUE(test::WriteBytes(dir_.filePath("walk.gpx"), test::Gpx11("<trk><trkseg>" + points + "</trkseg></trk>")));
  }
  QString Photo(const char* name) const { return dir_.filePath(QStringLiteral("photos/") + name); }
  QTemporaryDir dir_;
};

TEST_F(PhotoCommandsTest, ExifJsonFields) {
  const test::TnbRun one = RunTnb({"exif", Photo("mid.jpg"), "--json"});
  ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
  const QJsonObject o = one.json();
  EXPECT_EQ(o["file"].toString(), Photo("mid.jpg"));
  EXPECT_DOUBLE_EQ(o["latitude"].toDouble(), -35.36);
  EXPECT_DOUBLE_EQ(o["longitude"].toDouble(), 138.5);
  // The tag holds 12.34; the output keeps one decimal.
  EXPECT_DOUBLE_EQ(o["altitude"].toDouble(), 12.3);
  EXPECT_DOUBLE_EQ(o["direction"].toDouble(), 90.0);
  EXPECT_EQ(o["direction_ref"].toString(), "T");
  EXPECT_EQ(o["datetime"].toString(), "2019-10-05 10:30:00");
  EXPECT_EQ(o["make"].toString(), "Cam");
  EXPECT_EQ(o["model"].toString(), "M1");
  EXPECT_DOUBLE_EQ(o["focal_length"].toDouble(), 50);
  EXPECT_EQ(o["exposure"].toString(), "1/200");
  EXPECT_DOUBLE_EQ(o["f_number"].toDouble(), 8);
  EXPECT_DOUBLE_EQ(o["iso"].toDouble(), 100);
  EXPECT_DOUBLE_EQ(o["orientation"].toDouble(), 1);
  EXPECT_EQ(o["width"].toInt(), 64);
  EXPECT_EQ(o["height"].toInt(), 32);

  // One file gives a JSON object, two give an array. The option is also placed before the file
  // names here.
  const test::TnbRun two = RunTnb({"exif", "--json", Photo("mid.jpg"), Photo("late.jpg")});
  ASSERT_EQ(two.exitCode, 0);
  const QJsonArray list = QJsonDocument::fromJson(two.out.toUtf8()).array();
  ASSERT_EQ(list.size(), 2);
  // A missing position has to be null, since 0 would be a valid latitude.
  EXPECT_TRUE(list[1].toObject()["latitude"].isNull());

  const test::TnbRun text = RunTnb({"exif", Photo("late.jpg")});
  EXPECT_TRUE(text.out.contains("latitude: none"));
  const test::TnbRun missing = RunTnb({"exif", Photo("missing.jpg")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains("missing.jpg"));
  EXPECT_EQ(RunTnb({"exif"}).exitCode, 2);
}

TEST_F(PhotoCommandsTest, LinkPlacesPhotosOnTheTrack) {
  const test::TnbRun run = RunTnb({"link", "--gpx", dir_.filePath("walk.gpx"), "--photos", dir_.filePath("photos"), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject o = run.json();
  EXPECT_EQ(o["photos"].toInt(), 3);
  EXPECT_EQ(o["linked"].toInt(), 2);  // the night photo lies beyond the extra hours
  EXPECT_EQ(o["on_track"].toInt(), 1);
  EXPECT_EQ(o["max_gap_minutes"].toInt(), 30);
  const QJsonArray photos = o["linked_photos"].toArray();
  ASSERT_EQ(photos.size(), 2);
  const QJsonObject mid = photos[0].toObject();
  // link reports the bare file name, while exif reports the path as it was given.
  EXPECT_EQ(mid["file"].toString(), "mid.jpg");
  EXPECT_TRUE(mid["on_track"].toBool());
  // Halfway between 35.03 and 35.05 in time gives 35.04. The position comes from the track and not
  // from the photo's own GPS tag, which says -35.36.
  EXPECT_NEAR(mid["latitude"].toDouble(), 35.04, 1e-5);
  EXPECT_EQ(mid["track_point"].toInt(), 4);
  const QJsonObject late = photos[1].toObject();  // 70 minutes after the last point
  EXPECT_FALSE(late["on_track"].toBool());
  EXPECT_TRUE(late["latitude"].isNull());

  const test::TnbRun shifted =
      RunTnb({"link", "--gpx", dir_.filePath("walk.gpx"), "--photos", dir_.filePath("photos"), "--offset", "-10", "--json"});
  ASSERT_EQ(shifted.exitCode, 0);
  // The offset is in seconds and is added to the photo time: 01:30:00 less 10 s is exactly the
  // point at 01:29:50, hence 35.03.
  EXPECT_NEAR(shifted.json()["linked_photos"].toArray()[0].toObject()["latitude"].toDouble(), 35.03, 1e-5);

  // An unreadable track counts as a failure (1), but a photo folder that does not exist and an
  // offset that is not a number count as wrong usage (2).
  EXPECT_EQ(RunTnb({"link", "--gpx", dir_.filePath("missing.gpx"), "--photos", dir_.filePath("photos")}).exitCode, 1);
  EXPECT_EQ(RunTnb({"link", "--gpx", dir_.filePath("walk.gpx"), "--photos", dir_.filePath("none")}).exitCode, 2);
  EXPECT_EQ(RunTnb({"link", "--gpx", dir_.filePath("walk.gpx"), "--photos", dir_.filePath("photos"), "--offset", "x"})
                .exitCode,
            2);
}

}  // namespace
}  // namespace tnb
