/*
 * Runs panoramas from start to finish: it takes a viewpoint from the map column, a summit or a
 * label, stores it in the shared application state, and has the engine draw on a worker thread
 * while the window stays usable. The start methods fill the observer fields and end in
 * DrawPanorama, which copies the inputs into a request; FinishDrawing later takes the result back
 * and gives the strip to the screen. A busy flag spans that gap and turns away new starts, jumps
 * and label menus. Observer positions are held twice, in the datum of the terrain data and in that
 * of the map, and each use has to take the matching pair.
 */
#include "app/PanoramaController.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include "app/MainWindow.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "mapview/MapControlPanel.h"
#include "output/PanoramaExportDialog.h"
#include "render/PanoramaScreen.h"
#include "shell/OptionLists.h"

namespace tnb {

namespace {

constexpr float kEyeAboveGround = 10;           // the eye is 10 m above the given ground
constexpr float kDefaultTargetLat = 35.3597f;   // the panorama faces here without a landmark
constexpr float kDefaultTargetLon = 138.7341f;
// A landmark counts as set only north of this latitude. ClearLandmark zeroes the coordinates, so 0
// fails the test and the default target is used.
constexpr float kLandmarkUsableLat = 20;
constexpr float kDefaultLandmarkHeight = 1000;

}  // namespace

// The window's panorama screen is dereferenced in the initialiser list, so it must exist before
// this controller is built. The window is also the QObject parent and deletes the controller.
PanoramaController::PanoramaController(MainWindow& window, MapControlPanel& column)
    : QObject(&window),
      window_(window),
      column_(column),
      screen_(*window.panoramaScreen()),
      state_(window.state()),
      engine_(std::make_unique<PanoramaEngine>(window.paths())) {
  screen_.AttachState(state_);
  engine_->CreatePictures();
  // Called while the engine works, possibly on the worker thread; ShowProgress accepts calls from
  // any thread, so no queueing is needed here.
  engine_->SetProgressCallback([this](int percent) { window_.ShowProgress(percent); });
  // Finished parts of the strip reach the window through its event loop, as copies.
  engine_->SetStripPartCallback([this](const QImage& part, int firstColumn) {
    // Widgets may only be touched on the GUI thread, hence the queued call. With this controller
    // as context object, calls still pending when it is destroyed are dropped.
    QMetaObject::invokeMethod(
        this, [this, part, firstColumn] { screen_.ShowDrawingPart(part, firstColumn); }, Qt::QueuedConnection);
  });
  connect(&watcher_, &QFutureWatcher<PanoramaResult>::finished, this, &PanoramaController::FinishDrawing);
  connect(column_.panoramaButton_, &QPushButton::clicked, this, &PanoramaController::StartFromPickedPoint);
  // QPushButton reacts to the left button only.
  connect(column_.summitPanoramaButton_, &QPushButton::pressed, this, &PanoramaController::StartFromSummit);
  connect(&screen_, &PanoramaScreen::redrawRequested, this, &PanoramaController::DrawPanorama);
  connect(&screen_, &PanoramaScreen::backToMapRequested, this, &PanoramaController::BackToMap);
  connect(&screen_, &PanoramaScreen::objectMenuRequested, this, &PanoramaController::OpenLabelMenu);
  connect(&screen_, &PanoramaScreen::bandMapRequested, this, &PanoramaController::ShowSmallMapTowards);
  connect(&screen_, &PanoramaScreen::googleEarthRequested, this, &PanoramaController::ShowObserverInGoogleEarth);
  connect(&screen_, &PanoramaScreen::imageSaveRequested, this, &PanoramaController::SavePanoramaImage);
  connect(&screen_, &PanoramaScreen::landmarkPressed, this, [this](bool set) {
    if (set) SetLandmark();
    else ClearLandmark();
  });
}

// The worker holds a bare pointer to the engine, so the engine must outlive the run. The stop
// request comes first to shorten the wait.
PanoramaController::~PanoramaController() {
  engine_->RequestStop();
  watcher_.waitForFinished();
}

// One copy of the sink stays here and the other moves to the screen. With an empty sink, Message
// falls back to a modal box.
void PanoramaController::SetMessageSink(std::function<void(const QString&)> sink) {
  message_ = sink;
  screen_.SetMessageSink(std::move(sink));
}

void PanoramaController::Message(const QString& text) {
  if (message_) message_(text);
  else QMessageBox::information(&window_, QStringLiteral("Tenbora"), text);
}

// ---------------------------------------------------------------- starting

void PanoramaController::StartFromPickedPoint() {
  if (drawing_) return;
  const QString latText = column_.latitudeMemo_->text(), lonText = column_.longitudeMemo_->text();
  const QString elevText = column_.elevationEdit_->text();
  // An empty text would convert to 0 without complaint, so all three must be present before the
  // conversion below.
  if (latText.isEmpty() || lonText.isEmpty() || elevText.isEmpty()) {
    Message(QStringLiteral("地図をクリックして場所を確定してください"));
    return;
  }
  const GeoPos mapPos{latText.toDouble(), lonText.toDouble()};
  // Any result other than 0 refuses the start, and the result stays in the state even then.
  state_.outsideJapan = CheckInJapan(mapPos.lat, mapPos.lon);
  if (state_.outsideJapan != 0) {
    Message(QStringLiteral("海外対応はしていません。"));
    return;
  }
  const QString photo = column_.photoPointName();
  const QString title = photo.isEmpty() ? elevText + QStringLiteral("m地点からのパノラマ")
                                        : photo + QStringLiteral("撮影地点からのパノラマ");
  // The picked point is in the map's datum and is shifted here for the terrain data;
  // StartFromSummit converts the other way.
  StartWithTitle(ShiftToDataDatum(mapPos.lat, mapPos.lon), mapPos, title, elevText);
}

// The direction is handed over through a member that StartWithTitle reads during this synchronous
// call. Resetting it afterwards, even when the start was refused or cancelled, keeps it from
// turning the next ordinary start.
void PanoramaController::StartFromPhotoPoint(std::optional<float> direction) {
  photoAzimuth_ = direction;
  StartFromPickedPoint();
  photoAzimuth_.reset();
}

void PanoramaController::StartFromSummit() {
  if (drawing_ || !column_.nearestSummit()) return;
  screen_.UncheckCloudSea();
  screen_.sunMoonDataCheck_->setChecked(false);
  const PeakRecord& peak = column_.nearestSummit()->peak;
  const GeoPos dataPos{peak.lat, peak.lon};
  const GeoPos mapPos = ShiftToMapDatum(peak.lat, peak.lon).pos;
  StartWithTitle(dataPos, mapPos, PanoramaFromObjectTitle(peak.name, static_cast<float>(peak.elevation)),
                 FormatGeneral(peak.elevation));
}

void PanoramaController::StartWithTitle(const GeoPos& dataPos, const GeoPos& mapPos, const QString& title,
                                        const QString& elevation) {
  const std::optional<PanoramaTitle> answer =
      askTitle_ ? askTitle_(title, elevation) : PanoramaTitleDialog::Ask(title, elevation, &window_);
  // Cancelling leaves the previous observer, title and screen untouched, because nothing has been
  // written to the state yet.
  if (!answer) return;
  // Ground at 1200 m puts the eye at 1210 m. StartFromObject uses the object's elevation without
  // this addition.
  state_.obsElev = answer->groundElevation + kEyeAboveGround;
  state_.obsLat = static_cast<float>(dataPos.lat);
  state_.obsLon = static_cast<float>(dataPos.lon);
  state_.obsLatWgs = static_cast<float>(mapPos.lat);
  state_.obsLonWgs = static_cast<float>(mapPos.lon);
  state_.viewTitle = answer->title;
  // DefaultViewAzimuth reads the observer fields, so they have to be set above this line.
  state_.viewAzimuth = photoAzimuth_ ? *photoAzimuth_ : DefaultViewAzimuth();
  // No candidate has index -1, so the first jump after a fresh start is never taken for a repeat.
  lastJumped_ = -1;
  // The mode must change before drawing, since FinishDrawing shows the strip only in panorama
  // mode.
  window_.SetScreenMode(kPanoramaScreen);
  DrawPanorama();
}

float PanoramaController::DefaultViewAzimuth() const {
  const Landmark& lm = state_.landmark;
  const bool toLandmark = lm.tokyoLat > kLandmarkUsableLat;
  const float lat = toLandmark ? lm.tokyoLat : kDefaultTargetLat;
  const float lon = toLandmark ? lm.tokyoLon : kDefaultTargetLon;
  // Only the azimuth of the sight line is used, so the target height is simply passed as 0.
  return SightLine(state_.obsLat, state_.obsLon, state_.obsElev, lat, lon, 0).azimuth;
}

// ---------------------------------------------------------------- drawing

void PanoramaController::DrawPanorama() {
  if (drawing_) return;
  // The sea of clouds above the eye is drawn without.
  float cloudAlt = screen_.cloudAltitude();
  // With clouds at 1500 m and the eye at 1210 m the altitude becomes 0 and drawing goes on. Clouds
  // exactly at eye level are kept.
  if (cloudAlt > state_.obsElev) {
    Message(QStringLiteral("現在地の高度より雲海設定高度が高いため描画できません\n雲海なしで描画します"));
    screen_.UncheckCloudSea();
    cloudAlt = 0;
  }
  state_.cloudAlt = cloudAlt;
  state_.skyMode = 0;
  state_.drawStyle = static_cast<uint8_t>(screen_.drawStyle());
  PanoramaRequest request;
  request.observer = {state_.obsLat, state_.obsLon, state_.obsElev};
  request.cloudAlt = cloudAlt;
  request.drawStyle = state_.drawStyle;
  request.angle = screen_.viewAngle();
  request.magnetic = screen_.magnetic();
  request.terrainRange = state_.terrainRange;
  request.peakRange = state_.peakRange;
  request.landmark = state_.landmark;
  drawing_ = true;
  screen_.BeginDrawing(state_.viewTitle);
  window_.ShowProgress(0);
  PanoramaEngine* engine = engine_.get();
  // The request is captured by value, so later changes to the state or the controls do not reach a
  // running drawing. The busy flag was set before this, which keeps a second run off the same
  // engine.
  watcher_.setFuture(QtConcurrent::run([engine, request] { return engine->DrawPanorama(request); }));
}

// Runs on the GUI thread when the watcher reports the end. The busy flag is cleared before any
// message or display, so code reached from there may start a new drawing.
void PanoramaController::FinishDrawing() {
  lastResult_ = watcher_.result();
  state_.magDecl = lastResult_.magDecl;
  drawing_ = false;
  window_.ShowProgress(-1);
  if (!lastResult_.cloudMessage.isEmpty()) Message(lastResult_.cloudMessage);
  // Back on the map meanwhile: the picture stays cleared.
  if (state_.screenMode == kPanoramaScreen) {
    // The screen receives pointers to the engine's own strip and candidate list, not copies.
    screen_.ShowPanorama(&engine_->LabelledForWriting(), &engine_->Candidates());
    screen_.CentreOn(state_.viewAzimuth);
  }
  // Emitted even when the user has gone back to the map, so it marks the end of the drawing rather
  // than a visible picture.
  emit panoramaShown();
}

// Draws the labels again with the settings of the last request and returns the engine's own
// picture for writing, so changes made by the caller stay in it.
QImage& PanoramaController::RestoreLabelledStrip() {
  engine_->RedrawLabels(engine_->LastRequest().labels);
  return engine_->LabelledForWriting();
}

// The flag is cleared by FinishDrawing, which arrives through the event loop; blocking on the
// future instead would leave it set for ever. Each pass handles events for at most 20 ms.
void PanoramaController::WaitForDrawing() {
  while (drawing_) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// ---------------------------------------------------------------- the label menu

void PanoramaController::OpenLabelMenu(int index) {
  const std::vector<LabelCandidate>& cands = engine_->Candidates();
  if (drawing_ || index < 0 || index >= static_cast<int>(cands.size())) return;
  // A copy, because the dialog and the actions below can lead to a new drawing while the object is
  // still needed.
  const LabelCandidate object = cands[index];
  const LabelChoice choice =
      chooseLabel_ ? chooseLabel_(object) : LabelMenuDialog::Ask(object, static_cast<bool>(openBirdsEye_), &window_);
  switch (choice) {
    case LabelChoice::kPanorama:
      JumpTo(index);
      break;
    case LabelChoice::kSmallMap:
      ShowSmallMapOf(object);
      break;
    case LabelChoice::kBackToMap: {
      const GeoPos mapPos = ShiftToMapDatum(object.lat, object.lon).pos;
      // Leaving the panorama comes first, so the map is the current screen when it is moved to the
      // object.
      BackToMap();
      column_.MoveMapTo(mapPos, MapControlPanel::kJumpMapZoom);
      break;
    }
    case LabelChoice::kGoogleEarth:
      ShowObjectInGoogleEarth(object);
      break;
    case LabelChoice::kBirdsEye:
      if (openBirdsEye_) openBirdsEye_(object);
      break;
    case LabelChoice::kNone:
      break;
  }
}

void PanoramaController::JumpTo(int index) {
  const std::vector<LabelCandidate>& cands = engine_->Candidates();
  if (drawing_ || index < 0 || index >= static_cast<int>(cands.size())) return;
  const LabelCandidate object = cands[index];
  // A second jump to the same object is ignored.
  if (index == lastJumped_) return;
  lastJumped_ = index;
  StartFromObject(object, std::nullopt);
}

// The state is overwritten before DrawPanorama tests the busy flag, so callers must make sure no
// drawing is running, as JumpTo does. The screen mode is not changed here either; the window must
// already be in panorama mode for the result to appear.
void PanoramaController::StartFromObject(const LabelCandidate& object, std::optional<float> viewAzimuth) {
  state_.obsLat = object.lat;
  state_.obsLon = object.lon;
  state_.obsElev = object.elevation;
  const GeoPos mapPos = ShiftToMapDatum(object.lat, object.lon).pos;
  state_.obsLatWgs = static_cast<float>(mapPos.lat);
  state_.obsLonWgs = static_cast<float>(mapPos.lon);
  state_.viewTitle = PanoramaFromObjectTitle(object.name, object.elevation);
  state_.viewAzimuth = viewAzimuth ? *viewAzimuth : DefaultViewAzimuth();
  PeakRecord record;
  record.name = object.name;
  record.reading = object.reading;
  record.elevation = object.elevation;
  record.lat = object.lat;
  record.lon = object.lon;
  record.kind = object.kind;
  DrawPanorama();
  column_.ShowJumpedPoint(record, mapPos);
}

void PanoramaController::ShowSmallMapTowards(float bearing) {
  SmallMapRequest request;
  // This mode passes one point and a bearing, with the observer in both datums; ShowSmallMapOf
  // uses mode 3 with two points, both in the map's datum.
  request.mode = 2;
  request.p1Lat = state_.obsLatWgs;
  request.p1Lon = state_.obsLonWgs;
  request.viewBearing = bearing;
  request.obsDataLat = state_.obsLat;
  request.obsDataLon = state_.obsLon;
  column_.ShowSmallMap(request);
}

void PanoramaController::ShowSmallMapOf(const LabelCandidate& object) {
  const GeoPos mapPos = ShiftToMapDatum(object.lat, object.lon).pos;
  SmallMapRequest request;
  request.mode = 3;
  request.p1Lat = state_.obsLatWgs;
  request.p1Lon = state_.obsLonWgs;
  request.p2Lat = static_cast<float>(mapPos.lat);
  request.p2Lon = static_cast<float>(mapPos.lon);
  column_.ShowSmallMap(request);
}

// ---------------------------------------------------------------- Google Earth, picture

void PanoramaController::WriteAndOpenKml(const KmlRequest& request, float centreLat, float centreLon) {
  const NearbyNameList names = CollectNamesAround(window_.paths(), centreLat, centreLon, state_.landmark);
  QString error;
  if (!WriteFullKml(window_.paths(), request, names, column_.kmlTrack(), &error)) {
    Message(error);
    return;
  }
  if (openFile_) openFile_(window_.paths().kmlFile);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(window_.paths().kmlFile));
}

void PanoramaController::ShowObserverInGoogleEarth() {
  if (!screen_.ready()) return;
  const GeoPos map = ShiftToMapDatum(state_.obsLat, state_.obsLon).pos;
  KmlRequest request;
  request.viewLat = FormatGeneral(map.lat);
  request.viewLon = FormatGeneral(map.lon);
  // Looks along the middle of the visible part of the strip; the object version uses the object's
  // own azimuth and a closer range.
  request.heading = FormatGeneral(screen_.visibleAzimuths().centre);
  request.range = QStringLiteral("8000");
  WriteAndOpenKml(request, state_.obsLat, state_.obsLon);
}

void PanoramaController::ShowObjectInGoogleEarth(const LabelCandidate& object) {
  const GeoPos map = ShiftToMapDatum(object.lat, object.lon).pos;
  KmlRequest request;
  request.viewLat = FormatGeneral(map.lat);
  request.viewLon = FormatGeneral(map.lon);
  request.heading = FormatGeneral(object.azimuth);
  request.range = QStringLiteral("1000");
  WriteAndOpenKml(request, object.lat, object.lon);
}

// Returns an empty string when no panorama is ready or the layout choice is cancelled.
QString PanoramaController::SavePanoramaImage() {
  if (!screen_.ready()) return {};
  const bool photoViewerVisible = false;  // the photo viewer is not part of this window yet
  const std::optional<PanoramaExportLayout> layout =
      askLayout_ ? askLayout_(lastLayout_) : PanoramaExportDialog::Ask(photoViewerVisible, lastLayout_, &window_);
  if (!layout) return {};
  // Remembered as soon as it is chosen, so it is offered again even if the save dialog is then
  // cancelled.
  lastLayout_ = *layout;
  // The window is grabbed only for the screen layout, and only after the layout dialog has
  // returned; the other layouts pass a null image.
  const QImage screen = *layout == PanoramaExportLayout::kScreen ? window_.grab().toImage() : QImage();
  const QImage picture = ComposePanoramaExport(*layout, screen_.windowPicture(), engine_->Labelled(), screen,
                                               state_.viewTitle, state_.pxPerDeg);
  const QString name = state_.viewTitle + QStringLiteral(".jpg");
  if (saveActions_) return SaveJpegWithDialog(&window_, picture, name, window_.paths().userDataFolder, *saveActions_);
  return SaveJpegWithDialog(&window_, picture, name, window_.paths().userDataFolder);
}

// ---------------------------------------------------------------- back to the map, landmark

void PanoramaController::BackToMap() {
  window_.SetScreenMode(kMapScreen);
  screen_.UncheckCloudSea();
  screen_.ClearPanorama();
  column_.CtrlKeyPressed(std::nullopt);  // closes the small map
}

void PanoramaController::SetLandmark() {
  if (column_.latitudeMemo_->text().isEmpty()) {
    Message(QStringLiteral("ランドマークの緯度、経度を指定してください"));
    return;
  }
  const std::optional<QString> text =
      askHeight_ ? askHeight_() : [this]() -> std::optional<QString> {
        bool ok = false;
        const QString t = QInputDialog::getText(&window_, QStringLiteral("ランドマーク高さ"), QStringLiteral("高さ(m)："),
                                                QLineEdit::Normal, QStringLiteral("1000"), &ok);
        if (!ok) return std::nullopt;
        return t;
      }();
  // Cancelling changes nothing, whereas text that is not a number goes on with the default: " 250
  // " gives 250, "abc" gives 1000.
  if (!text) return;
  bool isNumber = false;
  float height = text->trimmed().toFloat(&isNumber);
  if (!isNumber) {
    Message(QStringLiteral("数値以外の文字が入力されたので1000ｍで描画します"));
    height = kDefaultLandmarkHeight;
  }
  const GeoPos mapPos{column_.latitudeMemo_->text().toDouble(), column_.longitudeMemo_->text().toDouble()};
  // Both datums are stored: the data pair steers DefaultViewAzimuth, the other keeps the point as
  // picked on the map.
  const GeoPos dataPos = ShiftToDataDatum(mapPos.lat, mapPos.lon);
  Landmark& lm = state_.landmark;
  lm.wgsLat = static_cast<float>(mapPos.lat);
  lm.wgsLon = static_cast<float>(mapPos.lon);
  lm.tokyoLat = static_cast<float>(dataPos.lat);
  lm.tokyoLon = static_cast<float>(dataPos.lon);
  lm.groundElev = column_.elevationEdit_->text().toFloat();
  lm.height = height;
  // The page is rebuilt after the fields are complete, so that it is written from the new
  // landmark.
  window_.BuildAndLoadMapPage();
}

void PanoramaController::ClearLandmark() {
  Landmark& lm = state_.landmark;
  // Zero coordinates stand for no landmark. Height and ground elevation keep their old values, so
  // they must not be used to tell whether one is set.
  lm.tokyoLat = lm.tokyoLon = lm.wgsLat = lm.wgsLon = 0;
  window_.BuildAndLoadMapPage();
}

}  // namespace tnb
