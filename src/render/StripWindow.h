#pragma once
// The visible window of the 360° strip: scrolling with wrap-around, the fling step, the azimuths
// at the window's edges and centre, the direction disc and the object under the pointer.
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

#include "render/PanoramaLabels.h"

namespace tnb {

inline constexpr int kFlingTickMs = 20;      // the fling timer's interval
inline constexpr int kFlingMinimumStep = 3;  // a release slower than this does not fling
inline constexpr int kHoverReach = 50;       // |Δx| + |Δy| below this picks an object
inline constexpr int kCompassBandRows = 22;  // the bottom rows where the pointer reads an azimuth
inline constexpr float kNoBandAzimuth = -100;

// scrollX brought back into the strip: above the width subtracts it, negative adds it.
int WrapScroll(int scrollX, int stripWidth);
// Pixels one fling tick moves: trunc(v / dt × 10), dt taken as at least 1 ms.
int FlingStep(int v, int dtMs);
// The scroll position that centres a window w wide on an azimuth: trunc(pxPerDeg × a − trunc(w / 2)).
int CentreScroll(float azimuth, int width, int pxPerDeg);

struct VisibleAzimuths {
  float left = 0, centre = 0, right = 0;
};
VisibleAzimuths VisibleAzimuthsOf(int scrollX, int width, int pxPerDeg);

// Columns scrollX … scrollX + w − 1 of the strip (its first stripWidth columns), wrapping at the end.
QImage StripWindowPicture(const QImage& strip, int scrollX, int width, int stripWidth);

// The azimuth a press on the direction disc turns to (the disc's size width × height).
float DiscAzimuth(int x, int y, int width, int height);
// The scroll position the disc sets: trunc(e × pxPerDeg − w / 2), plus the strip width when negative.
int DiscScroll(float azimuth, int windowWidth, int pxPerDeg, int stripWidth);

// The visible candidate nearest to strip column px and row y in |Δx| + |Δy| (across the seam
// when |Δx| exceeds 350°), below kHoverReach; a tie keeps the one with the smaller |Δy|.
// −1 when none.
int HoveredCandidate(const std::vector<LabelCandidate>& candidates, int px, int y, int pxPerDeg);

// The information label of an object: its lines and its colours.
QString HoverText(const LabelCandidate& c);
struct LabelColours {
  QColor text, background;
};
LabelColours HoverColours(const LabelCandidate& c);

// The compass-band hint for an azimuth.
QString CompassBandHint(float azimuth);

// Viewing-angle buttons: ▲ only when the angle is 20 or less, ＝ only when it is not 20,
// ▼ only when it is 20 or more. Returns the new angle, or 0 when the click does nothing.
enum class AngleButton { kWide, kStandard, kNarrow };
int AngleAfterClick(AngleButton button, int currentAngle);

}  // namespace tnb
