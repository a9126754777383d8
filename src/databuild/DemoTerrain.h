#pragma once
// The demo terrain of the default data folder: a block of first-level meshes around Mt Fuji's
// position filled with invented terrain of the character of Japanese mountains (a tall isolated
// volcano, ranges above 3000 m, valleys, basins, a coast with sea, lakes). Deterministic: the same
// grid on every run, from fixed seeds.
#include <cstdint>
#include <vector>

#include "geo/GeoPos.h"

namespace tnb::databuild {

// The first-level meshes P pSouth..pNorth × U uWest..uEast (inclusive).
struct DemoBlock {
  int pSouth = 51, pNorth = 54;
  int uWest = 37, uEast = 39;
  int meshRows() const { return pNorth - pSouth + 1; }
  int meshCols() const { return uEast - uWest + 1; }
};

// The block as one grid of 1.5″ × 2.25″ cells (Tokyo datum), northernmost row first, with two
// extra rows to the south and two extra columns to the east so that every tile gets its rows and
// columns 200 and 201.
struct DemoGrid {
  DemoBlock block;
  int rows = 0, cols = 0;
  double northLat = 0, westLon = 0;  // north-west corner of cell (0, 0)
  std::vector<int16_t> elevation;    // metres
  std::vector<uint8_t> digit;        // land class 0–9

  int16_t elev(int r, int c) const { return elevation[static_cast<size_t>(r) * cols + c]; }
  uint8_t cls(int r, int c) const { return digit[static_cast<size_t>(r) * cols + c]; }
  GeoPos centre(int r, int c) const;
  // Grid cell holding a Tokyo-datum position (clamped to the grid).
  void cellOf(double lat, double lon, int& r, int& c) const;
  // Offsets of tile (p, u, q, v) in the grid.
  int tileRow0(int p, int q) const;
  int tileCol0(int u, int v) const;
};

// Generates the whole grid (uses every core; the result does not depend on the thread count).
DemoGrid GenerateDemoTerrain(const DemoBlock& block = {});

}  // namespace tnb::databuild
