#pragma once
// Elevation-tile fixtures (.bh2: rows of 202 little-endian 16-bit values, the northern row first)
// and the positions of their grid cells.
#include <QString>
#include <cstdint>
#include <functional>

#include "geo/DemStore.h"

namespace tnb::test {

// Writes `rows` rows of 202 values; value(row, column) gives the stored 16-bit value.
bool WriteTile(const QString& path, const std::function<int16_t(int, int)>& value, int rows = kTileMinRows);

// Every grid cell tells where it lies: elevation 20·row + column mod 20, digit (column / 20) mod 10.
inline int16_t IndexValue(int row, int col) { return EncodePost(row * 20 + col % 20, (col / 20) % 10); }

// The WGS84 position (single precision, as the queries take it) whose Tokyo-datum position is
// the given point of a second-level cell: fractions of the cell from its south-west corner.
struct WgsPoint {
  float lon, lat;
};
WgsPoint WgsOfTokyo(double tokyoLat, double tokyoLon);
// Centre of grid cell (row, col) of a tile (row 0 northernmost).
WgsPoint WgsOfCellCentre(const QString& code, double row, double col);

}  // namespace tnb::test
