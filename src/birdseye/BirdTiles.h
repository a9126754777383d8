#pragma once
// The elevation tiles of a bird's-eye view: the cells of the box around the eye point and the fan
// of 50 km along the picture's edges, whose sample points lie 10 to 100 km from the eye, farthest
// first.
#include <QString>
#include <vector>

#include "birdseye/BirdCamera.h"

namespace tnb {

inline constexpr float kBirdFanKm = 50;
inline constexpr float kBirdNearestKm = 10;
inline constexpr float kBirdFarthestKm = 100;

struct BirdTile {
  QString code;        // second-level mesh code
  float distance = 0;  // km from the eye point to the cell's sample point
  float azimuth = 0;   // of the sample point, from the eye point
};

std::vector<BirdTile> BirdTileList(const BirdCamera& camera);

// Whether a tile cannot show in the picture: all its corners lie beyond the same side edge of the
// picture (with a margin wider than the culling's), seen from an eye point outside the tile.
bool TileOutsidePicture(const BirdCamera& camera, const QString& code);

}  // namespace tnb
