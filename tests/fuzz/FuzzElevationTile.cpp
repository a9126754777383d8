// Elevation tiles (.bh2): the renderers' grid loader and the point query, on any bytes.
#include "FuzzSupport.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"

#include <utility>

using namespace tnb;

// Stores the input as one tile and reads it through both paths, LoadTileGrid and the point
// queries. The input's length alone decides which answers are expected: a tile that is long enough
// must load and give elevations, a shorter one must be reported as damaged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString code = QStringLiteral("533946");
  const QString path = fuzz::WriteScratch(QStringLiteral("01/") + code + QStringLiteral(".bh2"), fuzz::Bytes(data, size));
  const DemStore store(fuzz::Scratch() + QStringLiteral("01"), fuzz::Scratch() + QStringLiteral("10"), ServiceSettings::Defaults());
  // Two bytes per value; extra bytes at the end do not matter.
  const bool whole = size >= size_t{kTileMinRows} * kTileRowValues * 2;
  static DemTile tile;
  for (int step : {1, 2, 4, 8, 3}) {
    const bool loaded = store.LoadTileGrid(path, step, tile);
    TNB_FUZZ_CHECK(loaded == (whole && step != 3));
    // Also runs after a refused load, so whatever the static tile then holds must still be in
    // range.
    for (int i = 1; i <= tile.n; ++i)
      for (int j = 1; j <= tile.n; ++j) TNB_FUZZ_CHECK(tile.a(i, j) <= 9 && tile.e(i, j) >= -1);
  }
  // Points near the corners and in the middle of the tile (WGS84 of Tokyo-datum fractions).
  const GeoPos o = MeshOrigin(code);
  for (const auto& [fLat, fLon] : {std::pair{0.5, 0.5}, {0.05, 0.05}, {0.95, 0.95}, {0.05, 0.95}, {0.95, 0.05}}) {
    // A fraction of 0.05 keeps the point 0.25' of latitude inside the edge, clear of neighbouring
    // tiles that do not exist.
    const GeoPos w = ShiftToMapDatum(o.lat + fLat * 5.0 / 60.0, o.lon + fLon * 7.5 / 60.0).pos;
    const float lon = static_cast<float>(w.lon), lat = static_cast<float>(w.lat);
    const int e = store.PointElevation(lon, lat);
    TNB_FUZZ_CHECK(whole ? e >= -1777 && e <= 4776 : e == kMissingElevation);
    TNB_FUZZ_CHECK(store.TileStatusAt(lon, lat) == (whole ? DemStore::TileStatus::Present : DemStore::TileStatus::Damaged));
  }
  return 0;
}
