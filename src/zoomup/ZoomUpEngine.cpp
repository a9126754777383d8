/*
 * Renders the lens view into two pictures of equal size: base_ holds sky, terrain, credit line and
 * ruler without names, and working_ is a copy of it that carries the place and summit names.
 * Render checks the request, paints the background, collects the named points, draws far summits
 * and then fills the terrain pass by pass. A point counts as visible when its red marker pixel is
 * found in the finished terrain, so that test has to follow the passes. Relabel and RedrawRuler
 * later reuse the stored request, camera and points without filling terrain again.
 */
#include "zoomup/ZoomUpEngine.h"

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

#include "geo/ExchangeSort.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/TextFile.h"
#include "render/CanvasDraw.h"
#include "render/PixelColour.h"
#include "render/TerrainRasterizer.h"
#include "render/TileSeams.h"
#include "zoomup/ZoomDecor.h"
#include "zoomup/ZoomTiles.h"

namespace tnb {
namespace {

constexpr Colour24 kSunsetBackground = MakeColour24(96, 110, 120);
constexpr float kPeakRangeKm = 200;
// Summits farther than this also get a triangular silhouette behind the terrain; nearer ones get
// just a marker pixel.
constexpr float kFarSummitKm = 50;
constexpr float kNearLoweringKm = 0.4f;
// Steeper downward angles are drawn at this angle, which keeps ground almost under the observer
// from projecting to extreme rows.
constexpr double kMinElevationAngle = -45;
constexpr qint64 kMaxSkyPictureBytes = qint64{64} << 20;

// RAII for the busy flag: set by a successful claim, cleared on every way out.
class BusyClaim {
 public:
  explicit BusyClaim(std::atomic<bool>& flag) : flag_(flag) {
    bool expected = false;
    // The exchange succeeds for one caller while the flag is false. A refused caller keeps
    // claimed_ false, so its destructor leaves the running caller's flag set.
    claimed_ = flag_.compare_exchange_strong(expected, true);
  }
  ~BusyClaim() {
    if (claimed_) flag_ = false;
  }
  bool claimed() const { return claimed_; }

 private:
  std::atomic<bool>& flag_;
  bool claimed_ = false;
};

int ClampOff(double v) {
  // The clamp works on the double before the cast, because converting a double outside the range
  // of int is undefined. A column of 45000 becomes 30000, which also fits the grid's int16_t
  // coordinates.
  return static_cast<int>(std::clamp(v, static_cast<double>(-kOffPictureLimit), static_cast<double>(kOffPictureLimit)));
}

// Replaces columns x0 up to but not including x1, clipped to the source width; an empty range
// changes nothing.
void CopyColumns(const QImage& from, QImage& to, int x0, int x1) {
  x0 = std::max(0, x0);
  x1 = std::min(from.width(), x1);
  if (x1 <= x0) return;
  QPainter p(&to);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QRect(x0, 0, x1 - x0, from.height()), from, QRect(x0, 0, x1 - x0, from.height()));
}

}  // namespace

ZoomUpEngine::ZoomUpEngine(const AppPaths& paths)
    : paths_(paths),
      store_(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults()),
      places_(paths.summitFolder, paths.placeFolder) {}

const char* ZoomUpEngine::CloudMessage() { return "現在地の高度より雲海高度が高いため描画できません"; }

Colour24 ZoomUpEngine::BackgroundColour() const { return request_.skyMode == 1 ? kSunsetBackground : kWaterColour; }

QString ZoomUpEngine::Title() const {
  return ZoomTitle(request_.viewTitle, camera_.altitudeAbove, camera_.direction);
}

// The sky picture and the records around the observer stay loaded. With null pictures, Relabel and
// RedrawRuler return at once until the next Render.
void ZoomUpEngine::Clear() {
  points_.clear();
  feet_.clear();
  base_ = QImage();
  working_ = QImage();
}

ZoomResult ZoomUpEngine::Render(const ZoomRequest& request) {
  const auto start = std::chrono::steady_clock::now();
  ZoomResult result;
  // The claim comes before any member is touched, so a refused call cannot disturb the pictures of
  // the one in progress.
  BusyClaim claim(busy_);
  if (!claim.claimed()) {
    result.outcome = ZoomOutcome::Busy;
    return result;
  }
  ZoomCamera cam = request.camera;
  if (cam.focal <= 0 || cam.width <= 0 || cam.height <= 0) {
    result.outcome = ZoomOutcome::InvalidCamera;
    return result;
  }
  cam.eyeElev = cam.groundElev + cam.altitudeAbove;
  // Checked on the local copy, so a refusal leaves camera_, request_ and the old pictures as they
  // were. With ground at 500 and the eye 2 above it, clouds at 600 are refused, while clouds at
  // exactly 502 pass.
  if (cam.CloudsOn() && cam.cloudAlt > cam.eyeElev) {
    result.outcome = ZoomOutcome::CloudsAboveEye;
    return result;
  }
  ComputeZoomGeometry(cam);
  request_ = request;
  // The caller's darkFactor is overwritten in modes 0 and 1 and kept in the others.
  if (request_.skyMode == 0) request_.darkFactor = 1;
  else if (request_.skyMode == 1) request_.darkFactor = 0.4f;
  camera_ = cam;
  points_.clear();
  feet_.clear();
  const int W = cam.width, H = cam.height;
  base_ = QImage(W, H, QImage::Format_RGB32);
  working_ = QImage(W, H, QImage::Format_RGB32);
  if (progress_) progress_(0);

  DrawRandom rng = DrawRandom::For(request.seed, 0);
  PaintBackground(rng);
  CollectPoints();
  DrawFarSummits();
  working_ = base_.copy();

  const std::vector<ZoomPass> passes = SplitPasses(cam);
  result.passes = static_cast<int>(passes.size());
  for (size_t i = 0; i < passes.size(); ++i) {
    // The second pass starts again from the background, so that the first pass's terrain beyond
    // the boundary does not stand behind the second pass's farther tiles.
    if (i > 0) working_ = base_.copy();
    DrawPass(passes[i], result);
    // Just the pass's own columns reach the base picture, so terrain that a pass drew outside its
    // boundary is dropped and the passes join side by side.
    CopyColumns(working_, base_, passes[i].x0, passes[i].x1);
  }
  working_ = base_.copy();
  // Runs before the credit line and the ruler are drawn on the base picture, since either could
  // cover a marker pixel.
  result.visibleCount = TestVisibility();

  {
    QPainter p(&base_);
    DrawCreditLine(p, W - 150, H - 45);
  }
  const QString code = MeshCodeOf(cam.obsLon, cam.obsLat).second;
  magDecl_ = PanoramaEngine::LookupDeclination(paths_.declinationTable, code);
  DrawAzimuthRuler(base_, cam, request_.magnetic, magDecl_);
  Relabel(request_.labels);
  if (progress_) progress_(100);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// Uses the declination kept from the last rendering. Relabel must follow, because it rebuilds the
// working picture from the changed base.
void ZoomUpEngine::RedrawRuler(bool magnetic) {
  if (base_.isNull()) return;
  request_.magnetic = magnetic;
  DrawAzimuthRuler(base_, camera_, magnetic, magDecl_);
  Relabel(request_.labels);
}

void ZoomUpEngine::Relabel(const ZoomLabelModes& modes) {
  if (base_.isNull()) return;
  request_.labels = modes;
  working_ = base_.copy();
  DrawZoomPlaceLabels(working_, points_, modes.placeMode, request_.drawStyle);
  DrawZoomSummitLabels(working_, points_, modes, request_.drawStyle);
}

// Works in two stages: the records around the observer are gathered only when their sources
// changed, then each one is sighted from the eye, filtered and given picture coordinates. points_
// and feet_ are filled in parallel, so the same index in both means the same point.
void ZoomUpEngine::CollectPoints() {
  const ZoomCamera& c = camera_;
  const PanoramaObserver obs{c.obsLat, c.obsLon, c.eyeElev};
  const Landmark& lm = request_.landmark;
  // The stored position starts at 1000, which is no latitude, so the first call always gathers.
  // Eye height is not compared, because the sight lines are worked out anew below.
  const bool sameSources = recordsLat_ == c.obsLat && recordsLon_ == c.obsLon && recordsLandmark_.tokyoLat == lm.tokyoLat &&
                           recordsLandmark_.tokyoLon == lm.tokyoLon && recordsLandmark_.height == lm.height;
  if (!sameSources) {
    // Positions only: the rows of a panorama geometry are not used.
    const PanoramaGeometry geo = ComputePanoramaGeometry(c.eyeElev, -10000, kAngleStandard);
    records_.clear();
    for (const ProjectedSummit& s : CollectSummits(places_, obs, geo, kPeakRangeKm)) records_.push_back(s.candidate);
    PlaceSources src;
    src.pointList = paths_.summitFolder + QStringLiteral("03.03");
    src.placeIndex = paths_.placeIndex;
    src.landmark = request_.landmark;
    src.terrainRange = kPeakRangeKm;
    CollectPlaces(places_, src, obs, geo, records_);
    recordsLat_ = c.obsLat;
    recordsLon_ = c.obsLon;
    recordsLandmark_ = lm;
  }
  struct Entry {
    LabelCandidate p;
    int foot;
  };
  std::vector<Entry> kept;
  const int half = c.width / 2;
  for (const LabelCandidate& r : records_) {
    const Sight s = SightLine(c.obsLat, c.obsLon, c.eyeElev, r.lat, r.lon, r.elevation);
    const double rel = RelativeAzimuthTo(s.azimuth, c.direction);
    // Keeps points up to a tenth beyond half the field: with a field of 20 degrees, 11 degrees to
    // either side. Written as a negation, the test also drops a NaN azimuth.
    if (!(std::fabs(rel) < 1.1 * c.fieldOfView / 2)) continue;
    if (c.CloudsOn() && !(r.elevation > c.cloudAlt)) continue;
    Entry e{r, 0};
    e.p.azimuth = s.azimuth;
    e.p.distance = s.distance;
    e.p.elevAngle = s.elevAngle;
    e.p.visible = false;
    // With 50 pixels per degree and a width of 1000, a point 2 degrees right of the aim lands in
    // column 600; 1 degree above a horizon row of 400 gives row 350.
    e.p.x = Trunc(c.scale * rel + half);
    e.p.y = Trunc(c.horizonRow - static_cast<double>(s.elevAngle) * c.scale);
    // The foot is the same spot at sea level, or at cloud altitude when clouds are on. Its row
    // sets the height of the silhouette in DrawFarSummits.
    const Sight foot = SightLine(c.obsLat, c.obsLon, c.eyeElev, r.lat, r.lon, c.CloudsOn() ? c.cloudAlt : 0.0f);
    e.foot = Trunc(c.horizonRow - static_cast<double>(foot.elevAngle) * c.scale);
    kept.push_back(e);
  }
  // Sorting whole entries keeps each foot with its point. Later code relies on farthest first for
  // overdrawing and for the visibility test.
  ExchangeSort(kept, [](const Entry& a, const Entry& b) { return a.p.distance > b.p.distance; });
  for (const Entry& e : kept) {
    points_.push_back(e.p);
    feet_.push_back(e.foot);
  }
}

void ZoomUpEngine::PaintBackground(DrawRandom& rng) {
  const ZoomCamera& c = camera_;
  const int W = c.width, H = c.height;
  const Colour24 bg = BackgroundColour();
  const bool pen = request_.drawStyle == kStylePen;
  base_.fill(c.CloudsOn() || pen ? QColor(Qt::white) : ToQColor(bg));
  if (pen) {
    DrawPixelLine(base_, 0, c.seaRow, W - 1, c.seaRow, kBlack24);
    return;
  }
  // The sky ends at the cloud or sea row, at most the picture height. When that row lies above the
  // picture, the plain fill is the whole background.
  const int bottom = std::min(H, c.CloudsOn() ? c.cloudRow : c.seaRow);
  if (bottom <= 0) return;
  // Loading is tried once per engine; after a failure sky_ stays null and the gradient below takes
  // its place.
  if (!skyLoaded_) {
    bool ok = false, whole = false;
    const QByteArray bytes = ReadRegularFile(paths_.skyPicture, kMaxSkyPictureBytes, &ok, &whole);
    if (ok && whole) sky_ = QImage::fromData(bytes, "JPEG");
    if (sky_.isNull() && ok && whole) sky_ = QImage::fromData(bytes);
    skyLoaded_ = true;
  }
  QPainter p(&base_);
  const QRect band(0, 0, W, bottom);
  // The sky crop shrinks as the scale grows: at 100 pixels per degree k is 0.25, so a picture 1000
  // wide takes a strip 250 wide from the bottom of the sky picture.
  const double k = 25.0 / c.scale;
  const int sw = Trunc(W * k), sh = std::min(sky_.height(), Trunc(c.seaRow * k));
  const int range = Trunc(sky_.width() - W * k);
  if (!sky_.isNull() && sw > 0 && sh > 0 && range > 0) {
    const int left = rng.Below(range);
    p.drawImage(band, sky_, QRect(left, sky_.height() - sh, sw, sh));
  } else {
    // No sky picture wide enough: a plain sky, lighter toward the horizon.
    QLinearGradient g(0, 0, 0, bottom);
    g.setColorAt(0, QColor(110, 170, 225));
    g.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(band, g);
  }
  // The painter has to let go of the image before the rasterizer writes to it.
  p.end();
  if (request_.skyMode == 1 || request_.skyMode == 2) {
    const Colour24 top = request_.skyMode == 1 ? MakeColour24(116, 199, 248) : MakeColour24(128, 199, 248);
    const Colour24 low = request_.skyMode == 1 ? MakeColour24(236, 158, 174) : MakeColour24(150, 199, 248);
    TerrainRasterizer fill;
    RasterSettings rs;
    rs.renderTarget = kTargetZoomBase;
    rs.cullWidth = W;
    fill.Begin(&base_, rs);
    fill.FillTriangle(TriangleRecord{{{0, 0, top}, {W, 0, top}, {W, bottom, low}}});
    fill.FillTriangle(TriangleRecord{{{0, 0, top}, {W, bottom, low}, {0, bottom, low}}});
  }
}

// Points come farthest first, so nearer silhouettes cover farther ones. Each triangle has a half
// base equal to its height: an apex at row 300 with its foot at 340 reaches 40 pixels to both
// sides.
void ZoomUpEngine::DrawFarSummits() {
  const ZoomCamera& c = camera_;
  const Colour24 bg = BackgroundColour();
  TerrainRasterizer fill;
  RasterSettings rs;
  rs.renderTarget = kTargetZoomBase;
  rs.cullWidth = c.width;
  rs.drawStyle = request_.drawStyle;
  rs.cloudAlt = c.cloudAlt;
  rs.waterColour = bg;
  fill.Begin(&base_, rs);
  ShadeParams shade;
  shade.drawStyle = request_.drawStyle;
  shade.obsElev = c.eyeElev;
  shade.skyMode = request_.skyMode;
  shade.darkFactor = request_.darkFactor;
  DrawRandom none(0);
  const bool outlined = request_.drawStyle == kStyleWatercolour || request_.drawStyle == kStylePen;
  for (size_t i = 0; i < points_.size(); ++i) {
    const LabelCandidate& p = points_[i];
    if (p.kind > 9) continue;
    const int foot = feet_[i], h = foot - p.y;
    if (p.distance > kFarSummitKm) {
      const Colour24 apex = ShadePoint(0, p.distance, p.elevation, 0, shade, none).colour;
      fill.FillTriangle(TriangleRecord{{{p.x, p.y, apex}, {p.x + h, foot, bg}, {p.x - h, foot, bg}}});
      if (outlined) {
        DrawPixelLine(base_, p.x + h, foot, p.x, p.y, kBlack24);
        DrawPixelLine(base_, p.x, p.y, p.x - h, foot, kBlack24);
      }
    }
    if (p.distance > c.seaDistance) FillPixelRect(base_, p.x - h, c.seaRow, p.x + h, foot, bg);
    // The marker sits two rows above the apex, the same pixel that TestVisibility reads; change
    // both together.
    SetPixel24(base_, p.x, p.y - 2, kMarkerRed);
  }
}

// Runs on a second thread, so it is const and writes only to the grid it is given and to its own
// copy of the random source.
ZoomUpEngine::PreparedTile ZoomUpEngine::PrepareTile(const QString& code, const ShadeParams& shade, DrawRandom rng,
                                                     TileGrid& g) const {
  PreparedTile t;
  t.exists = ProjectTile(code, g, t.distance, t.azimuth);
  if (t.exists) {
    ChooseDiagonals(g);
    ColourPosts(g, shade, camera_.cloudAlt, rng);
  }
  return t;
}

// Fills the grid with the distance, column and row of each post. A missing tile becomes a flat
// square of four sea posts at sea level or cloud altitude, and the result is false.
bool ZoomUpEngine::ProjectTile(const QString& code, TileGrid& g, float& tileDistance, float& tileAzimuth) const {
  const ZoomCamera& c = camera_;
  const GeoPos o = MeshOrigin(code);
  const PanoramaObserver obs{c.obsLat, c.obsLon, c.eyeElev};
  const Sight centre = TileCentreSight(obs, code);
  tileDistance = centre.distance;
  tileAzimuth = centre.azimuth;
  const int step = SamplingStep(tileDistance, c.scale);
  const int half = c.width / 2;
  auto column = [&](float azimuth) { return ClampOff(RelativeAzimuthTo(azimuth, c.direction) * c.scale + half); };
  auto row = [&](float angle) {
    return ClampOff(c.horizonRow - std::max(kMinElevationAngle, static_cast<double>(angle)) * c.scale);
  };
  const bool exists = store_.LoadTileGrid(store_.TilePath(code), step, g.dem);
  if (!exists) {
    g.n = 2;
    g.step = step;
    // Grids are reused from tile to tile, and JoinBorders is not run on this path, so old stitch
    // ratios must be reset here.
    for (auto& stitch : g.stitch) stitch.ratio = 1;
    const float height = c.CloudsOn() ? c.cloudAlt : 0.0f;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j) {
        // Row 1 the north edge, column 1 the west edge.
        const float lat = static_cast<float>(o.lat + (2 - i) * 5.0 / 60);
        const float lon = static_cast<float>(o.lon + (j - 1) * 7.5 / 60);
        const Sight s = SightLine(c.obsLat, c.obsLon, c.eyeElev, lat, lon, height);
        const int idx = TileGrid::Idx(i, j);
        g.dem.E[idx] = 0;
        g.dem.A[idx] = kLandClassSea;
        g.D[idx] = s.distance;
        g.X[idx] = static_cast<int16_t>(column(s.azimuth));
        g.Y[idx] = static_cast<int16_t>(row(s.elevAngle));
        g.L[idx] = 0;
      }
    return false;
  }
  const int n = g.dem.n;
  g.n = n;
  g.step = step;
  PostSightLines sight(obs);
  // A tile spans 7.5 minutes of longitude in 200 samples, so at step 4 neighbouring columns are
  // 0.15 minutes apart.
  for (int j = 1; j <= n; ++j) sight.SetColumn(j, static_cast<float>(o.lon + (j - 1) * step * 7.5 / 200 / 60));
  for (int i = 1; i <= n; ++i) {
    const int R = (i - 1) * step + 1;
    sight.SetRow(static_cast<float>(o.lat + (200 - R) * 5.0 / 200 / 60));
    for (int j = 1; j <= n; ++j) {
      const int idx = TileGrid::Idx(i, j);
      Sight s = sight.At(j, g.dem.E[idx]);
      if (s.distance < kNearLoweringKm) {
        // The ground at the observer's feet is lowered so that it does not fill the view.
        g.dem.E[idx] = static_cast<int16_t>(g.dem.E[idx] - Trunc((kNearLoweringKm - s.distance) * 1000));
        s = sight.At(j, g.dem.E[idx]);
      }
      g.D[idx] = s.distance;
      g.X[idx] = static_cast<int16_t>(column(s.azimuth));
      g.Y[idx] = static_cast<int16_t>(row(s.elevAngle));
      g.L[idx] = 0;
    }
  }
  JoinBorders(g, step, NeighbourSamplingSteps(store_, obs, code, c.scale));
  AnchorLabelsInColumns(points_, o.lat, o.lon, step, 0, c.width, g);
  ComputeSlopes(g, step);
  return true;
}

void ZoomUpEngine::DrawPass(const ZoomPass& pass, ZoomResult& result) {
  const ZoomCamera& c = camera_;
  const std::vector<TileListEntry> tiles = SelectZoomTiles(c, pass.start, pass.end);
  const bool pen = request_.drawStyle == kStylePen;
  RasterSettings rs;
  rs.renderTarget = kTargetZoomWork;
  rs.cullWidth = c.width;
  rs.penWidth = request_.penWidth;
  rs.drawStyle = request_.drawStyle;
  rs.cloudAlt = c.cloudAlt;
  rs.pxPerDeg = std::max(1, Trunc(c.scale));
  DrawRandom rng = DrawRandom::For(request_.seed, 1, static_cast<uint64_t>(pass.quadrant));
  auto lookup = [this](int index, SymbolObject& o) {
    // Point indices are 1-based here, since 0 in the grid's L means no point.
    if (index < 1 || index > static_cast<int>(points_.size())) return false;
    const LabelCandidate& p = points_[index - 1];
    o = {p.x, p.y, p.kind, p.distance, p.elevation};
    return true;
  };
  TerrainRasterizer raster;
  raster.Begin(&working_, rs, pass.quadrant, lookup, &rng);
  ShadeParams shade;
  shade.drawStyle = request_.drawStyle;
  shade.obsElev = c.eyeElev;
  shade.skyMode = request_.skyMode;
  shade.darkFactor = request_.darkFactor;
  bool seaDone = false;
  // Starts beyond any tile, so a first tile already within the cloud distance still triggers the
  // white fill.
  float previous = 1e9f;
  // Tile t + 1 is projected and coloured on a second thread while tile t is filled.
  auto prepare = [this, &tiles, &shade, &pass](size_t t) {
    return PrepareTile(tiles[t].code, shade, DrawRandom::For(request_.seed, 2 + pass.quadrant, t), *grids_[t % 2]);
  };
  // Declared after the locals that prepare captures by reference, so on an early exit its
  // destructor waits for the thread while they still exist.
  std::future<PreparedTile> next;
  if (!tiles.empty()) next = std::async(std::launch::async, prepare, size_t{0});
  for (size_t t = 0; t < tiles.size(); ++t) {
    const PreparedTile tile = next.get();
    // Tile t + 1 goes into the grid that tile t - 1 has finished with; starting it any earlier
    // would overwrite posts still being filled.
    if (t + 1 < tiles.size()) next = std::async(std::launch::async, prepare, t + 1);
    const float d = tiles[t].distance;
    // Fills once, at the step across the cloud distance: with 100 km and tiles at 120 and 90, just
    // before the tile at 90. Farther terrain is covered and nearer tiles are drawn over the white.
    if (c.CloudsOn() && d <= c.cloudDistance && previous > c.cloudDistance)
      FillPixelRect(working_, pass.x0, c.cloudRow, pass.x1, c.height, kWhite24);
    if (!seaDone && d < c.seaDistance) {
      seaDone = true;
      FillPixelRect(working_, pass.x0, c.seaRow, pass.x1, c.height, pen ? kWhite24 : kWaterColour);
      if (pen) DrawPixelLine(working_, 0, c.seaRow, pass.x1, c.seaRow, kBlack24);
    }
    previous = d;
    ++(tile.exists ? result.tilesLoaded : result.tilesMissing);
    raster.DrawTile(*grids_[t % 2], tile.distance, tile.azimuth);
    if (progress_) progress_(Trunc(static_cast<double>(t) / tiles.size() * 100));
  }
  result.triangles += raster.counters.triangles;
}

// Walks from nearest to farthest and wipes each marker it finds with the colour of the pixel
// above. When two points share a marker pixel, the nearer one therefore counts as visible and the
// farther one does not.
int ZoomUpEngine::TestVisibility() {
  int count = 0;
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    if (IsMarkerRed(base_, it->x, it->y - 2)) {
      const int64_t above = GetPixel24(base_, it->x, it->y - 3);
      SetPixel24(base_, it->x, it->y - 2, above >= 0 ? static_cast<Colour24>(above) : kWhite24);
      it->visible = true;
      ++count;
    } else {
      it->visible = false;
    }
  }
  return count;
}

}  // namespace tnb
