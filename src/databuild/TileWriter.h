#pragma once
// Elevation tiles as written to the tile folder: 202 × 202 signed 16-bit little-endian values,
// northernmost row first. Row k, column c hold the cell whose north-west corner lies k × 1.5″ south
// of the mesh cell's northern edge and c × 2.25″ east of its western edge; rows and columns 200 and
// 201 continue the grid into the neighbouring mesh cells.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geo/DemStore.h"
#include "geo/GeoPos.h"

namespace tnb::databuild {

inline constexpr int kTileSide = 202;
inline constexpr double kCellLatDeg = 1.5 / 3600.0;   // 1.5″
inline constexpr double kCellLonDeg = 2.25 / 3600.0;  // 2.25″
// The range the tiles hold. A 16-bit value could carry −1776 m, but the decoder's
// (w + 30000) mod 10 needs w ≥ −30000, so nothing below −1500 m is written; 4776 m fits only
// with digits 0–7 (w = 32760 + d), so with digits 8 and 9 the top is 4775 m.
inline constexpr int kMinElevation = -1500;
inline constexpr int kMaxElevation = 4776;

// Elevations beyond this many metres above or below sea level are faults of the source (overflowed
// or fill values), not terrain: they count as no data.
inline constexpr double kMaxPlausibleElevation = 10000.0;
inline bool IsPlausibleElevation(double metres) { return std::fabs(metres) <= kMaxPlausibleElevation; }  // false for NaN

// Stored value of an elevation (rounded, clamped to what the tiles hold) and a land-class digit.
// A value that is not a number is stored as 0 m.
int16_t EncodeClamped(double elevation, int digit);

struct TileValues {
  std::vector<int16_t> values = std::vector<int16_t>(kTileSide * kTileSide, EncodePost(0, 9));
  int16_t& at(int row, int col) { return values[row * kTileSide + col]; }
  int16_t at(int row, int col) const { return values[row * kTileSide + col]; }
  QByteArray bytes() const;  // little-endian file contents
};

// The post of the grid cell (row, col) of a second-level mesh whose south-west corner is origin
// (Tokyo datum): the cell's south-west corner, where the renderers place the cell's value.
GeoPos PostPosition(const GeoPos& origin, int row, int col);

// The six-digit code of second-level mesh (P, U, q, v) and its south-west corner.
QString SecondLevelCode(int p, int u, int q, int v);
GeoPos SecondLevelOrigin(int p, int u, int q, int v);

// Path of the tile <code>.bh2 in tileFolder (which ends with "/").
inline QString TilePath(const QString& tileFolder, const QString& code) { return tileFolder + code + QStringLiteral(".bh2"); }

// Reads an existing tile: false when it is missing, not a regular file or short.
bool ReadTile(const QString& path, TileValues& tile);

}  // namespace tnb::databuild
