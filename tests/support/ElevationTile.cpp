/*
 * Writes grids of 16-bit values as raw tile bytes, and converts Tokyo-datum positions and grid
 * cells to single-precision WGS84 points.
 */
#include "support/ElevationTile.h"

#include <QByteArray>
#include <QFile>

#include "geo/GeoPos.h"

namespace tnb::test {

bool WriteTile(const QString& path, const std::function<int16_t(int, int)>& value, int rows) {
  QByteArray bytes;
  bytes.reserve(rows * kTileRowValues * 2);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kTileRowValues; ++c) {
      // Going through unsigned keeps the bit pattern of negative values: -2 becomes 0xFFFE, stored
      // as FE FF.
      const auto w = static_cast<uint16_t>(value(r, c));
      bytes.append(static_cast<char>(w & 0xFF));
      bytes.append(static_cast<char>(w >> 8));
    }
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

WgsPoint WgsOfTokyo(double tokyoLat, double tokyoLon) {
  const GeoPos w = ShiftToMapDatum(tokyoLat, tokyoLon).pos;
  return {static_cast<float>(w.lon), static_cast<float>(w.lat)};
}

WgsPoint WgsOfCellCentre(const QString& code, double row, double col) {
  const GeoPos o = MeshOrigin(code);
  // Rows count down from the north edge, 5 minutes above the origin, so row 0 is centred 0.5/2400
  // degree below it.
  return WgsOfTokyo(o.lat + 5.0 / 60.0 - (row + 0.5) / 2400.0, o.lon + (col + 0.5) / 1600.0);
}

}  // namespace tnb::test
