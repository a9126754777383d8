/*
 * Encodes pictures completely in memory and then hands the bytes to WriteTextFileAtomically, which
 * serves for binary data here. A failed encoding therefore never reaches the target file.
 * WritePicture picks the encoder from the file name and leaves the JPEG case to WriteJpeg90.
 */
#include "output/JpegOutput.h"

#include <QBuffer>
#include <QFileInfo>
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
  // 24-bit colour, whatever the picture's own format; the writer reads 32-bit RGB pictures
  // (the views' own format) row by row, so they need no converted copy.
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB888);
  // A failed write may leave partial data in the buffer, so an empty array is returned instead of
  // those bytes.
  if (!writer.write(rgb)) return {};
  return bytes;
}

bool WriteJpeg90(const QImage& image, const QString& path, QString* error) {
  const QByteArray bytes = EncodeJpeg90(image);
  // Empty bytes are the failure signal of EncodeJpeg90, for a null picture as well.
  if (bytes.isEmpty()) {
    if (error) *error = QStringLiteral("JPEG encoding failed");
    return false;
  }
  return WriteTextFileAtomically(path, bytes, error);
}

PictureFormat PictureFormatOf(const QString& path) {
  // suffix() takes the text after the last dot, so "a.b.JPG" gives "jpg".
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return PictureFormat::Jpeg;
  if (suffix == QLatin1String("png")) return PictureFormat::Png;
  return PictureFormat::Unknown;
}

bool WritePicture(const QImage& image, const QString& path, QString* error) {
  switch (PictureFormatOf(path)) {
    case PictureFormat::Jpeg:
      return WriteJpeg90(image, path, error);
    case PictureFormat::Png: {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      // The null test comes first, so no writer is created for a null picture.
      if (image.isNull() || !QImageWriter(&buffer, "png").write(image)) {
        if (error) *error = QStringLiteral("PNG encoding failed");
        return false;
      }
      return WriteTextFileAtomically(path, bytes, error);
    }
    case PictureFormat::Unknown:
      break;
  }
  // Reached for an unknown extension, before anything is encoded or written.
  if (error) *error = QStringLiteral("unknown picture format (use .jpg, .jpeg or .png)");
  return false;
}

}  // namespace tnb
