#pragma once
// Builds small elevation-tile fixtures (.bh2: rows of 202 little-endian 16-bit values).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>

#include "geo/DemStore.h"
#include "geo/GeoPos.h"

namespace tnb::test {

// Writes `rows` rows of 202 values; value(row, column) gives the stored 16-bit value.
inline bool WriteTile(const QString& path, const std::function<int16_t(int, int)>& value, int rows = 201) {
  QByteArray bytes;
  bytes.reserve(rows * kTileRowValues * 2);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kTileRowValues; ++c) {
      const auto w = static_cast<uint16_t>(value(r, c));
      bytes.append(static_cast<char>(w & 0xFF));
      bytes.append(static_cast<char>(w >> 8));
    }
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every grid cell tells where it lies: elevation 20·row + column mod 20, digit (column / 20) mod 10.
inline int16_t IndexValue(int row, int col) { return EncodePost(row * 20 + col % 20, (col / 20) % 10); }

// The WGS84 position (single precision, as the queries take it) whose Tokyo-datum position is
// the given point of a second-level cell: fractions of the cell from its south-west corner.
struct WgsPoint {
  float lon, lat;
};
inline WgsPoint WgsOfTokyo(double tokyoLat, double tokyoLon) {
  const GeoPos w = ShiftToMapDatum(tokyoLat, tokyoLon).pos;
  return {static_cast<float>(w.lon), static_cast<float>(w.lat)};
}
// Centre of grid cell (row, col) of a tile (row 0 northernmost).
inline WgsPoint WgsOfCellCentre(const QString& code, double row, double col) {
  const GeoPos o = MeshOrigin(code);
  return WgsOfTokyo(o.lat + 5.0 / 60.0 - (row + 0.5) / 2400.0, o.lon + (col + 0.5) / 1600.0);
}

}  // namespace tnb::test
