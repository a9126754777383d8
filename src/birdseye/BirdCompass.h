#pragma once
// The bird's-eye compass (the rose turned so that the view direction is up; a click sets where
// the viewpoint stands), its direction text and the direction panel drawn over the picture.
#include <QImage>
#include <QString>

namespace tnb {

inline constexpr int kCompassWidth = 125;   // Image26
inline constexpr int kCompassHeight = 130;
inline constexpr int kCompassCentreRow = 65;
inline constexpr int kDirectionPanelWidth = 150;  // the drawing of the direction panel

// Bearing of a screen vector, 0 = up, 90 = right, in [0, 360).
double BearingOfScreenVector(double up, double right);

// "<viewpoint's bearing from the centre>°　⇒ <view direction>°" for the view direction d.
QString CompassText(double direction);
// The pointer at (x, y) over the compass: the viewpoint's bearing and the view direction a click
// would give, "a° ➡ b°".
QString CompassPointerText(double direction, int x, int y);
// Leaving the compass: "<d + 180>° ➡ <d>°".
QString CompassRestText(double direction);
// The view direction after a click at (x, y) on the compass: the viewpoint moves to the clicked
// bearing, so the view looks the other way.
double CompassClickDirection(double direction, int x, int y);

// The compass picture for a view direction.
QImage DrawCompass(double direction);
// The direction panel's drawing, width × Trunc(1.5 × width), for a view direction.
QImage DrawDirectionPanel(double direction, int width = kDirectionPanelWidth);

}  // namespace tnb
