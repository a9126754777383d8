#pragma once
// Elevation tiles (.bh2, one per second-level mesh, Tokyo datum) and the point-elevation queries.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "geo/GeoPos.h"

namespace tnb {

inline constexpr int kTileRowValues = 202;   // values per file row
inline constexpr int kTileMinRows = 201;     // rows a complete file must hold
inline constexpr int kMissingElevation = -1999;

// Land classes (the last digit of a stored value) that the drawing code tells apart by number.
inline constexpr int kLandClassInlandWater = 6;
inline constexpr int kLandClassSea = 9;

// One stored value ↔ elevation and land-class digit: w = 10·(e − 1500) + d.
struct DecodedPost {
  int elevation;  // metres
  int digit;      // land class 0–9 (9 sea, 6 inland water)
};
// The digit is taken modulo 10 without sign, so a stray value below −30000 in a damaged tile
// still decodes to a digit 0–9 (and an elevation below −1500 m) instead of a negative class.
inline DecodedPost DecodePost(int16_t w) {
  const int d = ((static_cast<int>(w) + 30000) % 10 + 10) % 10;
  return {(static_cast<int>(w) - d) / 10 + 1500, d};
}
inline int16_t EncodePost(int elevation, int digit) {
  return static_cast<int16_t>(10 * (elevation - 1500) + digit);
}

// The renderers' in-memory grid: 203 × 203, indexed from 1; n × n entries filled.
struct DemTile {
  static constexpr int kSize = 203;
  std::array<int16_t, kSize * kSize> E{};  // elevation, negative stored as −1
  std::array<uint8_t, kSize * kSize> A{};  // land-class digit (9 below −30 m)
  int n = 0;
  int16_t& e(int i, int j) { return E[i * kSize + j]; }
  uint8_t& a(int i, int j) { return A[i * kSize + j]; }
  int16_t e(int i, int j) const { return E[i * kSize + j]; }
  uint8_t a(int i, int j) const { return A[i * kSize + j]; }
};

// Service addresses; read from services.ini in the work folder, public defaults otherwise.
struct ServiceSettings {
  QString gsiStd, gsiOrt, gsiHillshade, osm, gsiDem, gsiTerms, osmLicence, leafletJs, leafletCss;
  static ServiceSettings Defaults();
  // A missing key, and an address of another scheme than http, https or file (a relative path
  // is taken), keep their defaults.
  static ServiceSettings Load(const QString& workFolder);
};

// No real tile comes near this size (an elevation text tile holds about 0.5 MB, a PNG tile
// less): a larger answer is not a tile and is neither kept nor read further.
inline constexpr qint64 kMaxDownloadBytes = qint64{8} << 20;

// Downloads an address into a file, bypassing any cache; on failure, after timeoutMs or beyond
// maxBytes no file is left (the download is aborted as soon as it passes maxBytes).
// The file is written only for a successful answer (HTTP 2xx). Needs a Q*Application object;
// works on the GUI thread (user input waits meanwhile) and in command-line programs.
void FetchToFile(const QString& url, const QString& file, int timeoutMs = 5000, qint64 maxBytes = kMaxDownloadBytes);

// A tile address pattern with {z}, {x} and {y} filled in.
QString FillTileAddress(const QString& pattern, int z, long long x, long long y);

class DemStore {
 public:
  // tileFolder: the elevation tile folder (ends with "/"); workFolder: for the download cache;
  // dataFolder: the data folder holding the work folder, whose lock the online query holds while
  // it writes, reads and removes the cache (empty: a work folder of no data folder, no lock).
  DemStore(QString tileFolder, QString workFolder, ServiceSettings services, QString dataFolder = QString());

  // Fills E and A with sampling step 1, 2, 4 or 8 and sets n. A missing, unreadable or short
  // file, one that is not a regular file (or another step) returns false and fills the n × n posts as flat water: E 0, A 9.
  bool LoadTileGrid(const QString& path, int step, DemTile& tile) const;
  // WGS84 position → metres, or −1999 when no tile is available (missing, or damaged: not a
  // regular file or too short).
  int PointElevation(float lon, float lat) const;
  // Why a position has no elevation: no tile file there, or a file that is not a whole tile.
  enum class TileStatus { Present, Missing, Damaged };
  TileStatus TileStatusAt(float lon, float lat) const;
  // WGS84 position → metres from the online elevation tile, else PointElevation (also while
  // another writer keeps the data folder longer than DataFolderLock::kProgramWaitMs).
  struct OnlineResult {
    int elevation;
    bool fromService;  // false: the local tile answered
  };
  OnlineResult OnlineElevation(float lon, float lat) const;
  // The online elevation tile alone: whether a tile file arrived and, when its value at the
  // position is a number (not empty, "0" or the no-data mark "e"), that value in metres.
  struct ServiceAnswer {
    bool arrived = false;
    std::optional<double> metres;
  };
  ServiceAnswer ServiceElevation(float lon, float lat) const;

  QString TilePath(const QString& secondLevelCode) const;
  // The tile file of a WGS84 position; empty outside the meshes.
  QString TilePathAt(float lon, float lat) const;
  // The download cache of the online query (work folder, dem10b.txt); deleted after each query.
  QString CacheFile() const;
  // How long the online query waits for the elevation service (default 5 s).
  void SetFetchTimeoutMs(int ms) { fetchTimeoutMs_ = ms; }

 private:
  QString tileFolder_;
  QString workFolder_;
  ServiceSettings services_;
  QString dataFolder_;
  int fetchTimeoutMs_ = 5000;
};

}  // namespace tnb
