// Reading the facts of photos: the EXIF formatting rules on pictures whose tags exiftool wrote,
// tags of an unexpected type, and files that are no readable picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <random>
#include <sys/stat.h>

#include "photos/MagneticDeclination.h"
#include "photos/PhotoInfo.h"
#include "support/PhotoFixture.h"

namespace tnb {
namespace {

// Writes small JPEGs into one temporary folder, tags them in a single exiftool run, and lets the
// fixture tests read them back by name through ReadPhotoInfo. Two of them are then patched to hold
// a tag of the wrong type. The suite setup has to come first because Path uses the shared folder;
// without exiftool that folder is not made, and SetUp skips the fixture tests. The plain tests at
// the end need no exiftool: they build damaged files themselves or check the declination formula
// and the date parser.
const QStringList kCamera = {"-Make=TestCam", "-Model=T1", "-DateTimeOriginal=2019:10:05 10:30:00"};

// Every photo of the suite, written once by one exiftool run.
class PhotoInfoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (test::ExifToolPath().isEmpty()) return;
    dir_ = new QTemporaryDir;
    const std::map<QString, QStringList> photos = {
        {"north", kCamera + QStringList{"-GPSLatitude=35 21 36", "-GPSLatitudeRef=N", "-GPSLongitude=138 43 39",
                                        "-GPSLongitudeRef=E"}},
        {"south", kCamera + QStringList{"-GPSLatitude=35 21 36", "-GPSLatitudeRef=S", "-GPSLongitude=138 43 39",
                                        "-GPSLongitudeRef=E"}},
        {"west", kCamera + QStringList{"-GPSLatitude=35 21 36", "-GPSLatitudeRef=N", "-GPSLongitude=138 43 39",
                                       "-GPSLongitudeRef=W"}},
        {"magnetic", kCamera + QStringList{"-GPSLatitude=37", "-GPSLatitudeRef=N", "-GPSLongitude=138",
                                           "-GPSLongitudeRef=E", "-GPSImgDirection=234.5", "-GPSImgDirectionRef=M"}},
        {"true", kCamera + QStringList{"-GPSLatitude=43", "-GPSLatitudeRef=N", "-GPSLongitude=141",
                                       "-GPSLongitudeRef=E", "-GPSImgDirection=359", "-GPSImgDirectionRef=T"}},
        {"exp250", kCamera + QStringList{"-ExposureTime=1/250", "-FNumber=56/10", "-ISO=400", "-FocalLength=35/2",
                                         "-Orientation#=6", "-GPSAltitude=1234.56"}},
        {"exp2000", kCamera + QStringList{"-ExposureTime=10/2000"}},
        {"exp30", kCamera + QStringList{"-ExposureTime=10/30"}},
        {"exp0", kCamera + QStringList{"-ExposureTime=0/250"}},
        {"exp2s", kCamera + QStringList{"-ExposureTime=5/2"}},
        {"zeroDenominators", kCamera + QStringList{"-ExposureTime=inf", "-FNumber=inf", "-FocalLength=inf",
                                                   "-GPSImgDirection=inf", "-GPSImgDirectionRef=T"}},
        {"noMake", QStringList{"-Model=T1", "-DateTimeOriginal=2019:10:05 10:30:00", "-GPSLatitude=35",
                               "-GPSLatitudeRef=N", "-GPSLongitude=138", "-GPSLongitudeRef=E"}},
        {"badDate", QStringList{"-Make=TestCam", "-DateTimeOriginal#=0000:00:00 00:00:00"}},
        {"makeAsShort", kCamera + QStringList{"-GPSLatitude=35", "-GPSLatitudeRef=N", "-GPSLongitude=138",
                                              "-GPSLongitudeRef=E"}},
        {"latitudeSigned", kCamera + QStringList{"-GPSLatitude=35", "-GPSLatitudeRef=N", "-GPSLongitude=138",
                                                 "-GPSLongitudeRef=E"}},
    };
    test::ExifToolBatch batch;
    for (const auto& [name, tags] : photos) {
      const QString path = Path(name);
      ASSERT_TRUE(test::WriteTestJpeg(path));
      batch.add(path, tags);
    }
    QString error;
    // The run has to come before the patches, which change the type of entries that exiftool has
    // just written.
    ASSERT_TRUE(batch.run(&error)) << error.toStdString();
    // Make as a SHORT (type 3) instead of ASCII (2); the latitude as SRATIONAL (10) instead of RATIONAL (5).
    ASSERT_TRUE(test::PatchTagType(Path("makeAsShort"), 271, 2, 3));
    // Both rational types take eight bytes a value, so the stored latitude still fits its entry
    // and just the declared type is wrong.
    ASSERT_TRUE(test::PatchTagType(Path("latitudeSigned"), 2, 5, 10));
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the photos from disk. When the setup returned early
    // the pointer is null and the delete does nothing.
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { TNB_SKIP_WITHOUT_EXIFTOOL(); }

  static QString Path(const QString& name) { return dir_->filePath(name + ".jpg"); }
  // Uses EXPECT rather than ASSERT because a fatal assertion needs a function that returns void.
  // After a failed read the caller still gets the info and goes on comparing.
  static PhotoInfo Read(const QString& name) {
    const PhotoReadResult r = ReadPhotoInfo(Path(name));
    EXPECT_TRUE(r.ok()) << name.toStdString() << ": " << r.error.toStdString();
    return r.info;
  }

  // Static because GoogleTest builds a new fixture object for each test, while the photos are
  // shared by the suite.
  static QTemporaryDir* dir_;
};
QTemporaryDir* PhotoInfoTest::dir_ = nullptr;

// Degrees, minutes and seconds become decimal degrees: 35 + 21/60 + 36/3600 = 35.36 and 138 +
// 43/60 + 39/3600 = 138.7275. S and W make the value negative; the texts are still filled, but
// hasPosition is false for these two photos.
TEST_F(PhotoInfoTest, PositionTextsAndSigns) {
  struct Case {
    const char* photo;
    const char* lat;
    const char* lon;
    bool hasPosition;
  };
  for (const Case& c : {Case{"north", "35.360000000", "138.727500000", true},
                        Case{"south", "-35.360000000", "138.727500000", false},
                        Case{"west", "35.360000000", "-138.727500000", false}}) {
    SCOPED_TRACE(c.photo);
    const PhotoInfo info = Read(c.photo);
    EXPECT_EQ(info.latitude, c.lat);
    EXPECT_EQ(info.longitude, c.lon);
    EXPECT_FLOAT_EQ(info.lat, QString(c.lat).toFloat());
    EXPECT_EQ(info.hasPosition, c.hasPosition);
  }
}

TEST_F(PhotoInfoTest, ImageDirectionMagneticAndTrue) {
  const PhotoInfo m = Read("magnetic");
  EXPECT_EQ(m.direction, "234.5");
  EXPECT_EQ(m.directionDisplay, "234.5 (M)");
  // The declination is westerly, so it is subtracted from a magnetic bearing: 234.5 − 7.676 =
  // 226.824 at 37 N, 138 E. For a true bearing it is added instead.
  EXPECT_NEAR(m.trueDirectionDeg, 226.82, 0.005);
  EXPECT_NEAR(m.trueDirection.toDouble(), 226.82, 0.005);
  EXPECT_DOUBLE_EQ(m.magneticDirectionDeg, 234.5);

  const PhotoInfo t = Read("true");
  EXPECT_EQ(t.directionDisplay, "359 (T)");
  EXPECT_EQ(t.magneticDirection, "8.187");  // 359 + 9.187 wraps past north
  EXPECT_DOUBLE_EQ(t.trueDirectionDeg, 359.0);
}

TEST_F(PhotoInfoTest, ExposureFNumberIsoFocalLengthAltitudeOrientation) {
  // Fractions below one second are reduced to 1/n, so 10/2000 gives 1/200, and 5/2 becomes the
  // decimal 2.5. With a zero on either side the raw fraction is shown, with spaces around the
  // slash.
  const std::map<QString, QString> exposures = {
      {"exp250", "1/250"}, {"exp2000", "1/200"}, {"exp30", "1/3"}, {"exp0", "0 / 250"}, {"exp2s", "2.5"},
      {"zeroDenominators", "1 / 0"}};
  for (const auto& [photo, text] : exposures) EXPECT_EQ(Read(photo).exposure, text) << photo.toStdString();

  const PhotoInfo info = Read("exp250");
  EXPECT_EQ(info.fNumber, "5.6");
  EXPECT_EQ(info.iso, "400");
  EXPECT_EQ(info.focalLength, "17");  // 35/2 → whole millimetres
  // Cut after one decimal, not rounded: 1234.56 would otherwise give 1234.6.
  EXPECT_EQ(info.altitude, "1234.5");
  EXPECT_EQ(info.orientation, 6);
  EXPECT_EQ(info.make, "TestCam");
  EXPECT_EQ(info.model, "T1");
  EXPECT_EQ(info.dateTime, "2019/10/05 10:30:00");
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.heightText, "32");
}

TEST_F(PhotoInfoTest, ZeroDenominators) {
  const PhotoInfo info = Read("zeroDenominators");
  // The f-number does not go empty like the focal length and the direction below; a zero
  // denominator is expected to give this text.
  EXPECT_EQ(info.fNumber, "6.3");
  EXPECT_EQ(info.focalLength, "");
  EXPECT_EQ(info.direction, "");
  // The reference T is in the file, but without a usable bearing it must not appear alone.
  EXPECT_EQ(info.directionDisplay, "");
}

TEST_F(PhotoInfoTest, WithoutMakeTheFileTimeDatesThePhotoAndNoPositionIsRead) {
  const QDateTime fileTime(QDate(2021, 3, 4), QTime(5, 6, 7));
  // Set here, after the exiftool run of the setup, because rewriting the file would change its
  // time again.
  ASSERT_TRUE(test::SetFileTime(Path("noMake"), fileTime));
  const PhotoInfo info = Read("noMake");
  EXPECT_FALSE(info.hasExif);
  EXPECT_EQ(info.dateTime, "2021/03/04 05:06:07");
  // The file does hold a model, a shooting date and a position; without Make they are all ignored.
  // The picture size below does not depend on the tags.
  EXPECT_EQ(info.latitude, "");
  EXPECT_FALSE(info.hasPosition);
  EXPECT_EQ(info.model, "");
  EXPECT_EQ(info.width, 64);
}

TEST_F(PhotoInfoTest, TagsOfAnotherTypeAreAbsent) {
  EXPECT_FALSE(Read("makeAsShort").hasExif);  // no maker tag: no position either
  EXPECT_FALSE(Read("makeAsShort").hasPosition);
  const PhotoInfo signedLatitude = Read("latitudeSigned");
  EXPECT_TRUE(signedLatitude.hasExif);
  EXPECT_EQ(signedLatitude.latitude, "");
  // Each coordinate is read on its own, so the longitude survives the bad latitude, but one
  // coordinate is not enough for a position.
  EXPECT_EQ(signedLatitude.longitude, "138.000000000");
  EXPECT_FALSE(signedLatitude.hasPosition);
}

TEST_F(PhotoInfoTest, UnreadableShootingDate) {
  // Make is present here, so the file time does not step in as it does for the photo without Make.
  EXPECT_EQ(Read("badDate").dateTime, kUnreadablePhotoDate);
}

TEST(PhotoInfoBadFiles, MessageOrEmptyNeverACrash) {
  QTemporaryDir dir;
  // Noise, so that the compressed picture data is most of the file.
  QImage noise(256, 128, QImage::Format_RGB32);
  // A fixed seed gives the same noise, and so the same file, on every run.
  std::mt19937 random(1);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() & 0xFFFFFF);
  ASSERT_TRUE(noise.save(dir.filePath("good.jpg"), "JPG", 90));
  QFile good(dir.filePath("good.jpg"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();

  // A missing file is told apart from a damaged one by exists, which stays true for the broken
  // files below.
  EXPECT_FALSE(ReadPhotoInfo(dir.filePath("missing.jpg")).exists);

  const std::map<QString, QByteArray> broken = {
      {"empty.jpg", QByteArray()},
      {"text.jpg", QByteArray("this is not a picture\n")},
      {"header.jpg", bytes.left(4)},
      {"exifOnly.jpg", QByteArray::fromHex("ffd8ffe1001045786966000049492a0008000000")},
  };
  for (const auto& [name, content] : broken) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing flushes the buffered bytes, so that the reader sees the whole content.
    f.close();
    const PhotoReadResult r = ReadPhotoInfo(dir.filePath(name));
    EXPECT_TRUE(r.exists) << name.toStdString();
    EXPECT_FALSE(r.error.isEmpty()) << name.toStdString();
  }
  // A picture cut in the middle still has its size in the header.
  QFile half(dir.filePath("half.jpg"));
  ASSERT_TRUE(half.open(QIODevice::WriteOnly));
  // The noise makes the picture data most of the file, so the cut falls behind the header that
  // holds the size.
  half.write(bytes.left(bytes.size() / 2));
  half.close();
  const PhotoReadResult r = ReadPhotoInfo(dir.filePath("half.jpg"));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.info.width, 256);

  // A folder and a FIFO named like photos: read as errors, without blocking.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
  EXPECT_FALSE(ReadPhotoInfo(dir.filePath("folder.jpg")).ok());
  // Opening a FIFO for reading normally waits for a writer, and there is none here: a reader that
  // simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.jpg")).constData(), 0600), 0);
  EXPECT_FALSE(ReadPhotoInfo(dir.filePath("fifo.jpg")).ok());
}

TEST(MagneticDeclination, FormulaValues) {
  // The degrees are the minutes divided by 60: 460.585 / 60 = 7.676416667. The direction test
  // above relies on the same two places.
  EXPECT_NEAR(MagneticDeclinationMinutes(37, 138), 460.585, 1e-9);
  EXPECT_NEAR(MagneticDeclination(37, 138), 7.676416667, 1e-9);
  EXPECT_NEAR(MagneticDeclinationMinutes(43, 141), 551.245, 1e-9);
  EXPECT_NEAR(MagneticDeclination(43, 141), 9.187416667, 1e-9);
}

TEST(PhotoDateTime, ParseAndFormat) {
  EXPECT_EQ(FormatPhotoDateTime(*ParsePhotoDateTime("2019/10/05 10:30:00")), "2019/10/05 10:30:00");
  EXPECT_EQ(FormatPhotoDateTime(*ParsePhotoDateTime("2019/1/5 9:03")), "2019/01/05 09:03:00");
  // The value counts days from midnight of 1899/12/30, with the time as a fraction: one day and a
  // half gives 1.5.
  EXPECT_DOUBLE_EQ(*ParsePhotoDateTime("1899/12/31 12:00:00"), 1.5);
  // Rejected are days and hours outside the calendar or clock, the colon form used inside EXIF,
  // and a date without a time, although the seconds alone may be left out.
  for (const char* bad : {"", "2019/02/30 10:00:00", "2019/10/05 24:00:00", "0000/00/00 00:00:00", "2019:10:05 10:30:00",
                          "2019/10/05"})
    EXPECT_FALSE(ParsePhotoDateTime(bad).has_value()) << bad;
}

}  // namespace
}  // namespace tnb
