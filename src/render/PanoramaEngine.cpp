#include "render/PanoramaEngine.h"

#include <QFileInfo>
#include <QPainter>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/FieldSplitter.h"
#include "geo/TextFile.h"
#include "render/CanvasDraw.h"
#include "render/PixelColour.h"
#include "render/TerrainRasterizer.h"
#include "core/VectorRegisters.h"

namespace tnb {
namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Far beyond any sky picture (a few hundred kilobytes).
constexpr qint64 kMaxSkyPictureBytes = qint64{64} << 20;

uint64_t CodeNumber(const QString& code) { return code.toULongLong(); }

// A picture of tens of megabytes, backed by huge pages where the kernel offers them on request:
// its first drawing then takes a few dozen page faults instead of thousands.
QImage LargePicture(int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<uintptr_t>(img.bits());
  const uintptr_t begin = (first + page - 1) / page * page;
  const uintptr_t end = (first + static_cast<uintptr_t>(img.sizeInBytes())) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // only a hint
  return img;
}

}  // namespace

void PanoramaEngine::CreatePictures() {
  if (strip_.isNull()) strip_ = LargePicture(kStripWidth, kStripHeight);
  if (labelled_.isNull()) labelled_ = LargePicture(kLabelledWidth, kStripHeight);
  FillPixelRect(strip_, 0, 0, kStripWidth - 1, kStripHeight - 1, kWhite24);
  FillPixelRect(labelled_, 0, 0, kLabelledWidth - 1, kStripHeight - 1, kWhite24);
}

// One tile of a quarter made ready for filling: loaded, projected, anchored, shaded. Any thread
// may prepare it; the thread that fills the quarter consumes it in the quarter's order.
struct PanoramaEngine::PreparedTile {
  TileGrid grid;
  ProjectedTile pt;
  DrawRandom rng;  // the tile's generator as the colouring left it, for the symbols and fills
  double loading = 0, projection = 0, shading = 0;
  std::atomic<int> ready{0};  // 1 once prepared (waited on by the quarter's filler)
};

// The drawing of one quarter. Tiles are claimed for preparing in order (claimNext); at most
// lookahead tiles may be prepared ahead of the filling, tile d in ring slot d % lookahead.
struct PanoramaEngine::QuarterWork {
  static constexpr int kLookahead = 3;  // with helping threads; 1 when one thread draws alone
  int q = 1;
  int lookahead = 1;
  std::vector<TileListEntry> list;  // the whole list, farthest first (progress counts over it)
  std::vector<int> drawn;           // indices into list of the tiles in this quarter
  int64_t cost = 0;                 // an estimate of the work, for the order of the quarters
  std::atomic<int> claimNext{0};    // next index into drawn to prepare
  std::atomic<int> filled{0};       // tiles of drawn already filled
  std::vector<std::unique_ptr<PreparedTile>> ring;  // grown on first use, kept for later drawings
  PanoramaTimings timings;
  int loaded = 0;
  int missing = 0;
  int64_t triangles = 0;
};

const char* PanoramaEngine::CloudMessage() {
  return "現在地の高度より雲海設定高度が高いため描画できません\n雲海なしで描画します";
}

PanoramaEngine::PanoramaEngine(const AppPaths& paths)
    : paths_(paths),
      store_(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults()),
      places_(paths.summitFolder, paths.placeFolder) {
  for (auto& w : work_) w = std::make_unique<QuarterWork>();
}

PanoramaEngine::~PanoramaEngine() = default;

void PanoramaEngine::SetProgressCallback(std::function<void(int)> callback) { progress_ = std::move(callback); }

void PanoramaEngine::ReportProgress() {
  if (!progress_) return;
  std::lock_guard<std::mutex> lock(progressMutex_);
  int sum = 0;
  for (const auto& p : quarterPercent_) sum += p.load();
  const int percent = sum / 4;
  if (percent != lastReported_) {
    lastReported_ = percent;
    progress_(percent);
  }
}

float PanoramaEngine::LookupDeclination(const QString& tablePath, const QString& secondLevelCode) {
  bool ok = false;
  const QStringList lines = ReadTextLines(tablePath, &ok);
  QString found;
  for (const QString& line : lines) {
    if (!line.contains(secondLevelCode)) continue;
    const SplitFields f = FieldSplitter(line);
    if (f.count() >= 4 && f.at(4) == secondLevelCode) found = f.at(3);  // the last match wins
  }
  if (found.isEmpty()) return kDefaultDeclination;
  // "7°20′": degrees, the degree sign, minutes, the minute sign.
  const int deg = found.indexOf(QChar(0x00B0));
  bool okDeg = false, okMin = true;
  double degrees = 0, minutes = 0;
  if (deg < 0) {
    degrees = found.toDouble(&okDeg);
  } else {
    degrees = found.left(deg).trimmed().toDouble(&okDeg);
    QString rest = found.mid(deg + 1);
    int prime = rest.indexOf(QChar(0x2032));
    if (prime < 0) prime = rest.indexOf(QChar('\''));
    if (prime >= 0) rest = rest.left(prime);
    rest = rest.trimmed();
    if (!rest.isEmpty()) minutes = rest.toDouble(&okMin);
  }
  const double declination = degrees + (degrees < 0 ? -minutes : minutes) / 60.0;
  // Japan's declination lies within a few degrees; anything else (a damaged table, "inf",
  // "1e20") is no value and must not reach the compass arithmetic.
  if (!okDeg || !okMin || !std::isfinite(declination) || std::fabs(declination) > kMaxDeclination)
    return kDefaultDeclination;
  return static_cast<float>(declination);
}

PanoramaEngine::SkyQuarter PanoramaEngine::PrepareSky(const QImage& sky, int seaRow, int pxPerDeg) {
  SkyQuarter out;
  out.seaRow = seaRow;
  const int quarter = 90 * pxPerDeg, sr = seaRow;
  if (sr <= 0) return out;
  if (!sky.isNull()) {
    const int srcW = std::min(quarter, sky.width());
    const int srcH = std::min(sr, sky.height());
    out.normal = sky.copy(0, sky.height() - srcH, srcW, srcH).convertToFormat(QImage::Format_RGB32);
    if (out.normal.width() != quarter || out.normal.height() != sr)
      out.normal = out.normal.scaled(quarter, sr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    out.normal = QImage(quarter, sr, QImage::Format_RGB32);
    for (int y = 0; y < sr; ++y) {
      const double t = sr > 1 ? static_cast<double>(y) / (sr - 1) : 1.0;
      const QRgb c = qRgb(static_cast<int>(120 + 95 * t), static_cast<int>(170 + 62 * t), static_cast<int>(230 + 15 * t));
      std::fill_n(reinterpret_cast<QRgb*>(out.normal.scanLine(y)), quarter, c);
    }
  }
  out.mirrored = out.normal.mirrored(true, false);
  return out;
}

void PanoramaEngine::PaintBackground(QImage& strip, const PanoramaGeometry& geo, int drawStyle, float cloudAlt,
                                     const SkyQuarter& sky, DrawRandom& rng) {
  const int ppd = geo.pxPerDeg;
  const int quarter = 90 * ppd, full = 360 * ppd;
  const int sr = geo.seaRow;
  FillPixelRect(strip, 0, 0, strip.width() - 1, strip.height() - 1, kWhite24);
  const double u = rng.Unit();  // drawn in every style so that the sequence does not depend on it
  if (drawStyle != kStylePen) {
    if (sr > 0 && !sky.normal.isNull()) {
      // A random phase; neighbouring copies meet edge to edge, every other one mirrored.
      const int x0 = static_cast<int>(RoundHalfEven(u * 90)) * ppd;
      const int offsets[5] = {x0 - quarter, x0, x0 + quarter, x0 + 2 * quarter, x0 + 3 * quarter};
      const int rows = std::min({sr, sky.normal.height(), strip.height()});
      for (int i = 0; i < 5; ++i) {
        const QImage& src = i % 2 == 0 ? sky.normal : sky.mirrored;
        const int from = std::max(0, -offsets[i]), to = std::min(src.width(), strip.width() - offsets[i]);
        if (from >= to) continue;
        for (int y = 0; y < rows; ++y)
          std::memcpy(strip.scanLine(y) + (offsets[i] + from) * 4, src.constScanLine(y) + from * 4, (to - from) * 4);
      }
    }
    FillPixelRect(strip, 0, sr, full, strip.height() - 1, kWaterColour);
  }
  if (cloudAlt > 0)
    FillPixelRect(strip, 0, geo.cloudRow, strip.width() - 1, strip.height() - 1, kWhite24);
  else if (drawStyle != kStylePen)
    FillPixelRect(strip, 0, sr, full, strip.height() - 1, kWaterColour);
}

void PanoramaEngine::DrawScale(QImage& strip, bool magnetic, float magDecl, int pxPerDeg) {
  const int top = 27 * pxPerDeg, bottom = 28 * pxPerDeg;
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing, false);
  const double D = magnetic ? magDecl : 0.0;
  const QColor ink = magnetic ? QColor(Qt::white) : QColor(Qt::black);
  if (magnetic)
    DrawBoxRect(p, -1, top, 9002, bottom, QColor(10, 10, 10), Qt::white);
  else
    DrawBoxRect(p, 0, top, strip.width(), bottom, QColor(225, 225, 225), Qt::black);
  const QFont f = LabelFont(8);
  p.setPen(QPen(ink, 1));
  for (int i = 0; i <= 360; ++i) {
    double a = i - D;
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    const int x = Trunc(pxPerDeg * a);
    const bool major = i % 5 == 0;
    p.setPen(QPen(ink, 1));
    p.drawLine(x, top, x, top + (major ? 4 : 2));
    if (major) {
      QString text = QString::number(i == 360 ? 0 : i);
      if (magnetic) text += QStringLiteral(" M");
      DrawPlainText(p, x - LabelTextWidth(f, text) / 2, top + 7, text, f, ink);
    }
  }
  if (!magnetic) {
    static const char* const kNames[9] = {"北", "北東", "東", "南東", "南", "南西", "西", "北西", "北"};
    const QFont big = LabelFont(9);
    for (int i = 0; i <= 8; ++i) {
      const QString name = QString::fromUtf8(kNames[i]);
      const int x = Trunc(pxPerDeg * 45.0 * i);
      DrawOpaqueText(p, x - LabelTextWidth(big, name) / 2, bottom - 41, name, big, Qt::black, Qt::white);
    }
  }
}

void PanoramaEngine::PlanQuarter(int q, int threads, QuarterWork& w) {
  const PanoramaRequest& rq = request_;
  w.q = q;
  w.lookahead = threads > 1 ? QuarterWork::kLookahead : 1;
  while (static_cast<int>(w.ring.size()) < w.lookahead) w.ring.push_back(std::make_unique<PreparedTile>());
  w.list = BuildTileList(rq.observer, q, rq.terrainRange, rq.peakRange);
  w.drawn.clear();
  w.cost = 0;
  for (int k = 0; k < static_cast<int>(w.list.size()); ++k) {
    const QString& code = w.list[k].code;
    if (!TileInQuadrant(rq.observer, code, q)) continue;
    w.drawn.push_back(k);
    // Posts to project and cells to fill; a missing tile is one quadrilateral.
    const int n = 200 / SamplingStep(w.list[k].distance, geo_.pxPerDeg) + 1;
    w.cost += QFileInfo::exists(store_.TilePath(code)) ? static_cast<int64_t>(n) * n : 4;
  }
  w.claimNext = 0;
  w.filled = 0;
  for (auto& slot : w.ring) slot->ready = 0;
  w.timings = {};
  w.loaded = w.missing = 0;
  w.triangles = 0;
}

bool PanoramaEngine::ClaimTile(QuarterWork& w, int& d) {
  d = w.claimNext.load();
  for (;;) {
    if (d >= static_cast<int>(w.drawn.size()) || d >= w.filled.load() + w.lookahead) return false;
    if (w.claimNext.compare_exchange_weak(d, d + 1)) return true;
  }
}

void PanoramaEngine::PrepareTile(QuarterWork& w, int d) {
  const PanoramaRequest& rq = request_;
  const TileListEntry& entry = w.list[w.drawn[d]];
  PreparedTile& p = *w.ring[d % w.lookahead];
  TileGrid& g = p.grid;
  auto t0 = Clock::now();
  double load = 0;
  p.pt = ProjectTile(store_, entry.code, w.q, rq.observer, geo_, cloudAlt_, g, &load);
  if (p.pt.exists) AnchorLabels(candidates_, p.pt.lat0, p.pt.lon0, p.pt.step, w.q, g);
  ComputeSlopes(g, p.pt.step);
  p.loading = load;
  p.projection = Since(t0) - load;

  t0 = Clock::now();
  // Seeded by the tile alone: a tile drawn in two quarters gets the same textures in both,
  // so no seam shows where the quarters meet.
  p.rng = DrawRandom::For(rq.seed, 1, CodeNumber(entry.code));
  if (p.pt.exists) {
    ShadeParams shade;
    shade.drawStyle = rq.drawStyle;
    shade.obsElev = rq.observer.eyeElev;
    shade.skyMode = 0;
    shade.darkFactor = 1;
    ChooseDiagonals(g);
    ColourPosts(g, shade, cloudAlt_, p.rng);
  }
  p.shading = Since(t0);
  p.ready.store(1, std::memory_order_release);
  p.ready.notify_all();
}

void PanoramaEngine::FillQuarter(QuarterWork& w, uchar* stripBits) {
  const PanoramaRequest& rq = request_;
  const PanoramaGeometry& geo = geo_;
  const int q = w.q;
  const int xOff = (q - 1) * kQuadrantWidth;
  // The quarter's columns of the strip (background and distant summits already there), drawn in place.
  QImage img(stripBits + xOff * 4, kQuadrantWidth, kStripHeight, strip_.bytesPerLine(), QImage::Format_RGB32);

  RasterSettings rs;
  rs.renderTarget = kTargetQuadrant;
  rs.cullWidth = 90 * geo.pxPerDeg;
  rs.penWidth = 1;
  rs.drawStyle = rq.drawStyle;
  rs.cloudAlt = cloudAlt_;
  rs.waterColour = kWaterColour;
  rs.shoreColour = kShoreColour;
  rs.pxPerDeg = geo.pxPerDeg;
  const auto& cands = candidates_;
  auto lookup = [&cands, xOff](int index, SymbolObject& o) {
    if (index < 1 || index > static_cast<int>(cands.size())) return false;
    const LabelCandidate& c = cands[index - 1];
    o = {c.x - xOff, c.y, c.kind, c.distance, c.elevation};
    return true;
  };
  DrawRandom tileRng;
  TerrainRasterizer rast;
  rast.Begin(&img, rs, q, lookup, &tileRng);

  const double sd = geo.seaDistance, cd = geo.cloudDistance;
  bool seaDone = !w.list.empty() && w.list.front().distance <= sd;
  float previous = 0;
  const int count = static_cast<int>(w.list.size());
  const int drawnCount = static_cast<int>(w.drawn.size());
  for (int d = 0; d < drawnCount && !stop_; ++d) {
    const int k = w.drawn[d];
    const TileListEntry& entry = w.list[k];
    auto t0 = Clock::now();
    if (!seaDone && entry.distance < sd) {
      // The water between the observer and the sea horizon, over the far terrain below it.
      const int wd = kQuadrantWidth, sr = geo.seaRow, h = kStripHeight;
      rast.FillTriangle(TriangleRecord{{{0, sr, kWaterColour}, {wd, sr, kWaterColour}, {0, h, kWaterColour}}});
      rast.FillTriangle(TriangleRecord{{{0, h, kWaterColour}, {wd, sr, kWaterColour}, {wd, h, kWaterColour}}});
      if (rq.drawStyle == kStylePen) DrawPixelLine(img, 0, sr, wd, sr, kBlack24);
      seaDone = true;
    }
    quarterPercent_[q - 1] = (k + 1) * 100 / count;
    ReportProgress();
    if (cloudAlt_ > 0 && entry.distance <= cd && previous > cd)
      FillPixelRect(img, 0, geo.cloudRow, kQuadrantWidth - 1, kStripHeight - 1, kWhite24);
    previous = entry.distance;
    w.timings.filling += Since(t0);

    // This tile, prepared here unless another thread has claimed it.
    PreparedTile& p = *w.ring[d % w.lookahead];
    int mine = d;
    if (w.claimNext.compare_exchange_strong(mine, d + 1)) PrepareTile(w, d);
    p.ready.wait(0, std::memory_order_acquire);
    w.timings.loading += p.loading;
    w.timings.projection += p.projection;
    w.timings.shading += p.shading;
    if (p.pt.exists) ++w.loaded;
    else ++w.missing;

    t0 = Clock::now();
    tileRng = p.rng;
    rast.DrawTile(p.grid, p.pt.distance, p.pt.azimuth);
    ClearUpperVectorRegisters();  // the symbols are drawn with a painter
    w.timings.filling += Since(t0);
    p.ready = 0;
    w.filled = d + 1;
    workEpoch_.fetch_add(1);
    workEpoch_.notify_all();
  }
  quarterPercent_[q - 1] = 100;
  ReportProgress();
  // The quarter's columns are this thread's alone: the copy races with no other writer.
  if (stripPart_ && !stop_) stripPart_(img.copy(0, 0, kQuadrantWidth, kStripHeight), xOff);
  w.triangles = rast.counters.triangles;
  // Wakes the threads waiting for work, also when the drawing was stopped.
  workEpoch_.fetch_add(1);
  workEpoch_.notify_all();
}

bool PanoramaEngine::HelpPrepare(const std::array<QuarterWork*, 4>& order) {
  const int seen = workEpoch_.load();
  bool unfinished = false;
  for (QuarterWork* w : order) {
    if (w->filled.load() >= static_cast<int>(w->drawn.size())) continue;
    unfinished = true;
    int d;
    if (ClaimTile(*w, d)) {
      PrepareTile(*w, d);
      return true;
    }
  }
  if (!unfinished || stop_) return false;
  workEpoch_.wait(seen);  // until a filler moves on and frees a slot
  return true;
}

PanoramaResult PanoramaEngine::DrawPanorama(const PanoramaRequest& request) {
  const auto start = Clock::now();
  PanoramaResult result;
  stop_ = false;
  request_ = request;
  lastReported_ = -1;
  for (auto& p : quarterPercent_) p = 0;

  // Sea of clouds above the eye: drawn without it.
  cloudAlt_ = request.cloudAlt;
  if (cloudAlt_ > request.observer.eyeElev) {
    result.cloudMessage = QString::fromUtf8(CloudMessage());
    cloudAlt_ = 0;
  }
  result.cloudAlt = cloudAlt_;
  const int style = request.drawStyle;

  // Geometry, background, distant summits, places.
  auto t0 = Clock::now();
  // Allocated on first use (the background covers every pixel), so that an engine that only
  // tests visibility never touches a labelled copy.
  if (strip_.isNull()) strip_ = LargePicture(kStripWidth, kStripHeight);
  geo_ = ComputePanoramaGeometry(request.observer.eyeElev, cloudAlt_, request.angle);
  result.geometry = geo_;
  if (!skyLoaded_) {
    // Only a regular file of a picture's size: a FIFO or a device named like the picture is no sky.
    bool ok = false, whole = false;
    const QByteArray bytes = ReadRegularFile(paths_.skyPicture, kMaxSkyPictureBytes, &ok, &whole);
    sky_ = ok && whole ? QImage::fromData(bytes, "JPEG") : QImage();
    if (sky_.isNull() && ok && whole) sky_ = QImage::fromData(bytes);
    skyLoaded_ = true;
  }
  DrawRandom backgroundRng = DrawRandom::For(request.seed, 0);
  if (skyQuarter_.seaRow != geo_.seaRow) skyQuarter_ = PrepareSky(sky_, geo_.seaRow, geo_.pxPerDeg);
  PaintBackground(strip_, geo_, style, cloudAlt_, skyQuarter_, backgroundRng);
  const std::vector<ProjectedSummit> summits = CollectSummits(places_, request.observer, geo_, request.peakRange);
  DistantSummitSettings ds;
  ds.cloudAlt = cloudAlt_;
  ds.drawStyle = style;
  ds.shade.drawStyle = style;
  ds.shade.obsElev = request.observer.eyeElev;
  ds.waterColour = kWaterColour;
  DrawDistantSummits(summits, geo_, ds, strip_);
  candidates_ = SummitCandidates(summits, strip_);
  PlaceSources src;
  src.pointList = paths_.summitFolder + QStringLiteral("03.03");
  src.placeIndex = paths_.placeIndex;
  src.landmark = request.landmark;
  src.terrainRange = request.terrainRange;
  CollectPlaces(places_, src, request.observer, geo_, candidates_);
  if (stripPart_) stripPart_(strip_.copy(0, 0, kLabelledWidth, kStripHeight), 0);
  const QString code = MeshCodeOf(request.observer.lon, request.observer.lat).second;
  result.magDecl = LookupDeclination(paths_.declinationTable, code);

  // The four quarters, in parallel, each drawn into its own columns of the strip: the costliest
  // quarters start first, and a thread without a quarter of its own prepares tiles ahead of the
  // threads that fill.
  int threads = request.threads > 0 ? request.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, 4);
  std::array<QuarterWork*, 4> order;
  for (int q = 1; q <= 4; ++q) {
    PlanQuarter(q, threads, *work_[q - 1]);
    order[q - 1] = work_[q - 1].get();
  }
  std::stable_sort(order.begin(), order.end(), [](const QuarterWork* a, const QuarterWork* b) { return a->cost > b->cost; });
  result.timings.background = Since(t0);  // with the tile lists
  uchar* const stripBits = strip_.bits();  // taken once: QImage::bits() is not for concurrent callers
  std::atomic<int> next{0};
  result.timings.workerCpu.assign(threads, 0.0);
  auto worker = [&](int index) {
    const double cpu0 = ThreadCpuSeconds();
    ClearUpperVectorRegisters();
    for (int i = next++; i < 4; i = next++) FillQuarter(*order[i], stripBits);
    while (!stop_ && HelpPrepare(order)) {
    }
    result.timings.workerCpu[index] = ThreadCpuSeconds() - cpu0;
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker, i);
  worker(0);
  for (auto& t : pool) t.join();
  for (const auto& w : work_) {
    result.timings.loading += w->timings.loading;
    result.timings.projection += w->timings.projection;
    result.timings.shading += w->timings.shading;
    result.timings.filling += w->timings.filling;
    result.tilesLoaded += w->loaded;
    result.tilesMissing += w->missing;
    result.triangles += w->triangles;
  }
  if (stop_) {
    result.timings.total = Since(start);
    return result;
  }

  t0 = Clock::now();
  result.visibleCount = TestVisibility(strip_, candidates_);
  if (request.visibilityOnly) {
    result.timings.labels = Since(t0);
    result.completed = true;
    result.timings.total = Since(start);
    return result;
  }
  {
    QPainter p(&strip_);
    DrawCreditLine(p, kStripWidth - 150, kStripHeight - 45);
  }
  DrawScale(strip_, request.magnetic, result.magDecl, geo_.pxPerDeg);
  RedrawLabels(request.labels);
  ClearUpperVectorRegisters();  // the painter's fills leave them in use
  result.timings.labels = Since(t0);
  result.completed = true;
  result.timings.total = Since(start);
  return result;
}

void PanoramaEngine::RedrawLabels(const LabelModes& modes) {
  request_.labels = modes;
  if (labelled_.isNull()) labelled_ = LargePicture(kLabelledWidth, kStripHeight);
  for (int y = 0; y < kStripHeight; ++y)
    std::memcpy(labelled_.scanLine(y), strip_.constScanLine(y), kLabelledWidth * 4);
  DrawPlaceLabels(labelled_, candidates_, modes.placeMode, request_.drawStyle);
  DrawSummitLabels(labelled_, candidates_, modes, request_.drawStyle);
}

QImage PanoramaEngine::WindowAt(float azimuth, int width) const {
  return WindowOf(labelled_, geo_.pxPerDeg, azimuth, width);
}

QImage PanoramaEngine::WindowOf(const QImage& labelled, int pxPerDeg, float azimuth, int width) {
  const int full = 360 * pxPerDeg;
  width = std::clamp(width, 1, full);
  int scrollX = Trunc(pxPerDeg * static_cast<double>(azimuth) - width / 2);
  scrollX %= full;
  if (scrollX < 0) scrollX += full;
  QImage out(width, kStripHeight, QImage::Format_RGB32);
  if (labelled.isNull()) {  // nothing drawn yet
    FillPixelRect(out, 0, 0, width - 1, kStripHeight - 1, kWhite24);
    return out;
  }
  const int first = std::min(width, full - scrollX);
  for (int y = 0; y < labelled.height(); ++y) {
    const uchar* src = labelled.constScanLine(y);
    uchar* dst = out.scanLine(y);
    std::memcpy(dst, src + scrollX * 4, first * 4);
    if (first < width) std::memcpy(dst + first * 4, src, (width - first) * 4);
  }
  return out;
}

}  // namespace tnb
