#pragma once
// What the zoom-up draws around its terrain: the azimuth ruler along the bottom, the title line
// and the compass icon.
#include <QImage>
#include <QString>

#include "zoomup/ZoomCamera.h"

namespace tnb {

inline constexpr int kRulerHeight = 25;     // the ruler strip's rows at the bottom of the picture
inline constexpr int kRulerHoverRows = 22;  // the rows where the pointer reads the ruler
inline constexpr int kCompassIconSize = 100;
inline constexpr int kCompassShownSize = 32;

// The ruler on the bottom rows: true azimuths, or magnetic ones (azimuth + magDecl, "  M").
void DrawAzimuthRuler(QImage& picture, const ZoomCamera& c, bool magnetic, float magDecl);
// "<place>の上空<m>mから<azimuth>度方向を見る": the view title up to its first "から", the
// altitude above when positive, the direction rounded.
QString ZoomTitle(const QString& viewTitle, float altitudeAbove, float direction);
// The 100 × 100 compass with its red half pointing to north as seen looking toward direction.
QImage CompassIcon(float direction);

}  // namespace tnb
