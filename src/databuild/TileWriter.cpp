/*
 * Converts between elevations, tile values and file bytes, and between mesh numbers, codes and
 * positions. bytes() and ReadTile use the same low-byte-first order, so what one produces the
 * other reads back unchanged on any machine.
 */
#include "databuild/TileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>


namespace tnb::databuild {

int16_t EncodeClamped(double elevation, int digit) {
  const int d = std::clamp(digit, 0, 9);
  const double top = d <= 7 ? kMaxElevation : kMaxElevation - 1;
  // Clamped before rounding: a huge value must not overflow the conversion to an integer.
  const double e = std::isnan(elevation) ? 0.0 : std::clamp(elevation, static_cast<double>(kMinElevation), top);
  return EncodePost(static_cast<int>(std::lround(e)), d);
}

QByteArray TileValues::bytes() const {
  QByteArray out(static_cast<int>(values.size() * 2), Qt::Uninitialized);
  char* p = out.data();
  for (int16_t v : values) {
    const auto u = static_cast<uint16_t>(v);
    *p++ = static_cast<char>(u & 0xff);
    *p++ = static_cast<char>(u >> 8);
  }
  return out;
}

GeoPos PostPosition(const GeoPos& origin, int row, int col) {
  // Rows count from the north but the post is the cell's south edge, hence row + 1: row 199 lies
  // exactly on origin.lat, and rows 200 and 201 lie south of it.
  return {origin.lat + 5.0 / 60.0 - (row + 1) * kCellLatDeg, origin.lon + col * kCellLonDeg};
}

QString SecondLevelCode(int p, int u, int q, int v) {
  return QStringLiteral("%1%2%3%4").arg(p).arg(u, 2, 10, QLatin1Char('0')).arg(q).arg(v);
}

GeoPos SecondLevelOrigin(int p, int u, int q, int v) {
  // Mesh (53, 39, 3, 5) starts at 35.3333 + 0.25 = 35.5833° north and 139 + 0.625 = 139.625° east.
  return {p * 2.0 / 3.0 + q * 5.0 / 60.0, u + 100 + v * 7.5 / 60.0};
}

bool ReadTile(const QString& path, TileValues& tile) {
  constexpr qint64 kBytes = kTileSide * kTileSide * 2;
  if (!QFileInfo(path).isFile()) return false;  // a FIFO or a device is no tile
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray b = f.read(kBytes);
  // Checked before decoding, so a short file leaves tile untouched; bytes beyond 81608 are
  // ignored.
  if (b.size() < kBytes) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
  for (int i = 0; i < kTileSide * kTileSide; ++i)
    tile.values[i] = static_cast<int16_t>(static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
  return true;
}

}  // namespace tnb::databuild
