#pragma once
// The per-tile working grids of the terrain renderers: 203 × 203, indexed from 1, rows growing
// southward and columns eastward. Each renderer (and each panorama quarter) owns one and
// reuses it for every tile.
#include <array>
#include <cstdint>

#include "geo/DemStore.h"
#include "geo/Colour24.h"

namespace tnb {

struct TileGrid {
  static constexpr int kSize = DemTile::kSize;
  static constexpr int kCells = kSize * kSize;

  DemTile dem;                     // E (elevation) and A (land class), filled by LoadTileGrid
  std::array<int16_t, kCells> X{};  // screen x of the post
  std::array<int16_t, kCells> Y{};  // screen y of the post
  std::array<float, kCells> D{};    // distance from the observer, km
  std::array<float, kCells> S{};    // slope −1..1
  std::array<Colour24, kCells> C{}; // post colour
  std::array<uint8_t, kCells> G{};  // diagonal flag 1 or 2
  std::array<int32_t, kCells> L{};  // anchored object (1-based index), 0 for none
  int n = 0;                        // posts per side: 201, 101, 51, 26, or 2 for a missing tile
  int step = 1;                     // sampling step

  // Where a border meets a neighbour sampled more finely (ratio = our step / its step > 1), the
  // screen positions of the neighbour's border posts between ours, as the neighbour places them:
  // point (k − 1) × ratio + m lies m / ratio of the way from border post k to post k + 1. The
  // border cells are drawn through them, so that the two tiles share every border vertex. Set by
  // the panorama's projection of each tile; a view that projects its grid otherwise keeps ratio 1.
  enum Border { kNorth, kSouth, kWest, kEast };  // row 1, row n, column 1, column n
  struct BorderStitch {
    int ratio = 1;
    std::array<int16_t, kSize> x{}, y{};
  };
  std::array<BorderStitch, 4> stitch{};

  static constexpr int Idx(int i, int j) { return i * kSize + j; }
  int16_t& e(int i, int j) { return dem.E[Idx(i, j)]; }
  int16_t e(int i, int j) const { return dem.E[Idx(i, j)]; }
  uint8_t a(int i, int j) const { return dem.A[Idx(i, j)]; }
  uint8_t& a(int i, int j) { return dem.A[Idx(i, j)]; }
};

}  // namespace tnb
