/*
 * Lays out the panorama on a new white picture, or returns the screen picture converted to 32-bit
 * colour with no title added. The parameter s is the strip's scale in pixels per degree, and sizes
 * and source columns follow from it. In the titled layouts DrawTitle runs first and its painter
 * ends on return, because an image takes one active painter at a time.
 */
#include "output/PanoramaExport.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace tnb {

namespace {

constexpr int kTitlePointSize = 20;
constexpr int kMargin = 100;        // left and top of the copied picture (one-row layouts)
// Rows start 120 degrees apart but show 125, so neighbouring rows share 5 degrees.
constexpr int kRowDegrees = 125;    // each of the three rows
constexpr int kRowStepDegrees = 120;
constexpr int kRowGap = 20;

QImage WhitePicture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// The title in black at 20 points, its top at row top; centred, or from x = left when left ≥ 0.
void DrawTitle(QImage& img, const QString& title, int top, int left = -1) {
  QPainter p(&img);
  QFont f(QStringLiteral("Noto Sans CJK JP"));
  f.setPointSize(kTitlePointSize);
  p.setFont(f);
  p.setPen(Qt::black);
  const QFontMetrics fm(f);
  const int x = left >= 0 ? left : (img.width() - fm.horizontalAdvance(title)) / 2;
  // drawText expects the baseline, so the ascent is added to put the top of the text at top.
  p.drawText(x, top + fm.ascent(), title);
}

}  // namespace

QImage ComposePanoramaExport(PanoramaExportLayout layout, const QImage& shownWindow, const QImage& labelled,
                             const QImage& screen, const QString& title, int s) {
  const int stripHeight = 28 * s;
  switch (layout) {
    case PanoramaExportLayout::kShownWindow: {
      // Adds 100 left and 50 right, 100 above and 20 below.
      QImage img = WhitePicture(shownWindow.width() + 150, stripHeight + 120);
      DrawTitle(img, title, 30);
      // The source height is the strip's 28 degrees, so whatever the window picture has below that
      // is cut off.
      QPainter(&img).drawImage(kMargin, kMargin, shownWindow, 0, 0, shownWindow.width(), stripHeight);
      return img;
    }
    case PanoramaExportLayout::kThreeRows: {
      // With s = 10 this is 1400 by 1000; the rows are 280 high and start at 60, 360 and 660.
      QImage img = WhitePicture(kRowDegrees * s + 150, 84 * s + 160);
      DrawTitle(img, title, 15);
      QPainter p(&img);
      const int rowStep = stripHeight + kRowGap;
      for (int row = 0; row < 3; ++row) {
        const int from = row * kRowStepDegrees * s;
        // For s = 10 the last row starts at column 2400 and would end at 3650, so it is capped at
        // 3600; the missing 5 degrees are drawn after the loop.
        const int to = std::min(from + kRowDegrees * s, 360 * s);
        p.drawImage(kMargin, 60 + row * rowStep, labelled, from, 0, to - from + 1, stripHeight);
      }
      // The last row ends with the first 5 degrees again.
      p.drawImage(kMargin + kRowStepDegrees * s, 60 + 2 * rowStep, labelled, 0, 0, 5 * s + 1, stripHeight);
      return img;
    }
    case PanoramaExportLayout::kOneRow: {
      QImage img = WhitePicture(360 * s + 150, stripHeight + 120);
      // Starts at the left margin, since a centred title would sit far along this long picture.
      DrawTitle(img, title, 30, kMargin);
      QPainter(&img).drawImage(kMargin, kMargin, labelled);
      return img;
    }
    case PanoramaExportLayout::kScreen:
      return screen.convertToFormat(QImage::Format_RGB32);
  }
  return {};
}

}  // namespace tnb
