/*
 * Turns elevation sources into encoded tiles, one per second-level mesh, and commits them together
 * at the end. An entry point takes the data folder's lock and gathers the sources, then
 * ImportLocked sorts them finest first and walks the region by first-level mesh. For each mesh the
 * sources are prepared on the calling thread, then a few workers sample, complete and stage its
 * tiles. A draft passes through fixed steps: sampling, earlier values, joining water to the sea,
 * filling holes, encoding. Workers share sources, staged files and tally, so preparation must end
 * before they start.
 */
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
#include "databuild/GsiTileSource.h"
#include "databuild/RasterSource.h"
#include "databuild/TileWriter.h"
#include "geo/GeoPos.h"

namespace tnb::databuild {

namespace {

// Mesh numbers of one tile: p and u name the first-level mesh, q and v (0–7) the row from the
// south and the column from the west inside it.
struct TileId {
  int p, u, q, v;
};

// Compared with ==, so it has to be a number that float holds exactly and that no real elevation
// can reach.
constexpr float kHole = -100000.0f;
// Land-class digits the importer writes for water.
constexpr uint8_t kSeaDigit = 9, kInlandWaterDigit = 6;

// Fills the holes of a grid from their neighbours, ring by ring. Returns false when there is no value at all.
bool FillHoles(std::vector<float>& e) {
  const int n = kTileSide;
  bool any = false;
  for (float v : e)
    if (v != kHole) any = true;
  if (!any) return false;
  // Each pass reads e and writes next, so a ring is averaged from the values of earlier passes
  // alone. Writing into e directly would make the result depend on the scan direction.
  std::vector<float> next = e;
  // One value is enough to reach the whole grid, since each pass grows the filled area by one cell
  // in all eight directions. The last pass changes nothing and ends the loop.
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
          // The plain mean of the neighbours that have a value: with 10 m and 20 m known and six
          // holes around it, the cell gets 15 m.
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
  // A mesh is 5 minutes high and 0.125° wide. The extra rows lie south of its origin and the extra
  // columns east of it.
  WgsBox b{o.lat - 2 * kCellLatDeg, o.lon, o.lat + 5.0 / 60.0, o.lon + 0.125 + 2 * kCellLonDeg};
  const auto sw = ShiftToMapDatum(b.south, b.west).pos, ne = ShiftToMapDatum(b.north, b.east).pos;
  // Taking the outer edge of the shifted and the unshifted corners, plus a margin, gives a box
  // that is never smaller than the shifted one.
  return WgsBox{std::min(sw.lat, b.south), std::min(sw.lon, b.west), std::max(ne.lat, b.north), std::max(ne.lon, b.east)}.grown(0.001);
}


// A tile being assembled: elevations (kHole where no source has a value) and land-class digits.
struct TileDraft {
  std::vector<float> elev = std::vector<float>(kTileSide * kTileSide, kHole);
  std::vector<uint8_t> digit = std::vector<uint8_t>(kTileSide * kTileSide, 0);
  std::vector<int> perSource;  // cells each source supplied
  // After sampling, values + holes is the cell count, and values includes sea cells without a
  // measured height. KeepEarlierValues moves cells from holes to kept, JoinWaterToSea from lake to
  // sea.
  int values = 0, holes = 0, sea = 0, lake = 0, kept = 0;
};

// The sources of one import, finest first, with the optional land mask and land cover.
struct Sources {
  // The order is the priority: SampleTile stops at the first source with a value, and perSource
  // uses the same indexes.
  std::vector<std::unique_ptr<ElevationSource>> elevation;
  std::unique_ptr<RasterSource> mask, cover;

  // Has to finish before any worker samples, because the workers call the sources from several
  // threads at once.
  void prepare(const WgsBox& region) {
    for (auto& s : elevation) s->prepare(region);
    if (mask) mask->prepare(region);
    if (cover) cover->prepare(region);
  }
};

// Samples every post of a tile: the finest source with a value wins; water from the mask or a
// source's explicit "no land" makes sea (at or below 0 m, or without a value) or inland water.
TileDraft SampleTile(const TileId& t, const Sources& src) {
  TileDraft draft;
  draft.perSource.assign(src.elevation.size(), 0);
  const GeoPos origin = SecondLevelOrigin(t.p, t.u, t.q, t.v);
  for (int k = 0; k < kTileSide; ++k)
    for (int c = 0; c < kTileSide; ++c) {
      const GeoPos tokyo = PostPosition(origin, k, c);
      const GeoPos wgs = ShiftToMapDatum(tokyo.lat, tokyo.lon).pos;
      SampleResult best;
      for (size_t s = 0; s < src.elevation.size(); ++s) {
        const SampleResult r = src.elevation[s]->bilinear(wgs.lat, wgs.lon);
        if (r.kind == SampleKind::Value) {
          best = r;
          ++draft.perSource[s];
          break;
        }
        // Water is remembered but does not end the search, so a coarser source can still supply a
        // height. If the fine source says water and the next one 3 m, the cell is land at 3 m
        // unless the mask says otherwise.
        if (r.kind == SampleKind::Water && best.kind != SampleKind::Water) best = r;
      }
      bool water = best.kind == SampleKind::Water;
      if (src.mask) {
        const SampleResult m = src.mask->nearest(wgs.lat, wgs.lon);
        // A mask value overrules the sources in both directions; where the mask has none, their
        // verdict stands. Land in the mask over a source's water without a height becomes a hole
        // to fill.
        if (m.kind == SampleKind::Value) water = m.value < 0.5;
      }
      int d = 0;
      float e = kHole;
      if (best.kind == SampleKind::Value) {
        e = static_cast<float>(best.value);
        ++draft.values;
        if (water) {
          if (best.value <= 0.0) {
            d = kSeaDigit;
            // Sea is stored at -1 m or deeper: 0 m becomes -1 m, while -5 m stays.
            e = std::min(e, -1.0f);
            ++draft.sea;
          } else {
            d = kInlandWaterDigit;
            ++draft.lake;
          }
        }
      } else if (water) {
        d = kSeaDigit;
        e = -1.0f;
        // Counted as a value, so a tile that is all water by the mask is written and not skipped.
        ++draft.values;
        ++draft.sea;
      } else {
        ++draft.holes;
      }
      // Cover applies where the water rules set no digit. A hole gets its class here too, although
      // its height comes later.
      if (d == 0 && src.cover) {
        const SampleResult lc = src.cover->nearest(wgs.lat, wgs.lon);
        if (lc.kind == SampleKind::Value && lc.value >= 0 && lc.value <= 8) d = static_cast<int>(lc.value);
      }
      draft.elev[k * kTileSide + c] = e;
      draft.digit[k * kTileSide + c] = static_cast<uint8_t>(d);
    }
  return draft;
}

// Cells no source covers keep what an earlier import wrote into the tile at path.
void KeepEarlierValues(const QString& path, TileDraft& draft) {
  TileValues existing;
  // Reads the file only when there is something to keep. A tile that can't be read leaves the
  // holes for FillHoles.
  if (!draft.holes || !ReadTile(path, existing)) return;
  for (int i = 0; i < kTileSide * kTileSide; ++i)
    if (draft.elev[i] == kHole) {
      // Height and class are taken over together, so a class from the land cover is replaced here
      // as well. Every hole is answered by the old tile, whether its value was once sampled or
      // filled.
      const DecodedPost old = DecodePost(existing.values[i]);
      draft.elev[i] = static_cast<float>(old.elevation);
      draft.digit[i] = static_cast<uint8_t>(std::clamp(old.digit, 0, 9));
      --draft.holes;
      ++draft.kept;
    }
}

// Water that touches the sea is sea, whatever a coarse raster says about its height (bilinear
// values along a coast come out above 0 m); other water stays inland water.
void JoinWaterToSea(TileDraft& draft) {
  if (!draft.sea || !draft.lake) return;
  // Flood fill from all sea cells at once. It works as a stack, and the order does not affect the
  // result.
  std::vector<int> queue;
  for (int i = 0; i < kTileSide * kTileSide; ++i)
    if (draft.digit[i] == kSeaDigit) queue.push_back(i);
  while (!queue.empty()) {
    const int i = queue.back();
    queue.pop_back();
    const int k = i / kTileSide, c = i % kTileSide;
    // The four edge neighbours, with -1 for those outside the tile. Diagonal contact does not join
    // water, and the sea of an adjoining tile is not seen.
    const int next[4] = {k > 0 ? i - kTileSide : -1, k < kTileSide - 1 ? i + kTileSide : -1, c > 0 ? i - 1 : -1,
                         c < kTileSide - 1 ? i + 1 : -1};
    for (int n : next)
      if (n >= 0 && draft.digit[n] == kInlandWaterDigit) {
        // Marked as sea before it is pushed, so no cell enters the stack twice and the loop ends.
        draft.digit[n] = kSeaDigit;
        // A coastal cell that came out at 2.4 m drops to -1 m, the same limit SampleTile applies
        // to sea.
        draft.elev[n] = std::min(draft.elev[n], -1.0f);
        --draft.lake;
        ++draft.sea;
        queue.push_back(n);
      }
  }
}

// Expects a draft without holes, since kHole would be encoded as if it were a height.
TileValues Encode(const TileDraft& draft) {
  TileValues tile;
  for (int i = 0; i < kTileSide * kTileSide; ++i) tile.values[i] = EncodeClamped(draft.elev[i], draft.digit[i]);
  return tile;
}

// Second-level meshes (Tokyo datum) that meet a WGS84 region, grouped by first-level mesh.
std::map<std::pair<int, int>, std::vector<TileId>> TilesOfRegion(const WgsBox& region) {
  // The mesh grid is defined in the Tokyo datum, so the corners are shifted before they are turned
  // into mesh numbers.
  const GeoPos sw = ShiftToDataDatum(region.south, region.west), ne = ShiftToDataDatum(region.north, region.east);
  // Rows of 5 minutes counted from the equator, 12 a degree. The ceil - 1 keeps a region that ends
  // exactly on a mesh edge from pulling in the next row: 35.0 to 35.5 gives rows 420 to 425.
  const int i0 = static_cast<int>(std::floor(sw.lat * 12.0)), i1 = static_cast<int>(std::ceil(ne.lat * 12.0)) - 1;
  const int j0 = static_cast<int>(std::floor(sw.lon * 8.0)), j1 = static_cast<int>(std::ceil(ne.lon * 8.0)) - 1;
  std::map<std::pair<int, int>, std::vector<TileId>> byFirstLevel;
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      // Row 420 is p = 52, q = 4; column 1112 (139.0° E) is u = 39, v = 0. The division needs
      // positive numbers, which the limit to Japan ensures.
      const TileId t{i / 8, j / 8 - 100, i % 8, j % 8};
      byFirstLevel[{t.p, t.u}].push_back(t);
    }
  return byFirstLevel;
}

// The region the sources cover within the requested box and within Japan.
WgsBox ImportRegion(const DemImportOptions& options, const Sources& src) {
  WgsBox region;
  for (const auto& s : src.elevation) region = region.unite(s->extent());
  if (options.bbox) region = region.intersect(*options.bbox);
  // Checked before the cut to Japan, so that the error tells a box that misses the sources from
  // sources that lie elsewhere.
  if (!region.valid()) throw DataBuildError(QStringLiteral("the sources do not meet the requested box"));
  // Tiles exist for Japan only (mesh codes outside it are not six digits): a world-wide raster
  // gives the tiles of Japan, a raster elsewhere none.
  const WgsBox japan{20.0, 122.0, 46.0, 154.0};
  region = region.intersect(japan);
  if (!region.valid()) throw DataBuildError(QStringLiteral("the sources do not cover any part of Japan (20–46 N, 122–154 E)"));
  return region;
}

// Counts of an import for its report.
struct ImportTally {
  // Atomic because the workers add to them at the same time; the map below needs the mutex
  // instead.
  std::atomic<int> written{0}, skipped{0}, sea{0}, lake{0}, filled{0}, kept{0};
  std::map<QString, int> used;  // source name → cells it supplied
  std::mutex usedMutex;
};

// Samples, completes and stages the tiles of one first-level mesh on a few threads.
void StageTilesOfMesh(const std::vector<TileId>& tiles, const Sources& src, const QString& tileFolder, StagedFiles& staged,
                      ImportTally& tally) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::string failure;
  std::mutex failureMutex;
  auto worker = [&] {
    // next++ hands each index to exactly one worker. failed is tested first, so after an error no
    // new tile is begun, while tiles in progress run to their end.
    for (size_t ti; !failed && (ti = next++) < tiles.size();) {
      const TileId& t = tiles[ti];
      const QString path = TilePath(tileFolder, SecondLevelCode(t.p, t.u, t.q, t.v));
      TileDraft draft = SampleTile(t, src);
      // Leaves before the earlier tile is read: a mesh without new data keeps its file untouched.
      if (draft.values == 0) {
        ++tally.skipped;
        continue;
      }
      KeepEarlierValues(path, draft);
      // Runs before the holes are filled, so that they average the final sea heights and not the
      // raster's coastal ones.
      JoinWaterToSea(draft);
      // Has at least one value to start from, because tiles without any were skipped above. The
      // digits of filled cells stay as they are, and draft.holes keeps its count for the tally.
      if (draft.holes) FillHoles(draft.elev);
      // An exception that left the thread function would end the program, so its text is carried
      // to the calling thread.
      try {
        staged.stage(path, Encode(draft).bytes());
      } catch (const std::exception& ex) {
        std::lock_guard lock(failureMutex);
        failure = ex.what();
        failed = true;
        return;
      }
      ++tally.written;
      tally.sea += draft.sea;
      tally.lake += draft.lake;
      tally.filled += draft.holes;
      tally.kept += draft.kept;
      std::lock_guard lock(tally.usedMutex);
      for (size_t s = 0; s < src.elevation.size(); ++s) tally.used[src.elevation[s]->name()] += draft.perSource[s];
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when it is unknown, which gives one thread; 16 cores give
  // four.
  const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (unsigned th = 0; th < n; ++th) pool.emplace_back(worker);
  for (auto& th : pool) th.join();
  // failure is read without the mutex because all workers have been joined. Throwing here skips
  // the commit in ImportLocked.
  if (failed) throw DataBuildError(QString::fromStdString(failure));
}

// The import itself; the caller holds the data folder's lock.
DemImportReport ImportLocked(const DemImportOptions& options, Sources src) {
  QElapsedTimer timer;
  timer.start();
  if (src.elevation.empty()) throw DataBuildError(QStringLiteral("no elevation source given"));
  // Stable, so sources of equal resolution keep the caller's order and the first one given wins.
  std::stable_sort(src.elevation.begin(), src.elevation.end(),
                   [](const auto& a, const auto& b) { return a->resolutionMetres() < b->resolutionMetres(); });
  const WgsBox region = ImportRegion(options, src);
  const QString tileFolder = QDir(options.outDir).absolutePath() + QStringLiteral("/01/");
  StagedFiles staged;
  ImportTally tally;
  for (const auto& [mesh, tiles] : TilesOfRegion(region)) {
    // Covers just the tiles in the region, so a mesh that is cut by its edge asks the sources for
    // less.
    WgsBox meshBox;
    for (const auto& t : tiles) meshBox = meshBox.unite(TileWgsBox(t));
    src.prepare(meshBox);
    StageTilesOfMesh(tiles, src, tileFolder, staged, tally);
  }
  // Reached only when every mesh was staged without an error.
  staged.commit();

  DemImportReport report;
  report.tiles = tally.written;
  report.skipped = tally.skipped;
  report.lines << QStringLiteral("tiles: %1 written to %2 (%3 in the region had no data)")
                      .arg(report.tiles)
                      .arg(tileFolder)
                      .arg(report.skipped);
  report.lines << QStringLiteral("coverage (WGS84): %1–%2 N, %3–%4 E")
                      .arg(region.south, 0, 'f', 4)
                      .arg(region.north, 0, 'f', 4)
                      .arg(region.west, 0, 'f', 4)
                      .arg(region.east, 0, 'f', 4);
  for (const auto& s : src.elevation)
    report.lines << QStringLiteral("source %1 (%2 m): %3 cells").arg(s->name()).arg(s->resolutionMetres(), 0, 'f', 0).arg(tally.used[s->name()]);
  report.lines << QStringLiteral("cells: %1 sea, %2 inland water, %3 kept from earlier tiles, %4 filled from neighbours; %5 s")
                      .arg(tally.sea.load())
                      .arg(tally.lake.load())
                      .arg(tally.kept.load())
                      .arg(tally.filled.load())
                      .arg(timer.elapsed() / 1000.0, 0, 'f', 1);
  return report;
}

// Opens the land mask and the land cover of the options.
void OpenClassRasters(const DemImportOptions& options, Sources& src) {
  // An empty path leaves the pointer null, which prepare and SampleTile take as "not given".
  if (!options.landMask.isEmpty()) src.mask = RasterSource::Open(options.landMask, RasterSource::Classes);
  if (!options.landCover.isEmpty()) src.cover = RasterSource::Open(options.landCover, RasterSource::Classes);
}

}  // namespace

WgsBox ParseBox(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  // split keeps empty parts, so "35,138,,139" passes this count and fails at the number check
  // below.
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
  // Held until the function returns, so it spans both the reading of earlier tiles and the commit.
  const auto lock = LockForWriting(options.outDir);
  Sources src;
  src.elevation = std::move(sources);
  OpenClassRasters(options, src);
  return ImportLocked(options, std::move(src));
}

DemImportReport ImportDemRasters(const DemImportOptions& options, const QStringList& rasters) {
  Sources src;
  // The rasters are opened before the lock is taken, so the folder is not blocked meanwhile.
  for (const QString& r : rasters) src.elevation.push_back(RasterSource::Open(r, RasterSource::Elevations));
  OpenClassRasters(options, src);
  const auto lock = LockForWriting(options.outDir);
  return ImportLocked(options, std::move(src));
}

DemImportReport ImportGsiTiles(const DemImportOptions& options, const GsiImportOptions& gsi) {
  // The box decides which tiles are fetched, so here it is required, unlike in the other imports.
  if (!options.bbox) throw DataBuildError(QStringLiteral("missing option --bbox S,W,N,E"));
  // Taken before the fetch, because the tile cache lies inside the data folder too.
  const auto lock = LockForWriting(options.outDir);
  const QString work = QDir(options.outDir).absolutePath() + QStringLiteral("/10/");
  auto source = std::make_unique<GsiTileSource>(gsi.url, gsi.zoom, *options.bbox, work + QStringLiteral("gsi-cache"));
  const auto fetched = source->fetch(gsi.timeoutMs);
  DemImportReport report;
  report.lines << QStringLiteral("GSI tiles: %1 at zoom %2 (%3 downloaded, %4 from the cache, %5 not available) from %6")
                      .arg(fetched.tiles)
                      .arg(gsi.zoom)
                      .arg(fetched.downloaded)
                      .arg(fetched.cached)
                      .arg(fetched.missing)
                      .arg(gsi.url);
  // Some missing tiles are accepted and end up as cells without a value; the import stops only if
  // not one tile is there.
  if (fetched.downloaded + fetched.cached == 0) throw DataBuildError(QStringLiteral("%1: no tile could be fetched").arg(gsi.url));
  Sources src;
  // source is null after the move, so fetch has to come first.
  src.elevation.push_back(std::move(source));
  OpenClassRasters(options, src);
  const DemImportReport imported = ImportLocked(options, std::move(src));
  report.lines += imported.lines;
  report.tiles = imported.tiles;
  report.skipped = imported.skipped;
  return report;
}

}  // namespace tnb::databuild
