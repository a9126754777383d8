#pragma once
// Photos written by the tests: small JPEG pictures (QImage) whose EXIF data exiftool writes, many
// files in one exiftool run.
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <vector>

namespace tnb::test {

// A w×h JPEG with a coloured quadrant in each corner (top left red, top right green, bottom left
// blue, bottom right white), so that a turn of the picture can be seen.
inline bool WriteTestJpeg(const QString& path, int w = 64, int h = 32) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      image.setPixel(x, y, !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)) : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
    }
  return image.save(path, "JPG", 95);
}

inline QString ExifToolPath() { return QStandardPaths::findExecutable(QStringLiteral("exiftool")); }

// Writes tags ("-Make=Cam", "-GPSLatitude=35 21 36" ...) into several files with one exiftool run.
class ExifToolBatch {
 public:
  void add(const QString& path, const QStringList& tags) { jobs_.push_back({path, tags}); }
  // Runs exiftool; false with its output in *error when it fails.
  bool run(QString* error = nullptr) {
    if (jobs_.empty()) return true;
    QTemporaryFile args;
    if (!args.open()) return false;
    for (size_t i = 0; i < jobs_.size(); ++i) {
      QStringList lines = {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("-overwrite_original")};
      lines << jobs_[i].tags << jobs_[i].path;
      if (i + 1 < jobs_.size()) lines << QStringLiteral("-execute");
      args.write((lines.join(u'\n') + u'\n').toUtf8());
    }
    args.flush();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ExifToolPath(), {QStringLiteral("-@"), args.fileName()});
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && error) *error = QString::fromUtf8(p.readAll());
    jobs_.clear();
    return ok;
  }

 private:
  struct Job {
    QString path;
    QStringList tags;
  };
  std::vector<Job> jobs_;
};

// A camera photo of a test folder: its shooting time ("2019:10:05 10:30:00") and, when lat is not
// empty, a position north and east, and a true direction when one is given.
struct CameraPhoto {
  const char* name;
  const char* time;
  const char* lat = "";
  const char* lon = "";
  const char* direction = "";
};

// Writes the photos as 120×80 JPEGs of the camera "TestCam T1" into the folder (one exiftool run).
inline bool WriteCameraPhotos(const QString& folder, const std::vector<CameraPhoto>& photos, QString* error) {
  ExifToolBatch batch;
  for (const CameraPhoto& p : photos) {
    const QString path = folder + "/" + p.name;
    if (!WriteTestJpeg(path, 120, 80)) return false;
    QStringList tags = {"-Make=TestCam", "-Model=T1", QStringLiteral("-DateTimeOriginal=") + p.time};
    if (*p.lat) {
      tags << QStringLiteral("-GPSLatitude=") + p.lat << "-GPSLatitudeRef=N" << QStringLiteral("-GPSLongitude=") + p.lon
           << "-GPSLongitudeRef=E";
    }
    if (*p.direction) tags << QStringLiteral("-GPSImgDirection=") + p.direction << "-GPSImgDirectionRef=T";
    batch.add(path, tags);
  }
  return batch.run(error);
}

// Changes the type of a tag in the file's EXIF data (both byte orders are looked for): a tag
// stored with an unexpected type. False when the tag entry is not found.
inline bool PatchTagType(const QString& path, quint16 tag, quint16 fromType, quint16 toType) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = f.readAll();
  const auto entry = [](quint16 a, quint16 b, bool bigEndian) {
    const char hiA = static_cast<char>(a >> 8), loA = static_cast<char>(a & 0xFF);
    const char hiB = static_cast<char>(b >> 8), loB = static_cast<char>(b & 0xFF);
    const char e[4] = {bigEndian ? hiA : loA, bigEndian ? loA : hiA, bigEndian ? hiB : loB, bigEndian ? loB : hiB};
    return QByteArray(e, 4);
  };
  const auto be = [&](quint16 a, quint16 b) { return entry(a, b, true); };
  const auto le = [&](quint16 a, quint16 b) { return entry(a, b, false); };
  qsizetype at = bytes.indexOf(be(tag, fromType));
  QByteArray replacement = be(tag, toType);
  if (at < 0) {
    at = bytes.indexOf(le(tag, fromType));
    replacement = le(tag, toType);
  }
  if (at < 0) return false;
  bytes.replace(at, 4, replacement);
  f.seek(0);
  return f.write(bytes) == bytes.size();
}

inline bool SetFileTime(const QString& path, const QDateTime& time) {
  QFile f(path);
  return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

}  // namespace tnb::test

// Skips the running test where exiftool is not installed.
#define TNB_SKIP_WITHOUT_EXIFTOOL()                   \
  switch (0)                                          \
  case 0:                                             \
  default:                                            \
    if (!::tnb::test::ExifToolPath().isEmpty()) {     \
    } else                                            \
      GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)"
