/*
 * Checks that a picture is saved as a JPEG of quality 90, and that the save dialog's flow writes,
 * opens or reports as it should. The writer is compared byte for byte with a reference encoded in
 * memory. The dialog flow runs without real windows: a recorder supplies the chosen path and notes
 * what was offered, opened or reported. Since cancelling and failing both return an empty path,
 * the recorded errors tell them apart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include "output/JpegOutput.h"
#include "output/SaveJpegDialog.h"
#include "support/TestApplication.h"

using namespace tnb;

namespace {

using test::App;

// Each channel has its own gradient and stays within 255: red reaches 238, green 237, and blue
// falls from 255 to 136. A lost colour or a changed quality therefore shows in the result.
QImage TestPicture() {
  QImage image(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) image.setPixel(x, y, qRgb(x * 2, y * 3, 255 - x));
  return image;
}

// The conversion to RGB888 is part of the reference: the byte comparison holds only while
// WriteJpeg90 feeds the encoder equivalent pixels.
QByteArray ReferenceJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpg");
  writer.setQuality(quality);
  writer.write(image.convertToFormat(QImage::Format_RGB888));
  return bytes;
}

// The callbacks keep a pointer to this recorder, so it must outlive the actions it hands out; the
// answer is copied into the callback.
struct Recorder {
  QString offeredFolder, offeredName;
  QStringList opened;
  QStringList errors;
  SaveJpegActions Actions(const QString& answer) {
    SaveJpegActions a;
    a.chooseFile = [this, answer](QWidget*, const QString& folder, const QString& name) {
      offeredFolder = folder;
      offeredName = name;
      return answer;
    };
    a.openFile = [this](const QString& path) { opened << path; };
    a.reportError = [this](QWidget*, const QString& path, const QString&) { errors << path; };
    return a;
  }
};

}  // namespace

TEST(JpegOutput, WritesAQuality90JpegOfThePicture) {
  QTemporaryDir dir;
  const QImage image = TestPicture();
  const QString path = dir.filePath("out.jpg");
  ASSERT_TRUE(WriteJpeg90(image, path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
  EXPECT_EQ(bytes, ReferenceJpeg(image, 90));
  // Shows that this picture does react to the quality, without which the match above would prove
  // little.
  EXPECT_NE(bytes, ReferenceJpeg(image, 75));
  const QImage back(path);
  EXPECT_EQ(back.size(), image.size());
  EXPECT_FALSE(back.isGrayscale());
}

TEST(JpegOutput, FailuresAreReportedNotHidden) {
  QTemporaryDir dir;
  EXPECT_FALSE(WriteJpeg90(QImage(), dir.filePath("empty.jpg")));
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.jpg")));
  QString error;
  EXPECT_FALSE(WriteJpeg90(TestPicture(), dir.filePath("no/such/folder/x.jpg"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(SaveJpegWithDialog, ConfirmWritesAndOpensCancelDoesNothing) {
  App();
  QTemporaryDir dir;
  const QString folder = dir.path() + QString::fromUtf8("/マイデータ/");
  QDir().mkpath(folder);
  const QString target = folder + QString::fromUtf8("地図.jpg");

  Recorder cancel;
  // An empty answer from the chooser stands for a cancelled dialog.
  EXPECT_TRUE(SaveJpegWithDialog(nullptr, TestPicture(), QString::fromUtf8("地図.jpg"), folder,
                                 cancel.Actions(QString())).isEmpty());
  EXPECT_EQ(cancel.offeredFolder, folder);
  EXPECT_EQ(cancel.offeredName, QString::fromUtf8("地図.jpg"));
  EXPECT_TRUE(cancel.opened.isEmpty());
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

  Recorder ok;
  EXPECT_EQ(SaveJpegWithDialog(nullptr, TestPicture(), QString::fromUtf8("地図.jpg"), folder, ok.Actions(target)), target);
  EXPECT_EQ(ok.opened, QStringList{target});
  EXPECT_EQ(QImage(target).size(), QSize(120, 80));

  Recorder failed;
  // The folder missing/ is never created, so the write itself fails after a path was chosen.
  const QString bad = dir.filePath("missing/x.jpg");
  EXPECT_TRUE(SaveJpegWithDialog(nullptr, TestPicture(), "x.jpg", folder, failed.Actions(bad)).isEmpty());
  EXPECT_EQ(failed.errors, QStringList{bad});
  EXPECT_TRUE(failed.opened.isEmpty());
}
