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
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include "geo/FieldSplitter.h"
#include "geo/Numeric.h"
#include "mapview/MainMapPage.h"
#include "mapview/MapBridge.h"
#include "mapview/SmallMapWindow.h"
#include "search/SearchDialog.h"
#include "shell/NamedWidget.h"

namespace tnb {

namespace {
const char* kYellow = "QGroupBox { background: #ffff80; border: 1px solid #a0a060; margin-top: 14px; }"
                      "QGroupBox::title { subcontrol-origin: margin; left: 6px; }";
}  // namespace

MapControlPanel::MapControlPanel(AppState& state, const AppPaths& paths, QWidget* parent)
    : QWidget(parent), state_(state), paths_(paths), services_(ServiceSettings::Load(paths.workFolder)) {
  setObjectName(QStringLiteral("Panel4"));
  setFixedWidth(kWidth);
  setAutoFillBackground(true);
  WebBrowser1 = Named(new QWebEngineView(parent), "WebBrowser1");
  bridge_ = new MapBridge(WebBrowser1, this);
  search_ = new SearchDialog(paths_.nationalSummits, paths_.municipalities, this);
  smallMap_ = new SmallMapWindow(paths_.smallMapPage, services_, this);
  message_ = [this](const QString& text) { QMessageBox::information(window(), QStringLiteral("メッセージ"), text); };
  centreMark_ = [this] { return QPoint(WebBrowser1->width() / 2 - 7, WebBrowser1->height() / 2); };
  CreateControls();

  connect(bridge_, &MapBridge::CommandStateChange, this, &MapControlPanel::WebBrowser1CommandStateChange);
  connect(bridge_, &MapBridge::DownloadBegin, this, [this] {
    if (!waitCursor_) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      waitCursor_ = true;
    }
    emit downloadBegan();
  });
  connect(bridge_, &MapBridge::DownloadComplete, this, [this] {
    if (waitingPanel_) waitingPanel_->hide();
    if (waitCursor_) {
      QApplication::restoreOverrideCursor();
      waitCursor_ = false;
    }
  });
  connect(bridge_, &MapBridge::DocumentComplete, this, [this](bool ok) {
    WatchBrowserInput();
    emit documentComplete(ok);
  });
  WebBrowser1->installEventFilter(this);
  WatchBrowserInput();
}

MapControlPanel::~MapControlPanel() {
  if (waitCursor_) QApplication::restoreOverrideCursor();
}

void MapControlPanel::SetMessageSink(std::function<void(const QString&)> sink) {
  message_ = sink;
  search_->SetMessageSink(sink);
  smallMap_->SetMessageSink(sink);
}

void MapControlPanel::Message(const QString& text) { message_(text); }

void MapControlPanel::CreateControls() {
  const int w = kWidth - 10;
  Image11 = Named(new QToolButton(this), "Image11");
  Image11->setText(QStringLiteral("?"));
  Image11->setToolTip(QStringLiteral("操作マニュアルを表示"));
  Image11->setGeometry(kWidth - 30, 4, 24, 24);
  connect(Image11, &QToolButton::clicked, this, &MapControlPanel::OpenHelpPage);

  GroupBox2 = Named(new QGroupBox(QStringLiteral("クリックした地点のデータ"), this), "GroupBox2");
  GroupBox2->setStyleSheet(QString::fromLatin1(kYellow));
  GroupBox2->setGeometry(5, 28, w, 104);
  const char* captions[] = {"緯度", "経度", "標高(m)"};
  QLineEdit** edits[] = {&Memo1, &Memo2, &Edit3};
  const char* names[] = {"Memo1", "Memo2", "Edit3"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromUtf8(captions[i]), GroupBox2);
    label->setGeometry(8, 24 + i * 26, 50, 22);
    *edits[i] = Named(new QLineEdit(GroupBox2), names[i]);
    (*edits[i])->setGeometry(60, 24 + i * 26, w - 70, 22);
  }
  Button35 = Named(new QPushButton(QStringLiteral("地図移動"), this), "Button35");
  Button35->setToolTip(QStringLiteral("入力した緯度、経度の地点に地図を移動"));
  Button35->setGeometry(5, 136, 80, 26);
  connect(Button35, &QPushButton::clicked, this, &MapControlPanel::Button35Click);
  Button2 = Named(new QPushButton(QStringLiteral("上記位置からのパノラマ"), this), "Button2");
  Button2->setGeometry(90, 136, w - 85, 26);

  GroupBox3 = Named(new QGroupBox(QStringLiteral("近隣の山頂データ"), this), "GroupBox3");
  GroupBox3->setStyleSheet(QString::fromLatin1(kYellow));
  GroupBox3->setGeometry(5, 168, w, 104);
  Label7 = Named(new QLabel(GroupBox3), "Label7");
  Label7->move(8, 22);
  QFont bold = Label7->font();
  bold.setBold(true);
  Label7->setFont(bold);
  Label6 = Named(new QLabel(GroupBox3), "Label6");
  Label6->move(60, 22);
  Label30 = Named(new QLabel(GroupBox3), "Label30");
  Label30->setGeometry(8, 44, w - 16, 20);
  // Names come from the data files: shown as written, never read as markup.
  for (QLabel* label : {Label7, Label6, Label30}) label->setTextFormat(Qt::PlainText);
  Button16 = Named(new QPushButton(QStringLiteral("山頂からのパノラマ描画"), GroupBox3), "Button16");
  Button16->setGeometry(8, 68, w - 16, 28);
  GroupBox3->hide();
  Memo9 = Named(new QLabel(this), "Memo9");
  Memo9->hide();

  btnBirdsEye = Named(new QPushButton(QStringLiteral("鳥    瞰     図"), this), "btnBirdsEye");
  btnBirdsEye->setToolTip(QStringLiteral("地図をクリックした地点を中心とする鳥瞰図を表示"));
  btnBirdsEye->setGeometry(5, 278, w, 28);
  Button11 = Named(new QPushButton(QStringLiteral("山岳検索"), this), "Button11");
  Button11->setGeometry(5, 312, w / 2 - 2, 28);
  connect(Button11, &QPushButton::clicked, this, &MapControlPanel::Button11Click);
  Button18 = Named(new QPushButton(QStringLiteral("市町村検索"), this), "Button18");
  Button18->setGeometry(5 + w / 2 + 2, 312, w / 2 - 2, 28);
  connect(Button18, &QPushButton::clicked, this, &MapControlPanel::Button18Click);
  CheckBox2 = Named(new QCheckBox(QStringLiteral("100~300名山山頂に目印をつける"), this), "CheckBox2");
  CheckBox2->setGeometry(8, 346, w, 22);
  connect(CheckBox2, &QCheckBox::clicked, this, &MapControlPanel::CheckBox2Click);

  btnPhotoSelect = Named(new QPushButton(QStringLiteral("写真ファイル選択"), this), "btnPhotoSelect");
  btnPhotoSelect->setToolTip(QStringLiteral("写真画像を表示。（位置情報があれば地図に撮影地点も表示）"));
  btnPhotoSelect->setGeometry(5, 378, w, 28);
  Memo15 = Named(new QLabel(this), "Memo15");
  Memo15->setGeometry(8, 408, w - 6, 18);
  CheckBox11 = Named(new QCheckBox(QStringLiteral("写真表示"), this), "CheckBox11");
  CheckBox11->setChecked(true);
  CheckBox11->setGeometry(8, 428, 100, 22);
  btnPhotoRelease = Named(new QPushButton(QStringLiteral("写真解放"), this), "btnPhotoRelease");
  btnPhotoRelease->setToolTip(QStringLiteral("写真表示を中止して地図画面に戻ります"));
  btnPhotoRelease->setGeometry(120, 426, w - 115, 26);
  Button9 = Named(new QPushButton(QStringLiteral("GPS ファイル選択"), this), "Button9");
  Button9->setToolTip(QStringLiteral("GPSデータを読んで軌跡を地図に表示します"));
  Button9->setGeometry(5, 460, w, 28);
  Memo13 = Named(new QLabel(this), "Memo13");
  Memo13->setGeometry(8, 490, w - 6, 18);
  CheckBox16 = Named(new QCheckBox(QStringLiteral("軌跡表示"), this), "CheckBox16");
  CheckBox16->setChecked(true);
  CheckBox16->setGeometry(8, 510, 100, 22);
  Button37 = Named(new QPushButton(QStringLiteral("軌跡クリアー"), this), "Button37");
  Button37->setToolTip(QStringLiteral("GPSの軌跡がある時は軌跡をクリアーします"));
  Button37->setGeometry(120, 508, w - 115, 26);
  Button5 = Named(new QPushButton(QStringLiteral("表示クリア―"), this), "Button5");
  Button5->setToolTip(QStringLiteral("表示中のGPS軌跡、写真表示をクリアー"));
  Button5->setGeometry(5, 378, w, 28);
  Label5 = Named(new QLabel(QStringLiteral("表示中のGPS軌跡、写真表示をクリアーします"), this), "Label5");
  Label5->setGeometry(8, 408, w - 6, 18);

  btnSaveMapImage = Named(new QPushButton(QStringLiteral("表示中の地図画像保存"), this), "btnSaveMapImage");
  btnSaveMapImage->setGeometry(5, 546, w, 28);
  connect(btnSaveMapImage, &QPushButton::clicked, this, &MapControlPanel::saveMapImageRequested);

  Memo19 = Named(new QLabel(this), "Memo19");
  Memo19->setGeometry(2, 590, kWidth - 4, 20);
  Memo19->setStyleSheet(QStringLiteral("background: white; border: 1px solid #c0c0c0;"));
  QFont small = Memo19->font();
  small.setPointSize(8);
  Memo19->setFont(small);
  Memo19->hide();

  ApplyPhotoTrackState(false, false, false);
}

void MapControlPanel::resizeEvent(QResizeEvent* event) {
  Memo19->move(2, std::max(590, height() - 26));
  QWidget::resizeEvent(event);
}

void MapControlPanel::ApplyPhotoTrackState(bool linkedPhotos, bool photosListed, bool trackLoaded) {
  Button5->setVisible(linkedPhotos);
  Label5->setVisible(linkedPhotos);
  const bool free = !linkedPhotos;
  btnPhotoSelect->setVisible(free);
  Button9->setVisible(free);
  Memo15->setVisible(free && photosListed);
  CheckBox11->setVisible(free && photosListed);
  btnPhotoRelease->setVisible(free && photosListed);
  Memo13->setVisible(free && trackLoaded);
  CheckBox16->setVisible(free && trackLoaded);
  Button37->setVisible(free && trackLoaded);
  btnBirdsEye->setVisible(free);
  Button11->setVisible(free);
  Button18->setVisible(free);
  CheckBox2->setVisible(free);
}

QString MapControlPanel::pickedLatitudeText() const { return Memo1->text(); }
QString MapControlPanel::pickedLongitudeText() const { return Memo2->text(); }

bool MapControlPanel::BuildAndLoadMapPage(bool showWaitingPanel) {
  const MainMapPageResult r = BuildMainMapPage(state_, paths_, services_, content_, map_);
  if (!r.ok) {
    Message(r.error);
    return false;
  }
  trackDistances_ = r.trackDistanceTexts;
  emit pageOpened(map_.pageZoom, map_.centreLat, map_.centreLon);
  if (showWaitingPanel && waitingPanel_) {
    waitingPanel_->show();
    waitingPanel_->raise();
    waitingPanel_->repaint();
  }
  WebBrowser1->load(QUrl::fromLocalFile(paths_.mapPage));
  return true;
}

void MapControlPanel::CheckBox2Click() {
  map_.summitMarkersOn = CheckBox2->isChecked();
  BuildAndLoadMapPage(true);
}

void MapControlPanel::WebBrowser1CommandStateChange() {
  if (handlingFields_) {
    fieldsPending_ = true;  // read again once the current notification is handled
    return;
  }
  handlingFields_ = true;
  QPointer<MapControlPanel> self(this);
  bridge_->ReadPageFields({"lat", "lng", "zoomLevel", "clat", "clon", "pnum"}, [self](const QStringList& v) {
    if (!self) return;
    self->HandlePageFields({v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5)});
    self->handlingFields_ = false;
    if (self->fieldsPending_) {
      self->fieldsPending_ = false;
      self->WebBrowser1CommandStateChange();
    }
  });
}

void MapControlPanel::HandlePageFields(const PageFieldValues& fields) {
  // The zoom the page shows is compared against, not the stored one: a rebuilt page opens at
  // the start zoom whatever the zoom was before.
  uint8_t zoom = static_cast<uint8_t>(std::clamp(map_.pageZoom, 0, 255));
  const PageFieldOutcome o = InterpretPageFields(fields, map_, zoom);
  map_.pageZoom = zoom;
  if (o.zoomRead) state_.savedZoom = zoom;
  if (o.clicked) ApplyClick(o);
  if (o.photoClicked) emit photoMarkerClicked(o.photoNumber);
  if (o.zoomChanged || o.centreChanged) emit zoomOrCentreChanged(map_.pageZoom, map_.centreLat, map_.centreLon);
}

int MapControlPanel::PointElevationOnline(double lat, double lon) const {
  DemStore store(paths_.tileFolder, paths_.workFolder, services_);
  store.SetFetchTimeoutMs(elevationTimeoutMs_);
  const int e = store.OnlineElevation(static_cast<float>(lon), static_cast<float>(lat)).elevation;
  return e < 0 ? 0 : e;
}

void MapControlPanel::ApplyClick(const PageFieldOutcome& click) {
  Memo1->setText(click.memo1);
  Memo2->setText(click.memo2);
  currentMap_ = {click.lat, click.lon};
  state_.outsideJapan = CheckInJapan(click.lat, click.lon);
  pointElevation_ = static_cast<float>(PointElevationOnline(click.lat, click.lon));
  Edit3->setText(FormatGeneral(pointElevation_));
  photoPointName_.clear();
  GroupBox2->setTitle(QStringLiteral("クリックした地点のデータ"));
  currentData_ = ShiftToDataDatum(click.lat, click.lon);
  nearest_ = PlaceData(paths_.summitFolder, paths_.placeFolder).NearestSummit(currentData_.lon, currentData_.lat);
  Memo9->hide();
  if (!nearest_ || nearest_->peak.kind > 7) {
    GroupBox3->hide();
  } else {
    const PeakRecord& p = nearest_->peak;
    placeLabel_ = p.name;
    state_.viewTitle = p.name + QStringLiteral("頂上からのパノラマ");
    ShowSummit(p.name, QStringLiteral("( ") + p.reading + QStringLiteral(" )"), FormatGeneral(p.elevation), p.kind,
               QStringLiteral("近隣の山頂データ"));
  }
  emit sunMoonCalendarClosed();
  emit pointPicked();
}

void MapControlPanel::ShowSummit(const QString& name, const QString& readingText, const QString& elevationText,
                                 int summitClass, const QString& caption) {
  Label7->setText(name);
  Label7->adjustSize();
  Label6->setText(readingText);
  Label6->adjustSize();
  Label6->move(Label7->x() + Label7->width() + 7, Label7->y());
  Label30->setText(QStringLiteral("標高：") + elevationText + QStringLiteral(" m") + SummitClassSuffix(summitClass));
  GroupBox3->setTitle(caption);
  GroupBox3->show();
}

void MapControlPanel::Button11Click() {
  search_->SetMode(1);
  if (search_->exec() == QDialog::Accepted) ApplySearchResult(1, search_->selectedRecord());
}

void MapControlPanel::Button18Click() {
  search_->SetMode(2);
  if (search_->exec() == QDialog::Accepted) ApplySearchResult(2, search_->selectedRecord());
}

void MapControlPanel::ApplySearchResult(int mode, const QString& record) {
  const SplitFields f = FieldSplitter(record);
  // Which fields the line really holds (the splitter reads an empty field as "0").
  const QStringList raw = record.split(QLatin1Char(','));
  auto rawEmpty = [&](int oneBased) { return oneBased > raw.size() || raw[oneBased - 1].trimmed().isEmpty(); };
  if (mode == 1) {
    for (int i = 1; i <= 7; ++i)
      if (rawEmpty(i)) return;
  }
  bool okLat = false, okLon = false;
  const double dataLat = f.at(5).toDouble(&okLat);
  const double dataLon = f.at(6).toDouble(&okLon);
  if (!okLat || !okLon) return;
  const int summitClass = f.at(7).toInt();
  if (mode == 1) {
    PlaceData::NearestResult chosen;
    chosen.peak.name = f.at(1);
    chosen.peak.reading = f.at(2);
    chosen.peak.prefecture = f.at(3);
    chosen.peak.elevation = f.at(4).toDouble();
    chosen.peak.lat = dataLat;
    chosen.peak.lon = dataLon;
    chosen.peak.kind = summitClass;
    chosen.peak.line = record;
    nearest_ = chosen;
  }
  const DatumShiftResult shifted = ShiftToMapDatum(dataLat, dataLon);
  currentMap_ = shifted.pos;
  currentData_ = {dataLat, dataLon};
  map_.centreLat = currentMap_.lat;
  map_.centreLon = currentMap_.lon;
  const QString lat = FormatGeneral(currentMap_.lat), lon = FormatGeneral(currentMap_.lon);
  ZoomPageTo(mode == 1 ? 15 : 16);
  bridge_->RunPageScript(QStringLiteral("GotoLatLng(%1,%2)").arg(lat, lon));
  if (mode == 1) bridge_->RunPageScript(QStringLiteral("movMarker_POS(%1,%2)").arg(lat, lon));
  Memo1->setText(lat.left(8));
  Memo2->setText(lon.left(9));
  GroupBox2->setTitle(QStringLiteral("検索した地点のデータ"));
  if (mode == 1) {
    Edit3->setText(f.at(4));
    ShowSummit(f.at(1), QStringLiteral("  ( ") + f.at(2) + QStringLiteral(" )"), f.at(4), summitClass,
               QStringLiteral("検索した地点のデータ"));
  } else {
    // A municipality without an elevation leaves no elevation of an earlier point behind.
    Edit3->setText(rawEmpty(4) ? QString() : f.at(4));
    GroupBox3->hide();
  }
  window()->repaint();
  QThread::msleep(50);
  emit searchApplied(mode);
}

void MapControlPanel::Button35Click() {
  bool okLat = false, okLon = false;
  const double lat = Memo1->text().trimmed().toDouble(&okLat);
  const double lon = Memo2->text().trimmed().toDouble(&okLon);
  if (Memo1->text().isEmpty() || Memo2->text().isEmpty() || !okLat || !okLon) {
    Message(QStringLiteral("緯度、経度を確定してください"));
    return;
  }
  currentMap_ = {lat, lon};
  state_.outsideJapan = CheckInJapan(lat, lon);
  if (state_.outsideJapan != 0) {
    Message(QStringLiteral("海外対応はしていません。"));
    return;
  }
  pointElevation_ = static_cast<float>(PointElevationOnline(lat, lon));
  Edit3->setText(FormatGeneral(pointElevation_));
  ZoomPageTo(17);
  bridge_->RunPageScript(QStringLiteral("GotoLatLng(%1,%2)").arg(FormatGeneral(lat), FormatGeneral(lon)));
}

void MapControlPanel::ZoomPageTo(int zoom) {
  bridge_->RunPageScript(QStringLiteral("changeZoom(%1)").arg(zoom));
  // The page animates a zoom; a pan sent meanwhile would be undone when the animation ends.
  // Wait (briefly) until the page reports the new zoom before the calls that follow.
  QEventLoop loop;
  QTimer::singleShot(zoomSettleMs_, &loop, &QEventLoop::quit);
  const auto conn = connect(this, &MapControlPanel::zoomOrCentreChanged, &loop, [&loop, zoom](int z, double, double) {
    if (z == zoom) loop.quit();
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  disconnect(conn);
}

void MapControlPanel::OpenHelpPage() { QDesktopServices::openUrl(QUrl::fromLocalFile(paths_.helpPage)); }

void MapControlPanel::UpdateDistanceReadout(std::optional<QPoint> pos) {
  if (state_.screenMode != 1 || !pos) {
    Memo19->hide();
    return;
  }
  if (!WebBrowser1->rect().contains(*pos)) {
    Memo19->hide();
    return;
  }
  const QPoint mark = centreMark_();
  Memo19->setText(DistanceReadoutText(pos->x() - mark.x(), pos->y() - mark.y(), map_.pageZoom, map_.centreLat));
  Memo19->show();
}

void MapControlPanel::WatchBrowserInput() {
  // The widget that draws the page takes drops of its own; files dropped on the map belong to
  // the main window (a dropped file must not replace the map page).
  for (QWidget* child : WebBrowser1->findChildren<QWidget*>()) child->setAcceptDrops(false);
  QWidget* proxy = WebBrowser1->focusProxy();
  if (proxy && proxy != watchedInput_) {
    proxy->installEventFilter(this);
    proxy->setMouseTracking(true);
    watchedInput_ = proxy;
  }
}

bool MapControlPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == WebBrowser1 && event->type() == QEvent::ChildAdded) WatchBrowserInput();
  if (watched == watchedInput_) {
    if (event->type() == QEvent::MouseMove) {
      const auto* me = static_cast<QMouseEvent*>(event);
      UpdateDistanceReadout(watchedInput_->mapTo(WebBrowser1, me->position().toPoint()));
    } else if (event->type() == QEvent::Leave) {
      UpdateDistanceReadout(std::nullopt);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MapControlPanel::ShowSmallMap(const SmallMapRequest& request) { smallMap_->ShowRequest(request); }

void MapControlPanel::CtrlKeyPressed(const std::optional<SmallMapRequest>& request) {
  smallMap_->close();
  if (request) ShowSmallMap(*request);
}

}  // namespace tnb
