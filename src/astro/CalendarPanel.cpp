/*
 * Shows the yearly moon calendar beside the sun chart and reacts to the mouse over the moon
 * calendar. DrawSunMoonCalendar must succeed first: it stores the start day and the pictures that
 * later lookups use. Mouse moves arrive through the event filter and go to PointAt, which stores
 * the date under the pointer and opens the popup for it. A released button then reports that
 * stored date through dayClicked, with 0 standing for no day throughout.
 */
#include "astro/CalendarPanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "astro/AstroText.h"
#include "astro/CalendarDrawing.h"
#include "astro/DayCount.h"
#include "render/CanvasDraw.h"

namespace tnb {

namespace {

constexpr int kPanelWidth = 1220;
constexpr int kSunChartLeft = 625;
constexpr int kPopupWidth = 170, kPopupHeight = 84;
constexpr int kMarkerWidth = 510;
constexpr double kMarkerRowsPerDay = 0.6;

// The moon search can leave an event of another day in the state, so the day must match before its
// time is shown; otherwise the padded dash stands in.
QString EventTime(const MoonRiseSet& e, double day, const char* dash) {
  return e.found && e.eventDay == day ? FormatHourMinute(e.dateTime) : QString::fromLatin1(dash);
}

}  // namespace

CalendarPanel::CalendarPanel(Ephemeris& ephemeris, QWidget* parent) : QFrame(parent), ephemeris_(ephemeris) {
  setObjectName(QStringLiteral("pnlMOONLIST"));
  setAutoFillBackground(true);
  resize(kPanelWidth, kCalendarHeight);
  moonCalendarImage_ = new QLabel(this);
  moonCalendarImage_->setObjectName(QStringLiteral("Image14"));
  moonCalendarImage_->setGeometry(0, 0, kMoonCalendarWidth, kCalendarHeight);
  // Without tracking, move events would come only while a button is held down.
  moonCalendarImage_->setMouseTracking(true);
  moonCalendarImage_->installEventFilter(this);
  sunChartImage_ = new QLabel(this);
  sunChartImage_->setObjectName(QStringLiteral("Image10"));
  sunChartImage_->setGeometry(kSunChartLeft, 0, kSunChartWidth, kCalendarHeight);
  // A child of the chart label, so the marker is positioned in the chart's own pixels.
  dayMarker_ = new QFrame(sunChartImage_);
  dayMarker_->setObjectName(QStringLiteral("Panel5"));
  dayMarker_->setGeometry(kCalendarLeft, 0, kMarkerWidth, 1);
  dayMarker_->setStyleSheet(QStringLiteral("background-color: blue;"));
  dayMarker_->hide();
  popup_ = new QFrame(this);
  popup_->setObjectName(QStringLiteral("Panel19"));
  popup_->setFrameShape(QFrame::Box);
  popup_->resize(kPopupWidth, kPopupHeight);
  popupImage_ = new QLabel(popup_);
  popupImage_->setObjectName(QStringLiteral("Image15"));
  popupImage_->setGeometry(1, 1, kPopupWidth - 2, kPopupHeight - 2);
  popup_->hide();
}

bool CalendarPanel::DrawSunMoonCalendar(double today, const QString& moonPictureFile) {
  const QImage sheet(moonPictureFile);
  // Leaves before anything is changed, so a picture that can't be loaded keeps the previous
  // calendar and start day.
  if (sheet.isNull()) return false;
  // Whole days keep the later day differences and row lookups exact.
  today_ = std::floor(today);
  const std::vector<CalendarDay> days = ComputeCalendarDays(ephemeris_, today_);
  // Fills the seasons that DrawSunChart reads from the state below, so it has to run first.
  ephemeris_.SeasonTable(DateOfDayCount(today_).year());
  DrawMoonCalendar(moonCalendar_, days, sheet);
  DrawSunChart(sunChart_, days, ephemeris_.state().seasons);
  moonCalendarImage_->setPixmap(QPixmap::fromImage(moonCalendar_));
  sunChartImage_->setPixmap(QPixmap::fromImage(sunChart_));
  return true;
}

void CalendarPanel::PointAt(int x, int y) {
  pointedDate_ = CalendarDateAt(moonCalendar_, x, y, today_);
  // Stored even when 0, so a click on an empty spot emits nothing; the day marker stays where it
  // was.
  if (pointedDate_ == 0) {
    popup_->hide();
    return;
  }
  ShowPopup((y - kCalendarTop) / kCalendarCell, (x - kCalendarLeft) / kCalendarCell);
}

// Needs a nonzero pointedDate_ and changes the ephemeris's observation time to that day. Each
// event's text is taken right after its own search.
void CalendarPanel::ShowPopup(int row, int column) {
  const double day = pointedDate_;
  ephemeris_.SetObservationTime(day);
  ephemeris_.FindSunRiseSet(RiseSetKind::kRise);
  const QString sunrise = FormatHourMinute(ephemeris_.state().sunEvents[0].dateTime);
  ephemeris_.SetObservationTime(day);
  ephemeris_.FindSunRiseSet(RiseSetKind::kSet);
  const QString sunset = FormatHourMinute(ephemeris_.state().sunEvents[1].dateTime);
  ephemeris_.SetObservationTime(day);
  ephemeris_.FindMoonRiseSet(RiseSetKind::kRise);
  const QString moonrise = EventTime(ephemeris_.state().moonEvents[0], day, "   -");
  ephemeris_.SetObservationTime(day);
  ephemeris_.FindMoonRiseSet(RiseSetKind::kSet);
  const QString moonset = EventTime(ephemeris_.state().moonEvents[1], day, "    -");

  QImage picture(popupImage_->size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    // The inner block ends the painter before the picture is converted to a pixmap.
    QPainter p(&picture);
    const QFont font = LabelFont(8);
    DrawPlainText(p, 30, 2, FormatSlashDate(day) + "(" + WeekdayName(day) + ")のデータ", font, Qt::black);
    DrawPlainText(p, 5, 20, "日の出: " + sunrise, font, Qt::black);
    DrawPlainText(p, 85, 20, "月の出: " + moonrise, font, Qt::black);
    DrawPlainText(p, 5, 35, "日　没: " + sunset, font, Qt::black);
    DrawPlainText(p, 85, 35, "月の入: " + moonset, font, Qt::black);
    if (panoramaShown_) {
      DrawPlainText(p, 5, 55, "左Clickで日の出,右Clickで日の入り", font, Qt::blue);
      DrawPlainText(p, 5, 68, "Shift+左で月の出,Shift+右で月没", font, Qt::blue);
    }
  }
  popupImage_->setPixmap(QPixmap::fromImage(picture));

  // Centres the popup on the left edge of the cell, held inside the panel: column 0 would give 53
  // - 85 = -32 and becomes 2.
  const int left = std::clamp(kCalendarCell * column + kCalendarLeft - kPopupWidth / 2, 2, width() - kPopupWidth - 3);
  int top = kCalendarCell * row + 70;
  // Near the bottom the popup flips above the cell: at the initial height of 265, row 6 ends at
  // 262 and stays below, but row 7 would end at 280 and moves up to 54, clear of its cell at 156.
  if (top + kPopupHeight > height() - 2) top = kCalendarCell * row + kCalendarTop - kPopupHeight - 18;
  popup_->move(left, top);
  popup_->show();
  popup_->raise();

  const QDate today = DateOfDayCount(today_);
  // Counts from the first of today's month, as the chart's curves do: with today the 10th and a
  // day 21 later, 31 * 0.6 = 18.6 is cut to 18, giving 48.
  const int markerTop = static_cast<int>((day - today_ + today.day()) * kMarkerRowsPerDay) + kCalendarTop;
  dayMarker_->move(kCalendarLeft, markerTop);
  dayMarker_->show();
}

// Uses the date from the last pointer move, not the position of the click itself.
void CalendarPanel::ClickAt(Qt::MouseButton button, bool shift) {
  if (pointedDate_ != 0) emit dayClicked(pointedDate_, button, shift);
}

bool CalendarPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == moonCalendarImage_) {
    if (event->type() == QEvent::MouseMove) {
      const auto* e = static_cast<QMouseEvent*>(event);
      PointAt(e->position().toPoint().x(), e->position().toPoint().y());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto* e = static_cast<QMouseEvent*>(event);
      ClickAt(e->button(), e->modifiers().testFlag(Qt::ShiftModifier));
    } else if (event->type() == QEvent::Leave) {
      // Only the marker is hidden here; pointedDate_ keeps its value until the next move.
      dayMarker_->hide();
    }
  }
  // Events are observed, not swallowed: the base class still decides whether the label receives
  // them.
  return QFrame::eventFilter(watched, event);
}

}  // namespace tnb
