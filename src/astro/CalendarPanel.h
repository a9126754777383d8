#pragma once
// The yearly calendar panel ("pnlMOONLIST"): the moon calendar and the sun chart of the coming
// year for the current viewpoint. Pointing at a day of the moon calendar shows that day's rise
// and set times in a small pop-up; a click signals the day with the button and Shift state.
#include <QFrame>
#include <QImage>

#include "astro/Ephemeris.h"

class QLabel;

namespace tnb {

class CalendarPanel : public QFrame {
  Q_OBJECT
 public:
  CalendarPanel(Ephemeris& ephemeris, QWidget* parent = nullptr);

  // Draws both pictures from today; false when the moon picture cannot be read (nothing drawn).
  bool DrawSunMoonCalendar(double today, const QString& moonPictureFile);
  // While the panorama is shown the pop-up also says what the clicks draw.
  void setPanoramaShown(bool shown) { panoramaShown_ = shown; }
  double pointedDate() const { return pointedDate_; }

  // Pointer handling of the moon calendar, at picture coordinates (Image14MouseMove, Image14MouseUp).
  void PointAt(int x, int y);
  void ClickAt(Qt::MouseButton button, bool shift);

 signals:
  // The daily panel moves to the day; on the panorama, left draws the rise and right the set,
  // of the moon with Shift and of the sun without.
  void dayClicked(double day, Qt::MouseButton button, bool shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPopup(int row, int column);

  Ephemeris& ephemeris_;
  double today_ = 0;
  double pointedDate_ = 0;
  bool panoramaShown_ = false;
  QImage moonCalendar_, sunChart_;
  QLabel* moonCalendarImage_;
  QLabel* sunChartImage_;
  QFrame* popup_;
  QLabel* popupImage_;
  QFrame* dayMarker_;
};

}  // namespace tnb
