#pragma once
// The one boundary between the drawing code's 24-bit colours (red in the low byte) and the
// pixels of a QImage in Format_RGB32 (0xffRRGGBB).
#include <QImage>
#include <QColor>
#include <cstdint>

#include "geo/Colour24.h"

namespace tnb {

inline constexpr int RedOf(Colour24 c) { return static_cast<int>(c & 0xff); }
inline constexpr int GreenOf(Colour24 c) { return static_cast<int>((c >> 8) & 0xff); }
inline constexpr int BlueOf(Colour24 c) { return static_cast<int>((c >> 16) & 0xff); }

inline constexpr uint32_t ToPixel(Colour24 c) {
  return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}
inline constexpr Colour24 FromPixel(uint32_t p) {
  return ((p >> 16) & 0xffu) | (p & 0xff00u) | ((p & 0xffu) << 16);
}
inline QColor ToQColor(Colour24 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

inline constexpr Colour24 kWhite24 = MakeColour24(255, 255, 255);
inline constexpr Colour24 kBlack24 = MakeColour24(0, 0, 0);
inline constexpr Colour24 kMarkerRed = MakeColour24(255, 0, 0);
inline constexpr Colour24 kDarkGrey24 = MakeColour24(64, 64, 64);

// Pixel access that ignores positions outside the picture (reads give no colour).
inline bool InPicture(const QImage& img, int x, int y) {
  return x >= 0 && y >= 0 && x < img.width() && y < img.height();
}
inline void SetPixel24(QImage& img, int x, int y, Colour24 c) {
  if (InPicture(img, x, y)) reinterpret_cast<uint32_t*>(img.scanLine(y))[x] = ToPixel(c);
}
// −1 for a position outside the picture.
inline int64_t GetPixel24(const QImage& img, int x, int y) {
  if (!InPicture(img, x, y)) return -1;
  return FromPixel(reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x]);
}
inline bool IsMarkerRed(const QImage& img, int x, int y) { return GetPixel24(img, x, y) == kMarkerRed; }

}  // namespace tnb
