#pragma once
// The pictures of the work folder, drawn by our own code: the sky behind the views (11.10), the
// telephoto lens of the zoom slider (12.10) and the sheet of moon phases (13.10).
#include <QByteArray>
#include <QImage>
#include <QRect>

namespace tnb::databuild {

inline constexpr int kSkyWidth = 2250;
inline constexpr int kSkyHeight = 760;

// A clear sky brightening towards the horizon (the bottom row) with soft clouds.
QImage SkyPicture();
// A telephoto lens seen from the side, camera mount at the left, front element at the right; the
// zoom slider shows its left part, 22 to 90 pixels wide, so the lens grows with the focal length.
QImage LensPicture();
// Moon phases for the whole-day ages 0–30, 8 cells a row.
QImage MoonSheet();
// The 59 × 59 cell of age n: top-left (5 + 91·(n mod 8), 58·(n div 8)).
QRect MoonCell(int age);
// Lit fraction of the disc at a moon age in days (0 new, 1 full).
double MoonLitFraction(double age);

// JPEG bytes at quality 90 (the same bytes for the same pixels).
QByteArray EncodeJpeg(const QImage& image);
// PNG bytes.
QByteArray EncodePng(const QImage& image);

}  // namespace tnb::databuild
