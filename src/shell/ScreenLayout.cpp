/*
 * Works out window rectangles from sizes alone, keeping no state, so equal inputs give equal
 * layouts.
 */
#include "shell/ScreenLayout.h"

#include "geo/Numeric.h"

namespace tnb {

MapLayout ComputeMapLayout(int clientWidth, int clientHeight, int panel4Width, bool photosShown,
                           int trackPoints) {
  MapLayout m;
  // A 1000 × 700 client with a 245 column gives a browser 730 wide and 675 high, or 325 high with
  // photos.
  const int browserWidth = clientWidth - panel4Width - 25;
  const int browserHeight = photosShown ? clientHeight / 2 - 25 : clientHeight - 25;
  m.browser = QRect(26, 0, browserWidth, browserHeight);
  m.leftRuler = QRect(0, 0, kRulerThickness, browserHeight);
  const int w = clientWidth - panel4Width - kRulerThickness;
  m.bottomRuler = QRect(0, browserHeight + 1, w, kRulerThickness);
  m.gpsBarShown = trackPoints >= 6;
  m.gpsBar = QRect(30, browserHeight, w, 25);
  m.centreX = w / 2;
  m.centreY = browserHeight / 2;
  const int cx = m.centreX, cy = m.centreY;
  // The bars leave a 20-pixel gap in each direction: the left one ends at cx + 8 and the right one
  // starts at cx + 28.
  m.crossBars = {QRect(cx - 22, cy - 2, kCrossBarLength, kCrossBarThickness),
                 QRect(cx + 28, cy - 2, kCrossBarLength, kCrossBarThickness),
                 QRect(cx + 17, cy - 40, kCrossBarThickness, kCrossBarLength),
                 QRect(cx + 17, cy + 10, kCrossBarThickness, kCrossBarLength)};
  return m;
}

PanoramaLayout ComputePanoramaLayout(int clientWidth, int clientHeight, int panel7Height, int pxPerDeg) {
  PanoramaLayout p;
  const int pictureHeight = 28 * pxPerDeg;
  p.picture = QRect(0, 0, clientWidth - kPanel7Width, pictureHeight);
  // With a client height of 700, a picture of 560 and a panel of 200, only 140 remain, so the
  // panel goes to 495 and overlaps the picture.
  if (clientHeight - pictureHeight < panel7Height + 10)
    p.panel7Top = clientHeight - panel7Height - 5;
  else
    p.panel7Top = pictureHeight + 5;
  return p;
}

int LensPictureWidth(double focalLength) {
  // 50 mm gives 22; 400 mm gives 52 + 22 = 74.
  return static_cast<int>(TruncToInt((focalLength - 50.0) / 450.0 * 68.0)) + 22;
}

int ProgressPanelLeft(int windowWidth, int panelWidth) {
  return static_cast<int>(TruncToInt((windowWidth - panelWidth - 160) / 2.0));
}

}  // namespace tnb
