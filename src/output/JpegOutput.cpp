#include "output/JpegOutput.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

namespace tnb {

QByteArray EncodeJpeg90(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpg");
  writer.setQuality(90);
  // 24-bit colour, whatever the picture's own format.
  if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) return {};
  return bytes;
}

bool WriteFileBytes(const QByteArray& bytes, const QString& path, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

bool WriteJpeg90(const QImage& image, const QString& path, QString* error) {
  const QByteArray bytes = EncodeJpeg90(image);
  if (bytes.isEmpty()) {
    if (error) *error = QStringLiteral("JPEG encoding failed");
    return false;
  }
  return WriteFileBytes(bytes, path, error);
}

}  // namespace tnb
