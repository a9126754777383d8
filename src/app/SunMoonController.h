#pragma once
// The sun and moon on the main window's screens: the daily panel (pnlmoonage) with the yearly
// calendar, opened from the map by 太陽・月の暦 and over the panorama by 太陽・月　データ表示;
// the sun's and moon's paths over the panorama with the view centred on them; the Shift-click
// searches for the days the sun or the moon passes a point of the skyline, run off the window's
// thread, with their lists. The observer is the picked map point or the panorama's viewpoint
// (Tokyo datum, as the ephemeris takes it).
#include <QFutureWatcher>
#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

#include "astro/Alignment.h"
#include "astro/Ephemeris.h"
#include "astro/SkyPathDrawing.h"
#include "astro/ZoomSkyPath.h"
#include "zoomup/ZoomCamera.h"

namespace tnb {

class AlignmentListPanel;
class CalendarPanel;
class DailyPanel;
class MainWindow;
class MapControlPanel;
class PanoramaController;
class PanoramaScreen;

// What the alignment mode says is marked on the panorama.
enum class AlignmentMode { kNone = 0, kSun = 1, kMoon = 2 };

class SunMoonController : public QObject {
  Q_OBJECT
 public:
  SunMoonController(MainWindow& window, MapControlPanel& column, PanoramaController& panorama);
  ~SunMoonController() override;

  // Messages go through this (a modal message box by default).
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }
  // Today's date (days since 1899-12-30); Japan's calendar day by default.
  void SetTodayProvider(std::function<double()> today) { today_ = std::move(today); }

  DailyPanel* dailyPanel() const { return daily_; }
  CalendarPanel* calendarPanel() const { return calendar_; }
  AlignmentListPanel* sunList() const { return sunList_; }    // pnlSUN
  AlignmentListPanel* moonList() const { return moonList_; }  // pnlMOON
  const SkyPathMarks& marks() const { return marks_; }
  AlignmentMode alignmentMode() const { return alignmentMode_; }
  QPoint markedPoint() const { return markedPoint_; }  // (−100, −100) when none
  bool searching() const { return searching_; }
  void WaitForSearch();  // processes events until a running search has been shown

  // Draws the picked date's paths over the panorama and centres the view on the first point of
  // the given path (the daily panel's four buttons).
  void ShowSunPath(RiseSetKind side);
  void ShowMoonPath(RiseSetKind side);
  // The picked date's discs over the zoom-up's working picture, when the data box is checked and
  // the panorama shows the sun's or the moon's path; returns the sun's path for the pointer readout.
  std::optional<ZoomSkyPath> DrawOnZoomUp(QImage& working, const ZoomCamera& camera);
  // A point of the full strip picked with Shift: the alignment search of the sun or the moon.
  void SearchAlignment(QPoint stripPoint, SkyBody body);

 private:
  void CalendarBoxToggled(bool checked);  // CheckBox14
  void DataBoxToggled(bool checked);      // CheckBox6
  void CloseRequested();                  // "X"
  void ApplyScreenMode(int mode);
  void PlacePanels(int mode);
  void HidePanels();
  void OpenPanels(bool onPanorama);
  void SetObserverFromMap();
  void SetObserverFromViewpoint();
  bool PanoramaShown() const;
  // The picked date's paths over the plain labelled strip; returns the strip drawn on.
  QImage& DrawSunPaths();
  QImage& DrawMoonPaths();
  void MarkTarget(QImage& display) const;  // the yellow disc at the searched point
  void RestorePlainPanorama();
  void DateChanged();
  void DayClicked(double day, Qt::MouseButton button, bool shift);
  void MatchClicked(SkyBody body, double day);
  void SearchFinished();
  void MovePickedDate(double day);
  double Today() const;
  void Message(const QString& text);

  MainWindow& window_;
  MapControlPanel& column_;
  PanoramaController& panorama_;
  PanoramaScreen& screen_;
  Ephemeris ephemeris_;
  DailyPanel* daily_;
  CalendarPanel* calendar_;
  AlignmentListPanel* sunList_;
  AlignmentListPanel* moonList_;
  SkyPathMarks marks_;
  AlignmentMode alignmentMode_ = AlignmentMode::kNone;
  QPoint markedPoint_{-100, -100};
  QPoint searchPoint_;
  SkyBody searchBody_ = SkyBody::kSun;
  bool searching_ = false;
  bool movingDate_ = false;  // the date is moved by the program: no path is redrawn for it
  int lastMode_ = -1;
  QFutureWatcher<AlignmentResult> search_;
  std::function<void(const QString&)> message_;
  std::function<double()> today_;
};

}  // namespace tnb
