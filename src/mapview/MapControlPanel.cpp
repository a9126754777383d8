/*
 * Builds the side panel and drives the map page from it. Clicks, photo points, search results and
 * track points each fill the same text boxes and the current position, kept both in the map's
 * datum and in that of the data files. Page changes arrive through MapBridge as field
 * notifications, are read back asynchronously and interpreted into clicks, zoom and centre
 * changes. In the other direction the panel rewrites and reloads the page or sends it one-line
 * scripts. The map state map_ outlives a page, so that centre, zoom and markers can be carried
 * into the next one.
 */
#include "mapview/MapControlPanel.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include "geo/FieldSplitter.h"
#include "kml/KmlWriter.h"
#include "geo/Numeric.h"
#include "mapview/HelpWindow.h"
#include "mapview/MainMapPage.h"
#include "mapview/MapBridge.h"
#include "mapview/RouteMapPage.h"
#include "mapview/SmallMapWindow.h"
#include "search/SearchDialog.h"
#include "shell/NamedWidget.h"

namespace tnb {

namespace {
const char* kYellow = "QGroupBox { background: #ffff80; border: 1px solid #a0a060; margin-top: 14px; }"
                      "QGroupBox::title { subcontrol-origin: margin; left: 6px; }";
// The distance read-out sits below the last control, at the column's foot when that is lower.
constexpr int kReadoutTop = 654;
}  // namespace

// The browser view is created as a child of the panel's parent, beside the panel, while the
// bridge, search dialog and small map belong to the panel. CreateControls must run before the
// connections below, whose slots use the controls.
MapControlPanel::MapControlPanel(AppState& state, const AppPaths& paths, QWidget* parent)
    : QWidget(parent), state_(state), paths_(paths), services_(ServiceSettings::Load(paths.workFolder)) {
  setObjectName(QStringLiteral("Panel4"));
  setFixedWidth(kWidth);
  setAutoFillBackground(true);
  mapView_ = Named(new QWebEngineView(parent), "WebBrowser1");
  bridge_ = new MapBridge(mapView_, this);
  search_ = new SearchDialog(paths_.nationalSummits, paths_.municipalities, this);
  smallMap_ = new SmallMapWindow(paths_.dataFolder, paths_.smallMapPage, services_, this);
  // Default sink: a message box on the window. SetMessageSink replaces it, so messages should go
  // through Message() and not straight to QMessageBox.
  message_ = [this](const QString& text) { QMessageBox::information(window(), QStringLiteral("メッセージ"), text); };
  // The point from which the distance read-out is measured, recomputed on each call so that it
  // follows a resized view. A view of 800 by 600 gives (393, 300).
  centreMark_ = [this] { return QPoint(mapView_->width() / 2 - 7, mapView_->height() / 2); };
  CreateControls();

  connect(bridge_, &MapBridge::CommandStateChange, this, &MapControlPanel::ReadPageFieldsOnChange);
  // Override cursors stack in Qt. The flag ensures that one is pushed even when several loads
  // begin before one completes, so a single restore is enough.
  connect(bridge_, &MapBridge::DownloadBegin, this, [this] {
    if (!waitCursor_) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      waitCursor_ = true;
    }
    emit downloadBegan();
  });
  // Comes after failed loads as well, so the waiting panel and the wait cursor go away whatever
  // the outcome.
  connect(bridge_, &MapBridge::DownloadComplete, this, [this] {
    if (waitingPanel_) waitingPanel_->hide();
    if (waitCursor_) {
      QApplication::restoreOverrideCursor();
      waitCursor_ = false;
    }
  });
  connect(bridge_, &MapBridge::TilesAvailable, this, &MapControlPanel::mapTilesAvailable);
  // Only a successful load sets pageShown_, which enables the scripts of MoveMapTo and
  // CentreMapOn. The input widget is looked up again here because the browser may have replaced it
  // during the load.
  connect(bridge_, &MapBridge::DocumentComplete, this, [this](bool ok) {
    WatchBrowserInput();
    if (ok) {
      pageShown_ = true;
      RestoreMarkers();
    }
    emit documentComplete(ok);
  });
  mapView_->installEventFilter(this);
  WatchBrowserInput();
}

// A panel destroyed in the middle of a load would otherwise leave the whole application with the
// wait cursor.
MapControlPanel::~MapControlPanel() {
  if (waitCursor_) QApplication::restoreOverrideCursor();
}

// The search dialog and the small map hold sinks of their own, so each of them has to be given the
// new one too.
void MapControlPanel::SetMessageSink(std::function<void(const QString&)> sink) {
  message_ = sink;
  search_->SetMessageSink(sink);
  smallMap_->SetMessageSink(sink);
}

void MapControlPanel::Message(const QString& text) { message_(text); }

// Places the controls at fixed pixel positions. Some share a place on purpose: the clear button
// and its label occupy the same rows as the photo button and folder label, and
// ApplyPhotoTrackState shows one set or the other.
void MapControlPanel::CreateControls() {
  const int w = kWidth - 10;
  helpIcon_ = Named(new QToolButton(this), "Image11");
  helpIcon_->setText(QStringLiteral("?"));
  helpIcon_->setToolTip(QStringLiteral("操作マニュアルを表示"));
  helpIcon_->setGeometry(kWidth - 30, 4, 24, 24);
  connect(helpIcon_, &QToolButton::clicked, this, &MapControlPanel::OpenHelpPage);

  pointGroup_ = Named(new QGroupBox(QStringLiteral("クリックした地点のデータ"), this), "GroupBox2");
  pointGroup_->setStyleSheet(QString::fromLatin1(kYellow));
  pointGroup_->setGeometry(5, 28, w, 104);
  // The three arrays run in parallel: entry i of each describes the same row. The rows are 26
  // pixels apart, at y = 24, 50 and 76 inside the group.
  const char* captions[] = {"緯度", "経度", "標高(m)"};
  QLineEdit** edits[] = {&latitudeMemo_, &longitudeMemo_, &elevationEdit_};
  const char* names[] = {"Memo1", "Memo2", "Edit3"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromUtf8(captions[i]), pointGroup_);
    label->setGeometry(8, 24 + i * 26, 50, 22);
    *edits[i] = Named(new QLineEdit(pointGroup_), names[i]);
    (*edits[i])->setGeometry(60, 24 + i * 26, w - 70, 22);
  }
  moveMapButton_ = Named(new QPushButton(QStringLiteral("地図移動"), this), "Button35");
  moveMapButton_->setToolTip(QStringLiteral("入力した緯度、経度の地点に地図を移動"));
  moveMapButton_->setGeometry(5, 136, 80, 26);
  connect(moveMapButton_, &QPushButton::clicked, this, &MapControlPanel::MoveMapToTypedPoint);
  panoramaButton_ = Named(new QPushButton(QStringLiteral("上記位置からのパノラマ"), this), "Button2");
  panoramaButton_->setGeometry(90, 136, w - 85, 26);

  summitGroup_ = Named(new QGroupBox(QStringLiteral("近隣の山頂データ"), this), "GroupBox3");
  summitGroup_->setStyleSheet(QString::fromLatin1(kYellow));
  summitGroup_->setGeometry(5, 168, w, 104);
  summitNameLabel_ = Named(new QLabel(summitGroup_), "Label7");
  summitNameLabel_->move(8, 22);
  QFont bold = summitNameLabel_->font();
  bold.setBold(true);
  summitNameLabel_->setFont(bold);
  summitReadingLabel_ = Named(new QLabel(summitGroup_), "Label6");
  summitReadingLabel_->move(60, 22);
  summitElevationLabel_ = Named(new QLabel(summitGroup_), "Label30");
  summitElevationLabel_->setGeometry(8, 44, w - 16, 20);
  // Names come from the data files: shown as written, never read as markup.
  for (QLabel* label : {summitNameLabel_, summitReadingLabel_, summitElevationLabel_}) label->setTextFormat(Qt::PlainText);
  summitPanoramaButton_ = Named(new QPushButton(QStringLiteral("山頂からのパノラマ描画"), summitGroup_), "Button16");
  summitPanoramaButton_->setGeometry(8, 68, w - 16, 28);
  summitGroup_->hide();
  summitNote_ = Named(new QLabel(this), "Memo9");
  summitNote_->hide();

  birdsEyeButton_ = Named(new QPushButton(QStringLiteral("鳥    瞰     図"), this), "btnBirdsEye");
  birdsEyeButton_->setToolTip(QStringLiteral("地図をクリックした地点を中心とする鳥瞰図を表示"));
  birdsEyeButton_->setGeometry(5, 278, w / 2 - 2, 28);
  googleEarthButton_ = Named(new QPushButton(QStringLiteral("Google Earth"), this), "Panel31");
  googleEarthButton_->setToolTip(QStringLiteral("クリックした地点をGoogle Earthで表示"));
  googleEarthButton_->setGeometry(5 + w / 2 + 2, 278, w / 2 - 2, 28);
  connect(googleEarthButton_, &QPushButton::clicked, this, &MapControlPanel::ShowPointInGoogleEarth);
  summitSearchButton_ = Named(new QPushButton(QStringLiteral("山岳検索"), this), "Button11");
  summitSearchButton_->setGeometry(5, 312, w / 2 - 2, 28);
  connect(summitSearchButton_, &QPushButton::clicked, this, &MapControlPanel::OpenSummitSearch);
  municipalitySearchButton_ = Named(new QPushButton(QStringLiteral("市町村検索"), this), "Button18");
  municipalitySearchButton_->setGeometry(5 + w / 2 + 2, 312, w / 2 - 2, 28);
  connect(municipalitySearchButton_, &QPushButton::clicked, this, &MapControlPanel::OpenMunicipalitySearch);
  famousSummitsCheck_ = Named(new QCheckBox(QStringLiteral("100~300名山山頂に目印をつける"), this), "CheckBox2");
  famousSummitsCheck_->setGeometry(8, 346, w, 22);
  connect(famousSummitsCheck_, &QCheckBox::clicked, this, &MapControlPanel::ToggleFamousSummits);

  photoSelectButton_ = Named(new QPushButton(QStringLiteral("写真ファイル選択"), this), "btnPhotoSelect");
  photoSelectButton_->setToolTip(QStringLiteral("写真画像を表示。（位置情報があれば地図に撮影地点も表示）"));
  photoSelectButton_->setGeometry(5, 378, w, 28);
  photoFolderLabel_ = Named(new QLabel(this), "Memo15");
  photoFolderLabel_->setGeometry(8, 408, w - 6, 18);
  photoShowCheck_ = Named(new QCheckBox(QStringLiteral("写真表示"), this), "CheckBox11");
  photoShowCheck_->setChecked(true);
  photoShowCheck_->setGeometry(8, 428, 100, 22);
  photoReleaseButton_ = Named(new QPushButton(QStringLiteral("写真解放"), this), "btnPhotoRelease");
  photoReleaseButton_->setToolTip(QStringLiteral("写真表示を中止して地図画面に戻ります"));
  photoReleaseButton_->setGeometry(120, 426, w - 115, 26);
  gpsFileButton_ = Named(new QPushButton(QStringLiteral("GPS ファイル選択"), this), "Button9");
  gpsFileButton_->setToolTip(QStringLiteral("GPSデータを読んで軌跡を地図に表示します"));
  gpsFileButton_->setGeometry(5, 460, w, 28);
  gpxFileLabel_ = Named(new QLabel(this), "Memo13");
  gpxFileLabel_->setGeometry(8, 490, w - 6, 18);
  trackShowCheck_ = Named(new QCheckBox(QStringLiteral("軌跡表示"), this), "CheckBox16");
  trackShowCheck_->setChecked(true);
  trackShowCheck_->setGeometry(8, 510, 100, 22);
  trackClearButton_ = Named(new QPushButton(QStringLiteral("軌跡クリアー"), this), "Button37");
  trackClearButton_->setToolTip(QStringLiteral("GPSの軌跡がある時は軌跡をクリアーします"));
  trackClearButton_->setGeometry(120, 508, w - 115, 26);
  clearDisplayButton_ = Named(new QPushButton(QStringLiteral("表示クリア―"), this), "Button5");
  clearDisplayButton_->setToolTip(QStringLiteral("表示中のGPS軌跡、写真表示をクリアー"));
  clearDisplayButton_->setGeometry(5, 378, w, 28);
  clearDisplayLabel_ = Named(new QLabel(QStringLiteral("表示中のGPS軌跡、写真表示をクリアーします"), this), "Label5");
  clearDisplayLabel_->setGeometry(8, 408, w - 6, 18);
  // Stays hidden while its text is empty, even when linked photos are shown; see
  // ApplyPhotoTrackState.
  linkTitleLabel_ = Named(new QLabel(this), "Memo16");
  linkTitleLabel_->setTextFormat(Qt::PlainText);  // a title the user typed
  linkTitleLabel_->setGeometry(8, 430, w - 6, 18);
  linkListButton_ = Named(new QPushButton(QStringLiteral("登録済リンクデータ表示"), this), "Button6");
  linkListButton_->setToolTip(QStringLiteral("登録したGPSの軌跡と写真のリンクを表示します"));
  linkListButton_->setGeometry(5, 540, w, 28);

  saveMapImageButton_ = Named(new QPushButton(QStringLiteral("表示中の地図画像保存"), this), "btnSaveMapImage");
  saveMapImageButton_->setGeometry(5, 576, w, 28);
  connect(saveMapImageButton_, &QPushButton::clicked, this, &MapControlPanel::saveMapImageRequested);
  sunMoonCalendarCheck_ = Named(new QCheckBox(QStringLiteral("太陽・月の暦"), this), "CheckBox14");
  sunMoonCalendarCheck_->setToolTip(QStringLiteral("クリック地点の日の出、日の入りなど"));
  sunMoonCalendarCheck_->setGeometry(8, 605, w, 16);
  routePlanButton_ = Named(new QPushButton(QStringLiteral("クリックした地点付近の登山計画作成"), this), "Button10");
  routePlanButton_->setToolTip(QStringLiteral("高低図、行動ルート、行動距離測定図などが作成できます"));
  routePlanButton_->setGeometry(5, 623, w, 28);
  connect(routePlanButton_, &QPushButton::clicked, this, &MapControlPanel::StartRoutePlanner);

  distanceReadout_ = Named(new QLabel(this), "Memo19");
  distanceReadout_->setGeometry(2, kReadoutTop, kWidth - 4, 20);
  distanceReadout_->setStyleSheet(QStringLiteral("background: white; border: 1px solid #c0c0c0;"));
  QFont small = distanceReadout_->font();
  small.setPointSize(8);
  distanceReadout_->setFont(small);
  distanceReadout_->hide();

  // Starts with nothing linked, listed or loaded. This has to follow the creation of the controls,
  // since it sets the visibility of many of them.
  ApplyPhotoTrackState(false, false, false);
}

// Keeps the read-out 26 pixels above the foot but never above kReadoutTop: a height of 900 puts it
// at 874, a height of 600 leaves it at 654.
void MapControlPanel::resizeEvent(QResizeEvent* event) {
  distanceReadout_->move(2, std::max(kReadoutTop, height() - 26));
  QWidget::resizeEvent(event);
}

// Linked photos take precedence: while they are shown, the photo, track, search and bird's-eye
// controls are hidden whatever the other two flags say. Otherwise the photo details depend on
// photosListed and the track details on trackLoaded. The state is passed in and not stored, so
// callers must call again after a change.
void MapControlPanel::ApplyPhotoTrackState(bool linkedPhotos, bool photosListed, bool trackLoaded) {
  clearDisplayButton_->setVisible(linkedPhotos);
  clearDisplayLabel_->setVisible(linkedPhotos);
  linkTitleLabel_->setVisible(linkedPhotos && !linkTitleLabel_->text().isEmpty());
  const bool free = !linkedPhotos;
  photoSelectButton_->setVisible(free);
  gpsFileButton_->setVisible(free);
  photoFolderLabel_->setVisible(free && photosListed);
  photoShowCheck_->setVisible(free && photosListed);
  photoReleaseButton_->setVisible(free && photosListed);
  gpxFileLabel_->setVisible(free && trackLoaded);
  trackShowCheck_->setVisible(free && trackLoaded);
  trackClearButton_->setVisible(free && trackLoaded);
  birdsEyeButton_->setVisible(free);
  summitSearchButton_->setVisible(free);
  municipalitySearchButton_->setVisible(free);
  famousSummitsCheck_->setVisible(free);
}

QString MapControlPanel::pickedLatitudeText() const { return latitudeMemo_->text(); }
QString MapControlPanel::pickedLongitudeText() const { return longitudeMemo_->text(); }

// Once a page is shown, true means only that the rebuild was started: writing happens in the
// callback, and a failure there is reported by message alone. For the first page the result is
// that of the write itself.
bool MapControlPanel::BuildAndLoadMapPage(bool showWaitingPanel) {
  if (showWaitingPanel && waitingPanel_) {
    waitingPanel_->show();
    waitingPanel_->raise();
    waitingPanel_->repaint();
  }
  if (!pageShown_) return WriteAndLoadPage();
  // A page is shown: the rebuilt one opens at the centre and zoom the user has now.
  QPointer<MapControlPanel> self(this);
  // The reply can come after the panel is gone, hence the guarded pointer. When the page gives no
  // view, the stored centre and zoom are used and the rebuild still goes ahead.
  bridge_->ReadMapView([self](std::optional<MapBridge::MapView> view) {
    if (!self) return;
    if (view) {
      self->map_.centreLat = view->lat;
      self->map_.centreLon = view->lon;
      self->map_.pageZoom = view->zoom;
    }
    self->WriteAndLoadPage();
  });
  return true;
}

// On failure map_ and the distance texts keep their values and the browser keeps its present page.
// On success map_ is replaced before pageOpened is emitted, so the signal carries the new page's
// zoom and centre.
bool MapControlPanel::WriteAndLoadPage() {
  const MainMapPageResult r = BuildMainMapPage(state_, paths_, services_, content_, map_);
  if (!r.ok) {
    // No load follows a failed write, so DownloadComplete will not come to hide the waiting panel.
    if (waitingPanel_) waitingPanel_->hide();
    Message(r.error);
    return false;
  }
  map_ = r.map;
  trackDistances_ = r.trackDistanceTexts;
  emit pageOpened(map_.pageZoom, map_.centreLat, map_.centreLon);
  mapView_->load(QUrl::fromLocalFile(paths_.mapPage));
  return true;
}

// A freshly loaded page has lost the markers that scripts had added, so they are sent again from
// map_. The click marker is assigned to the page's own variable marker. The position marker goes
// through movMarker_POS, as it does after a search.
void MapControlPanel::RestoreMarkers() {
  auto at = [](const GeoPos& p) { return FormatGeneral(p.lat) + QLatin1Char(',') + FormatGeneral(p.lon); };
  if (map_.clickMarker) bridge_->RunPageScript(QStringLiteral("marker=L.marker([%1]).addTo(map)").arg(at(*map_.clickMarker)));
  if (map_.positionMarker) bridge_->RunPageScript(QStringLiteral("movMarker_POS(%1)").arg(at(*map_.positionMarker)));
}

// The summit markers are part of the page as written, so switching them needs a rebuild and not
// just a script.
void MapControlPanel::ToggleFamousSummits() {
  map_.summitMarkersOn = famousSummitsCheck_->isChecked();
  BuildAndLoadMapPage(true);
}

// Allows one read at a time and merges what arrives meanwhile: three notifications during a read
// set fieldsPending_ once and cause one further read, which sees the latest values.
void MapControlPanel::ReadPageFieldsOnChange() {
  if (handlingFields_) {
    fieldsPending_ = true;  // read again once the current notification is handled
    return;
  }
  handlingFields_ = true;
  QPointer<MapControlPanel> self(this);
  bridge_->ReadPageFields({"lat", "lng", "zoomLevel", "clat", "clon", "pnum"}, [self](const QStringList& v) {
    if (!self) return;
    // handlingFields_ is still set while the signals from HandlePageFields are delivered. A slot
    // that called ZoomPageTo from there would wait out the full timeout, because the page's zoom
    // report is held back until this call returns.
    self->HandlePageFields({v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5)});
    self->handlingFields_ = false;
    if (self->fieldsPending_) {
      self->fieldsPending_ = false;
      self->ReadPageFieldsOnChange();
    }
  });
}

void MapControlPanel::HandlePageFields(const PageFieldValues& fields) {
  // The zoom the page shows is compared against, not the stored one: a rebuilt page opens at
  // the start zoom whatever the zoom was before.
  uint8_t zoom = static_cast<uint8_t>(std::clamp(map_.pageZoom, 0, 255));
  // The clamp above keeps the conversion to eight bits from wrapping: 300 becomes 255 instead of
  // 44. The zoom is stored back before the signals below, so their receivers see the new value.
  const PageFieldOutcome o = InterpretPageFields(fields, map_, zoom);
  map_.pageZoom = zoom;
  if (o.zoomRead) state_.savedZoom = zoom;
  // One batch of field writes can hold several events. The click is applied first, so that slots
  // of the later signals already find the new point in the panel.
  if (o.clicked) ApplyClick(o);
  if (o.photoClicked) emit photoMarkerClicked(o.photoNumber);
  if (o.zoomChanged || o.centreChanged) emit zoomOrCentreChanged(map_.pageZoom, map_.centreLat, map_.centreLon);
}

// Opens a store for this one lookup and returns the height directly, so the caller waits for it;
// elevationTimeoutMs_ is handed over as the fetch limit. Negative results become 0, so -3 is shown
// as 0. The store takes longitude before latitude, the reverse of this method.
int MapControlPanel::PointElevationOnline(double lat, double lon) const {
  DemStore store(paths_.tileFolder, paths_.workFolder, services_, paths_.dataFolder);
  store.SetFetchTimeoutMs(elevationTimeoutMs_);
  const int e = store.OnlineElevation(static_cast<float>(lon), static_cast<float>(lat)).elevation;
  return e < 0 ? 0 : e;
}

// Takes over a click on the map. The position is kept twice: currentMap_ as clicked, and
// currentData_ shifted to the datum of the data files, which ShowNearestSummit needs and which
// must therefore be set before it is called. pointPicked comes last, when the panel is complete.
void MapControlPanel::ApplyClick(const PageFieldOutcome& click) {
  latitudeMemo_->setText(click.latitudeText);
  longitudeMemo_->setText(click.longitudeText);
  currentMap_ = {click.lat, click.lon};
  // Remembered so that RestoreMarkers can put the marker back after a rebuild.
  map_.clickMarker = currentMap_;
  // Zero means inside. Any other value makes StartRoutePlanner refuse to run.
  state_.outsideJapan = CheckInJapan(click.lat, click.lon);
  pointElevation_ = static_cast<float>(PointElevationOnline(click.lat, click.lon));
  elevationEdit_->setText(FormatGeneral(pointElevation_));
  photoPointName_.clear();
  pointGroup_->setTitle(QStringLiteral("クリックした地点のデータ"));
  currentData_ = ShiftToDataDatum(click.lat, click.lon);
  ShowNearestSummit();
  sunMoonCalendarCheck_->setChecked(false);
  emit pointPicked();
}

// Searches around currentData_, so the caller must have set it. Without a result, or with a kind
// above 7, the summit box is hidden. In the second case nearest_ still holds the record.
void MapControlPanel::ShowNearestSummit() {
  nearest_ = PlaceData(paths_.summitFolder, paths_.placeFolder).NearestSummit(currentData_.lon, currentData_.lat);
  summitNote_->hide();
  if (!nearest_ || nearest_->peak.kind > 7) {
    summitGroup_->hide();
    return;
  }
  const PeakRecord& p = nearest_->peak;
  placeLabel_ = p.name;
  state_.viewTitle = p.name + QStringLiteral("頂上からのパノラマ");
  ShowSummit(p.name, QStringLiteral("( ") + p.reading + QStringLiteral(" )"), FormatGeneral(p.elevation), p.kind,
             QStringLiteral("近隣の山頂データ"));
}

// Like ApplyClick, but for a photo's position: it leaves the click marker alone, keeps the file
// name and does not emit pointPicked.
void MapControlPanel::PickPhotoPoint(float lat, float lon, const QString& latText, const QString& lonText,
                                     const QString& fileName) {
  currentMap_ = {static_cast<double>(lat), static_cast<double>(lon)};
  currentData_ = ShiftToDataDatum(currentMap_.lat, currentMap_.lon);
  state_.outsideJapan = CheckInJapan(currentMap_.lat, currentMap_.lon);
  // Eight characters for latitude and nine for longitude leave five decimals each for positions in
  // Japan: 35.360556 becomes 35.36055 and 138.727778 becomes 138.72777.
  latitudeMemo_->setText(latText.left(8));
  longitudeMemo_->setText(lonText.left(9));
  pointElevation_ = static_cast<float>(PointElevationOnline(currentMap_.lat, currentMap_.lon));
  elevationEdit_->setText(FormatGeneral(pointElevation_));
  pointGroup_->setTitle(QStringLiteral("撮影した地点のデータ"));
  photoPointName_ = fileName;
  ShowNearestSummit();
}

// Emptying the boxes also disarms the commands that read them: MoveMapToTypedPoint,
// StartRoutePlanner and ShowPointInGoogleEarth answer with a message until a point is chosen
// again.
void MapControlPanel::ClearPhotoPoint() {
  latitudeMemo_->clear();
  longitudeMemo_->clear();
  elevationEdit_->clear();
  pointGroup_->setTitle(QString());
  photoPointName_.clear();
  nearest_.reset();
  summitGroup_->hide();
}

void MapControlPanel::ShowSummit(const QString& name, const QString& readingText, const QString& elevationText,
                                 int summitClass, const QString& caption) {
  summitNameLabel_->setText(name);
  // The label must take its new width before the reading is placed after it: with the name at x =
  // 8 and 60 pixels wide, the reading starts at 75.
  summitNameLabel_->adjustSize();
  summitReadingLabel_->setText(readingText);
  summitReadingLabel_->adjustSize();
  summitReadingLabel_->move(summitNameLabel_->x() + summitNameLabel_->width() + 7, summitNameLabel_->y());
  summitElevationLabel_->setText(QStringLiteral("標高：") + elevationText + QStringLiteral(" m") + SummitClassSuffix(summitClass));
  summitGroup_->setTitle(caption);
  summitGroup_->show();
}

// Both searches share one dialog, so the mode has to be set before each run. A cancelled dialog
// changes nothing in the panel.
void MapControlPanel::OpenSummitSearch() {
  search_->SetMode(kSummitSearch);
  if (search_->exec() == QDialog::Accepted) ApplySearchResult(kSummitSearch, search_->selectedRecord());
}

void MapControlPanel::OpenMunicipalitySearch() {
  search_->SetMode(kMunicipalitySearch);
  if (search_->exec() == QDialog::Accepted) ApplySearchResult(kMunicipalitySearch, search_->selectedRecord());
}

// Applies a comma-separated record whose fields, counted from 1, are name, reading, prefecture,
// elevation, latitude, longitude and class. A record without a usable position, or a summit
// without a name, is dropped before anything is changed.
void MapControlPanel::ApplySearchResult(int mode, const QString& record) {
  const SplitFields f = FieldSplitter(record);
  // Which fields the line really holds (the splitter reads an empty field as "0"): an empty
  // reading, prefecture or elevation is shown empty; only the name and the position are needed.
  const QStringList raw = record.split(QLatin1Char(','));
  auto rawEmpty = [&](int oneBased) { return oneBased > raw.size() || raw[oneBased - 1].trimmed().isEmpty(); };
  auto text = [&](int oneBased) { return rawEmpty(oneBased) ? QString() : f.at(oneBased); };
  if (mode == kSummitSearch && rawEmpty(1)) return;
  bool okLat = false, okLon = false;
  const double dataLat = f.at(5).toDouble(&okLat);
  const double dataLon = f.at(6).toDouble(&okLon);
  // The number test alone is not enough: an empty position field comes out of the splitter as "0",
  // converts without error and would send the map to latitude or longitude 0.
  if (!okLat || !okLon || rawEmpty(5) || rawEmpty(6)) return;
  const int summitClass = f.at(7).toInt();
  // Only a summit search replaces nearest_, so later users of it get the chosen peak and not the
  // one found around the last click.
  if (mode == kSummitSearch) {
    PlaceData::NearestResult chosen;
    chosen.peak.name = f.at(1);
    chosen.peak.reading = text(2);
    chosen.peak.prefecture = text(3);
    chosen.peak.elevation = f.at(4).toDouble();
    chosen.peak.lat = dataLat;
    chosen.peak.lon = dataLon;
    chosen.peak.kind = summitClass;
    chosen.peak.line = record;
    nearest_ = chosen;
  }
  // The record's position is in the datum of the data files. The page, the boxes and the stored
  // centre need the shifted one.
  const DatumShiftResult shifted = ShiftToMapDatum(dataLat, dataLon);
  currentMap_ = shifted.pos;
  currentData_ = {dataLat, dataLon};
  map_.centreLat = currentMap_.lat;
  map_.centreLon = currentMap_.lon;
  const QString lat = FormatGeneral(currentMap_.lat), lon = FormatGeneral(currentMap_.lon);
  // The zoom comes before the pan, and ZoomPageTo returns only when the page has reported it or
  // the wait has run out. Summits open at 15, municipalities one step closer at 16.
  ZoomPageTo(mode == kSummitSearch ? 15 : 16);
  bridge_->RunPageScript(QStringLiteral("GotoLatLng(%1,%2)").arg(lat, lon));
  if (mode == kSummitSearch) {
    bridge_->RunPageScript(QStringLiteral("movMarker_POS(%1,%2)").arg(lat, lon));
    // Stored so that the marker survives a rebuild through RestoreMarkers. A municipality sets no
    // marker and leaves an earlier one in place.
    map_.positionMarker = currentMap_;
  }
  latitudeMemo_->setText(lat.left(8));
  longitudeMemo_->setText(lon.left(9));
  pointGroup_->setTitle(QStringLiteral("検索した地点のデータ"));
  if (mode == kSummitSearch) {
    elevationEdit_->setText(text(4));
    ShowSummit(f.at(1), rawEmpty(2) ? QString() : QStringLiteral("  ( ") + f.at(2) + QStringLiteral(" )"), text(4),
               summitClass, QStringLiteral("検索した地点のデータ"));
  } else {
    // A municipality without an elevation leaves no elevation of an earlier point behind.
    elevationEdit_->setText(text(4));
    summitGroup_->hide();
  }
  // repaint() draws at once. An update() would only be queued for the event loop, which the sleep
  // below holds up.
  window()->repaint();
  // The side panel stays on screen a moment with the found point before the map starts moving.
  QThread::msleep(50);
  emit searchApplied(mode);
}

// Works from the text in the boxes, so the user may edit a clicked position before moving. The
// text is trimmed for conversion, and both boxes must hold complete numbers.
void MapControlPanel::MoveMapToTypedPoint() {
  bool okLat = false, okLon = false;
  const double lat = latitudeMemo_->text().trimmed().toDouble(&okLat);
  const double lon = longitudeMemo_->text().trimmed().toDouble(&okLon);
  if (latitudeMemo_->text().isEmpty() || longitudeMemo_->text().isEmpty() || !okLat || !okLon) {
    Message(QStringLiteral("緯度、経度を確定してください"));
    return;
  }
  currentMap_ = {lat, lon};
  state_.outsideJapan = CheckInJapan(lat, lon);
  // The flag was stored before this test, so after a refusal here StartRoutePlanner refuses as
  // well until a point inside is taken.
  if (state_.outsideJapan != 0) {
    Message(QStringLiteral("海外対応はしていません。"));
    return;
  }
  pointElevation_ = static_cast<float>(PointElevationOnline(lat, lon));
  elevationEdit_->setText(FormatGeneral(pointElevation_));
  ZoomPageTo(17);
  bridge_->RunPageScript(QStringLiteral("GotoLatLng(%1,%2)").arg(FormatGeneral(lat), FormatGeneral(lon)));
}

// Returns the path of the page written for the planner, or an empty text when a check or the write
// failed. The point is read from the text boxes, not from currentMap_, so typed changes count.
QString MapControlPanel::StartRoutePlanner() {
  if (state_.outsideJapan != 0) {
    Message(QStringLiteral("海外には対応していません"));
    return {};
  }
  if (latitudeMemo_->text().isEmpty() || longitudeMemo_->text().isEmpty() || elevationEdit_->text().isEmpty()) {
    Message(QStringLiteral("地図をクリックして場所を確定してから実行してください"));
    return {};
  }
  const float lat = latitudeMemo_->text().trimmed().toFloat();
  const float lon = longitudeMemo_->text().trimmed().toFloat();
  // Written before the planner is started, so the page for this point is already in place when the
  // program comes up. An empty text means success.
  const QString error = BuildRouteMapPage(lat, lon, services_, paths_.dataFolder, paths_.routeMapPage);
  if (!error.isEmpty()) {
    Message(error);
    return {};
  }
  // The planner runs on its own; a missing program is the system's affair.
  if (startProgram_) startProgram_(paths_.routePlanner);
  else QProcess::startDetached(paths_.routePlanner, {});
  return paths_.routeMapPage;
}

// Needs all three boxes filled, although only latitude and longitude go into the request. The
// return value is the path of the file written, or empty on failure.
QString MapControlPanel::ShowPointInGoogleEarth() {
  if (latitudeMemo_->text().isEmpty() || longitudeMemo_->text().isEmpty() || elevationEdit_->text().isEmpty()) {
    Message(QStringLiteral("地図をクリックして場所を確定してから実行してください"));
    return {};
  }
  KmlRequest request;
  request.viewLat = latitudeMemo_->text();
  request.viewLon = longitudeMemo_->text();
  request.heading = QStringLiteral("0");
  request.range = QStringLiteral("500");
  const GeoPos data = ShiftToDataDatum(latitudeMemo_->text().toDouble(), longitudeMemo_->text().toDouble());
  // Decides between the two kinds of file: the full one where a summit file covers the point, else
  // the short one. The short one gets a point name only while the summit box is visible, because a
  // hidden box may still hold the name of an earlier summit.
  const bool full = PlaceData(paths_.summitFolder, paths_.placeFolder).HasSummitFile(data.lon, data.lat);
  if (!full && summitGroup_->isVisible()) request.pointName = summitNameLabel_->text();
  return WriteAndOpenKml(request, full);
}

// Takes the position from the arguments and not from the boxes, and asks for the full file without
// testing for a summit file. A photo without a direction is given heading 0.
QString MapControlPanel::ShowPhotoPointInGoogleEarth(const QString& latText, const QString& lonText,
                                                     const QString& heading) {
  KmlRequest request;
  request.viewLat = latText;
  request.viewLon = lonText;
  request.heading = heading.isEmpty() ? QStringLiteral("0") : heading;
  request.tilt = QStringLiteral("60");
  request.range = QStringLiteral("300");
  return WriteAndOpenKml(request, true);
}

// The full file needs names from around the point, which are looked up in the data datum, while
// the request itself keeps the map position as text. The short file uses the request alone.
// Nothing is opened unless the write succeeded.
QString MapControlPanel::WriteAndOpenKml(const KmlRequest& request, bool full) {
  QString error;
  bool written = false;
  if (full) {
    const GeoPos data = ShiftToDataDatum(request.viewLat.toDouble(), request.viewLon.toDouble());
    const NearbyNameList names = CollectNamesAround(paths_, static_cast<float>(data.lat), static_cast<float>(data.lon),
                                                    state_.landmark);
    written = WriteFullKml(paths_, request, names, kmlTrack(), &error);
  } else {
    written = WriteShortKml(paths_, request, &error);
  }
  if (!written) {
    Message(error);
    return {};
  }
  // openFile_, when set, takes the place of the desktop's own handler, just as startProgram_ does
  // for the planner.
  if (openFile_) openFile_(paths_.kmlFile);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(paths_.kmlFile));
  return paths_.kmlFile;
}

// Uses two positions of the same place: the object's own in the data datum, and mapPos for the
// page and the boxes. Elevation comes from the record, so no online lookup is made.
void MapControlPanel::ShowJumpedPoint(const PeakRecord& object, const GeoPos& mapPos) {
  const QString caption = QStringLiteral("ジャンプした地点のデータ");
  currentMap_ = mapPos;
  currentData_ = {object.lat, object.lon};
  pointElevation_ = static_cast<float>(object.elevation);
  latitudeMemo_->setText(FormatGeneral(mapPos.lat).left(8));
  longitudeMemo_->setText(FormatGeneral(mapPos.lon).left(9));
  elevationEdit_->setText(FormatGeneral(object.elevation));
  pointGroup_->setTitle(caption);
  ShowSummit(object.name, QStringLiteral("  ( ") + object.reading + QStringLiteral(" )"),
             FormatGeneral(object.elevation), object.kind, caption);
  nearest_ = PlaceData::NearestResult{object, 0};
  // Comes last because MoveMapTo runs an event loop while it waits for the zoom; by then the panel
  // already shows the new point in full.
  MoveMapTo(mapPos, 15);
}

// Does nothing until a page has loaded, since the page functions it calls do not exist before
// that.
void MapControlPanel::MoveMapTo(const GeoPos& mapPos, int zoom) {
  if (!pageShown_) return;
  ZoomPageTo(zoom);
  CentreMapOn(mapPos);
}

void MapControlPanel::CentreMapOn(const GeoPos& mapPos) {
  if (!pageShown_) return;
  bridge_->RunPageScript(QStringLiteral("GotoLatLng(%1,%2)").arg(FormatGeneral(mapPos.lat), FormatGeneral(mapPos.lon)));
}

// Elevation is the one recorded in the track, so nothing is fetched. The coordinates are not cut
// to 8 and 9 characters as they are for photo and search points, and the summit box and the
// group's title stay as they are.
void MapControlPanel::PickTrackPoint(float lat, float lon, float elevation) {
  currentMap_ = {static_cast<double>(lat), static_cast<double>(lon)};
  currentData_ = ShiftToDataDatum(currentMap_.lat, currentMap_.lon);
  pointElevation_ = elevation;
  latitudeMemo_->setText(FormatGeneral(currentMap_.lat));
  longitudeMemo_->setText(FormatGeneral(currentMap_.lon));
  elevationEdit_->setText(FormatGeneral(static_cast<double>(elevation)));
}

// Copies position and time of each track point in order; an empty track gives an empty list.
std::vector<KmlTrackPoint> MapControlPanel::kmlTrack() const {
  std::vector<KmlTrackPoint> track;
  track.reserve(content_.track.size());
  for (const MapTrackPoint& p : content_.track) track.push_back({p.lat, p.lon, p.timeUtc});
  return track;
}

void MapControlPanel::ZoomPageTo(int zoom) {
  bridge_->RunPageScript(QStringLiteral("changeZoom(%1)").arg(zoom));
  // The page animates a zoom; a pan sent meanwhile would be undone when the animation ends.
  // Wait (briefly) until the page reports the new zoom before the calls that follow.
  QEventLoop loop;
  // Upper limit of the wait. A page that never reports the wanted zoom, for instance because it
  // cannot reach it, delays the caller by zoomSettleMs_ at most.
  QTimer::singleShot(zoomSettleMs_, &loop, &QEventLoop::quit);
  // Connecting after the script was sent loses nothing, because the page's answer can only be
  // delivered once the loop runs. Reports with another zoom are ignored: on the way from 12 to 15,
  // a report of 13 does not end the wait.
  const auto conn = connect(this, &MapControlPanel::zoomOrCentreChanged, &loop, [&loop, zoom](int z, double, double) {
    if (z == zoom) loop.quit();
  });
  // Clicks and keys are held back during the wait, so the user cannot start a second search or
  // move inside this one. Timers and page notifications still run, and the wait depends on both.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  disconnect(conn);
}

// Falls back to the program's own window when the desktop has no way to open HTML or the attempt
// fails. That window is created on first need and then reused.
void MapControlPanel::OpenHelpPage() {
  if (DesktopOpensHtml() && QDesktopServices::openUrl(QUrl::fromLocalFile(paths_.helpPage))) return;
  if (!helpWindow_) helpWindow_ = new HelpWindow(this);
  helpWindow_->ShowPage(paths_.helpPage);
}

// No position means that the pointer has left the map. The read-out is also hidden outside map
// mode and for points beyond the view's edge, which can be reported while a button is held during
// a drag.
void MapControlPanel::UpdateDistanceReadout(std::optional<QPoint> pos) {
  if (state_.screenMode != kMapScreen || !pos) {
    distanceReadout_->hide();
    return;
  }
  if (!mapView_->rect().contains(*pos)) {
    distanceReadout_->hide();
    return;
  }
  // The distance is taken from the offset to this mark. With the mark at (393, 300), a pointer at
  // (493, 250) gives 100 and -50 pixels, y counting downwards. Zoom and centre latitude go along
  // because they determine how much ground a pixel covers.
  const QPoint mark = centreMark_();
  distanceReadout_->setText(DistanceReadoutText(pos->x() - mark.x(), pos->y() - mark.y(), map_.pageZoom, map_.centreLat));
  distanceReadout_->show();
}

void MapControlPanel::WatchBrowserInput() {
  // The widget that draws the page takes drops of its own; files dropped on the map belong to
  // the main window (a dropped file must not replace the map page).
  for (QWidget* child : mapView_->findChildren<QWidget*>()) child->setAcceptDrops(false);
  // Mouse events go to this inner widget, not to the view, and the browser may create it late or
  // replace it. Comparing with watchedInput_ makes repeated calls harmless, which matters because
  // this runs on each child added and after each load.
  QWidget* proxy = mapView_->focusProxy();
  if (proxy && proxy != watchedInput_) {
    proxy->installEventFilter(this);
    // Without tracking, move events would come only while a button is pressed, and the read-out
    // would not follow a free pointer.
    proxy->setMouseTracking(true);
    watchedInput_ = proxy;
  }
}

bool MapControlPanel::eventFilter(QObject* watched, QEvent* event) {
  // A new child may be the browser's drawing widget, which must be kept from accepting drops and
  // may be the new source of mouse events.
  if (watched == mapView_ && event->type() == QEvent::ChildAdded) WatchBrowserInput();
  if (watched == watchedInput_) {
    if (event->type() == QEvent::MouseMove) {
      const auto* me = static_cast<QMouseEvent*>(event);
      // The event's position is relative to the inner widget, while the read-out calculates in
      // coordinates of the view.
      UpdateDistanceReadout(watchedInput_->mapTo(mapView_, me->position().toPoint()));
    } else if (event->type() == QEvent::Leave) {
      UpdateDistanceReadout(std::nullopt);
    }
  }
  // The events are only observed. The base class's answer lets them go on to the browser, so
  // panning and clicking still work.
  return QWidget::eventFilter(watched, event);
}

void MapControlPanel::ShowSmallMap(const SmallMapRequest& request) { smallMap_->ShowRequest(request); }

// Closes the small map in either case, so a call without a request just dismisses it, and one with
// a request opens it anew.
void MapControlPanel::CtrlKeyPressed(const std::optional<SmallMapRequest>& request) {
  smallMap_->close();
  if (request) ShowSmallMap(*request);
}

}  // namespace tnb
