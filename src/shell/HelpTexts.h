#pragma once
// The fixed help and hint texts set on the main window at start; lines are joined with "\n".
#include <QString>

namespace tnb {

// Zoom-up help (Memo4) beside the camera mark.
QString ZoomUpHelpText();
// Hint of the sun and moon position field (Memo5).
QString SunMoonHintText();
// Hint of the GPS button.
QString GpsButtonHint();
// Hint of the landmark button.
QString LandmarkButtonHint();
// Panorama help (Memo7).
QString PanoramaHelpText();
// Camera-screen help (Memo12).
QString CameraHelpText();
// Bird's-eye help (Memo29).
QString BirdsEyeHelpText();

}  // namespace tnb
