#pragma once
// The numbers of the main window's layout per screen mode, computed from the client size.
#include <QPoint>
#include <QRect>
#include <array>

namespace tnb {

inline constexpr int kPanel4Width = 245;   // the map screen's control column
inline constexpr int kRulerThickness = 25; // Panel10 width, Panel15 height
inline constexpr int kPanel7Width = 160;   // the panorama screen's control column
inline constexpr int kPanel39Width = 186;  // the bird's-eye screen's control column
inline constexpr int kCrossBarLength = 30;
inline constexpr int kCrossBarThickness = 5;

struct MapLayout {
  QRect browser;            // WebBrowser1 inside pnlMAP
  QRect leftRuler;          // Panel10
  QRect bottomRuler;        // Panel15
  QRect gpsBar;             // pnlGPSbar (same width as the bottom ruler)
  bool gpsBarShown = false; // the GPS time bar replaces the bottom ruler
  int centreX = 0, centreY = 0;             // c_x, c_y
  std::array<QRect, 4> crossBars;           // left, right, upper, lower (panel11 … panel14)
};

// Map mode: browser at left 26, top 0; its height halves when photos are listed or linked
// (the photo viewer takes the lower half); the GPS time bar replaces the bottom ruler from
// 6 track points on.
MapLayout ComputeMapLayout(int clientWidth, int clientHeight, int panel4Width, bool photosShown,
                           int trackPoints);

struct PanoramaLayout {
  QRect picture;     // Image1
  int panel7Top = 0; // top of the control column
};

// Panorama mode: the picture is client width − 160 wide and 28 × pxPerDeg high; the control column
// sits 5 pixels under the picture when there is room, else 5 pixels above the bottom.
PanoramaLayout ComputePanoramaLayout(int clientWidth, int clientHeight, int panel7Height, int pxPerDeg);

// Lens picture width for a focal length of 50–400 mm: trunc((f − 50) / 450 × 68) + 22.
int LensPictureWidth(double focalLength);

// Left of the progress panel when shown: trunc((window width − panel width − 160) / 2).
int ProgressPanelLeft(int windowWidth, int panelWidth);

}  // namespace tnb
