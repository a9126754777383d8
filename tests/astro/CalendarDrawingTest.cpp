// The yearly calendar pictures: phase thumbnails with the marks of days without moonrise or
// moonset, the pointed date of a cell, and the sun chart's curves.
#include <gtest/gtest.h>

#include <QPainter>

#include "astro/CalendarDrawing.h"
#include "astro/DailyData.h"
#include "astro/DayCount.h"

namespace tnb {
namespace {

class CalendarDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ephemeris_.SetObserver(35.68f, 139.77f, 0);
    sheet_ = QImage(5 + 91 * 8, 58 * 4 + 1, QImage::Format_RGB32);
    sheet_.fill(Qt::black);
    QPainter painter(&sheet_);
    for (int age = 0; age < kMoonCellCount; ++age)
      painter.fillRect(QRect(MoonCellOrigin(age), QSize(kMoonCellSize, kMoonCellSize)), QColor(40, 40, 40 + age * 6));
  }
  Ephemeris ephemeris_;
  QImage sheet_;
};

TEST_F(CalendarDrawingTest, MoonCalendarMarksAndPointedDates) {
  const double today = DayCountOf(2024, 1, 1);
  const std::vector<CalendarDay> days = ComputeCalendarDays(ephemeris_, today);
  QImage calendar;
  DrawMoonCalendar(calendar, days, sheet_);
  ASSERT_EQ(calendar.size(), QSize(kMoonCalendarWidth, kCalendarHeight));
  // 2024-01-04 has no moonrise: a yellow diagonal across its cell (column 4, row 0).
  const int x = 18 * 4 + 35, y = 30;
  EXPECT_EQ(calendar.pixelColor(x + 8, y + 8), QColor(Qt::yellow));
  // 2024-01-18 has no moonset: red.
  EXPECT_EQ(calendar.pixelColor(18 * 18 + 35 + 8, y + 8), QColor(Qt::red));
  // A plain day shows its phase thumbnail.
  const QColor plain = calendar.pixelColor(18 * 10 + 35 + 12, y + 4);
  EXPECT_EQ(plain.red(), 40) << plain.name().toStdString();

  EXPECT_EQ(CalendarDateAt(calendar, x + 8, y + 12, today), DayCountOf(2024, 1, 4));
  EXPECT_EQ(CalendarDateAt(calendar, 18 * 30 + 35 + 8, 30 + 18 + 8, today), 0);  // 2024-02-30: no cell drawn
  EXPECT_EQ(CalendarDateAt(calendar, 18 * 31 + 35 + 8, 30 + 18 * 11 + 8, today), DayCountOf(2024, 12, 31));
  EXPECT_EQ(CalendarDateAt(calendar, 18 * 1 + 35 + 8, 30 + 18 * 12 + 8, today), 0);  // 2025-01-01: past the 366 days
  EXPECT_EQ(CalendarDateAt(calendar, 40, 40, today), 0);  // the month labels
}

TEST_F(CalendarDrawingTest, SunChartCurves) {
  const double today = DayCountOf(2024, 1, 1);
  const std::vector<CalendarDay> days = ComputeCalendarDays(ephemeris_, today);
  ephemeris_.SeasonTable(2024);
  QImage chart;
  DrawSunChart(chart, days, ephemeris_.state().seasons);
  ASSERT_EQ(chart.size(), QSize(kSunChartWidth, kCalendarHeight));
  // New year's sunrise at 6:51 lies at x = 53 + 3.85·30 on the first row.
  const int y0 = static_cast<int>(1 * 0.59178084 + 30);
  int black = 0, red = 0;
  for (int x = 150; x < 190; ++x) black += chart.pixelColor(x, y0) == QColor(Qt::black);
  for (int y = 30; y < kCalendarHeight; ++y)
    for (int x = 53; x < 563; ++x) red += chart.pixelColor(x, y) == QColor(Qt::red);
  EXPECT_GT(black, 0);
  EXPECT_GT(red, 200);  // the daylight curve
}

}  // namespace
}  // namespace tnb
