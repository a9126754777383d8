#include <gtest/gtest.h>

#include <QGuiApplication>

#include "output/PanoramaExport.h"

using namespace tnb;

namespace {

// A 9000 × 700 strip whose columns carry their degree (0–359) in red (high part) and blue (low part).
QImage DegreeStrip() {
  QImage strip(9000, 700, QImage::Format_RGB32);
  for (int x = 0; x < 9000; ++x) {
    const QRgb c = qRgb(x / 25 / 256, 20, x / 25 % 256);
    for (int y = 0; y < 700; ++y) strip.setPixel(x, y, c);
  }
  return strip;
}

int Degree(QRgb c) { return qRed(c) * 256 + qBlue(c); }

}  // namespace

TEST(PanoramaExportTest, LayoutSizesAndPieces) {
  // The title needs the fonts of a GUI application.
  static int argc = 1;
  static char name[] = "panorama_export_test";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  const QImage strip = DegreeStrip();
  QImage window(1224, 700, QImage::Format_RGB32);
  window.fill(qRgb(1, 2, 3));
  const QImage shown = ComposePanoramaExport(PanoramaExportLayout::kShownWindow, window, strip, {}, "題", 25);
  EXPECT_EQ(shown.size(), QSize(1374, 820));
  EXPECT_EQ(shown.pixel(100, 100), qRgb(1, 2, 3));
  EXPECT_EQ(shown.pixel(1323, 799), qRgb(1, 2, 3));
  EXPECT_EQ(shown.pixel(99, 100), qRgb(255, 255, 255));

  const QImage rows = ComposePanoramaExport(PanoramaExportLayout::kThreeRows, window, strip, {}, "題", 25);
  EXPECT_EQ(rows.size(), QSize(3275, 2260));
  const int row2 = 60 + 720, row3 = 60 + 1440;
  EXPECT_EQ(Degree(rows.pixel(100, 60)), 0);
  EXPECT_EQ(Degree(rows.pixel(100 + 3124, 60)), 124);
  EXPECT_EQ(Degree(rows.pixel(100, row2)), 120);
  EXPECT_EQ(Degree(rows.pixel(100 + 3124, row2)), 244);
  EXPECT_EQ(Degree(rows.pixel(100, row3)), 240);
  EXPECT_EQ(Degree(rows.pixel(100 + 2999, row3)), 359);
  // The third row ends with the first 5 degrees again.
  EXPECT_EQ(Degree(rows.pixel(100 + 3000, row3)), 0);
  EXPECT_EQ(Degree(rows.pixel(100 + 3124, row3 + 699)), 4);

  const QImage line = ComposePanoramaExport(PanoramaExportLayout::kOneRow, window, strip, {}, "題", 25);
  EXPECT_EQ(line.size(), QSize(9150, 820));
  EXPECT_EQ(Degree(line.pixel(100 + 8999, 100)), 359);
  // The title is written in black somewhere along row 30 onwards, from x = 100.
  bool dark = false;
  for (int y = 30; y < 80 && !dark; ++y)
    for (int x = 100; x < 140 && !dark; ++x) dark = qGray(line.pixel(x, y)) < 100;
  EXPECT_TRUE(dark);
}
