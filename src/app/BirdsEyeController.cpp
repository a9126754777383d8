/*
 * Connects the bird's-eye screen with the map column, the panorama and the camera screen. Every
 * way in ends in Open, which takes a centre in the Tokyo datum, switches the window to the screen
 * and starts the view; every way out discards the view before the mode changes. Positions that go
 * to the map, the small map or the KML file are shifted to the map datum first. Most entry points
 * do nothing while a drawing is running, since they would change or read what it works on.
 */
#include "app/BirdsEyeController.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "app/MainWindow.h"
#include "app/PanoramaController.h"
#include "app/ZoomUpController.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "kml/KmlWriter.h"
#include "mapview/MapControlPanel.h"
#include "render/PanoramaScreen.h"
#include "zoomup/ZoomUpScreen.h"

namespace tnb {
namespace {

// Zoom level the map takes when it is moved to a named point chosen in the view.
constexpr int kPointMapZoom = 15;

}  // namespace

// The window must already have its bird's-eye screen, zoom-up screen and zoom-up controller,
// because they are dereferenced here. As a QObject child of the window, the controller is deleted
// with it.
BirdsEyeController::BirdsEyeController(MainWindow& window, MapControlPanel& column, PanoramaController& panorama)
    : QObject(&window), window_(window), column_(column), panorama_(panorama), screen_(*window.birdsEyeScreen()) {
  connect(column_.birdsEyeButton_, &QPushButton::clicked, this, &BirdsEyeController::StartFromMap);
  connect(&screen_, &BirdsEyeScreen::progress, &window_, &MainWindow::ShowProgress);
  connect(&screen_, &BirdsEyeScreen::backToMapRequested, this, &BirdsEyeController::BackToMap);
  connect(&screen_, &BirdsEyeScreen::backToPanoramaRequested, this, &BirdsEyeController::BackToPanorama);
  connect(&screen_, &BirdsEyeScreen::backToZoomRequested, this, &BirdsEyeController::BackToZoomUp);
  connect(&screen_, &BirdsEyeScreen::imageSaveRequested, this, &BirdsEyeController::SaveImage);
  connect(&screen_, &BirdsEyeScreen::googleEarthRequested, this, &BirdsEyeController::ShowInGoogleEarth);
  connect(&screen_, &BirdsEyeScreen::helpRequested, &column_, &MapControlPanel::OpenHelpPage);
  // The screen reports its centre in the Tokyo datum, so it is shifted before the map follows.
  connect(&screen_, &BirdsEyeScreen::centreMoved, this, [this](double lat, double lon) {
    column_.CentreMapOn(ShiftToMapDatum(lat, lon).pos);
  });
  connect(&screen_, &BirdsEyeScreen::pointActionRequested, this, &BirdsEyeController::PointAction);
  // A picture drawn for the old size is drawn again, but only while this screen is showing, a view
  // exists and no drawing is running.
  connect(&window_, &MainWindow::resizedInMode, this, [this](int mode) {
    if (mode == kBirdsEyeScreen && !screen_.rendering() && screen_.hasView()) screen_.Render();
  });
  // The panorama's label menu: centred on the object, facing the way the panorama sees it.
  panorama_.SetBirdsEyeOpener([this](const LabelCandidate& object) {
    // The object's column divided by the scale gives the bearing in degrees: x = 2250 at 25 px/°
    // faces 90°.
    Open(object.lat, object.lon, object.elevation, static_cast<float>(object.x) / panorama_.lastResult().geometry.pxPerDeg, true);
  });
  // The camera screen: its observer at the eye's height facing north, or a named point it shows.
  ZoomUpController& zoomUp = *window_.zoomUpController();
  connect(window_.zoomUpScreen(), &ZoomUpScreen::birdsEyeRequested, this, [this, &zoomUp] {
    if (zoomUp.rendering()) return;
    const AppState& s = window_.state();
    const ZoomCamera& cam = zoomUp.engine().Camera();
    // Without a finished zoom-up picture the camera holds no drawn observer, so the position and
    // height come from the window's state instead.
    const bool drawn = !zoomUp.engine().Working().isNull();
    Open(drawn ? cam.obsLat : s.obsLat, drawn ? cam.obsLon : s.obsLon, drawn ? cam.eyeElev : s.obsElev, 0, true);
  });
  zoomUp.SetBirdsEyeOpener([this](const LabelCandidate& object) {
    Open(object.lat, object.lon, object.elevation, object.azimuth, true);
  });
}

void BirdsEyeController::Message(const QString& text) {
  if (message_) message_(text);
  else QMessageBox::information(&window_, QStringLiteral("Tenbora"), text);
}

// Checks the input in order: all three texts must be filled, then the position must lie in Japan.
// Each failure shows its message and leaves the map screen as it is.
void BirdsEyeController::StartFromMap() {
  if (screen_.rendering()) return;
  const QString latText = column_.latitudeMemo_->text(), lonText = column_.longitudeMemo_->text();
  const QString elevText = column_.elevationEdit_->text();
  if (latText.isEmpty() || lonText.isEmpty() || elevText.isEmpty()) {
    Message(QStringLiteral("地図をクリックして場所を確定してから実行してください"));
    return;
  }
  const GeoPos mapPos{latText.toDouble(), lonText.toDouble()};
  if (CheckInJapan(mapPos.lat, mapPos.lon) != 0) {
    Message(QStringLiteral("海外対応はしていません。"));
    return;
  }
  // The summit's own coordinates go to Open without a shift, unlike the picked point below, which
  // is in the map datum.
  if (column_.summitGroup_->isVisible() && column_.nearestSummit()) {
    const PeakRecord& peak = column_.nearestSummit()->peak;
    Open(static_cast<float>(peak.lat), static_cast<float>(peak.lon), static_cast<float>(peak.elevation), 0, false);
    return;
  }
  const GeoPos data = ShiftToDataDatum(mapPos.lat, mapPos.lon);
  Open(static_cast<float>(data.lat), static_cast<float>(data.lon), elevText.toFloat(), 0, false);
}

// The mode is set first, so that the screen has its layout before it opens the view. Setting it
// afterwards would lay the screen out again under a drawing already begun.
void BirdsEyeController::Open(float lat, float lon, float elevation, float direction, bool angle30) {
  if (screen_.rendering()) return;
  window_.SetScreenMode(kBirdsEyeScreen);
  // A way back is offered only when there is something to return to: a ready panorama with label
  // candidates, or a zoom-up picture that still exists.
  screen_.SetBackButtons(panorama_.engine().Candidates().size() > 0 && window_.state().panoramaReady,
                         !window_.zoomUpController()->engine().Working().isNull());
  screen_.Open(lat, lon, elevation, direction, angle30, window_.state().landmark);
}

// Drops the zoom-up picture as well, so the next bird's-eye view opened from the map offers no way
// back to it.
void BirdsEyeController::BackToMap() {
  if (screen_.rendering()) return;
  screen_.Discard();
  window_.zoomUpController()->Discard();
  window_.SetScreenMode(kMapScreen);
}

void BirdsEyeController::BackToPanorama() {
  if (screen_.rendering()) return;
  screen_.Discard();
  window_.zoomUpController()->Discard();
  window_.SetScreenMode(kPanoramaScreen);
}

// Keeps the zoom-up picture, unlike the other two ways back, because that is the screen being
// shown again.
void BirdsEyeController::BackToZoomUp() {
  if (screen_.rendering()) return;
  screen_.Discard();
  window_.SetScreenMode(kCameraScreen);
}

QString BirdsEyeController::SaveImage() {
  if (screen_.rendering() || !screen_.hasView()) return {};
  return SaveJpegWithDialog(&window_, screen_.ComposeExportImage(), QStringLiteral("鳥瞰図.jpg"),
                            window_.paths().userDataFolder, saveActions_);
}

// Takes the centre in the Tokyo datum and the range as ready text. The file is opened only after
// it was written without error; a failure shows the writer's message and opens nothing.
void BirdsEyeController::WriteAndOpenKml(double tokyoLat, double tokyoLon, float heading, const QString& range) {
  const GeoPos map = ShiftToMapDatum(tokyoLat, tokyoLon).pos;
  KmlRequest request;
  request.viewLat = FormatGeneral(map.lat);
  request.viewLon = FormatGeneral(map.lon);
  request.heading = FormatGeneral(heading);
  request.range = range;
  QString error;
  if (!WriteFullKml(window_.paths(), request, screen_.renderer().CollectedNames(), {}, &error)) {
    Message(error);
    return;
  }
  if (openFile_) openFile_(window_.paths().kmlFile);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(window_.paths().kmlFile));
}

void BirdsEyeController::ShowInGoogleEarth() {
  if (screen_.rendering() || !screen_.hasView()) return;
  const BirdCamera& cam = screen_.renderer().Camera();
  // The whole view is seen from range 8000, a single named point from the nearer 1000.
  WriteAndOpenKml(cam.centreLat, cam.centreLon, cam.direction, QStringLiteral("8000"));
}

void BirdsEyeController::PointAction(BirdPointAction action, const BirdPoint& point) {
  const NearbyName& n = point.name;
  const GeoPos mapPos = ShiftToMapDatum(n.lat, n.lon).pos;
  switch (action) {
    case BirdPointAction::kPanorama: {
      // The observer is stored in both datums, and before DrawPanorama is called. The title shows
      // whole metres, while obsElev keeps the height as it was given.
      AppState& s = window_.state();
      s.obsLat = n.lat;
      s.obsLon = n.lon;
      s.obsLatWgs = static_cast<float>(mapPos.lat);
      s.obsLonWgs = static_cast<float>(mapPos.lon);
      s.obsElev = n.elevation;
      s.viewTitle = n.name + " (" + QString::number(static_cast<int>(RoundHalfEven(n.elevation))) + "m) からのパノラマ";
      screen_.Discard();
      window_.SetScreenMode(kPanoramaScreen);
      panorama_.DrawPanorama();
      break;
    }
    case BirdPointAction::kGoogleEarth:
      WriteAndOpenKml(n.lat, n.lon, screen_.renderer().Camera().direction, QStringLiteral("1000"));
      break;
    case BirdPointAction::kSmallMap: {
      SmallMapRequest request;
      // Only the first point is filled in; no bearing is set.
      request.mode = 1;
      request.p1Lat = static_cast<float>(mapPos.lat);
      request.p1Lon = static_cast<float>(mapPos.lon);
      column_.ShowSmallMap(request);
      break;
    }
    case BirdPointAction::kBackToMap:
      // The map screen must be showing before the map is moved, so the mode change comes first.
      BackToMap();
      column_.MoveMapTo(mapPos, kPointMapZoom);
      break;
    case BirdPointAction::kBirdsEye:
    case BirdPointAction::kNone:
      break;
  }
}

}  // namespace tnb
