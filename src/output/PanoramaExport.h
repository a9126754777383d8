#pragma once
// The panorama picture to save, in one of its layouts: the window as shown, the 360° strip in
// three rows of 125°, or the strip in one row; the title written above it.
#include <QImage>
#include <QString>

namespace tnb {

enum class PanoramaExportLayout : int {
  kShownWindow = 1,   // 現在表示範囲のパノラマ画像
  kThreeRows = 2,     // 360度を3段表示
  kOneRow = 3,        // 360度を横一列に出力
  kScreen = 4,        // 現在の表示画面（パノラマ画像と写真）
};

// shownWindow: the window of the strip as the screen shows it; labelled: the 360° labelled strip
// (360 × pxPerDeg wide, 28 × pxPerDeg high); screen: the window as shown (layout 4 only).
QImage ComposePanoramaExport(PanoramaExportLayout layout, const QImage& shownWindow, const QImage& labelled,
                             const QImage& screen, const QString& title, int pxPerDeg);

}  // namespace tnb
