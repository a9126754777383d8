#pragma once
// The panorama engine: draws the 360° strip from an observer (background, distant summits,
// the four quarters of terrain in parallel, visibility, credit line, compass band) and its
// labelled copy. It owns its pictures, per-quarter grids and the candidate list; it reports
// progress through a callback and can be asked to stop.
#include <QImage>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "geo/DemStore.h"
#include "geo/PlaceData.h"
#include "render/PanoramaGeometry.h"
#include "render/PanoramaLabels.h"
#include "render/ShadePoint.h"
#include "render/TileGrid.h"
#include "core/AppPaths.h"

namespace tnb {

// The magnetic declination (degrees west) used where the table has no sound value.
inline constexpr float kDefaultDeclination = 7.5f;
inline constexpr double kMaxDeclination = 30.0;

struct PanoramaRequest {
  PanoramaObserver observer;          // Tokyo datum; eye elevation = ground + 10 m
  float cloudAlt = -10000;            // sea of clouds altitude, −10000 when off
  int drawStyle = kStylePhoto;        // 1, 2, 4, 6
  int angle = kAngleStandard;         // 25, 20, 10
  bool magnetic = false;              // compass band in magnetic bearings
  LabelModes labels;                  // modes of the first labelling
  uint64_t seed = 1;                  // textures and sky phase
  float terrainRange = 100;           // km
  float peakRange = 200;              // km
  Landmark landmark;
  int threads = 0;                    // 0: as many as the machine has (at most 4)
  bool visibilityOnly = false;        // stop after the visibility test: no credit line, compass band or labelled copy
};

// Seconds spent per phase; the terrain phases are summed over the worker threads.
struct PanoramaTimings {
  double background = 0;  // geometry, sky, distant summits, places, tile lists
  double loading = 0;     // tile files → grids
  double projection = 0;  // sight lines of the posts, slopes, anchoring
  double shading = 0;     // diagonals and post colours
  double filling = 0;     // cells, triangles, symbols
  double labels = 0;      // visibility, credit, compass band, labelled copy, labels
  double total = 0;       // wall time of the whole drawing
  std::vector<double> workerCpu;  // CPU seconds of each thread in the terrain phases (the caller's first)
};

struct PanoramaResult {
  bool completed = false;     // false when stopped
  QString cloudMessage;       // set when the clouds were above the eye (drawn without them)
  float cloudAlt = -10000;    // the altitude used
  PanoramaGeometry geometry;
  float magDecl = kDefaultDeclination;
  int tilesLoaded = 0;        // per quarter, so a tile drawn in two quarters counts twice
  int tilesMissing = 0;
  int64_t triangles = 0;
  int visibleCount = 0;
  PanoramaTimings timings;
};

class PanoramaEngine {
 public:
  explicit PanoramaEngine(const AppPaths& paths);
  ~PanoramaEngine();

  PanoramaResult DrawPanorama(const PanoramaRequest& request);
  // Copies the strip into the labelled copy and writes the labels again.
  void RedrawLabels(const LabelModes& modes);

  // progress 0..100; may be called from worker threads (one call at a time).
  void SetProgressCallback(std::function<void(int percent)> callback);
  // Parts of the strip as they are finished: the whole strip once the background and the distant
  // summits are drawn (first column 0), then each quarter's columns when that quarter is done.
  // Called on the drawing's threads with a copy that the receiver owns; the strip itself is
  // never handed out while it is being drawn.
  using StripPartCallback = std::function<void(const QImage& part, int firstColumn)>;
  void SetStripPartCallback(StripPartCallback callback) { stripPart_ = std::move(callback); }
  // Asks a running drawing to stop after the current tile (thread-safe).
  void RequestStop() { stop_ = true; }

  // Null until the first drawing (the labelled copy until the first drawing with labels).
  // Makes both strips now, white (the window does so at its creation); otherwise each is made by the
  // first drawing that needs it, so that a visibility test never makes a labelled copy.
  void CreatePictures();
  const QImage& Strip() const { return strip_; }          // 9005 × 700, without labels
  const QImage& Labelled() const { return labelled_; }    // 9000 × 700, with labels
  // The labelled copy for names written onto it by hand (until the next label redraw).
  QImage& LabelledForWriting() { return labelled_; }
  const std::vector<LabelCandidate>& Candidates() const { return candidates_; }
  const PanoramaRequest& LastRequest() const { return request_; }

  // Window of the labelled copy w pixels wide centred on an azimuth, wrapping at 0/360.
  QImage WindowAt(float azimuth, int width) const;
  // The same window of any labelled strip of 360 × pxPerDeg columns (format RGB32).
  static QImage WindowOf(const QImage& labelled, int pxPerDeg, float azimuth, int width);

  // The declination (degrees west) of a second-level mesh from the table; the default when
  // missing, unreadable, not finite or beyond ±kMaxDeclination.
  static float LookupDeclination(const QString& tablePath, const QString& secondLevelCode);
  // The compass band along the bottom of the strip.
  static void DrawScale(QImage& strip, bool magnetic, float magDecl, int pxPerDeg = 25);
  // The sky above the sea row, one quarter wide, as pasted (normal and mirrored): the bottom
  // seaRow rows of the sky picture (stretched when the picture is smaller; a plain blue
  // gradient when there is no picture).
  struct SkyQuarter {
    QImage normal, mirrored;
    int seaRow = -1;
  };
  static SkyQuarter PrepareSky(const QImage& sky, int seaRow, int pxPerDeg = 25);
  // Sky picture, sea and cloud layer on the strip.
  static void PaintBackground(QImage& strip, const PanoramaGeometry& geo, int drawStyle, float cloudAlt,
                              const SkyQuarter& sky, DrawRandom& rng);
  static const char* CloudMessage();

 private:
  struct PreparedTile;
  struct QuarterWork;
  void PlanQuarter(int q, int threads, QuarterWork& w);
  static bool ClaimTile(QuarterWork& w, int& d);
  void PrepareTile(QuarterWork& w, int d);
  void FillQuarter(QuarterWork& w, uchar* stripBits);
  // Prepares one tile for any quarter that is being filled; false when no work is left.
  bool HelpPrepare(const std::array<QuarterWork*, 4>& order);
  void ReportProgress();

  AppPaths paths_;
  DemStore store_;
  PlaceData places_;
  QImage sky_;
  bool skyLoaded_ = false;
  SkyQuarter skyQuarter_;
  QImage strip_, labelled_;
  std::array<std::unique_ptr<QuarterWork>, 4> work_;
  std::atomic<int> workEpoch_{0};  // counts filled tiles; threads without work wait on it
  std::vector<LabelCandidate> candidates_;
  PanoramaRequest request_;
  PanoramaGeometry geo_;
  float cloudAlt_ = -10000;
  std::function<void(int)> progress_;
  StripPartCallback stripPart_;
  std::mutex progressMutex_;
  std::array<std::atomic<int>, 4> quarterPercent_{};
  int lastReported_ = -1;
  std::atomic<bool> stop_{false};
};

}  // namespace tnb
