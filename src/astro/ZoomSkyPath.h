#pragma once
// The sun's and moon's discs on the zoom-up: the points of the path of the picked day's rising
// (view azimuth below 180) or setting (180 and above) placed in the zoom-up's own frame, the disc
// radius from the body's semidiameter, the moon's phase shapes, and the sun readout under the pointer.
#include <QPoint>
#include <optional>

#include "astro/SkyPath.h"

namespace tnb {

inline constexpr double kZoomSunStepMinutes = 5;
inline constexpr double kZoomMoonStepMinutes = 2;
inline constexpr double kSettingSideAzimuth = 180;  // views at or beyond it look at the setting

// The zoom-up's projection: x = ⌊(azimuth − left edge) · p⌋, y = ⌊horizon row − altitude · p⌋.
struct ZoomSkyFrame {
  float leftEdge = 0;
  float pxPerDeg = 1;
  int horizonRow = 0;
  float viewAzimuth = 0;
};

struct ZoomSkyPath {
  SkyPath points;
  int radius = 0;        // of the disc, pixels
  bool setting = false;  // stepping back from the set
};

// Column of an azimuth; the azimuth is taken on the side of the left edge nearest the view
// (a view across north keeps the path in one piece).
int ZoomSkyColumn(double azimuth, const ZoomSkyFrame& frame);

ZoomSkyPath SunZoomPath(Ephemeris& ephemeris, double pickedDate, const ZoomSkyFrame& frame);
ZoomSkyPath MoonZoomPath(Ephemeris& ephemeris, double pickedDate, const ZoomSkyFrame& frame);

// The sun's time and row at a pointer column between two path points; none outside the path.
struct SunReadout {
  double time = 0;
  int row = 0;
};
std::optional<SunReadout> SunReadoutAt(const ZoomSkyPath& path, int x);

// How the moon's disc is drawn at each point for its age (days) and radius.
struct MoonPhaseShape {
  bool fullCircle = false;    // solid white circle (near full, or too small for a phase)
  bool dottedCircle = false;  // dotted white circle (near new)
  bool phase = false;         // the limb and the terminator (neither circle applies)
  int limbStart = 0;          // degrees, the limb's half circle starts here
  bool curvedTerminator = false;
  // Curved terminator: an arc of this radius around point + centreOffset from startAngle through
  // sweep, the pen coming from point + poleOffset.
  int arcRadius = 0;
  int sweep = 0;
  double startAngle = 0;
  QPoint centreOffset, poleOffset;
  // Straight terminator: from point + lineFrom to point + lineTo.
  QPoint lineFrom, lineTo;
};
// west: the view azimuth lies above 180.
MoonPhaseShape MoonPhase(double age, int radius, bool west);
// Where the limb's half circle starts on the disc around centre (truncated to whole pixels).
QPoint LimbStart(QPoint centre, int limbStart, int radius);

}  // namespace tnb
