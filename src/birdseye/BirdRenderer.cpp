/*
 * Renders the view in one long call that may run on a worker thread. Render projects the collected
 * names, lists the tiles and starts helpers that fill a small ring of prepared grids, while the
 * calling thread paints them in list order. KeepVisible then drops the objects whose markers were
 * painted over, and Relabel draws the rest on a copy of the base picture. The camera, request and
 * point list are read without a lock by all threads, so they must not change until the helpers
 * have been joined.
 */
#include "birdseye/BirdRenderer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "birdseye/BirdLabels.h"
#include "core/VectorRegisters.h"
#include "geo/Numeric.h"
#include "render/PixelColour.h"
#include "render/TerrainRasterizer.h"
#include "render/TriangleFill.h"

namespace tnb {
namespace {

constexpr float kSlopeRun = 210;            // metres between posts for the slope light
constexpr float kShadeDistanceCut = 15;     // km: the shading sees the terrain this much nearer
constexpr double kArcSecond = 1.0 / 3600;
constexpr int kMaxThreads = 4;

// Posts far beside the picture can project to huge coordinates; the limit keeps them within 16
// bits.
int16_t ClampScreen(int v) { return static_cast<int16_t>(std::clamp(v, -32000, 32000)); }

// Classes that replace a label already at the post, even a summit's. Of two such objects on one
// post the later in the list wins.
bool TakesOccupiedPost(int cls) {
  return cls == 70 || (cls >= 80 && cls <= 85) || (cls >= 20 && cls <= 29) || cls == kLandmarkClass;
}

}  // namespace

// One slot of the ring, reused for many tiles. The other fields may be read only after ready shows
// the wanted tile's index.
struct BirdsEyeRenderer::Prepared {
  TileGrid grid;
  DrawRandom rng;
  enum State { kDrawn, kMissing, kOutside } state = kMissing;
  std::atomic<int> ready{-1};  // the index of the tile held, once prepared
};

BirdsEyeRenderer::BirdsEyeRenderer(const AppPaths& paths)
    : paths_(paths), store_(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults()) {}

void BirdsEyeRenderer::PrepareTile(const BirdTile& tile, Prepared& p) const {
  const BirdCamera& c = camera_;
  if (TileOutsidePicture(c, tile.code)) {
    p.state = Prepared::kOutside;
    return;
  }
  TileGrid& g = p.grid;
  if (!store_.LoadTileGrid(store_.TilePath(tile.code), 1, g.dem)) {
    p.state = Prepared::kMissing;
    return;
  }
  p.state = Prepared::kDrawn;
  const int n = g.n = g.dem.n;
  g.step = 1;
  // Slope light: the post minus its southern neighbour.
  for (int r = 1; r <= n; ++r)
    for (int col = 1; col <= n; ++col) {
      // The last row has no southern neighbour and repeats the difference of the row above. A drop
      // of 105 m gives 0.5, and 210 m or more gives 1.
      const float diff = r < n ? g.e(r, col) - g.e(r + 1, col) : g.e(r - 1, col) - g.e(r, col);
      g.S[TileGrid::Idx(r, col)] = std::clamp(diff / kSlopeRun, -1.0f, 1.0f);
    }
  ChooseDiagonals(g);
  const GeoPos sw = MeshOrigin(tile.code);
  const float west = static_cast<float>(sw.lon);
  for (int r = 1; r <= n; ++r) {
    // Row 1 lies 1.5 arc seconds south of the tile's northern edge and row 200 on its southern
    // edge, while column 1 lies on the western edge. The object lookup below has to use the same
    // numbering.
    const float lat = static_cast<float>(sw.lat + (200 - r) * 5.0 / 200 / 60);
    for (int col = 1; col <= n; ++col) {
      const float lon = static_cast<float>(west + (col - 1) * 7.5 / 200 / 60);
      const int k = TileGrid::Idx(r, col);
      const Sight s = SightLine(c.eyeLat, c.eyeLon, c.eyeAltitude, lat, lon, g.dem.E[k]);
      const float angle = std::max(s.elevAngle, -45.0f);
      g.X[k] = ClampScreen(c.ColumnOf(s.azimuth));
      g.Y[k] = ClampScreen(c.RowOf(angle));
      g.D[k] = s.distance;
      g.L[k] = 0;
    }
  }
  // Named objects in this tile: a summit pulls its post up to itself when it lies lower on the
  // picture than the post; places keep the post of the first object, except the kinds that take it.
  const double south = sw.lat, north = sw.lat + 5.0 / 60, east = sw.lon + 7.5 / 60;
  for (size_t i = 0; i < points_.size(); ++i) {
    const BirdPoint& pt = points_[i];
    const double lat = pt.name.lat, lon = pt.name.lon;
    if (lat < south - 3 * kArcSecond || lat >= north || lon < sw.lon || lon >= east + 0.00125) continue;
    if (pt.x < 0 || pt.x > c.width || pt.y < 0 || pt.y > c.height || pt.distance < 0.1f) continue;
    // The inverse of the post positions above: an object 3 arc seconds south of the northern edge
    // gets I = 2, and one 4.5 arc seconds east of the western edge gets J = 3.
    const int I = static_cast<int>(RoundHalfEven((north - lat) / (1.5 * kArcSecond)));
    const int J = static_cast<int>(RoundHalfEven((lon - sw.lon) / (2.25 * kArcSecond) + 1));
    if (I < 1 || I > n || J < 1 || J > n) continue;
    const int k = TileGrid::Idx(I, J);
    // Labels count from 1 because 0 means no object; the lookup in Render subtracts the 1 again.
    const int index = static_cast<int>(i) + 1;
    if (pt.name.nameClass <= 8) {
      if (pt.y >= g.Y[k]) {
        g.X[k] = ClampScreen(pt.x);
        g.Y[k] = ClampScreen(pt.y);
      }
      g.L[k] = index;
    } else if (g.L[k] == 0 || TakesOccupiedPost(pt.name.nameClass)) {
      g.L[k] = index;
    }
  }
  ShadeParams shade;
  shade.drawStyle = kStylePhoto;
  shade.obsElev = c.eyeAltitude;
  // Seeding by tile code keeps the textures independent of which thread prepares the tile and
  // when.
  p.rng = DrawRandom::For(request_.seed, 1, tile.code.toULongLong());
  ColourPosts(g, shade, -10000, p.rng, kShadeDistanceCut);
}

BirdResult BirdsEyeRenderer::Render(const BirdRequest& rq) {
  BirdResult result;
  if (busy_.exchange(true)) return result;
  const auto started = std::chrono::steady_clock::now();
  stop_ = false;
  request_ = rq;
  modes_ = rq.labels;
  const int W = std::max(1, rq.width), H = std::max(1, rq.height);
  camera_ = BirdCamera::Make(rq.centreLat, rq.centreLon, rq.centreElev, rq.direction, rq.depression, rq.focalLength,
                             W, H);
  base_ = QImage(W, H, QImage::Format_RGB32);
  base_.fill(ToQColor(kWaterColour));
  ClearUpperVectorRegisters();

  // The named objects around the centre, seen from the eye point.
  collected_ = CollectNamesAround(paths_, rq.centreLat, rq.centreLon, rq.landmark);
  // The list has to be complete before the helpers start, since PrepareTile reads it and labels
  // posts with positions in it.
  points_.clear();
  for (const NearbyName& n : collected_) {
    const BirdCamera::Projected p = camera_.Project(n.lat, n.lon, n.elevation);
    points_.push_back({n, p.distance, p.x, p.y});
  }

  const std::vector<BirdTile> tiles = BirdTileList(camera_);
  const int count = static_cast<int>(tiles.size());
  result.tilesListed = count;
  const int hw = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = std::clamp(rq.threads > 0 ? rq.threads : hw, 1, kMaxThreads);
  // Tile d uses slot d % ring. With 4 threads the ring has 5 slots, so tile 7 shares slot 2 with
  // tile 2 and can be claimed only once filled has reached 3.
  const int ring = threads == 1 ? 1 : threads + 1;
  std::vector<std::unique_ptr<Prepared>> preparedRing;
  for (int i = 0; i < ring; ++i) preparedRing.push_back(std::make_unique<Prepared>());
  std::atomic<int> claimNext{0}, filled{0};

  // Hands out the next tile index once. It fails when none are left or the tile's slot is still in
  // use; a lost exchange reloads d, so both limits are checked again.
  auto claim = [&](int& d) {
    d = claimNext.load();
    for (;;) {
      if (d >= count || d >= filled.load() + ring) return false;
      if (claimNext.compare_exchange_weak(d, d + 1)) return true;
    }
  };
  auto prepare = [&](int d) {
    Prepared& p = *preparedRing[d % ring];
    PrepareTile(tiles[d], p);
    // The release store pairs with the acquire load in the drawing loop, so the grid's contents
    // are visible there once the index is.
    p.ready.store(d, std::memory_order_release);
    p.ready.notify_all();
  };
  auto helper = [&] {
    ClearUpperVectorRegisters();
    for (;;) {
      int d;
      if (claim(d)) {
        prepare(d);
        continue;
      }
      // filled is read before the checks, so if it moves on meanwhile, wait(f) returns at once and
      // no wake-up is missed.
      const int f = filled.load();
      if (claimNext.load() >= count || f >= count) return;
      if (claimNext.load() >= f + ring) filled.wait(f);
    }
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i) helpers.emplace_back(helper);

  RasterSettings rs;
  rs.renderTarget = kTargetBirdsEye;
  rs.cullWidth = W;
  rs.penWidth = 1;
  rs.drawStyle = kStylePhoto;
  rs.cloudAlt = -10000;
  rs.pxPerDeg = static_cast<int>(RoundHalfEven(camera_.scale));
  const std::vector<BirdPoint>& pts = points_;
  auto lookup = [&pts](int index, SymbolObject& o) {
    if (index < 1 || index > static_cast<int>(pts.size())) return false;
    const BirdPoint& p = pts[index - 1];
    o = {p.x, p.y, p.name.nameClass, p.distance, p.name.elevation};
    return true;
  };
  DrawRandom tileRng;
  TerrainRasterizer rast;
  rast.Begin(&base_, rs, 1, lookup, &tileRng);
  for (int d = 0; d < count && !stop_; ++d) {
    if (progress_) progress_(d * 100 / count);
    Prepared& p = *preparedRing[d % ring];
    int mine = d;
    // If no helper has taken tile d yet, the drawing thread prepares it itself; with one thread
    // this happens for each tile.
    if (claimNext.compare_exchange_strong(mine, d + 1)) prepare(d);
    for (int v; (v = p.ready.load(std::memory_order_acquire)) != d;) p.ready.wait(v);
    switch (p.state) {
      case Prepared::kOutside: ++result.tilesOutside; break;
      case Prepared::kMissing: ++result.tilesMissing; break;
      case Prepared::kDrawn:
        ++result.tilesDrawn;
        // The rasterizer was given a pointer to tileRng, so the tile's own generator is copied
        // into it before drawing.
        tileRng = p.rng;
        rast.DrawTile(p.grid, tiles[d].distance, tiles[d].azimuth);
        break;
    }
    // Frees the slot for tile d + ring, so it must come after DrawTile has finished with the grid.
    filled.store(d + 1);
    filled.notify_all();
  }
  // After a stop these values send waiting helpers home. They must be joined here because they use
  // local variables of this call.
  filled.store(count);
  claimNext.store(count);
  filled.notify_all();
  for (auto& t : helpers) t.join();
  result.triangles = rast.counters.triangles;

  const bool completed = !stop_;
  if (completed) {
    KeepVisible(base_, points_);
    Relabel(modes_);
    if (progress_) progress_(100);
  }
  result.drawn = completed;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  busy_ = false;
  return result;
}

void BirdsEyeRenderer::KeepVisible(QImage& base, std::vector<BirdPoint>& points) {
  std::vector<BirdPoint> kept;
  for (const BirdPoint& p : points) {
    const int x = p.x, y = p.y;
    if (!IsMarkerRed(base, x, y - 1) && !IsMarkerRed(base, x, y - 5)) continue;
    // Both rows are overwritten even if just one is still red: for y = 200, row 199 takes the
    // colour of row 198 and row 195 that of row 194.
    for (int row : {y - 1, y - 5}) {
      const int64_t above = GetPixel24(base, x, row - 1);
      if (InPicture(base, x, row) && above >= 0) SetPixel24(base, x, row, static_cast<Colour24>(above));
    }
    kept.push_back(p);
  }
  points = std::move(kept);
}

// Starting from a fresh copy lets the label modes change without a new rendering.
void BirdsEyeRenderer::Relabel(const BirdLabelModes& modes) {
  modes_ = modes;
  if (base_.isNull()) return;
  working_ = base_.copy();
  DrawBirdPlaceLabels(working_, points_, modes.placeMode);
  DrawBirdSummitLabels(working_, points_, modes.summitMode);
}

void BirdsEyeRenderer::Discard() {
  if (busy_) return;
  base_ = QImage();
  working_ = QImage();
  points_.clear();
  collected_.clear();
}

}  // namespace tnb
