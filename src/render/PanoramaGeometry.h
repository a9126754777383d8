#pragma once
// The panorama's picture geometry (horizon, sea-horizon and cloud rows and distances), the
// per-quadrant tile lists, and the projection of a tile's posts onto the quadrant picture.
#include <QString>
#include <vector>

#include "geo/DemStore.h"
#include "render/TileGrid.h"

namespace tnb {

inline constexpr int kStripWidth = 9005;     // 360 × 25 + 5 spare columns
inline constexpr int kLabelledWidth = 9000;  // 360 × 25
inline constexpr int kStripHeight = 700;     // 28 × 25
inline constexpr int kQuadrantWidth = 2250;  // 90 × 25

// Viewing angle settings: ▲ 25, ＝ 20, ▼ 10.
enum ViewAngle : int { kAngleUp = 25, kAngleStandard = 20, kAngleDown = 10 };

struct PanoramaObserver {
  float lat = 0, lon = 0;  // Tokyo datum
  float eyeElev = 0;       // metres (ground + 10)
};

struct PanoramaGeometry {
  int pxPerDeg = 25;
  int angle = kAngleStandard;
  int horizonRow = 0;      // hr: row of elevation angle 0
  float seaDip = 0;        // t, degrees (single precision)
  int seaRow = 0;          // sr
  double seaDistance = 0;  // sd, km
  float cloudDip = 0;      // tc
  int cloudRow = 0;        // cr (only with the sea of clouds)
  double cloudDistance = 0;// cd, km
};

PanoramaGeometry ComputePanoramaGeometry(float eyeElev, float cloudAlt, int angle, int pxPerDeg = 25);

struct TileListEntry {
  QString code;     // second-level mesh code
  float distance;   // km, of the sample point inside the cell
};

// The tiles of quadrant q (1 north-east … 4 north-west), farthest first.
std::vector<TileListEntry> BuildTileList(const PanoramaObserver& obs, int q, float terrainRange, float peakRange);
// Whether any corner of the tile lies in quadrant q as seen from the observer.
bool TileInQuadrant(const PanoramaObserver& obs, const QString& code, int q);

// The sight line to a tile's centre at sea level: its distance chooses the sampling step.
Sight TileCentreSight(const PanoramaObserver& obs, const QString& code);
// Sampling step of a tile whose centre is tileDistance km away (1, 2, 4 or 8) at a scale of
// pxPerDeg pixels per degree.
int SamplingStep(float tileDistance, double pxPerDeg = 25);

struct ProjectedTile {
  double lat0 = 0, lon0 = 0;  // south-west corner
  float distance = 0;         // of the tile centre, km
  float azimuth = 0;          // of the tile centre
  int step = 1;
  int n = 0;
  bool exists = false;
};

// Loads (or, for a missing file, takes the four corners of) the tile and fills X, Y, D, L of the
// grid for quadrant q. Posts within 0.4 km of the observer are lowered; the borders are joined to
// neighbours sampled with another step (TileSeams.h).
ProjectedTile ProjectTile(const DemStore& store, const QString& code, int q, const PanoramaObserver& obs,
                          const PanoramaGeometry& geo, float cloudAlt, TileGrid& g, double* loadSeconds = nullptr);

// Sight lines from one observer to the posts of a grid: the trigonometry of each row's latitude
// and each column's longitude is computed once, and every result equals SightLine's exactly.
class PostSightLines {
 public:
  PostSightLines(const PanoramaObserver& obs);
  void SetRow(float tgtLat);
  void SetColumn(int j, float tgtLon);  // j: 1..202
  Sight At(int j, float tgtElev) const;

 private:
  struct Column {
    float lon;
    double dLonDeg, sinDLam, cosDLam;
  };
  PanoramaObserver obs_;
  double sin1_, cos1_;
  float rowLat_ = 0;
  double sin2_ = 0, cos2_ = 0;
  Column cols_[204];
};

// Fills S: the post minus its southern neighbour over the post spacing (w = 200, or 150 in the
// bird's-eye view), clamped to −1..1; eastWest uses the eastern neighbour instead.
void ComputeSlopes(TileGrid& g, int step, float spacing = 200, bool eastWest = false);

}  // namespace tnb
