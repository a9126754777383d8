#pragma once
// The bird's-eye renderer: an oblique view of the terrain around a centre point from a camera
// 30 km away (BirdCamera), every tile at full resolution, photo-like shading as seen from 15 km
// nearer, the named objects around the centre anchored to the terrain and kept where their
// marker pixels survive. It owns the base picture (terrain), the working picture (with labels)
// and the list of visible named objects. Tiles are prepared on helper threads and painted in
// order, farthest first.
#include <QImage>
#include <atomic>
#include <functional>
#include <vector>

#include "birdseye/BirdCamera.h"
#include "birdseye/BirdPoint.h"
#include "birdseye/BirdTiles.h"
#include "core/AppPaths.h"
#include "geo/DemStore.h"
#include "geo/PlaceData.h"

namespace tnb {

struct BirdRequest {
  float centreLat = 0, centreLon = 0;  // Tokyo datum
  float centreElev = 0;                // metres
  float direction = 0;                 // view direction asked for, degrees
  int depression = kBirdDefaultAngle;  // 10, 20, 30 or 40
  int focalLength = kBirdFocalDefault; // 70, 100 or 150
  int width = 1200, height = 900;      // picture area
  BirdLabelModes labels;
  Landmark landmark;
  uint64_t seed = 1;                   // land-class textures
  int threads = 0;                     // 0: as many as the machine has (at most 4)
};

struct BirdResult {
  bool drawn = false;     // false: a drawing was running (the request is ignored), or it was stopped
  int tilesListed = 0;
  int tilesDrawn = 0;
  int tilesMissing = 0;   // no file: water shows through
  int tilesOutside = 0;   // entirely beside the picture, not loaded
  int64_t triangles = 0;
  double seconds = 0;
};

class BirdsEyeRenderer {
 public:
  explicit BirdsEyeRenderer(const AppPaths& paths);

  // Draws the view; ignored while another drawing runs (thread-safe).
  BirdResult Render(const BirdRequest& request);
  // Copies the base picture into the working picture and draws the places, then the summits.
  void Relabel(const BirdLabelModes& modes);
  // Frees both pictures and empties the lists.
  void Discard();

  bool Busy() const { return busy_.load(); }
  void RequestStop() { stop_ = true; }
  // progress 0..100, called on the drawing thread.
  void SetProgressCallback(std::function<void(int)> callback) { progress_ = std::move(callback); }

  const BirdCamera& Camera() const { return camera_; }
  const QImage& Base() const { return base_; }
  const QImage& Working() const { return working_; }
  QImage& WorkingForWriting() { return working_; }
  // The visible named objects, in their loading order.
  const std::vector<BirdPoint>& Points() const { return points_; }
  // All the names collected around the centre by the last drawing (for the Google Earth file).
  const NearbyNameList& CollectedNames() const { return collected_; }
  const BirdLabelModes& LabelModes() const { return modes_; }

  // The named objects whose marker pixel (x, y − 1) or (x, y − 5) is still pure red; those pixels
  // take the colour of the pixels just above them. The others are removed.
  static void KeepVisible(QImage& base, std::vector<BirdPoint>& points);

 private:
  struct Prepared;
  void PrepareTile(const BirdTile& tile, Prepared& p) const;

  AppPaths paths_;
  DemStore store_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> stop_{false};
  std::function<void(int)> progress_;
  BirdRequest request_;
  BirdCamera camera_;
  BirdLabelModes modes_;
  QImage base_, working_;
  NearbyNameList collected_;
  std::vector<BirdPoint> points_;
};

}  // namespace tnb
