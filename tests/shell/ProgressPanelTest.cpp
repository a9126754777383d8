/*
 * Checks the progress panel by reading the pixels of its strip. A percentage becomes a blue bar
 * over a strip 155 pixels wide, a negative value hides the panel, and a call from another thread
 * takes effect only when the window's thread handles its events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <thread>

#include "shell/ProgressPanel.h"
#include "support/TestApplication.h"

using namespace tnb;

namespace {

using test::App;

bool IsBlue(const QImage& strip, int x) { return strip.pixel(x, 7) == qRgb(0, 0, 255); }
bool IsWhite(const QImage& strip, int x) { return strip.pixel(x, 7) == qRgb(255, 255, 255); }

}  // namespace

TEST(ProgressPanel, BarWidthClearingPlacementAndHiding) {
  // Qt needs the application object before the first widget.
  App();
  QWidget window;
  window.resize(1384, 830);
  ProgressPanel panel(&window);
  window.show();
  EXPECT_EQ(panel.objectName(), "Panel6");

  panel.ShowProgress(50);  // round(77.5) = 78 pixels (halves to even)
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.pos(), QPoint((1384 - panel.width() - 160) / 2, 330));
  EXPECT_TRUE(IsBlue(panel.strip(), 0));
  EXPECT_TRUE(IsBlue(panel.strip(), 77));
  EXPECT_TRUE(IsWhite(panel.strip(), 78));
  EXPECT_TRUE(IsBlue(panel.strip(), 77) && panel.strip().pixel(77, 14) == qRgb(0, 0, 255));  // full height

  // 30 percent alone would end near pixel 46, so blue at 77 is left from the 50 before.
  panel.ShowProgress(30);  // 5 or more: drawn over what is there
  EXPECT_TRUE(IsBlue(panel.strip(), 77));

  panel.ShowProgress(3);   // below 5: cleared first, then round(4.65) = 5 pixels
  EXPECT_TRUE(IsBlue(panel.strip(), 4));
  EXPECT_TRUE(IsWhite(panel.strip(), 5));
  EXPECT_TRUE(IsWhite(panel.strip(), 77));

  panel.ShowProgress(100);
  EXPECT_TRUE(IsBlue(panel.strip(), ProgressPanel::kStripWidth - 1));

  panel.ShowProgress(-1);
  EXPECT_FALSE(panel.isVisible());
}

TEST(ProgressPanel, CallsFromAWorkerThreadAreQueuedToTheWindow) {
  App();
  QWidget window;
  window.resize(1000, 700);
  ProgressPanel panel(&window);
  window.show();
  // 0 is below 5 and clears the strip, so the white seen after the worker's call is certain.
  panel.ShowProgress(0);
  std::thread worker([&] { panel.ShowProgress(60); });
  // After the join the call has been made, yet no events have run, so the next check cannot depend
  // on timing.
  worker.join();
  EXPECT_TRUE(IsWhite(panel.strip(), 50));  // not yet applied: it waits for the window's thread
  QCoreApplication::processEvents();
  EXPECT_TRUE(IsBlue(panel.strip(), 50));
  EXPECT_TRUE(IsWhite(panel.strip(), 93));  // round(93) = 93 pixels: 0..92
  EXPECT_TRUE(IsBlue(panel.strip(), 92));
}
