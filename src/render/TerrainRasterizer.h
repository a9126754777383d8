#pragma once
// Turns a projected tile grid into pictures: diagonals, post colours, far-to-near cell order,
// Gouraud triangles, back faces of the line-art styles, object symbols and marker pixels.
// The panorama (quadrant and strip pictures), the zoom-up and the bird's-eye views all draw
// through this class; each sets its own target picture and settings.
#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

#include "render/DrawRandom.h"
#include "render/ShadePoint.h"
#include "render/TileGrid.h"
#include "render/TriangleFill.h"

namespace tnb {

// Which picture the fill operations draw into.
enum RenderTarget : int {
  kTargetStrip = 1,      // the panorama strip
  kTargetQuadrant = 2,   // the panorama quadrant picture
  kTargetZoomBase = 3,   // zoom-up base picture
  kTargetZoomWork = 4,   // zoom-up working picture
  kTargetBirdsEye = 5,   // bird's-eye picture
};

struct RasterSettings {
  int renderTarget = kTargetQuadrant;
  int cullWidth = 2250;       // picture width used by the culling (90 × pxPerDeg in the panorama)
  int penWidth = 1;           // 1 in the panorama; 1–5 in the zoom-up and bird's-eye views
  int drawStyle = kStylePhoto;
  float cloudAlt = -10000;    // sea-of-clouds altitude of the view, −10000 (or ≤ 0) when off
  Colour24 waterColour = kWaterColour;
  Colour24 shoreColour = kShoreColour;
  int pxPerDeg = 25;
};

// An object drawn as a symbol when its anchored cell is painted.
struct SymbolObject {
  int x = 0, y = 0;        // position in the target picture
  int kind = 0;
  float distance = 0;      // km
  float elevation = 0;     // m
};
// index (1-based, from L) → the object, false when there is none.
using SymbolLookup = std::function<bool(int index, SymbolObject& out)>;

struct TriangleRecord {
  FillCorner c[3];
};

// Fills G: the diagonal that follows the line of lesser curvature.
void ChooseDiagonals(TileGrid& g);
// Fills C with ShadePoint colours, whitened under the sea of clouds. The shading sees each post's
// distance less distanceReduction km (the bird's-eye view looks from 15 km nearer).
void ColourPosts(TileGrid& g, const ShadeParams& shade, float cloudAlt, DrawRandom& rng,
                 float distanceReduction = 0);

class TerrainRasterizer {
 public:
  struct Counters {
    int64_t triangles = 0;  // filled (facing or back faces)
    int64_t culled = 0;
  };

  // quadrant: 1..4 (also picks the side of the symbols' shadow lines).
  void Begin(QImage* target, const RasterSettings& settings, int quadrant = 1, SymbolLookup lookup = {},
             DrawRandom* rng = nullptr);

  // Builds the triangle record from three posts (grid indices i, j) and culls it.
  bool SetupTriangle(const TileGrid& g, int a1, int b1, int a2, int b2, int a3, int b3);
  // Fills the current triangle record into the target picture.
  void FillTriangle();
  // Fills an explicit triangle (used for the sea, the distant summits and sky gradients).
  void FillTriangle(const TriangleRecord& tri);

  // Draws the two triangles of cell (a, b) and the symbol of an object anchored at post (a, b).
  void DrawCell(const TileGrid& g, int a, int b);
  // Panorama tile: far-to-near cell order by octant (beyond 10 km) or by quadrant; a missing
  // tile (n ≤ 10) is drawn as one water quadrilateral. Diagonals and colours must be ready.
  void DrawTile(const TileGrid& g, float tileDistance, float tileAzimuth);
  // The symbol of one object with its foot on row foot, then its marker pixel.
  void DrawSymbol(const SymbolObject& o, int foot);

  const TriangleRecord& Record() const { return record_; }
  Counters counters;

 private:
  // A tile within 10 km: cells from far to near around the post nearest the observer.
  void DrawNearTile(const TileGrid& g, int r, int c);
  // The current record, drawn through the finer neighbours' border points on its border edges.
  void FillStitchedTriangle(const TileGrid& g, const int posts[3][2]);
  // The finer neighbour's points on the border edge from post (a1, b1) to post (a2, b2), in that
  // direction, coloured between the two corners; returns their number (0 for none).
  int EdgeStitch(const TileGrid& g, int a1, int b1, int a2, int b2, const FillCorner& from, const FillCorner& to,
                 FillCorner* out) const;

  QImage* target_ = nullptr;
  RasterSettings s_;
  int quadrant_ = 1;
  SymbolLookup lookup_;
  DrawRandom* rng_ = nullptr;
  TriangleRecord record_{};
  std::vector<int> keyCount_;   // working buffers of DrawNearTile, reused for every tile
  std::vector<int> cellOrder_;
};

}  // namespace tnb
