#pragma once
// The arithmetic of the camera screen's controls: the lens slider, the wheel, the scaled
// preview of another focal length, and re-aiming by dragging.
#include <QRect>

namespace tnb {

inline constexpr int kLensMinMm = 50;
inline constexpr int kLensMaxMm = 400;
inline constexpr int kWheelStepMm = 5;
inline constexpr int kDefaultLensMm = 100;
inline constexpr int kLensSliderWidth = 106;
inline constexpr int kLensSliderHeight = 32;

// The focal length for a pointer column of the lens slider (50–400 mm in steps of 10).
int LensFromSliderColumn(int x);
// The focal length after wheel steps (positive forward), 5 mm each, kept within 50–400.
int LensAfterWheel(int focal, int steps);

// Where the preview of focal length g puts the base picture of a w × h rendering at focal length
// f: source is the part of the base picture shown, target where it goes in the picture area.
struct PreviewPlacement {
  QRect source, target;
};
PreviewPlacement PreviewOf(int g, int f, int w, int h);

// The view direction after a horizontal drag of dx pixels from savedDirection, wrapped to 0–360.
float DraggedDirection(float savedDirection, int dx, float scale);
// The tilt after a vertical drag of dy pixels, never below the tilt floor.
float DraggedTilt(float tilt, int dy, float scale);

}  // namespace tnb
