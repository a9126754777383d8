#pragma once
// A loopback stand-in for the GSI elevation tiles (zoom 10, text and PNG) of a known plane, with
// sea south of a latitude, covering the mesh 533805. Tests that use it link tnb_databuild.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cmath>
#include <string>

#include "databuild/GsiTileSource.h"
#include "geo/GeoPos.h"
#include "support/LoopbackHttpServer.h"

namespace tnb::test {

inline constexpr int kZoom = 10;

inline double GlobalX(double lon) { return (lon + 180.0) / 360.0 * 256.0 * (1 << kZoom); }
inline double GlobalY(double lat) {
  const double s = std::sin(lat * kDegToRad);
  return (1.0 - std::log((1 + s) / (1 - s)) / (2 * kPi)) / 2.0 * 256.0 * (1 << kZoom);
}
// A plane in global pixel coordinates, reproduced exactly by bilinear sampling.
inline double Plane(double gx, double gy) { return 800.0 + 0.5 * (gx - 232000) - 0.3 * (gy - 103000); }
// No data (sea) south of this latitude.
inline constexpr double kSeaSouthOf = 35.345;

inline QByteArray TextTile(long long tx, long long ty) {
  QByteArray out;
  for (int j = 0; j < 256; ++j) {
    for (int i = 0; i < 256; ++i) {
      const double gx = tx * 256.0 + i + 0.5, gy = ty * 256.0 + j + 0.5;
      if (i) out += ',';
      out += gy > GlobalY(kSeaSouthOf) ? QByteArray("e") : QByteArray::number(Plane(gx, gy), 'f', 2);
    }
    out += '\n';
  }
  return out;
}

inline QByteArray PngTile(long long tx, long long ty) {
  QImage img(256, 256, QImage::Format_RGB32);
  for (int j = 0; j < 256; ++j)
    for (int i = 0; i < 256; ++i) {
      const double gx = tx * 256.0 + i + 0.5, gy = ty * 256.0 + j + 0.5;
      long v = 1L << 23;
      if (gy <= GlobalY(kSeaSouthOf)) {
        v = std::lround(Plane(gx, gy) * 100);
        if (v < 0) v += 1L << 24;
      }
      img.setPixel(i, j, qRgb((v >> 16) & 255, (v >> 8) & 255, v & 255));
    }
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes;
}

// The Tokyo-datum mesh 533805 (about 35.337–35.420 N, 138.622–138.747 E in WGS84).
inline const databuild::WgsBox kBox{35.336, 138.620, 35.421, 138.749};

inline void ServeTiles(LoopbackHttpServer& server, bool png) {
  for (long long ty = static_cast<long long>(GlobalY(kBox.north)) / 256; ty <= static_cast<long long>(GlobalY(kBox.south)) / 256; ++ty)
    for (long long tx = static_cast<long long>(GlobalX(kBox.west)) / 256; tx <= static_cast<long long>(GlobalX(kBox.east)) / 256; ++tx) {
      const std::string path = "/dem/" + std::to_string(kZoom) + "/" + std::to_string(tx) + "/" + std::to_string(ty) + (png ? ".png" : ".txt");
      if (png)
        server.serve(path, PngTile(tx, ty).toStdString(), "image/png");
      else
        server.serve(path, TextTile(tx, ty).toStdString(), "text/plain");
    }
}

}  // namespace tnb::test
