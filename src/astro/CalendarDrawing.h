#pragma once
// The yearly sun and moon calendar pictures: the moon calendar (thirteen month rows of phase
// pictures with marks for days without moonrise or moonset) and the sun chart (sunrise, sunset
// and daylight curves with their extreme days and the solstices).
#include <QColor>
#include <QImage>
#include <vector>

#include "astro/CalendarData.h"

namespace tnb {

inline constexpr int kMoonCalendarWidth = 620, kSunChartWidth = 600, kCalendarHeight = 265;
inline constexpr int kCalendarLeft = 53, kCalendarTop = 30, kCalendarCell = 18;
const QColor kCalendarBackground(230, 255, 255);

// days: ComputeCalendarDays from today; moonSheet: the phase sheet; seasons: SeasonTable of today's year.
void DrawMoonCalendar(QImage& picture, const std::vector<CalendarDay>& days, const QImage& moonSheet);
void DrawSunChart(QImage& picture, const std::vector<CalendarDay>& days, const SeasonInstants& seasons);

// The date under a point of the moon calendar (00:00), or 0 when the point is on no drawn day.
double CalendarDateAt(const QImage& moonCalendar, int x, int y, double today);

}  // namespace tnb
