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

}  // namespace tnb
