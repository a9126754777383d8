/*
 * Builds the one window that holds the map, panorama, camera and bird's-eye screens and decides
 * which of them shows. The constructor finds the data folder, makes the widgets and then the
 * controllers; without a data folder it stops early and the event handlers stay idle. Each change
 * of mode, content or size goes through ApplyScreenMode, which hides what belongs to other modes,
 * lays out the current one and announces it with a signal. The map page itself is loaded at the
 * first show. Keys and hints pass through an application-wide event filter before the controls see
 * them.
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "app/PanoramaController.h"
#include "app/SunMoonController.h"
#include "app/PhotoController.h"
#include "app/PhotoLinkController.h"
#include "app/TrackController.h"
#include "app/ZoomUpController.h"
#include "app/BirdsEyeController.h"
#include "birdseye/BirdsEyeScreen.h"
#include "gps/GpsBarView.h"
#include "gps/TrackDisplay.h"
#include "photos/PhotoFolder.h"
#include "gps/TrackMapView.h"
#include "gps/TrackProfileView.h"
#include "mapview/MapControlPanel.h"
#include "output/SaveJpegDialog.h"
#include "render/PanoramaGeometry.h"
#include "render/PanoramaScreen.h"
#include "shell/ImageBox.h"
#include "shell/MapRulers.h"
#include "shell/NamedWidget.h"
#include "shell/ProgressPanel.h"
#include "shell/ScreenLayout.h"
#include "shell/StartPosition.h"
#include "zoomup/CameraControlPanel.h"
#include "zoomup/ZoomUpScreen.h"

namespace tnb {

namespace {

constexpr int kHintDisplayMs = 10000;

}  // namespace

// The numbered steps depend on their order: the widgets need the paths, the first layout needs the
// widgets, and the map column needs both and the start position. With no data folder the
// constructor returns before any child widget exists.
MainWindow::MainWindow(const QString& programFolder, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QStringLiteral("Tenbora"));
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(11);
  setFont(font);
  setMinimumSize(960, 680);
  setMaximumSize(1920, 1080);
  resize(kDesignWidth, kDesignHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  // 1. Drawing flags.
  state_.panoramaReady = false;
  // 2. Files may be dropped on the window.
  setAcceptDrops(true);
  // 3. The data folder, after a short pause that lets the splash window finish its first paint.
  QThread::msleep(10);
  const std::optional<QString> dataFolder = FindDataFolder(programFolder);
  if (!dataFolder) return;
  // From here on resizeEvent, showEvent and closeEvent do their full work.
  dataFolderFound_ = true;
  // 4. Paths.
  paths_ = AppPaths::ForDataFolder(*dataFolder, programFolder);
  // 5. (The strip pictures belong to the panorama engine, made with the map column below.)
  // 6. Constants.
  state_.peakRange = 200;
  state_.terrainRange = 100;
  state_.waterColour = kWaterColour;
  state_.shoreColour = kShoreColour;
  // 7. The work folder.
  QDir().mkpath(paths_.workFolder);
  // 8. Panels and screens (each with its help texts, option lists and, for the camera's drawing
  // conditions, the lens picture at 100 mm), map mode, initial layout.
  CreateWidgets();
  // The map mode is set before the first layout, which runs on the plain placeholder panels
  // because the real browser and column come in step 12.
  state_.screenMode = kMapScreen;
  ApplyScreenMode();
  // 9. Hint timing: hints appear at once and stay 10 seconds.
  qApp->installEventFilter(this);
  // 10. Start position.
  LoadStartPosition(state_, paths_.startPosition);
  CheckStartPosition(state_);
  // The rulers are drawn from these three members, not from state_, so they have to be filled
  // whenever a start position is loaded.
  mapCentreLat_ = state_.mapLat;
  mapCentreLon_ = state_.mapLon;
  mapZoomShown_ = state_.mapZoom;
  // 11. The user-data folder.
  QDir().mkpath(paths_.userDataFolder);
  // 12. The map screen's browser and control column.
  InstallMapColumn();
}

// The controllers are made in order of need: the panorama before those that take it, track and
// photos before the link between them, and the zoom-up before the bird's-eye controller, whose
// constructor fetches it from this window. InstallMapPanel comes last and puts the finished
// widgets in place.
void MainWindow::InstallMapColumn() {
  auto* column = new MapControlPanel(state_, paths_, mapScreen_);
  column->SetWaitingPanel(waitingPanel_);
  // Gives the map's centre in browser coordinates. With bar 2 starting at x = 500 and bar 0 at y =
  // 300 in the window, the point is (502, 302) less the browser's origin. The browser is looked up
  // at each call, so the one installed later is used.
  column->SetCentreMarkProvider([this] {
    const std::array<QRect, 4> bars = crossBarRects();
    return mapBrowser_->mapFrom(this, QPoint(bars[2].left() + 2, bars[0].top() + 2));
  });
  connect(column, &MapControlPanel::documentComplete, this, &MainWindow::NotifyMapPageLoaded);
  // This signal also records the zoom in savedZoom; pageOpened below only moves the rulers.
  connect(column, &MapControlPanel::zoomOrCentreChanged, this,
          [this](int z, double lat, double lon) { SetMapZoomAndCentre(z, lat, lon); });
  connect(column, &MapControlPanel::pageOpened, this,
          [this](int z, double lat, double lon) { ShowMapView(z, lat, lon); });
  connect(column, &MapControlPanel::downloadBegan, progressPanel_, &QWidget::hide);
  connect(column, &MapControlPanel::mapTilesAvailable, this, [this](bool available) {
    tileNotice_->setVisible(!available);
    if (!available) tileNotice_->raise();
  });
  connect(column, &MapControlPanel::saveMapImageRequested, this, &MainWindow::SaveMapImage);
  panoramaController_ = new PanoramaController(*this, *column);
  auto* sunMoon = new SunMoonController(*this, *column, *panoramaController_);
  trackController_ = new TrackController(*this, *column, *trackDisplay_);
  photoController_ = new PhotoController(*this, *column, *panoramaController_);
  photoLinkController_ = new PhotoLinkController(*this, *column, *trackController_, *photoController_);
  // dropEvent calls the handler only with a non-empty list, so first() has an element.
  SetDropHandler([this](const QStringList& files) {
    // Only the first dropped file is taken: a photo chooses its folder, anything else goes to the track.
    if (IsPhotoFileName(files.first())) {
      SetScreenMode(kMapScreen);
      photoController_->SelectPhoto(files.first());
    } else {
      trackController_->OpenDroppedFile(files.first());
    }
  });
  zoomUpController_ = new ZoomUpController(*this, *column);
  // The sky overlay draws into the zoom-up's working picture through the sun and moon controller
  // made above.
  zoomUpController_->SetSkyOverlay(
      [sunMoon](QImage& working, const ZoomCamera& camera) { return sunMoon->DrawOnZoomUp(working, camera); });
  birdsEyeController_ = new BirdsEyeController(*this, *column, *panoramaController_);
  AddKeyPreviewHandler([this, column](QKeyEvent* e) {
    // Pressing Ctrl closes the small map and, with a bearing under the pointer on the panorama's
    // compass band or the zoom-up's ruler, opens it again with a line in that direction. Letting
    // Ctrl go leaves it alone.
    if (e->type() != QEvent::KeyPress || e->key() != Qt::Key_Control) return false;
    std::optional<SmallMapRequest> request;
    // Modes without a bearing scale give -100. Any negative value means no line, while 0 is a real
    // bearing, due north.
    const float bearing = state_.screenMode == kPanoramaScreen ? panoramaScreen_->bandAzimuth()
                          : state_.screenMode == kCameraScreen ? zoomUpScreen_->rulerAzimuth()
                                                               : -100;
    if (bearing >= 0) {
      const DatumShiftResult observer = ShiftToMapDatum(state_.obsLat, state_.obsLon);
      request = SmallMapRequest{};
      request->mode = 2;
      request->p1Lat = static_cast<float>(observer.pos.lat);
      request->p1Lon = static_cast<float>(observer.pos.lon);
      request->viewBearing = bearing;
      request->obsDataLat = state_.obsLat;
      request->obsDataLon = state_.obsLon;
    }
    // An empty request only closes the small map. The handler returns false so that Ctrl still
    // reaches the focused control.
    column->CtrlKeyPressed(request);
    return false;
  });
  MapPanelHooks hooks;
  hooks.buildAndLoadMapPage = [column] { column->BuildAndLoadMapPage(); };
  hooks.applyPhotoTrackState = [column](bool l, bool p, bool t) { column->ApplyPhotoTrackState(l, p, t); };
  hooks.pickedLatitudeText = [column] { return column->pickedLatitudeText(); };
  hooks.pickedLongitudeText = [column] { return column->pickedLongitudeText(); };
  InstallMapPanel(column->browser(), column, hooks);
}

MainWindow::~MainWindow() {
  // qApp is null once the application object is gone, and then there is no filter left to remove.
  if (qApp) qApp->removeEventFilter(this);
  // A running drawing reports to the progress panel: it stops before the panels go.
  delete panoramaController_;
  // Cleared so that nothing torn down later finds a pointer to the deleted controller.
  panoramaController_ = nullptr;
}

// ---------------------------------------------------------------- widgets

void MainWindow::CreateWidgets() {
  // Siblings made later lie above earlier ones, so the map screen starts at the bottom.
  CreateMapScreen();
  panoramaScreen_ = new PanoramaScreen(this);
  // The drawing conditions belong to the camera screen but float over the panorama screen too.
  cameraControls_ = new CameraControlPanel(paths_.lensPicture, this);
  // The camera controls must exist already, since the zoom-up screen takes them, though their
  // parent at creation is this window.
  zoomUpScreen_ = new ZoomUpScreen(cameraControls_, this);
  birdsEyeScreen_ = new BirdsEyeScreen(paths_, this);

  waitingPanel_ = Named(new QLabel(QString::fromUtf8("お待ちください"), this), "Panel37");
  waitingPanel_->setAlignment(Qt::AlignCenter);
  waitingPanel_->setFrameShape(QFrame::Box);
  waitingPanel_->setAutoFillBackground(true);
  waitingPanel_->resize(160, 40);
  waitingPanel_->hide();

  progressPanel_ = new ProgressPanel(this);
}

void MainWindow::CreateMapScreen() {
  // The browser and column made here are empty panels. They give the layout something to measure
  // until InstallMapPanel replaces them.
  mapScreen_ = NamedPanel(this, "pnlMAP", Qt::white);
  mapBrowser_ = NamedPanel(mapScreen_, "WebBrowser1", QColor(235, 235, 235));
  mapColumn_ = NamedPanel(mapScreen_, "Panel4", QColor(240, 240, 240));
  leftRulerPanel_ = NamedPanel(mapScreen_, "Panel10", Qt::white);
  leftRuler_ = new ImageBox(QStringLiteral("Image12"), leftRulerPanel_);
  bottomRulerPanel_ = NamedPanel(mapScreen_, "Panel15", Qt::white);
  bottomRuler_ = new ImageBox(QStringLiteral("Image13"), bottomRulerPanel_);
  const char* barNames[4] = {"panel11", "panel12", "panel13", "panel14"};
  for (int i = 0; i < 4; ++i) {
    auto* bar = Named(new QFrame(mapScreen_), barNames[i]);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Qt::blue);
    bar->setPalette(pal);
    // Clicks and drags on the cross pass through to the map beneath it; the hint and the tile
    // notice below do the same.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    crossBars_[i] = bar;
  }
  trackDisplay_ = new TrackDisplay(mapScreen_);
  gpsBar_ = trackDisplay_->bar();
  trackProfilePanel_ = trackDisplay_->profile();
  trackMapPanel_ = trackDisplay_->trackMap();
  mapHint_ = Named(new QLabel(QString::fromUtf8("地図をクリックして地点を指定します"), mapScreen_), "MapHint");
  mapHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  mapHint_->adjustSize();
  // Without map tiles the map is plain grey: this line says why.
  tileNotice_ = Named(new QLabel(QString::fromUtf8("地図タイルを取得できません。ネットワーク接続を確認してください。"),
                                 mapScreen_),
                      "TileNotice");
  tileNotice_->setStyleSheet(QStringLiteral("background: #fff3c0; color: #802000; border: 1px solid #c08000; padding: 4px;"));
  tileNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  tileNotice_->adjustSize();
  tileNotice_->hide();
}

// ---------------------------------------------------------------- map screen

void MainWindow::InstallMapPanel(QWidget* browser, QWidget* panel4, MapPanelHooks hooks) {
  // Passing null keeps the present widget, and passing the one already installed must not delete
  // it. The old panel is deleted only after the new one has its parent.
  if (browser && browser != mapBrowser_) {
    browser->setParent(mapScreen_);
    delete mapBrowser_;
    mapBrowser_ = browser;
    // Changing the parent leaves a widget hidden, so it has to be shown explicitly.
    mapBrowser_->show();
  }
  if (panel4 && panel4 != mapColumn_) {
    panel4->setParent(mapScreen_);
    delete mapColumn_;
    mapColumn_ = panel4;
    mapColumn_->show();
  }
  mapHooks_ = std::move(hooks);
  // The rulers, cross and hints lie over the browser.
  leftRulerPanel_->raise();
  // Each raise puts a widget above those raised before, so the tile notice ends on top. This is
  // needed after every exchange, because a newly adopted browser would otherwise cover them.
  bottomRulerPanel_->raise();
  gpsBar_->raise();
  for (QFrame* bar : crossBars_) bar->raise();
  mapHint_->raise();
  tileNotice_->raise();
  // The new widgets have no position of their own yet; the layout gives them one.
  ApplyScreenMode();
}

QRect MainWindow::browserRect() const {
  return QRect(mapBrowser_->mapTo(this, QPoint(0, 0)), mapBrowser_->size());
}

// The bars are children of the map screen, so their corners are converted to window coordinates,
// like browserRect.
std::array<QRect, 4> MainWindow::crossBarRects() const {
  std::array<QRect, 4> r;
  for (int i = 0; i < 4; ++i) r[i] = QRect(crossBars_[i]->mapTo(this, QPoint(0, 0)), crossBars_[i]->size());
  return r;
}

void MainWindow::SetMapZoomAndCentre(int zoom, double centreLat, double centreLon) {
  // savedZoom holds one byte. The clamp turns 300 into 255, where a bare cast would wrap it to 44.
  state_.savedZoom = static_cast<uint8_t>(std::clamp(zoom, 0, 255));
  ShowMapView(zoom, centreLat, centreLon);
}

// Changes only what the rulers show; the zoom kept for saving stays as it was.
void MainWindow::ShowMapView(int zoom, double centreLat, double centreLon) {
  mapZoomShown_ = std::clamp(zoom, 0, 255);
  mapCentreLat_ = centreLat;
  mapCentreLon_ = centreLon;
  DrawMapRulers();
}

void MainWindow::BuildAndLoadMapPage() {
  // With a hook the column reports the loaded page later through documentComplete. Without one the
  // report is queued, so it arrives after the current event has been handled.
  if (mapHooks_.buildAndLoadMapPage) {
    mapHooks_.buildAndLoadMapPage();
  } else {
    // No map page in this window: the start is complete once the window is shown.
    QTimer::singleShot(0, this, &MainWindow::NotifyMapPageLoaded);
  }
}

void MainWindow::NotifyMapPageLoaded() {
  // Later page loads also arrive here, but firstPageLoaded is emitted once in the window's life.
  if (firstPageLoadedSent_) return;
  firstPageLoadedSent_ = true;
  emit firstPageLoaded();
}

// Needs the ruler panels and cross bars in their final places, since the picture sizes and the
// centre marks are read from them.
void MainWindow::DrawMapRulers() {
  QImage left(leftRulerPanel_->size(), QImage::Format_RGB32);
  QImage bottom(bottomRulerPanel_->size(), QImage::Format_RGB32);
  // A panel with zero width or height gives a null image, and then the old ruler pictures stay.
  if (left.isNull() || bottom.isNull()) return;
  const int zoom = mapZoomShown_;
  DrawLeftRuler(left, zoom, mapCentreLat_, crossBars_[0]->y() + 1);
  DrawBottomRuler(bottom, zoom, mapCentreLat_, crossBars_[3]->x() + 1);
  leftRuler_->setGeometry(0, 0, left.width(), left.height());
  bottomRuler_->setGeometry(0, 0, bottom.width(), bottom.height());
  leftRuler_->setImage(left);
  bottomRuler_->setImage(bottom);
}

const QImage& MainWindow::leftRulerImage() const { return leftRuler_->image(); }
const QImage& MainWindow::bottomRulerImage() const { return bottomRuler_->image(); }

// Places the viewer near the bottom of the display, half as high as the window. With a window 800
// high on a display 1080 high, h is 400 and the top is 1080 - 400 - 40 = 640. Without any screen
// the window's own size stands in.
QRect MainWindow::PhotoViewerGeometry() const {
  const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect screenRect = scr ? scr->geometry() : QRect(0, 0, width(), height());
  const int h = height() / 2;
  return QRect(1, screenRect.height() - h - 40, screenRect.width() - mapColumn_->width(), h);
}

// ---------------------------------------------------------------- layout

void MainWindow::SetScreenMode(int mode) {
  state_.screenMode = mode;
  ApplyScreenMode();
}

void MainWindow::SetViewContent(const ViewContent& content) {
  content_ = content;
  ApplyScreenMode();
}

void MainWindow::SetPhotoViewerOpen(bool open) {
  if (content_.photoViewerOpen == open) return;
  content_.photoViewerOpen = open;
  // Only the map layout gives room to the viewer. In other modes the flag is kept and takes effect
  // when the map is next laid out.
  if (state_.screenMode == kMapScreen) ApplyScreenMode();
}

void MainWindow::ApplyScreenMode() {
  // A layout asked for before the widgets are made has nothing to arrange.
  if (!mapScreen_) return;
  const int mode = state_.screenMode;
  // Common steps: hide what belongs to the other modes.
  for (ViewScreen* screen : std::initializer_list<ViewScreen*>{panoramaScreen_, zoomUpScreen_, birdsEyeScreen_})
    screen->PrepareLayout(mode, content_);
  // Hidden in every mode here; LayoutMapMode shows it again.
  mapHint_->hide();
  progressPanel_->move((mapBrowser_->width() - progressPanel_->width()) / 2, 330);
  // Every layout hides the progress panel, so a mode change has to come before the first progress
  // report of a drawing, not after it.
  progressPanel_->hide();
  waitingPanel_->move((mapBrowser_->width() - waitingPanel_->width()) / 2 + 20, 330);

  const ScreenContext context{width(), height(), state_, content_, panoramaScreen_->shortHints()};
  switch (mode) {
    case kMapScreen:
      LayoutMapMode();
      break;
    case kPanoramaScreen:
      LayoutPanoramaMode();
      break;
    case kCameraScreen:
      mapScreen_->hide();
      panoramaScreen_->SetControlColumnWidth(150);
      zoomUpScreen_->LayOut(context);
      // Centred again on the zoom-up picture, whose width is known only after LayOut.
      progressPanel_->move((zoomUpScreen_->pictureWidth() - progressPanel_->width()) / 2, 330);
      break;
    case kBirdsEyeScreen:
      mapScreen_->hide();
      cameraControls_->hide();  // they belong to the panorama and camera screens
      birdsEyeScreen_->LayOut(context);
      break;
    default:
      break;
  }
  // Raised after the layout, so that no screen just shown covers the two panels.
  waitingPanel_->raise();
  progressPanel_->raise();
  update();
  // Sent last, when listeners can rely on the new geometry.
  emit screenModeApplied(mode);
}

void MainWindow::LayoutMapMode() {
  const int cw = width(), ch = height();
  mapScreen_->setGeometry(0, 0, cw, ch);
  // The column is placed first, because the map layout below is computed from its width.
  mapColumn_->setGeometry(cw - kPanel4Width, 0, kPanel4Width, ch);
  // The map gives its lower half to the photo viewer while the viewer is shown.
  const bool viewerBelow = (content_.photosListed || content_.linkedPhotos) && content_.photoViewerOpen;
  // Returns the rectangles for everything left of the column. Its viewer flag needs both photos to
  // show and an open viewer, so an open viewer without photos leaves the map at full height.
  const MapLayout m = ComputeMapLayout(cw, ch, mapColumn_->width(), viewerBelow, content_.trackPoints);
  mapBrowser_->setGeometry(m.browser);
  leftRulerPanel_->setGeometry(m.leftRuler);
  bottomRulerPanel_->setGeometry(m.bottomRuler);
  gpsBar_->setGeometry(m.gpsBar);
  // The GPS bar and the bottom ruler exclude each other: exactly one of them is visible.
  gpsBar_->setVisible(m.gpsBarShown);
  bottomRulerPanel_->setVisible(!m.gpsBarShown);
  for (int i = 0; i < 4; ++i) crossBars_[i]->setGeometry(m.crossBars[i]);
  // Centred on the map's centre and moved 16 px to the right: centre 500 and width 200 give x =
  // 416.
  mapHint_->move(m.centreX - mapHint_->width() / 2 + 16, 5);
  mapHint_->show();
  tileNotice_->move(m.centreX - tileNotice_->width() / 2 + 16, 30);
  // No sun-and-moon views on the map.
  panoramaScreen_->ClearSunMoonChecks();
  cameraControls_->hide();
  // The profile ends 25 px above the browser's lower edge: browser height 700 and panel height 150
  // give y = 525. The track map stands 10 px to its right at the same height.
  trackProfilePanel_->move(35, m.browser.height() - trackProfilePanel_->height() - 25);
  trackMapPanel_->move(trackProfilePanel_->x() + trackProfilePanel_->width() + 10, trackProfilePanel_->y());
  // Must follow the placing of panels and bars, whose sizes and positions it reads.
  DrawMapRulers();
  // The hook is still empty during the first layout in the constructor.
  if (mapHooks_.applyPhotoTrackState)
    mapHooks_.applyPhotoTrackState(content_.linkedPhotos, content_.photosListed, content_.trackLoaded());
  mapScreen_->show();
}

void MainWindow::LayoutPanoramaMode() {
  mapScreen_->hide();
  cameraControls_->aboveCheck_->setChecked(false);
  panoramaScreen_->LayOut(ScreenContext{width(), height(), state_, content_, panoramaScreen_->shortHints()});
  // Read after LayOut, which settles the width for this window size.
  const int w = panoramaScreen_->pictureWidth();
  progressPanel_->move((w - progressPanel_->width()) / 2, 330);
  // The controls start hidden but already get their place beside the picture, ready for when they
  // are shown over the panorama.
  cameraControls_->hide();
  cameraControls_->move(width() - ZoomUpScreen::kColumnWidth + 10, 125);
}

// ---------------------------------------------------------------- lens

double MainWindow::lensFocalLength() const { return cameraControls_->focalLength(); }

void MainWindow::SetLensFocalLength(double focalLength) { cameraControls_->SetFocalLength(focalLength); }

// ---------------------------------------------------------------- progress, keys, drops

void MainWindow::ShowProgress(int percent) { progressPanel_->ShowProgress(percent); }

// Handlers are asked in the order they were added, and the first that returns true ends the
// search.
void MainWindow::AddKeyPreviewHandler(std::function<bool(QKeyEvent*)> handler) {
  keyHandlers_.push_back(std::move(handler));
}

void MainWindow::SetDropHandler(std::function<void(const QStringList&)> handler) {
  dropHandler_ = std::move(handler);
}

// Installed on the application, so it receives the events of every object in the program.
// Returning true stops the event; all others go on to the base class.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ToolTip)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keeps out objects that are not widgets and widgets of other windows, such as separate dialogs.
  if (!widget || widget->window() != this) return QWidget::eventFilter(watched, event);
  if (type == QEvent::ToolTip) {
    // Hints appear at once and stay for 10 seconds.
    if (widget->toolTip().isEmpty()) return QWidget::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), kHintDisplayMs);
    // Stops Qt from showing the same hint again with its own display time.
    return true;
  }
  // Key preview: the window's handlers see a key once, before the focused control.
  // An unhandled key travels on to the parents of its control with the same event object;
  // that is the same key, not a new one.
  auto* key = static_cast<QKeyEvent*>(event);
  // With the focus in an edit field, a key may go from the field to its panel and then to the
  // window. Only the first of these passes reaches the handlers, otherwise one press of Ctrl would
  // be handled several times.
  if (key == lastPreviewedKey_ && lastPreviewedWidget_ && widget->isAncestorOf(lastPreviewedWidget_))
    return QWidget::eventFilter(watched, event);
  lastPreviewedKey_ = key;
  lastPreviewedWidget_ = widget;
  for (const auto& handler : keyHandlers_)
    if (handler && handler(key)) return true;
  return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is accepted at this stage; dropEvent sorts out those that are local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  // A drop of web links alone leaves the list empty, and the handler is not called.
  if (!files.isEmpty() && dropHandler_) dropHandler_(files);
  event->acceptProposedAction();
}

// ---------------------------------------------------------------- show, resize, close

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing the window again after it was hidden must not reset the map, so the rest runs only
  // once.
  if (firstShown_ || !dataFolderFound_) return;
  firstShown_ = true;
  // The start position is read afresh here, and the ruler values are copied again before the page
  // is built.
  LoadStartPosition(state_, paths_.startPosition);
  CheckStartPosition(state_);
  mapCentreLat_ = state_.mapLat;
  mapCentreLon_ = state_.mapLon;
  mapZoomShown_ = state_.mapZoom;
  DrawMapRulers();
  BuildAndLoadMapPage();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!dataFolderFound_) return;
  // Each resize returns the panorama scale to 25 px/°, before the layout that is given the state.
  state_.pxPerDeg = 25;
  ApplyScreenMode();
  // Comes after the layout, so that a listener drawing its picture again finds the new size.
  emit resizedInMode(state_.screenMode);
}

// Without the hooks the picked position is passed on as empty text. The tnb:: prefix is needed
// because this method hides the free function of the same name.
bool MainWindow::SaveStartPosition() {
  const QString lat = mapHooks_.pickedLatitudeText ? mapHooks_.pickedLatitudeText() : QString();
  const QString lon = mapHooks_.pickedLongitudeText ? mapHooks_.pickedLongitudeText() : QString();
  return tnb::SaveStartPosition(state_, lat, lon, paths_.dataFolder, paths_.startPosition);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The result is not used: the window closes even when the position could not be saved.
  if (dataFolderFound_) SaveStartPosition();
  event->accept();
}

// ---------------------------------------------------------------- map export

QImage MainWindow::ComposeMapImage() {
  // At least one pixel each way keeps the image valid for the painter, even if the column is as
  // wide as the window.
  const int w = std::max(1, width() - mapColumn_->width());
  const int h = std::max(1, height());
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Grabs the window as it appears left of the column, so the rulers, the cross and any visible
  // hint are part of the picture.
  painter.drawPixmap(0, 0, grab(QRect(0, 0, w, h)));
  return image;
}

void MainWindow::SaveMapImage() {
  const QImage image = ComposeMapImage();
  SaveJpegWithDialog(this, image, QString::fromUtf8("地図.jpg"), paths_.userDataFolder);
}

}  // namespace tnb
