#pragma once
// The zoom-up renderer: the part of the view that a camera lens of 50–400 mm frames, drawn with
// the panorama's terrain pipeline (tiles, sight lines, shading, far-to-near triangles), with the
// named points in view, their visibility by marker pixels, the labels, the azimuth ruler, the
// title and the compass icon. One rendering at a time: a request while busy is ignored.
#include <QImage>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <functional>
#include <vector>

#include "core/AppPaths.h"
#include "geo/DemStore.h"
#include "geo/PlaceData.h"
#include "render/PanoramaEngine.h"
#include "render/PanoramaLabels.h"
#include "render/ShadePoint.h"
#include "render/TileGrid.h"
#include "zoomup/ZoomCamera.h"
#include "zoomup/ZoomLabels.h"

namespace tnb {

// Posts beyond this many pixels off the picture keep this coordinate: far enough off-screen to
// stay off it, within the grid's 16-bit coordinates.
inline constexpr int kOffPictureLimit = 30000;

struct ZoomRequest {
  ZoomCamera camera;              // observer, aim, lens, distance, clouds, size
  int drawStyle = kStylePhoto;
  int penWidth = 1;               // 1–5, the line-art styles' pen
  int skyMode = 0;                // 0 day, 1 sunrise or sunset, 2 moon
  float darkFactor = 1;           // used when skyMode is 2
  bool magnetic = false;          // ruler in magnetic bearings
  ZoomLabelModes labels;
  QString viewTitle;              // the panorama's title ("…から…")
  uint64_t seed = 1;              // sky crop and textures
  Landmark landmark;
};

// Drawn, or nothing drawn (the previous pictures kept, the renderer idle): a rendering was running,
// the clouds lie above the eye, or the lens or the picture size is not a positive whole number.
enum class ZoomOutcome { Drawn, Busy, CloudsAboveEye, InvalidCamera };

struct ZoomResult {
  ZoomOutcome outcome = ZoomOutcome::Drawn;
  int tilesLoaded = 0;
  int tilesMissing = 0;
  int passes = 0;
  int64_t triangles = 0;
  int visibleCount = 0;
  double seconds = 0;
};

class ZoomUpEngine {
 public:
  explicit ZoomUpEngine(const AppPaths& paths);

  // ZoomRender. Thread-safe against a second call (that one returns Busy at once).
  ZoomResult Render(const ZoomRequest& request);
  // ZoomRelabel: the base picture into the working picture, then places and summits.
  void Relabel(const ZoomLabelModes& modes);
  // The ruler again (true or magnetic) on both pictures, then the labels.
  void RedrawRuler(bool magnetic);

  bool Busy() const { return busy_; }
  static const char* CloudMessage();  // the clouds lie above the eye

  const QImage& Base() const { return base_; }
  const QImage& Working() const { return working_; }
  QImage& WorkingForWriting() { return working_; }
  const ZoomCamera& Camera() const { return camera_; }
  const ZoomRequest& LastRequest() const { return request_; }
  // ZoomPointList: farthest first; x, y in picture pixels.
  const std::vector<LabelCandidate>& Points() const { return points_; }
  const std::vector<int>& FootRows() const { return feet_; }
  QString Title() const;
  float MagneticDeclination() const { return magDecl_; }
  void Clear();  // empties the point list and drops the pictures

  void SetProgressCallback(std::function<void(int)> callback) { progress_ = std::move(callback); }

 private:
  void CollectPoints();
  void PaintBackground(DrawRandom& rng);
  void DrawFarSummits();
  void DrawPass(const ZoomPass& pass, ZoomResult& result);
  // A tile projected, with diagonals and post colours, ready to be filled.
  struct PreparedTile {
    bool exists = false;
    float distance = 0, azimuth = 0;  // of the tile centre
  };
  PreparedTile PrepareTile(const QString& code, const ShadeParams& shade, DrawRandom rng, TileGrid& g) const;
  bool ProjectTile(const QString& code, TileGrid& g, float& tileDistance, float& tileAzimuth) const;
  int TestVisibility();
  Colour24 BackgroundColour() const;

  AppPaths paths_;
  DemStore store_;
  PlaceData places_;
  QImage sky_;
  bool skyLoaded_ = false;
  // The summit and place records around the last observer (positions only).
  std::vector<LabelCandidate> records_;
  float recordsLat_ = 1000, recordsLon_ = 1000;
  Landmark recordsLandmark_;
  std::vector<LabelCandidate> points_;
  std::vector<int> feet_;
  ZoomRequest request_;
  ZoomCamera camera_;
  float magDecl_ = kDefaultDeclination;
  QImage base_, working_;
  // Two grids: the next tile is prepared on a second thread while the current one is filled.
  std::array<std::unique_ptr<TileGrid>, 2> grids_{std::make_unique<TileGrid>(), std::make_unique<TileGrid>()};
  std::atomic<bool> busy_{false};
  std::function<void(int)> progress_;
};

}  // namespace tnb
