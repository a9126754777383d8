/*
 * Runs the sun and moon displays of the map and the panorama with one set of panels. Opening
 * either box sets the observer in ephemeris_, from the map's text fields or the panorama's
 * viewpoint, and then the picked date that the paths are drawn for. Paths go onto a freshly
 * restored strip, and marks_ keeps which body is drawn and the columns of its rise and set, for
 * scrolling, redrawing and the zoom-up. A click in the sky starts a search on another thread,
 * which comes back through SearchFinished; searching_ lets only one run at a time.
 */
#include "app/SunMoonController.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "app/MainWindow.h"
#include "app/PanoramaController.h"
#include "astro/AlignmentListPanel.h"
#include "astro/CalendarPanel.h"
#include "astro/DailyPanel.h"
#include "astro/DayCount.h"
#include "astro/ZoomSkyDrawing.h"
#include "geo/GeoPos.h"
#include "mapview/MapControlPanel.h"
#include "render/CanvasDraw.h"
#include "render/PanoramaScreen.h"

namespace tnb {

namespace {

constexpr int kMapPanelMargin = 5;       // the daily panel's gap to the window's bottom on the map
constexpr int kPanoramaPanelMargin = 10; // and over the panorama
constexpr int kPanelGap = 3;             // between the daily panel and the lists above it
// Stands for no marked point; it lies outside the picture, so no click on the strip can equal it.
const QPoint kNoMarkedPoint(-100, -100);

}  // namespace

SunMoonController::SunMoonController(MainWindow& window, MapControlPanel& column, PanoramaController& panorama)
    : QObject(&window),
      window_(window),
      column_(column),
      panorama_(panorama),
      screen_(*window.panoramaScreen()),
      today_(&TodayInJapan) {
  daily_ = new DailyPanel(ephemeris_, window.paths().moonPicture, &window);
  calendar_ = new CalendarPanel(ephemeris_, &window);
  sunList_ = new AlignmentListPanel(SkyBody::kSun, &window);
  moonList_ = new AlignmentListPanel(SkyBody::kMoon, &window);
  // Child widgets that are not hidden explicitly would appear together with the main window.
  HidePanels();

  connect(column_.sunMoonCalendarCheck_, &QCheckBox::toggled, this, &SunMoonController::CalendarBoxToggled);
  connect(screen_.sunMoonDataCheck_, &QCheckBox::toggled, this, &SunMoonController::DataBoxToggled);
  connect(&window_, &MainWindow::screenModeApplied, this, &SunMoonController::ApplyScreenMode);
  connect(&panorama_, &PanoramaController::panoramaShown, this, [this] {
    // A new drawing carries no overlays; the viewpoint may have moved.
    marks_.sunPathDrawn = marks_.moonPathDrawn = false;
    markedPoint_ = kNoMarkedPoint;
    if (daily_->isVisible() && PanoramaShown()) {
      SetObserverFromViewpoint();
      daily_->UpdateDailyPanel();
    }
  });
  connect(&screen_, &PanoramaScreen::skyPointPicked, this, [this](QPoint point, Qt::MouseButton button) {
    SearchAlignment(point, button == Qt::LeftButton ? SkyBody::kSun : SkyBody::kMoon);
  });
  connect(daily_, &DailyPanel::sunriseRequested, this, [this] { ShowSunPath(RiseSetKind::kRise); });
  connect(daily_, &DailyPanel::sunsetRequested, this, [this] { ShowSunPath(RiseSetKind::kSet); });
  connect(daily_, &DailyPanel::moonriseRequested, this, [this] { ShowMoonPath(RiseSetKind::kRise); });
  connect(daily_, &DailyPanel::moonsetRequested, this, [this] { ShowMoonPath(RiseSetKind::kSet); });
  connect(daily_, &DailyPanel::closeRequested, this, &SunMoonController::CloseRequested);
  connect(daily_, &DailyPanel::dateChanged, this, &SunMoonController::DateChanged);
  connect(daily_, &DailyPanel::moonPictureUnreadable, this, &SunMoonController::Message);
  connect(calendar_, &CalendarPanel::dayClicked, this, &SunMoonController::DayClicked);
  connect(sunList_, &AlignmentListPanel::matchClicked, this,
          [this](const AlignmentMatch& m) { MatchClicked(SkyBody::kSun, m.day); });
  connect(moonList_, &AlignmentListPanel::matchClicked, this,
          [this](const AlignmentMatch& m) { MatchClicked(SkyBody::kMoon, m.day); });
  connect(&search_, &QFutureWatcher<AlignmentResult>::finished, this, &SunMoonController::SearchFinished);
}

// Blocks until a running search has ended, so no worker outlives the controller; if none was
// started it returns at once.
SunMoonController::~SunMoonController() { search_.waitForFinished(); }

void SunMoonController::Message(const QString& text) {
  if (message_) message_(text);
  else QMessageBox::information(&window_, QStringLiteral("Tenbora"), text);
}

double SunMoonController::Today() const { return today_(); }

bool SunMoonController::PanoramaShown() const {
  return window_.state().screenMode == kPanoramaScreen && screen_.ready();
}

// The flag is cleared by SearchFinished, which is delivered through this thread's event loop.
// Waiting without processing events would therefore never end.
void SunMoonController::WaitForSearch() {
  while (searching_) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// ---------------------------------------------------------------- observer, panels

void SunMoonController::SetObserverFromMap() {
  const GeoPos data =
      ShiftToDataDatum(column_.latitudeMemo_->text().toDouble(), column_.longitudeMemo_->text().toDouble());
  ephemeris_.SetObserver(static_cast<float>(data.lat), static_cast<float>(data.lon),
                         column_.elevationEdit_->text().toFloat());
}

void SunMoonController::SetObserverFromViewpoint() {
  const AppState& s = window_.state();
  ephemeris_.SetObserver(s.obsLat, s.obsLon, s.obsElev);
}

void SunMoonController::HidePanels() {
  for (QWidget* w : std::initializer_list<QWidget*>{daily_, calendar_, sunList_, moonList_}) w->hide();
}

// Everything is measured up from the window's bottom. In a window 1000 high on the map, a daily
// panel 300 high gets top 1000 - 300 - 5 = 695, a calendar 400 high is lifted to 595, and a list
// 200 high goes to 695 - 200 - 3 = 492.
void SunMoonController::PlacePanels(int mode) {
  const int ch = window_.height();
  const int margin = mode == kMapScreen ? kMapPanelMargin : kPanoramaPanelMargin;
  const int top = ch - daily_->height() - margin;
  daily_->move(5, top);
  // The calendar beside it, lifted where it would reach below the window.
  calendar_->move(daily_->width() - 1, std::min(top, ch - calendar_->height() - margin));
  sunList_->move(5, top - sunList_->height() - kPanelGap);
  moonList_->move(5, top - moonList_->height() - kPanelGap);
}

// The caller sets the observer first, because the picked date and the calendar are computed for
// it. The date is moved through MovePickedDate, so opening the panels draws no path.
void SunMoonController::OpenPanels(bool onPanorama) {
  alignmentMode_ = AlignmentMode::kNone;
  sunList_->hide();
  moonList_->hide();
  calendar_->setPanoramaShown(onPanorama);
  MovePickedDate(Today());
  PlacePanels(onPanorama ? kPanoramaScreen : kMapScreen);
  daily_->show();
  daily_->raise();
  // An unreadable moon picture is only reported; the calendar is still shown.
  if (!calendar_->DrawSunMoonCalendar(Today(), window_.paths().moonPicture))
    Message(QStringLiteral("Cannot read the moon picture %1").arg(window_.paths().moonPicture));
  calendar_->show();
  calendar_->raise();
}

void SunMoonController::ApplyScreenMode(int mode) {
  // The map's calendar box belongs to the map as it was: a change of screen closes it.
  if (mode != lastMode_) column_.sunMoonCalendarCheck_->setChecked(false);
  lastMode_ = mode;
  daily_->setPathButtonsVisible(mode != kMapScreen);
  // Read after the box may have been unchecked above. Just after a switch to the map this is
  // false, while a repeated call in the same mode finds the box still checked and only moves the
  // panels.
  const bool open = mode == kMapScreen ? column_.sunMoonCalendarCheck_->isChecked()
                    : mode == kPanoramaScreen ? screen_.sunMoonDataChecked()
                                              : false;
  if (open) PlacePanels(mode);
  else HidePanels();
}

// ---------------------------------------------------------------- discs on the zoom-up

std::optional<ZoomSkyPath> SunMoonController::DrawOnZoomUp(QImage& working, const ZoomCamera& camera) {
  if (!screen_.sunMoonDataChecked() || working.isNull()) return std::nullopt;
  if (!marks_.sunPathDrawn && !marks_.moonPathDrawn) return std::nullopt;
  // The observer now stands at the camera; DrawSunPaths and DrawMoonPaths set it back to the
  // panorama's viewpoint before they draw.
  ephemeris_.SetObserver(camera.obsLat, camera.obsLon, camera.eyeElev);
  const ZoomSkyFrame frame{camera.leftEdge, camera.scale, camera.horizonRow, camera.direction};
  // The sun comes first if both flags are set. Only the sun yields a path to return, so nullopt
  // from this method does not mean that nothing was drawn.
  if (marks_.sunPathDrawn) return DrawSunInZoomUp(working, ephemeris_, daily_->pickedDate(), frame);
  DrawMoonInZoomUp(working, ephemeris_, daily_->pickedDate(), frame);
  return std::nullopt;
}

// ---------------------------------------------------------------- the two boxes

void SunMoonController::CalendarBoxToggled(bool checked) {
  if (!checked) {
    HidePanels();
    alignmentMode_ = AlignmentMode::kNone;
    return;
  }
  if (window_.state().outsideJapan != 0) {
    Message(QStringLiteral("国内のみに対応しています。"));
    return;
  }
  if (column_.latitudeMemo_->text().isEmpty() || column_.longitudeMemo_->text().isEmpty() ||
      column_.elevationEdit_->text().isEmpty()) {
    Message(QStringLiteral("地図をクリックして場所を特定してください。"));
    // Unchecking enters this handler again with false, which hides the panels and resets the
    // alignment mode.
    column_.sunMoonCalendarCheck_->setChecked(false);
    return;
  }
  SetObserverFromMap();
  OpenPanels(false);
}

void SunMoonController::DataBoxToggled(bool checked) {
  if (checked) {
    if (!PanoramaShown()) {
      // Without the blocker, taking the check back would run the closing half of this handler and
      // hide panels that may be open on the map.
      const QSignalBlocker block(screen_.sunMoonDataCheck_);
      screen_.sunMoonDataCheck_->setChecked(false);
      return;
    }
    SetObserverFromViewpoint();
    OpenPanels(true);
    return;
  }
  HidePanels();
  alignmentMode_ = AlignmentMode::kNone;
  if (PanoramaShown()) RestorePlainPanorama();
}

void SunMoonController::CloseRequested() {
  // Unchecking runs the matching toggle handler, which does the real closing and restores the
  // panorama if it is shown. The lines after the two boxes cover the case where neither was
  // checked.
  if (screen_.sunMoonDataChecked()) screen_.sunMoonDataCheck_->setChecked(false);
  if (column_.sunMoonCalendarCheck_->isChecked()) column_.sunMoonCalendarCheck_->setChecked(false);
  HidePanels();
  marks_.sunPathDrawn = marks_.moonPathDrawn = false;
}

// ---------------------------------------------------------------- paths on the panorama

void SunMoonController::RestorePlainPanorama() {
  panorama_.RestoreLabelledStrip();
  marks_.sunPathDrawn = marks_.moonPathDrawn = false;
  markedPoint_ = kNoMarkedPoint;
  screen_.ShowWindow();
}

// Starts from the restored strip, so the paths of an earlier date do not pile up. The strip is
// returned by reference so that the caller can add the target mark before it is brought to the
// screen.
QImage& SunMoonController::DrawSunPaths() {
  SetObserverFromViewpoint();
  QImage& display = panorama_.RestoreLabelledStrip();
  DrawSunPathsOnPanorama(display, window_.state(), ephemeris_, daily_->pickedDate(),
                         DateOfDayCount(Today()).year(), panorama_.horizonRow(), marks_);
  return display;
}

QImage& SunMoonController::DrawMoonPaths() {
  SetObserverFromViewpoint();
  QImage& display = panorama_.RestoreLabelledStrip();
  DrawMoonPathOnPanorama(display, window_.state(), ephemeris_, daily_->pickedDate(), panorama_.horizonRow(), marks_);
  return display;
}

void SunMoonController::MarkTarget(QImage& display) const {
  // Callers need not check for a target themselves; without one the strip stays as it is.
  if (markedPoint_ == kNoMarkedPoint) return;
  QPainter p(&display);
  const int c = markedPoint_.x(), r = markedPoint_.y();
  // For a target at (100, 50) the box runs from (93, 43) to (106, 56).
  DrawBoxEllipse(p, c - 7, r - 7, c + 6, r + 6, Qt::yellow, Qt::black);
}

void SunMoonController::ShowSunPath(RiseSetKind side) {
  if (!PanoramaShown()) return;
  daily_->UpdateDailyPanel();
  DrawSunPaths();
  // Read only after the drawing, which receives marks_ and sets the columns for the picked date.
  const int x = side == RiseSetKind::kRise ? marks_.sunriseX : marks_.sunsetX;
  screen_.ScrollTo(CentredScroll(x, screen_.pictureWidth()));
  sunList_->hide();
  moonList_->hide();
}

void SunMoonController::ShowMoonPath(RiseSetKind side) {
  if (!PanoramaShown()) return;
  DrawMoonPaths();
  const int x = side == RiseSetKind::kRise ? marks_.moonriseX : marks_.moonsetX;
  screen_.ScrollTo(CentredScroll(x, screen_.pictureWidth()));
  sunList_->hide();
  moonList_->hide();
}

void SunMoonController::MovePickedDate(double day) {
  // DateChanged returns at once while this is set, so a date moved by the program does not redraw
  // the paths. The callers that want a drawing do it themselves, once.
  movingDate_ = true;
  daily_->setPickedDate(day);
  movingDate_ = false;
}

void SunMoonController::DateChanged() {
  // A date picked by hand moves the paths drawn on the panorama to it.
  if (movingDate_ || !PanoramaShown()) return;
  if (marks_.sunPathDrawn) {
    QImage& display = DrawSunPaths();
    // Restoring the strip wiped the mark, so it is drawn again, but only if the target was
    // searched for this same body.
    if (alignmentMode_ == AlignmentMode::kSun) MarkTarget(display);
  } else if (marks_.moonPathDrawn) {
    const DailyData& d = daily_->data();
    // The moon rises and sets later from day to day, so some dates lack one of the two. The path
    // is then taken off the panorama instead of being drawn with one end.
    if (!d.hasMoonrise || !d.hasMoonset) {
      RestorePlainPanorama();
      return;
    }
    QImage& display = DrawMoonPaths();
    if (alignmentMode_ == AlignmentMode::kMoon) MarkTarget(display);
  } else {
    // No path is on the strip, so there is nothing to refresh.
    return;
  }
  screen_.ShowWindow();
}

void SunMoonController::DayClicked(double day, Qt::MouseButton button, bool shift) {
  const bool onMap = window_.state().screenMode == kMapScreen;
  // The map position may have changed since the panels were opened, so it is read again before the
  // date is set.
  if (onMap) SetObserverFromMap();
  MovePickedDate(day);
  if (onMap || !PanoramaShown()) return;
  // The right button chooses the setting side and any other button the rising side, while shift
  // chooses the moon. Shift with a right click therefore scrolls to moonset.
  const RiseSetKind side = button == Qt::RightButton ? RiseSetKind::kSet : RiseSetKind::kRise;
  if (shift) {
    DrawMoonPaths();
    screen_.ScrollTo(CentredScroll(side == RiseSetKind::kRise ? marks_.moonriseX : marks_.moonsetX,
                                   screen_.pictureWidth()));
    // Only the other body's list is closed; the moon's own list may stay open beside its path.
    sunList_->hide();
  } else {
    DrawSunPaths();
    screen_.ScrollTo(CentredScroll(side == RiseSetKind::kRise ? marks_.sunriseX : marks_.sunsetX,
                                   screen_.pictureWidth()));
    moonList_->hide();
  }
}

// ---------------------------------------------------------------- alignment dates

void SunMoonController::SearchAlignment(QPoint stripPoint, SkyBody body) {
  if (searching_ || !PanoramaShown() || !screen_.sunMoonDataChecked()) return;
  sunList_->hide();
  moonList_->hide();
  const AppState& s = window_.state();
  AlignmentTarget target;
  // Column 0 of the strip is azimuth 0, and rows above the horizon give positive altitudes. At 20
  // pixels per degree with the horizon at row 400, a click at (1800, 300) means azimuth 90 and
  // altitude (400 - 300) / 20 = 5 degrees.
  target.azimuth = static_cast<float>(stripPoint.x()) / s.pxPerDeg;
  target.altitude = static_cast<float>(panorama_.horizonRow() - stripPoint.y()) / s.pxPerDeg;
  // The point and the body are kept for SearchFinished, which runs long after this call has
  // returned.
  searchPoint_ = stripPoint;
  searchBody_ = body;
  searching_ = true;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // The worker gets an ephemeris of its own, copied into the lambda with its other inputs.
  // ephemeris_ stays with this thread, where panels and zoom-ups may move its observer during the
  // search.
  Ephemeris ephemeris;
  ephemeris.SetObserver(s.obsLat, s.obsLon, s.obsElev);
  const double today = Today();
  search_.setFuture(QtConcurrent::run([ephemeris, body, target, today]() mutable {
    return FindAlignment(ephemeris, body, target, today);
  }));
}

void SunMoonController::SearchFinished() {
  // The flag and the cursor are put back before any early return. Otherwise no further search
  // could start, and the busy cursor, which needs one restore for each set, would remain.
  searching_ = false;
  QApplication::restoreOverrideCursor();
  const AlignmentResult result = search_.result();
  const bool sun = searchBody_ == SkyBody::kSun;
  AlignmentListPanel* list = sun ? sunList_ : moonList_;
  if (!PanoramaShown() || !screen_.sunMoonDataChecked()) return;  // closed meanwhile
  if (result.matches.empty()) {
    Message(QString::fromUtf8(sun ? kSunNeverThereMessage : kMoonNeverThereMessage));
    list->hide();
    markedPoint_ = kNoMarkedPoint;
    // Unchecking the box goes through DataBoxToggled, which hides the panels and brings back the
    // plain panorama.
    screen_.sunMoonDataCheck_->setChecked(false);
    return;
  }
  list->setResult(result);
  // The earliest entry in the result becomes the picked date, and front() is valid because the
  // empty case has returned. The date and the marked point must both be set before the drawing
  // below, which reads them.
  MovePickedDate(result.matches.front().day);
  markedPoint_ = searchPoint_;
  if (sun) moonList_->hide();
  MarkTarget(sun ? DrawSunPaths() : DrawMoonPaths());
  list->show();
  list->raise();
  screen_.ShowWindow();
  // From here on, dates picked by hand redraw the target mark along with this body's path, until
  // the panels are closed or opened anew.
  alignmentMode_ = sun ? AlignmentMode::kSun : AlignmentMode::kMoon;
}

void SunMoonController::MatchClicked(SkyBody body, double day) {
  MovePickedDate(day);
  if (!PanoramaShown()) return;
  // Drawing the path for the new date starts from a clean strip, so the mark has to be added again
  // each time a match is clicked.
  MarkTarget(body == SkyBody::kSun ? DrawSunPaths() : DrawMoonPaths());
  screen_.ShowWindow();
}

}  // namespace tnb
