/*
 * Paints the two yearly pictures from the computed days and maps a point of the moon calendar back
 * to its date. Both pictures take their first entry as today and start their rows at the first of
 * that month. The moon calendar puts each day in a month row and day column, while the sun chart
 * runs time downwards and hours across. CalendarDateAt inverts the moon calendar's layout and also
 * reads its pixels, so cell geometry and background colour must stay in step between drawing and
 * lookup.
 */
#include "astro/CalendarDrawing.h"

#include <QPainter>
#include <cmath>

#include "astro/DailyData.h"
#include "astro/DayCount.h"
#include "geo/Numeric.h"
#include "render/CanvasDraw.h"

namespace tnb {

namespace {

constexpr int kMonthRows = 13;
constexpr int kMoonThumb = 17;
// 216 is twelve month rows of 18 pixels, which keeps the curves level with the month lines to
// within a few pixels.
constexpr double kChartRowsPerDay = 0.59178084;  // 216 pixels for 365 days
constexpr int kFirstHour = 3, kLastHour = 20, kPxPerHour = 30;
constexpr int kLabelPointSize = 8;
const QColor kGrid(200, 200, 200);

// Expects the first day of a month, since addMonths would otherwise shorten late dates to fit;
// months are padded, as in "2024/03".
QString MonthText(const QDate& first, int m) {
  const QDate d = first.addMonths(m);
  return QStringLiteral("%1/%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
}

// Adding today's day of the month measures from the start of the first row: on the 15th, offset 0
// gives 15 * 0.5918 + 30 = 38.9, so y is 38.
int ChartY(int dayOffset, int todayDay) { return Trunc((dayOffset + todayDay) * kChartRowsPerDay + kCalendarTop); }
// Agrees with the hour grid lines: 6 hours gives 53 + 3 * 30 = 143.
int ChartX(double hours) { return Trunc(kCalendarLeft + (hours - kFirstHour) * kPxPerHour); }

QString ShortDate(double day) { return DateOfDayCount(day).toString(QStringLiteral("M/d")); }

}  // namespace

void DrawMoonCalendar(QImage& picture, const std::vector<CalendarDay>& days, const QImage& moonSheet) {
  picture = QImage(kMoonCalendarWidth, kCalendarHeight, QImage::Format_RGB32);
  picture.fill(kCalendarBackground);
  // Without days the picture stays plain background, which CalendarDateAt reads as no date.
  if (days.empty()) return;
  const QDate today = DateOfDayCount(days.front().day);
  const QDate firstOfMonth(today.year(), today.month(), 1);
  const QFont font = LabelFont(kLabelPointSize);
  QPainter p(&picture);
  // Thirteen rows are needed because 366 days starting in mid-month reach into the same month of
  // the next year.
  for (int m = 0; m < kMonthRows; ++m)
    DrawPlainText(p, 5, kCalendarTop + kCalendarCell * m, MonthText(firstOfMonth, m), font, Qt::black);
  for (int d = 1; d <= 31; ++d) {
    const QString text = QString::number(d);
    DrawPlainText(p, (kCalendarCell - LabelTextWidth(font, text)) / 2 + kCalendarCell * d + 33, 16, text, font, Qt::blue);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const CalendarDay& day : days) {
    const QDate date = DateOfDayCount(day.day);
    // Months since the first row, across the year end: from November to the next February is 12 +
    // 2 - 11 = 3.
    const int row = (date.year() - today.year()) * 12 + date.month() - today.month();
    // Day 1 lands at 18 + 35 = 53, which is kCalendarLeft, the origin CalendarDateAt counts
    // columns from.
    const int x = kCalendarCell * date.day() + 35, y = kCalendarTop + kCalendarCell * row;
    const QPoint cell = MoonCellOrigin(day.moonCell);
    // The 58-pixel phase picture is shrunk to 17 pixels, leaving one pixel of background between
    // cells.
    p.drawImage(QRect(x, y, kMoonThumb, kMoonThumb), moonSheet, QRect(cell, QSize(58, 58)));
    if (day.newMoon) DrawBoxEllipse(p, x + 1, y + 1, x + 16, y + 16, Qt::transparent, Qt::gray);
    if (day.moonriseMark == 0 || day.moonsetMark == 0) {
      // Red marks a day without moonset and yellow one without moonrise; red wins when both are
      // missing.
      p.setPen(QPen(day.moonsetMark == 0 ? Qt::red : Qt::yellow, 3));
      p.drawLine(x, y, x + 16, y + 16);
    }
  }
}

void DrawSunChart(QImage& picture, const std::vector<CalendarDay>& days, const SeasonInstants& seasons) {
  picture = QImage(kSunChartWidth, kCalendarHeight, QImage::Format_RGB32);
  picture.fill(kCalendarBackground);
  if (days.empty()) return;
  const QDate today = DateOfDayCount(days.front().day);
  const QDate firstOfMonth(today.year(), today.month(), 1);
  const QFont font = LabelFont(kLabelPointSize);
  QPainter p(&picture);
  p.setPen(QPen(kGrid, 1));
  for (int h = kFirstHour; h <= kLastHour; ++h) {
    const int x = kCalendarLeft + kPxPerHour * (h - kFirstHour);
    p.setPen(QPen(kGrid, 1));
    p.drawLine(x, kCalendarTop, x, kCalendarHeight - 1);
    DrawPlainText(p, kPxPerHour * h - 42, 16, QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')), font, Qt::black);
  }
  DrawPlainText(p, 150, 2, QStringLiteral("日の出"), font, Qt::black);
  DrawPlainText(p, 300, 2, QStringLiteral("日照時間"), font, Qt::black);
  DrawPlainText(p, 450, 2, QStringLiteral("日の入"), font, Qt::black);
  for (int m = 0; m < kMonthRows; ++m) {
    const int y = kCalendarTop + kCalendarCell * m;
    p.setPen(QPen(kGrid, 1));
    p.drawLine(kCalendarLeft, y, kCalendarLeft + 510, y);
    DrawPlainText(p, 5, y + 1, MonthText(firstOfMonth, m), font, Qt::black);
  }

  struct Curve {
    // A plain function pointer is enough because the lambdas below capture nothing.
    double (*hours)(const CalendarDay&);
    QColor colour;
  };
  const auto sunrise = [](const CalendarDay& d) { return d.sunrise * 24; };
  const auto sunset = [](const CalendarDay& d) { return d.sunset * 24; };
  // Daylight is a duration but shares the hour axis, so 14.5 hours is drawn where 14:30 would be.
  const auto daylight = [](const CalendarDay& d) { return (d.sunset - d.sunrise) * 24; };
  const Curve curves[3] = {{sunrise, Qt::black}, {sunset, Qt::black}, {daylight, Qt::red}};
  const int todayDay = today.day();
  for (int c = 0; c < 3; ++c) {
    const Curve& curve = curves[c];
    QPolygon line;
    size_t latest = 0, earliest = 0;
    for (size_t i = 0; i < days.size(); ++i) {
      const double h = curve.hours(days[i]);
      line << QPoint(ChartX(h), ChartY(static_cast<int>(i), todayDay));
      // Strict comparisons keep the first of several equal days as the extreme.
      if (h > curve.hours(days[latest])) latest = i;
      if (h < curve.hours(days[earliest])) earliest = i;
    }
    p.setPen(QPen(curve.colour, 1));
    p.drawPolyline(line);
    // The polyline has one point per day, so a day's index also finds its point.
    for (const size_t i : {latest, earliest}) {
      const QPoint at = line[static_cast<qsizetype>(i)];
      if (c < 2) {
        p.setPen(QPen(curve.colour, 1));
        p.drawLine(at.x() - 20, at.y(), at.x() + 20, at.y());
        // Sunrise dates go right of the curve and sunset dates left, both towards the middle of
        // the chart.
        DrawPlainText(p, c == 0 ? at.x() + 22 : at.x() - 75, at.y() - 6, ShortDate(days[i].day), font, Qt::black);
      } else {
        p.setPen(QPen(curve.colour, 1));
        p.drawLine(at.x() - 10, at.y(), at.x() + 10, at.y());
        // The curve's extreme only places this label; the date written comes from the season
        // table.
        if (i == latest) {
          DrawPlainText(p, at.x() - 75, at.y() - 6, ShortDate(seasons.summerSolstice), font, Qt::black);
          DrawPlainText(p, at.x() + 10, at.y() - 6, QStringLiteral("夏至"), font, Qt::black);
        } else {
          DrawPlainText(p, at.x() + 15, at.y() - 6, ShortDate(seasons.winterSolstice) + QStringLiteral(" 冬至"), font,
                        Qt::black);
        }
      }
    }
  }
}

double CalendarDateAt(const QImage& moonCalendar, int x, int y, double today) {
  // Month names lie left of the grid and day numbers above it, so their dark pixels can't count as
  // days; valid() also rejects an image not yet drawn.
  if (x <= kCalendarLeft || y <= kCalendarTop || !moonCalendar.valid(x, y)) return 0;
  // A pixel still in the background colour means no day was drawn there, as for dates before
  // today.
  if (moonCalendar.pixelColor(x, y) == kCalendarBackground) return 0;
  // Point (100, 70) gives row 40 / 18 = 2 and column 47 / 18 = 2: the 3rd of the third month
  // shown.
  const int row = (y - kCalendarTop) / kCalendarCell, column = (x - kCalendarLeft) / kCalendarCell;
  const QDate t = DateOfDayCount(today);
  const QDate month = QDate(t.year(), t.month(), 1).addMonths(row);
  // Columns past the month's end, such as 31 April, make an invalid date and so return 0.
  const QDate date(month.year(), month.month(), column + 1);
  return date.isValid() ? DayCountOf(date) : 0;
}

}  // namespace tnb
