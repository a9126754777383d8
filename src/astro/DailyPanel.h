#pragma once
// The daily sun and moon panel ("太陽と月のデータ"): sunrise, sunset, moonrise and moonset with
// their azimuths, the moon's phase picture, the noon moon age and the length of daylight for the
// picked date and the current viewpoint. Its path buttons only signal: the screen that shows the
// panel draws the paths.
#include <QFrame>
#include <QString>

#include "astro/DailyData.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace tnb {

class DailyPanel : public QFrame {
  Q_OBJECT
 public:
  // ephemeris: the viewpoint's (set its observer before a refresh); moonPictureFile: the sheet of phases.
  DailyPanel(Ephemeris& ephemeris, QString moonPictureFile, QWidget* parent = nullptr);

  double pickedDate() const;  // 00:00 of the picked date, days since 1899-12-30
  void setPickedDate(double day);  // refreshes
  void setPickedDateToToday();     // refreshes
  // Recomputes every line for the picked date. False when the moon picture could not be read:
  // the four rise and set lines are written then, the picture, age and daylight lines are not.
  bool UpdateDailyPanel();
  const DailyData& data() const { return data_; }
  // The four path buttons are shown over the views and hidden on the map.
  void setPathButtonsVisible(bool visible);

 signals:
  void sunriseRequested();   // "日の出"
  void sunsetRequested();    // "日の入"
  void moonriseRequested();  // "月の出"
  void moonsetRequested();   // "月の入"
  void closeRequested();     // "X"
  void dateChanged(double day);  // the picker's date changed (after the refresh)
  void moonPictureUnreadable(const QString& message);

 private:
  Ephemeris& ephemeris_;
  QString moonPictureFile_;
  DailyData data_;
  QDateEdit* datePicker_;
  QLabel* sunriseLabel_;
  QLabel* sunsetLabel_;
  QLabel* moonriseLabel_;
  QLabel* moonsetLabel_;
  QLabel* moonImage_;
  QLabel* moonAgeLabel_;
  QLabel* daylightLabel_;
  QPushButton* sunriseButton_;
  QPushButton* sunsetButton_;
  QPushButton* moonriseButton_;
  QPushButton* moonsetButton_;
  QPushButton* todayButton_;
  QPushButton* closeButton_;
};

}  // namespace tnb
