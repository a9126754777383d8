#pragma once
// JPEG output of the views: quality 90, the encoder's other defaults.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tnb {

// Encodes the picture as a quality-90 JPEG; empty on failure.
QByteArray EncodeJpeg90(const QImage& image);

// Encodes and writes the picture as a quality-90 JPEG. Returns success.
bool WriteJpeg90(const QImage& image, const QString& path, QString* error = nullptr);

// The picture formats a view can be written in, chosen by the file name's extension.
enum class PictureFormat { Unknown, Jpeg, Png };
PictureFormat PictureFormatOf(const QString& path);  // .jpg, .jpeg (JPEG); .png (PNG); any case

// Writes the picture in the format its name asks for (JPEG at quality 90, or PNG). Returns success;
// an unknown extension writes nothing.
bool WritePicture(const QImage& image, const QString& path, QString* error = nullptr);

}  // namespace tnb
