#include "databuild/DemImporter.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "databuild/AtomicWrite.h"
#include "databuild/RasterSource.h"
#include "databuild/TileWriter.h"
#include "geo/GeoPos.h"

namespace tnb::databuild {

namespace {

struct TileId {
  int p, u, q, v;
};

constexpr float kHole = -100000.0f;

// Fills the holes of a grid from their neighbours, ring by ring. Returns false when there is no value at all.
bool FillHoles(std::vector<float>& e) {
  const int n = kTileSide;
  bool any = false;
  for (float v : e)
    if (v != kHole) any = true;
  if (!any) return false;
  std::vector<float> next = e;
  for (bool changed = true; changed;) {
    changed = false;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        if (e[r * n + c] != kHole) continue;
        double sum = 0;
        int count = 0;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            const int rr = r + dr, cc = c + dc;
            if (rr < 0 || cc < 0 || rr >= n || cc >= n) continue;
            const float v = e[rr * n + cc];
            if (v != kHole) {
              sum += v;
              ++count;
            }
          }
        if (count) {
          next[r * n + c] = static_cast<float>(sum / count);
          changed = true;
        }
      }
    e = next;
  }
  return true;
}

// Tokyo-datum extent of a second-level mesh with its two extra rows and columns, as a WGS84 box.
WgsBox TileWgsBox(const TileId& t) {
  const GeoPos o = SecondLevelOrigin(t.p, t.u, t.q, t.v);
  WgsBox b{o.lat - 2 * kCellLatDeg, o.lon, o.lat + 5.0 / 60.0, o.lon + 0.125 + 2 * kCellLonDeg};
  const auto sw = ShiftToMapDatum(b.south, b.west).pos, ne = ShiftToMapDatum(b.north, b.east).pos;
  return WgsBox{std::min(sw.lat, b.south), std::min(sw.lon, b.west), std::max(ne.lat, b.north), std::max(ne.lon, b.east)}.grown(0.001);
}

}  // namespace

WgsBox ParseBox(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4) throw DataBuildError(QStringLiteral("bbox must be S,W,N,E: %1").arg(text));
  double v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok) throw DataBuildError(QStringLiteral("bbox must be S,W,N,E: %1").arg(text));
  }
  const WgsBox b{v[0], v[1], v[2], v[3]};
  if (!b.valid()) throw DataBuildError(QStringLiteral("bbox is empty (S,W,N,E): %1").arg(text));
  return b;
}

DemImportReport ImportElevation(const DemImportOptions& options, std::vector<std::unique_ptr<ElevationSource>> sources) {
  QElapsedTimer timer;
  timer.start();
  DemImportReport report;
  if (sources.empty()) throw DataBuildError(QStringLiteral("no elevation source given"));
  std::stable_sort(sources.begin(), sources.end(),
                   [](const auto& a, const auto& b) { return a->resolutionMetres() < b->resolutionMetres(); });
  std::unique_ptr<RasterSource> mask, cover;
  if (!options.landMask.isEmpty()) mask = RasterSource::Open(options.landMask);
  if (!options.landCover.isEmpty()) cover = RasterSource::Open(options.landCover);

  WgsBox region;
  for (const auto& s : sources) region = region.unite(s->extent());
  if (options.bbox) region = region.intersect(*options.bbox);
  if (!region.valid()) throw DataBuildError(QStringLiteral("the sources do not meet the requested box"));
  // Tiles exist for Japan only (mesh codes outside it are not six digits): a world-wide raster
  // gives the tiles of Japan, a raster elsewhere none.
  const WgsBox japan{20.0, 122.0, 46.0, 154.0};
  region = region.intersect(japan);
  if (!region.valid()) throw DataBuildError(QStringLiteral("the sources do not cover any part of Japan (20–46 N, 122–154 E)"));

  // Second-level meshes (Tokyo datum) that meet the region.
  const GeoPos sw = ShiftToDataDatum(region.south, region.west), ne = ShiftToDataDatum(region.north, region.east);
  const int i0 = static_cast<int>(std::floor(sw.lat * 12.0)), i1 = static_cast<int>(std::ceil(ne.lat * 12.0)) - 1;
  const int j0 = static_cast<int>(std::floor(sw.lon * 8.0)), j1 = static_cast<int>(std::ceil(ne.lon * 8.0)) - 1;
  std::map<std::pair<int, int>, std::vector<TileId>> byFirstLevel;
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      const TileId t{i / 8, j / 8 - 100, i % 8, j % 8};
      byFirstLevel[{t.p, t.u}].push_back(t);
    }

  const QString tileFolder = QDir(options.outDir).absolutePath() + QStringLiteral("/01/");
  QDir().mkpath(tileFolder);
  std::map<QString, int> used;  // source name → cells it supplied
  std::mutex usedMutex;
  int seaCells = 0, lakeCells = 0, filledCells = 0, keptCells = 0;

  for (auto& meshTiles : byFirstLevel) {
    auto& tiles = meshTiles.second;  // a plain reference: the workers' lambda captures it
    WgsBox meshBox;
    for (const auto& t : tiles) meshBox = meshBox.unite(TileWgsBox(t));
    for (auto& s : sources) s->prepare(meshBox);
    if (mask) mask->prepare(meshBox);
    if (cover) cover->prepare(meshBox);

    std::atomic<size_t> next{0};
    std::atomic<int> written{0}, skipped{0}, sea{0}, lake{0}, filled{0}, kept{0};
    std::string failure;
    std::mutex failureMutex;
    auto worker = [&] {
      std::vector<float> elev(kTileSide * kTileSide);
      std::vector<uint8_t> digit(kTileSide * kTileSide);
      std::vector<int> counts(sources.size());
      for (size_t ti; (ti = next++) < tiles.size();) {
        const TileId& t = tiles[ti];
        const GeoPos origin = SecondLevelOrigin(t.p, t.u, t.q, t.v);
        std::fill(counts.begin(), counts.end(), 0);
        int holes = 0, values = 0, localSea = 0, localLake = 0, localKept = 0;
        for (int k = 0; k < kTileSide; ++k)
          for (int c = 0; c < kTileSide; ++c) {
            const GeoPos tokyo = CellCentre(origin, k, c);
            const GeoPos wgs = ShiftToMapDatum(tokyo.lat, tokyo.lon).pos;
            SampleResult best;
            for (size_t s = 0; s < sources.size(); ++s) {
              const SampleResult r = sources[s]->bilinear(wgs.lat, wgs.lon);
              if (r.kind == SampleKind::Value) {
                best = r;
                ++counts[s];
                break;
              }
              if (r.kind == SampleKind::Water && best.kind != SampleKind::Water) best = r;
            }
            bool water = best.kind == SampleKind::Water;
            if (mask) {
              const SampleResult m = mask->nearest(wgs.lat, wgs.lon);
              if (m.kind == SampleKind::Value) water = m.value < 0.5;
            }
            int d = 0;
            float e = kHole;
            if (best.kind == SampleKind::Value) {
              e = static_cast<float>(best.value);
              ++values;
              if (water) {
                if (best.value <= 0.0) {
                  d = 9;
                  e = std::min(e, -1.0f);
                  ++localSea;
                } else {
                  d = 6;
                  ++localLake;
                }
              }
            } else if (water) {
              d = 9;
              e = -1.0f;
              ++values;
              ++localSea;
            } else {
              ++holes;
            }
            if (d == 0 && cover) {
              const SampleResult lc = cover->nearest(wgs.lat, wgs.lon);
              if (lc.kind == SampleKind::Value && lc.value >= 0 && lc.value <= 8) d = static_cast<int>(lc.value);
            }
            elev[k * kTileSide + c] = e;
            digit[k * kTileSide + c] = static_cast<uint8_t>(d);
          }
        if (values == 0) {
          ++skipped;
          continue;
        }
        // Cells no source covers keep what an earlier import wrote there.
        if (holes) {
          TileValues existing;
          if (ReadTile(tileFolder + SecondLevelCode(t.p, t.u, t.q, t.v) + QStringLiteral(".bh2"), existing))
            for (int i = 0; i < kTileSide * kTileSide; ++i)
              if (elev[i] == kHole) {
                const DecodedPost old = DecodePost(existing.values[i]);
                elev[i] = static_cast<float>(old.elevation);
                digit[i] = static_cast<uint8_t>(std::clamp(old.digit, 0, 9));
                --holes;
                ++localKept;
              }
        }
        // Water that touches the sea is sea, whatever a coarse raster says about its height
        // (bilinear values along a coast come out above 0 m); other water stays inland water.
        if (localSea && localLake) {
          std::vector<int> queue;
          for (int i = 0; i < kTileSide * kTileSide; ++i)
            if (digit[i] == 9) queue.push_back(i);
          while (!queue.empty()) {
            const int i = queue.back();
            queue.pop_back();
            const int k = i / kTileSide, c = i % kTileSide;
            const int next[4] = {k > 0 ? i - kTileSide : -1, k < kTileSide - 1 ? i + kTileSide : -1, c > 0 ? i - 1 : -1,
                                 c < kTileSide - 1 ? i + 1 : -1};
            for (int n : next)
              if (n >= 0 && digit[n] == 6) {
                digit[n] = 9;
                elev[n] = std::min(elev[n], -1.0f);
                --localLake;
                ++localSea;
                queue.push_back(n);
              }
          }
        }
        if (holes) FillHoles(elev);
        TileValues tile;
        for (int i = 0; i < kTileSide * kTileSide; ++i) tile.values[i] = EncodeClamped(elev[i], digit[i]);
        try {
          WriteTile(tileFolder, SecondLevelCode(t.p, t.u, t.q, t.v), tile);
        } catch (const std::exception& ex) {
          std::lock_guard lock(failureMutex);
          failure = ex.what();
          return;
        }
        ++written;
        sea += localSea;
        lake += localLake;
        filled += holes;
        kept += localKept;
        std::lock_guard lock(usedMutex);
        for (size_t s = 0; s < sources.size(); ++s) used[sources[s]->name()] += counts[s];
      }
    };
    std::vector<std::thread> pool;
    const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned th = 0; th < n; ++th) pool.emplace_back(worker);
    for (auto& th : pool) th.join();
    if (!failure.empty()) throw DataBuildError(QString::fromStdString(failure));
    report.tiles += written;
    report.skipped += skipped;
    seaCells += sea;
    lakeCells += lake;
    filledCells += filled;
    keptCells += kept;
  }

  report.lines << QStringLiteral("tiles: %1 written to %2 (%3 in the region had no data)")
                      .arg(report.tiles)
                      .arg(tileFolder)
                      .arg(report.skipped);
  report.lines << QStringLiteral("coverage (WGS84): %1–%2 N, %3–%4 E")
                      .arg(region.south, 0, 'f', 4)
                      .arg(region.north, 0, 'f', 4)
                      .arg(region.west, 0, 'f', 4)
                      .arg(region.east, 0, 'f', 4);
  for (const auto& s : sources)
    report.lines << QStringLiteral("source %1 (%2 m): %3 cells").arg(s->name()).arg(s->resolutionMetres(), 0, 'f', 0).arg(used[s->name()]);
  report.lines << QStringLiteral("cells: %1 sea, %2 inland water, %3 kept from earlier tiles, %4 filled from neighbours; %5 s")
                      .arg(seaCells)
                      .arg(lakeCells)
                      .arg(keptCells)
                      .arg(filledCells)
                      .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
  return report;
}

DemImportReport ImportDemRasters(const DemImportOptions& options, const QStringList& rasters) {
  std::vector<std::unique_ptr<ElevationSource>> sources;
  for (const QString& r : rasters) sources.push_back(RasterSource::Open(r));
  return ImportElevation(options, std::move(sources));
}

}  // namespace tnb::databuild
