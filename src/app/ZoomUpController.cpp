/*
 * Turns a viewing direction and tilt into a rendered picture. They come from a right click in the
 * armed frame or from a re-aim on the camera screen; Render joins them with the controls' settings
 * into one request, a worker thread draws it, and Finish takes the result over when the watcher
 * signals the end. The flag rendering_ is set from the start of the work until Finish, and
 * relabelling, saving, clearing and leaving are refused meanwhile, because the worker is using the
 * same engine. New labels and a new ruler are drawn through the engine directly, without the
 * worker.
 */
#include "app/ZoomUpController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include "app/MainWindow.h"
#include "app/PanoramaController.h"
#include "geo/Numeric.h"
#include "mapview/MapControlPanel.h"
#include "mapview/SmallMapWindow.h"
#include "output/SaveJpegDialog.h"
#include "output/ZoomUpExport.h"
#include "render/LabelMenuDialog.h"
#include "render/PanoramaScreen.h"
#include "shell/ImageBox.h"
#include "zoomup/CameraControlPanel.h"
#include "zoomup/ZoomLens.h"
#include "zoomup/ZoomUpScreen.h"

namespace tnb {
namespace {

constexpr int kDaySky = 0;  // skyMode

// The number of a list item ("1000 " → 1000).
float ItemValue(const QComboBox* combo) { return combo->currentText().trimmed().toFloat(); }

}  // namespace

ZoomUpController::ZoomUpController(MainWindow& window, MapControlPanel& column)
    : QObject(&window),
      window_(window),
      column_(column),
      panorama_(*window.panoramaScreen()),
      screen_(*window.zoomUpScreen()),
      state_(window.state()),
      engine_(std::make_unique<ZoomUpEngine>(window.paths())) {
  engine_->SetProgressCallback([this](int percent) { window_.ShowProgress(percent); });
  // The screen gets a bare pointer; the controller remains the owner of the engine.
  screen_.AttachEngine(engine_.get());
  connect(&watcher_, &QFutureWatcher<ZoomResult>::finished, this, &ZoomUpController::Finish);

  // As a child of the picture, the frame takes its geometry in the picture's own pixels, the same
  // coordinates as the mouse events filtered below.
  frame_ = new QWidget(panorama_.picture_);
  frame_->setObjectName(QStringLiteral("zoomUpFrame"));
  frame_->setStyleSheet(QStringLiteral("#zoomUpFrame { border: 2px solid rgb(255,0,0); background: transparent; }"));
  // The frame lies under the pointer, so moves, wheel turns and clicks have to pass through it to
  // reach the picture's event filter.
  frame_->setAttribute(Qt::WA_TransparentForMouseEvents);
  frame_->setAttribute(Qt::WA_StyledBackground);
  frame_->hide();
  panorama_.cameraMark_->installEventFilter(this);
  panorama_.picture_->installEventFilter(this);

  connect(&screen_, &ZoomUpScreen::renderRequested, this, &ZoomUpController::Render);
  // The new aim is stored before Render reads it. If Render refuses, the aim stays stored but the
  // panorama is not turned.
  connect(&screen_, &ZoomUpScreen::reaimed, this, [this](float direction, float tilt) {
    direction_ = direction;
    tilt_ = tilt;
    if (!Render()) return;
    // The panorama behind follows the new direction.
    state_.viewAzimuth = direction;
    if (panorama_.ready()) panorama_.CentreOn(direction);
  });
  connect(&screen_, &ZoomUpScreen::relabelRequested, this, [this] {
    // The worker may be writing to the engine, so the request is dropped while a picture is being
    // drawn.
    if (rendering_) return;
    engine_->Relabel(screen_.labelModes());
    ShowWithSky();
  });
  connect(&screen_, &ZoomUpScreen::rulerModeChanged, this, [this](bool magnetic) {
    if (rendering_) return;
    engine_->RedrawRuler(magnetic);
    ShowWithSky();
  });
  screen_.SetSmallMapShownQuery([this] { return column_.smallMap()->isVisible(); });
  connect(&screen_, &ZoomUpScreen::objectMenuRequested, this, &ZoomUpController::OpenLabelMenu);
  connect(&screen_, &ZoomUpScreen::backToPanoramaRequested, this, &ZoomUpController::BackToPanorama);
  connect(&screen_, &ZoomUpScreen::backToMapRequested, this, &ZoomUpController::BackToMap);
  connect(&screen_, &ZoomUpScreen::helpRequested, &column_, &MapControlPanel::OpenHelpPage);
  connect(&screen_, &ZoomUpScreen::saveRequested, this, [this](bool whole) { Save(whole); });
  connect(&screen_, &ZoomUpScreen::googleEarthRequested, this,
          [this] { window_.panoramaController()->ShowObserverInGoogleEarth(); });
  connect(&screen_, &ZoomUpScreen::smallMapRequested, this, [this] {
    SmallMapRequest request;
    request.mode = 1;
    request.p1Lat = state_.obsLatWgs;
    request.p1Lon = state_.obsLonWgs;
    column_.ShowSmallMap(request);
  });

  // The drawing conditions re-render in camera mode.
  CameraControlPanel& c = *window.cameraControls();
  // The same controls float over the panorama while the frame is armed; a change made there must
  // not start a rendering and is read when the next one begins.
  auto inCameraMode = [this] { return state_.screenMode == kCameraScreen; };
  connect(c.cloudSeaCheck_, &QCheckBox::clicked, this, [this, &c, inCameraMode](bool checked) {
    if (!inCameraMode()) return;
    // The eye is the ground height plus the chosen altitude if that box is checked. On ground at
    // 1500, clouds at 2000 are refused, but with 1000 added the eye is at 2500 and they are drawn.
    const float eye = state_.obsElev + (c.aboveCheck_->isChecked() ? ItemValue(c.eyeAltitudeCombo_) : 0.0f);
    if (checked && ItemValue(c.cloudAltitudeCombo_) > eye) {
      Message(QString::fromUtf8(ZoomUpEngine::CloudMessage()));
      // setChecked does not emit clicked, so taking the tick back does not run this handler again.
      c.cloudSeaCheck_->setChecked(false);
      return;
    }
    Render();
  });
  connect(c.cloudAltitudeCombo_, &QComboBox::activated, this, [this, &c, inCameraMode] {
    if (inCameraMode() && c.cloudSeaCheck_->isChecked()) Render();
  });
  connect(c.aboveCheck_, &QCheckBox::clicked, this, [this, inCameraMode] {
    if (inCameraMode()) Render();
  });
  connect(c.eyeAltitudeCombo_, &QComboBox::activated, this, [this, &c, inCameraMode] {
    if (inCameraMode() && c.aboveCheck_->isChecked()) Render();
  });
  connect(c.penWidthCombo_, &QComboBox::activated, this, [this, inCameraMode] {
    if (inCameraMode()) Render();
  });
  connect(c.focalLengthEdit_, &QLineEdit::returnPressed, this, [this, inCameraMode] {
    if (inCameraMode()) Render();
  });
}

// The worker holds a plain pointer to the engine, so it has to end before engine_ is destroyed.
ZoomUpController::~ZoomUpController() { watcher_.waitForFinished(); }

void ZoomUpController::Message(const QString& text) {
  if (message_) message_(text);
  else QMessageBox::information(&window_, QStringLiteral("Tenbora"), text);
}

// Arming does not show the frame yet; it appears with the first mouse move or wheel turn over the
// picture.
void ZoomUpController::ArmFrame(bool armed) {
  armed_ = armed;
  // While the frame is armed the drawing conditions (the lens) float over the panorama too.
  if (state_.screenMode == kPanoramaScreen) {
    window_.cameraControls()->setVisible(armed);
    if (armed) window_.cameraControls()->raise();
  }
  if (!armed) frame_->hide();
}

// Half the angle of view is the arctangent of half the film width over the lens length, turned
// into panorama pixels. With a lens as long as that half width it is 45°, so at 20 pixels per
// degree halfW is 900 and the frame 1800 wide. The height uses the half width scaled by h / w: for
// an area twice as wide as high, 26.57° gives 531.
void ZoomUpController::DrawFrame(QPoint pixel) {
  const double f = window_.cameraControls()->focalLength();
  // Until the camera screen has a picture size, the area is estimated from the window less the
  // screen's column.
  const QSize area = screen_.pictureSize().isEmpty()
                         ? QSize(window_.width() - ZoomUpScreen::kColumnWidth, window_.height())
                         : screen_.pictureSize();
  const double w = area.width(), h = area.height();
  const double deg = 180 / 3.14159265358979323846;
  const int halfW = Trunc(std::atan(kFilmHalfWidthMm / f) * deg * state_.pxPerDeg);
  const int halfH = Trunc(std::atan(h / w * kFilmHalfWidthMm / f) * deg * state_.pxPerDeg);
  frame_->setGeometry(pixel.x() - halfW, pixel.y() - halfH, 2 * halfW, 2 * halfH);
  frame_->show();
  frame_->raise();
}

// Returning false lets the watched widget handle the event as usual; true keeps it from the
// widget.
bool ZoomUpController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panorama_.cameraMark_ && event->type() == QEvent::MouseButtonPress) {
    ArmFrame(!armed_);
    return false;
  }
  if (watched != panorama_.picture_ || !armed_ || !panorama_.ready()) return false;
  switch (event->type()) {
    case QEvent::MouseMove:
      DrawFrame(static_cast<QMouseEvent*>(event)->position().toPoint());
      return false;
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      // A turn counts as one step whatever its size, and a purely sideways turn as none.
      const int steps = e->angleDelta().y() > 0 ? 1 : (e->angleDelta().y() < 0 ? -1 : 0);
      CameraControlPanel& c = *window_.cameraControls();
      c.SetFocalLength(LensAfterWheel(static_cast<int>(c.focalLength()), steps));
      // The frame's size depends on the lens, so it is redrawn at once, without waiting for a
      // mouse move.
      DrawFrame(e->position().toPoint());
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::RightButton) return false;
      StartFromPanorama(e->position().toPoint());
      return true;
    }
    case QEvent::Leave:
      // The frame stays armed and returns with the next move over the picture.
      frame_->hide();
      return false;
    default:
      return false;
  }
}

void ZoomUpController::StartFromPanorama(QPoint pixel) {
  if (rendering_ || !panorama_.ready()) return;
  const int full = 360 * state_.pxPerDeg;
  // The column is wrapped into one full turn. At 20 pixels per degree a turn is 7200: scrolled to
  // 7100, a click at 300 gives 7400, hence column 200 or 10°. Adding full before the second
  // remainder keeps a negative sum in range: −50 becomes 7150.
  const int column = ((pixel.x() + state_.scrollX) % full + full) % full;
  const int horizonRow = window_.panoramaController()->lastResult().geometry.horizonRow;
  direction_ = static_cast<float>(column) / state_.pxPerDeg;
  // Rows count downwards, so a pixel above the horizon gives a positive tilt: 100 rows above it at
  // 20 pixels per degree is 5°. Lower aims stop at kMinTilt.
  tilt_ = std::max(kMinTilt, static_cast<float>(horizonRow - pixel.y()) / state_.pxPerDeg);
  // The framed part of the panorama, stretched over the picture area while the zoom-up is drawn.
  const QImage preview = frame_->isVisible() ? panorama_.picture_->image().copy(frame_->geometry()) : QImage();
  ArmFrame(false);
  // The picture starts from the ground height. setChecked does not emit clicked, so this does not
  // start a rendering of its own.
  window_.cameraControls()->aboveCheck_->setChecked(false);
  window_.SetScreenMode(kCameraScreen);
  screen_.ShowPreview(preview);
  Render();
}

// Until the checks on the lens and the clouds have passed, rendering_ stays false, so a refused
// start leaves the controller ready for another try.
bool ZoomUpController::Render() {
  if (rendering_) return false;
  CameraControlPanel& c = *window_.cameraControls();
  // The lens field takes a positive whole number of millimetres only.
  bool ok = false;
  // Text such as "50.5" or "0" is refused, and the field goes back to the lens of the last
  // finished picture, or 100 before the first.
  const int focal = c.focalLengthEdit_->text().trimmed().toInt(&ok);
  if (!ok || focal <= 0) {
    Message(QString::fromUtf8("レンズ長には正の整数（mm）を入力してください"));
    c.focalLengthEdit_->setText(QString::number(renderedFocal_));
    return false;
  }
  // All settings are gathered here into a value that the worker gets as its own copy, so it need
  // not read the controls while the user changes them.
  ZoomRequest rq;
  ZoomCamera& cam = rq.camera;
  cam.obsLat = state_.obsLat;
  cam.obsLon = state_.obsLon;
  cam.groundElev = state_.obsElev;
  cam.altitudeAbove = c.aboveCheck_->isChecked() ? ItemValue(c.eyeAltitudeCombo_) : 0.0f;
  cam.direction = direction_;
  cam.tilt = tilt_;
  cam.focal = focal;
  cam.distance = screen_.drawingDistance();
  cam.cloudAlt = c.cloudSeaCheck_->isChecked() ? ItemValue(c.cloudAltitudeCombo_) : kCloudOff;
  const QSize size = screen_.pictureSize();
  // A screen not yet laid out may report a tiny or empty size; the picture gets at least 100
  // pixels each way.
  cam.width = std::max(100, size.width());
  cam.height = std::max(100, size.height());
  rq.drawStyle = screen_.drawStyle();
  // The first list entry has index 0 and means width 1.
  rq.penWidth = c.penWidthCombo_->currentIndex() + 1;
  rq.magnetic = screen_.magnetic();
  rq.labels = screen_.labelModes();
  rq.viewTitle = state_.viewTitle;
  rq.landmark = state_.landmark;
  rq.seed = QRandomGenerator::global()->generate64();
  // The cloud box makes the same test when it is ticked, but the eye can also sink below the
  // clouds later, for example when the altitude box is cleared.
  if (cam.CloudsOn() && cam.cloudAlt > cam.groundElev + cam.altitudeAbove) {
    Message(QString::fromUtf8(ZoomUpEngine::CloudMessage()));
    return false;
  }
  state_.drawStyle = static_cast<uint8_t>(rq.drawStyle);
  // The sky follows the sun's or the moon's path only while the sun-and-moon data are shown.
  if (!panorama_.sunMoonDataChecked()) state_.skyMode = kDaySky;
  rq.skyMode = state_.skyMode;
  rq.darkFactor = state_.darkFactor;
  // Set before the worker starts, so that a second call is turned away.
  rendering_ = true;
  screen_.SetBusy(true);
  window_.ShowProgress(0);
  ZoomUpEngine* engine = engine_.get();
  watcher_.setFuture(QtConcurrent::run([engine, rq] { return engine->Render(rq); }));
  return true;
}

// Called through the watcher's finished signal. The flag is cleared before any message, because a
// modal box runs its own event loop and requests can arrive during it.
void ZoomUpController::Finish() {
  const ZoomResult r = watcher_.result();
  rendering_ = false;
  screen_.SetBusy(false);
  window_.ShowProgress(-1);
  if (r.outcome == ZoomOutcome::CloudsAboveEye) Message(QString::fromUtf8(ZoomUpEngine::CloudMessage()));
  // Other outcomes leave the shown picture and the remembered lens as they were.
  if (r.outcome == ZoomOutcome::Drawn) {
    state_.darkFactor = engine_->LastRequest().darkFactor;  // the renderer's darkening for the sky mode
    renderedFocal_ = engine_->Camera().focal;
    screen_.SetRenderedFocal(renderedFocal_);
    // If another screen has been opened meanwhile, the result stays in the engine unshown.
    if (state_.screenMode == kCameraScreen) ShowWithSky();
  }
  // Emitted for a failed rendering too, so receivers cannot take it as proof of a new picture.
  emit zoomUpShown();
}

// The overlay paints into the engine's working picture, so it has to run before the screen shows
// it. Without an overlay, or when it returns nothing, an empty path replaces the one from the
// previous picture.
void ZoomUpController::ShowWithSky() {
  std::optional<ZoomSkyPath> sunPath;
  if (skyOverlay_) sunPath = skyOverlay_(engine_->WorkingForWriting(), engine_->Camera());
  screen_.SetSunPath(sunPath);
  screen_.ShowRendering();
}

// Finish is delivered by the event loop, so events are processed while waiting; a plain block on
// this thread would never see the flag cleared.
void ZoomUpController::WaitForRendering() {
  while (rendering_) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The direction is stored for the panorama before the switch, so it opens facing where the zoom-up
// last aimed.
void ZoomUpController::BackToPanorama() {
  if (rendering_) return;
  ArmFrame(false);
  engine_->Clear();
  screen_.ClearPicture();
  state_.viewAzimuth = direction_;
  window_.SetScreenMode(kPanoramaScreen);
  if (panorama_.ready()) panorama_.CentreOn(direction_);
}

void ZoomUpController::BackToMap() {
  if (rendering_) return;
  ArmFrame(false);
  engine_->Clear();
  screen_.ClearPicture();
  window_.SetScreenMode(kMapScreen);
}

// The screen mode is left to the caller. During a rendering nothing is cleared.
void ZoomUpController::Discard() {
  if (rendering_) return;
  engine_->Clear();
  screen_.ClearPicture();
}

void ZoomUpController::OpenLabelMenu(int index) {
  if (rendering_ || index < 0 || index >= static_cast<int>(engine_->Points().size())) return;
  // A copy is taken because the menu lets events run and the panorama choice clears the engine
  // before the object is used.
  const LabelCandidate object = engine_->Points()[index];
  // The small map and the jump on the map use this shifted position; the other choices receive the
  // object with its own coordinates.
  const GeoPos mapPos = ShiftToMapDatum(object.lat, object.lon).pos;
  // The menu is told whether a bird's-eye opener has been set.
  switch (LabelMenuDialog::Ask(object, static_cast<bool>(openBirdsEye_), &window_)) {
    case LabelChoice::kPanorama:
      engine_->Clear();
      screen_.ClearPicture();
      window_.SetScreenMode(kPanoramaScreen);
      window_.panoramaController()->StartFromObject(object, direction_);
      break;
    case LabelChoice::kGoogleEarth:
      window_.panoramaController()->ShowObjectInGoogleEarth(object);
      break;
    case LabelChoice::kSmallMap: {
      SmallMapRequest request;
      request.mode = 3;
      request.p1Lat = state_.obsLatWgs;
      request.p1Lon = state_.obsLonWgs;
      request.p2Lat = static_cast<float>(mapPos.lat);
      request.p2Lon = static_cast<float>(mapPos.lon);
      column_.ShowSmallMap(request);
      break;
    }
    case LabelChoice::kBackToMap:
      // The map screen is restored first, then the map moves to the object.
      BackToMap();
      column_.MoveMapTo(mapPos, MapControlPanel::kJumpMapZoom);
      break;
    case LabelChoice::kBirdsEye:
      if (openBirdsEye_) openBirdsEye_(object);
      break;
    case LabelChoice::kNone:
      break;
  }
}

// Returns an empty string, without a dialog, while a picture is being drawn or when there is none.
QString ZoomUpController::Save(bool wholeScreen) {
  if (rendering_ || engine_->Working().isNull()) return QString();
  const QString title = engine_->Title();
  const QImage image = wholeScreen ? window_.grab().toImage()
                                   : ComposeZoomUpExport(screen_.picture_->image(), title);
  return SaveJpegWithDialog(&window_, image, title + ".jpg", window_.paths().userDataFolder);
}

}  // namespace tnb
