#include "output/JpegOutput.h"

#include <QBuffer>
#include <QImageWriter>

#include "geo/TextFile.h"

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

bool WriteJpeg90(const QImage& image, const QString& path, QString* error) {
  const QByteArray bytes = EncodeJpeg90(image);
  if (bytes.isEmpty()) {
    if (error) *error = QStringLiteral("JPEG encoding failed");
    return false;
  }
  return WriteTextFileAtomically(path, bytes, error);
}

}  // namespace tnb
