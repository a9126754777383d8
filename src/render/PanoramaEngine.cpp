#include "render/PanoramaEngine.h"

#include <QFileInfo>
#include <QPainter>
#include <chrono>
#include <cstring>
#include <thread>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/FieldSplitter.h"
#include "geo/TextFile.h"
#include "render/CanvasDraw.h"
#include "render/PixelColour.h"
#include "render/TerrainRasterizer.h"

namespace tnb {
namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const QColor kCreditBg(71, 107, 125);

// Far beyond any sky picture (a few hundred kilobytes).
constexpr qint64 kMaxSkyPictureBytes = qint64{64} << 20;

uint64_t CodeNumber(const QString& code) { return code.toULongLong(); }

}  // namespace

struct PanoramaEngine::QuarterRun {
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
  strip_ = QImage(kStripWidth, kStripHeight, QImage::Format_RGB32);
  labelled_ = QImage(kLabelledWidth, kStripHeight, QImage::Format_RGB32);
  strip_.fill(Qt::white);
  labelled_.fill(Qt::white);
  for (int q = 0; q < 4; ++q) {
    quadrant_[q] = QImage(kQuadrantWidth, kStripHeight, QImage::Format_RGB32);
    grids_[q] = std::make_unique<TileGrid>();
  }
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
  strip.fill(Qt::white);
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

void PanoramaEngine::DrawQuarter(int q, QuarterRun& run) {
  const PanoramaRequest& rq = request_;
  const PanoramaGeometry& geo = geo_;
  QImage& img = quadrant_[q - 1];
  TileGrid& g = *grids_[q - 1];
  const int xOff = (q - 1) * kQuadrantWidth;
  // The background and distant summits of this quarter.
  for (int y = 0; y < kStripHeight; ++y)
    std::memcpy(img.scanLine(y), strip_.constScanLine(y) + xOff * 4, kQuadrantWidth * 4);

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
  ShadeParams shade;
  shade.drawStyle = rq.drawStyle;
  shade.obsElev = rq.observer.eyeElev;
  shade.skyMode = 0;
  shade.darkFactor = 1;

  const std::vector<TileListEntry> list = BuildTileList(rq.observer, q, rq.terrainRange, rq.peakRange);
  const double sd = geo.seaDistance, cd = geo.cloudDistance;
  bool seaDone = !list.empty() && list.front().distance <= sd;
  float previous = 0;
  const int count = static_cast<int>(list.size());
  for (int k = 0; k < count && !stop_; ++k) {
    const TileListEntry& entry = list[k];
    if (!TileInQuadrant(rq.observer, entry.code, q)) continue;
    auto t0 = Clock::now();
    if (!seaDone && entry.distance < sd) {
      // The water between the observer and the sea horizon, over the far terrain below it.
      const int w = kQuadrantWidth, sr = geo.seaRow, h = kStripHeight;
      rast.FillTriangle(TriangleRecord{{{0, sr, kWaterColour}, {w, sr, kWaterColour}, {0, h, kWaterColour}}});
      rast.FillTriangle(TriangleRecord{{{0, h, kWaterColour}, {w, sr, kWaterColour}, {w, h, kWaterColour}}});
      if (rq.drawStyle == kStylePen) DrawPixelLine(img, 0, sr, w, sr, kBlack24);
      seaDone = true;
    }
    quarterPercent_[q - 1] = (k + 1) * 100 / count;
    ReportProgress();
    if (cloudAlt_ > 0 && entry.distance <= cd && previous > cd)
      FillPixelRect(img, 0, geo.cloudRow, kQuadrantWidth - 1, kStripHeight - 1, kWhite24);
    previous = entry.distance;
    run.timings.filling += Since(t0);

    t0 = Clock::now();
    double load = 0;
    const ProjectedTile pt = ProjectTile(store_, entry.code, q, rq.observer, geo, cloudAlt_, g, &load);
    if (pt.exists) AnchorLabels(cands, pt.lat0, pt.lon0, pt.step, q, g);
    ComputeSlopes(g, pt.step);
    run.timings.loading += load;
    run.timings.projection += Since(t0) - load;
    if (pt.exists) ++run.loaded;
    else ++run.missing;

    t0 = Clock::now();
    // Seeded by the tile alone: a tile drawn in two quarters gets the same textures in both,
    // so no seam shows where the quarters meet.
    tileRng = DrawRandom::For(rq.seed, 1, CodeNumber(entry.code));
    if (pt.exists) {
      ChooseDiagonals(g);
      ColourPosts(g, shade, cloudAlt_, tileRng);
    }
    run.timings.shading += Since(t0);

    t0 = Clock::now();
    rast.DrawTile(g, pt.distance, pt.azimuth);
    run.timings.filling += Since(t0);
  }
  quarterPercent_[q - 1] = 100;
  ReportProgress();
  run.triangles = rast.counters.triangles;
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
  SummitPassSettings sp;
  sp.peakRange = request.peakRange;
  sp.cloudAlt = cloudAlt_;
  sp.drawStyle = style;
  sp.shade.drawStyle = style;
  sp.shade.obsElev = request.observer.eyeElev;
  sp.waterColour = kWaterColour;
  candidates_ = CollectSummits(places_, request.observer, geo_, sp, strip_);
  PlaceSources src;
  src.pointList = paths_.summitFolder + QStringLiteral("03.03");
  src.placeIndex = paths_.placeIndex;
  src.landmark = request.landmark;
  src.terrainRange = request.terrainRange;
  CollectPlaces(places_, src, request.observer, geo_, candidates_);
  const QString code = MeshCodeOf(request.observer.lon, request.observer.lat).second;
  result.magDecl = LookupDeclination(paths_.declinationTable, code);
  result.timings.background = Since(t0);

  // The four quarters, in parallel, each with its own picture and grid.
  std::array<QuarterRun, 4> runs;
  int threads = request.threads > 0 ? request.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, 4);
  std::atomic<int> next{1};
  auto worker = [&]() {
    for (int q = next++; q <= 4; q = next++) DrawQuarter(q, runs[q - 1]);
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  for (int q = 1; q <= 4; ++q) {
    const QuarterRun& r = runs[q - 1];
    result.timings.loading += r.timings.loading;
    result.timings.projection += r.timings.projection;
    result.timings.shading += r.timings.shading;
    result.timings.filling += r.timings.filling;
    result.tilesLoaded += r.loaded;
    result.tilesMissing += r.missing;
    result.triangles += r.triangles;
  }
  if (stop_) {
    result.timings.total = Since(start);
    return result;
  }
  // Joined in order.
  for (int q = 1; q <= 4; ++q) {
    const int xOff = (q - 1) * kQuadrantWidth;
    for (int y = 0; y < kStripHeight; ++y)
      std::memcpy(strip_.scanLine(y) + xOff * 4, quadrant_[q - 1].constScanLine(y), kQuadrantWidth * 4);
  }

  t0 = Clock::now();
  result.visibleCount = TestVisibility(strip_, candidates_);
  {
    QPainter p(&strip_);
    const QFont f = LabelFont(8);
    DrawOpaqueText(p, kStripWidth - 150, kStripHeight - 45, QStringLiteral(" Tenbora 地形: 標高タイル "), f, Qt::white,
                   kCreditBg);
  }
  DrawScale(strip_, request.magnetic, result.magDecl, geo_.pxPerDeg);
  RedrawLabels(request.labels);
  result.timings.labels = Since(t0);
  result.completed = true;
  result.timings.total = Since(start);
  return result;
}

void PanoramaEngine::RedrawLabels(const LabelModes& modes) {
  request_.labels = modes;
  for (int y = 0; y < kStripHeight; ++y)
    std::memcpy(labelled_.scanLine(y), strip_.constScanLine(y), kLabelledWidth * 4);
  DrawPlaceLabels(labelled_, candidates_, modes.placeMode, request_.drawStyle);
  DrawSummitLabels(labelled_, candidates_, modes, request_.drawStyle);
}

QImage PanoramaEngine::WindowAt(float azimuth, int width) const {
  const int full = kLabelledWidth;
  width = std::clamp(width, 1, full);
  int scrollX = Trunc(25.0 * azimuth - width / 2);
  scrollX %= full;
  if (scrollX < 0) scrollX += full;
  QImage out(width, kStripHeight, QImage::Format_RGB32);
  const int first = std::min(width, full - scrollX);
  for (int y = 0; y < kStripHeight; ++y) {
    const uchar* src = labelled_.constScanLine(y);
    uchar* dst = out.scanLine(y);
    std::memcpy(dst, src + scrollX * 4, first * 4);
    if (first < width) std::memcpy(dst + first * 4, src, (width - first) * 4);
  }
  return out;
}

}  // namespace tnb
