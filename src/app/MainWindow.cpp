#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "mapview/MapControlPanel.h"
#include "output/SaveJpegDialog.h"
#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "shell/MapRulers.h"
#include "shell/ProgressPanel.h"
#include "shell/ScreenLayout.h"
#include "shell/StartPosition.h"
#include "shell/NamedWidget.h"

namespace tnb {

namespace {

constexpr int kHintDisplayMs = 10000;
constexpr int kPanel7Height = 370;
constexpr int kPanel17Width = 160;
constexpr int kCamCtrlWidth = 140;
constexpr int kLensSliderWidth = 106;
constexpr int kLensSliderHeight = 32;


QWidget* Panel(QWidget* parent, const char* name, const QColor& colour = QColor()) {
  auto* w = Named(new QWidget(parent), name);
  if (colour.isValid()) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
  }
  return w;
}

QPlainTextEdit* HelpMemo(QWidget* parent, const char* name, int w, int h) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setReadOnly(true);
  memo->setFixedSize(w, h);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
  return Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

}  // namespace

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
  // 3. The data folder.
  QThread::msleep(10);
  const std::optional<QString> dataFolder = FindDataFolder(programFolder);
  if (!dataFolder) return;
  dataFolderFound_ = true;
  // 4. Paths.
  paths_ = AppPaths::ForDataFolder(*dataFolder, programFolder);
  // 5. The strip pictures.
  panoramaStrip_ = QImage(kStripWidth, kStripHeight, QImage::Format_RGB32);
  labelledStrip_ = QImage(kLabelledStripWidth, kStripHeight, QImage::Format_RGB32);
  panoramaStrip_.fill(Qt::white);
  labelledStrip_.fill(Qt::white);
  // 6. Constants.
  state_.peakRange = 200;
  state_.terrainRange = 100;
  state_.waterColour = MakeColour24(192, 225, 245);
  state_.shoreColour = MakeColour24(150, 160, 160);
  // 7. The work folder.
  QDir().mkpath(paths_.workFolder);
  // 8. Panels, map mode, initial layout (the sun and moon panels start hidden; no point is picked).
  CreateWidgets();
  state_.screenMode = 1;
  ApplyScreenMode();
  // 9. Help texts and hint timing (hints appear at once and stay 10 seconds).
  SetHelpTexts();
  qApp->installEventFilter(this);
  // 10. The lens picture and the zoom control for a 100 mm lens.
  if (QFile::exists(paths_.lensPicture)) lensPicture_.load(paths_.lensPicture);
  SetLensFocalLength(100);
  // 11. Option lists.
  FillOptionLists();
  // 12. Start position.
  LoadStartPosition(state_, paths_.startPosition);
  CheckStartPosition(state_);
  mapCentreLat_ = state_.mapLat;
  mapCentreLon_ = state_.mapLon;
  mapZoomShown_ = state_.mapZoom;
  // 13. The user-data folder.
  QDir().mkpath(paths_.userDataFolder);

  // The map screen: the browser and the control column, and what they tell the window.
  auto* column = new MapControlPanel(state_, paths_, pnlMAP_);
  column->SetWaitingPanel(Panel37_);
  column->SetCentreMarkProvider([this] {
    const std::array<QRect, 4> bars = crossBarRects();
    return WebBrowser1_->mapFrom(this, QPoint(bars[2].left() + 2, bars[0].top() + 2));
  });
  connect(column, &MapControlPanel::documentComplete, this, &MainWindow::NotifyMapPageLoaded);
  connect(column, &MapControlPanel::zoomOrCentreChanged, this,
          [this](int z, double lat, double lon) { SetMapZoomAndCentre(z, lat, lon); });
  connect(column, &MapControlPanel::pageOpened, this,
          [this](int z, double lat, double lon) { ShowMapView(z, lat, lon); });
  connect(column, &MapControlPanel::downloadBegan, Panel6_, &QWidget::hide);
  connect(column, &MapControlPanel::saveMapImageRequested, this, &MainWindow::SaveMapImage);
  connect(column, &MapControlPanel::sunMoonCalendarClosed, this, [this] { CheckBox14_->setChecked(false); });
  AddKeyPreviewHandler([column](QKeyEvent* e) {
    // Pressing Ctrl closes the small map; letting it go again leaves alone what the press opened.
    if (e->type() == QEvent::KeyPress && e->key() == Qt::Key_Control) column->CtrlKeyPressed(std::nullopt);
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
  if (qApp) qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- widgets

void MainWindow::CreateWidgets() {
  CreateMapScreen();
  CreatePanoramaScreen();
  CreateCameraScreen();
  CreateBirdsEyeScreen();

  // The camera control panel is used from the panorama screen too, so it belongs to the window.
  pnlCAMctrl_ = Panel(this, "pnlCAMctrl", QColor(220, 230, 240));
  pnlCAMctrl_->resize(kCamCtrlWidth, 269);
  auto* title = new QLabel(QString::fromUtf8(" 拡大画像描画条件"), pnlCAMctrl_);
  title->move(4, 2);
  Image7_ = new ImageBox(QStringLiteral("Image7"), pnlCAMctrl_);
  Image7_->setGeometry(4, 20, kLensSliderWidth, kLensSliderHeight);
  Image7_->setToolTip(QString::fromUtf8("レンズの絵をスライドさせてレンズ長変更 クリックで描画"));
  Edit11_ = Named(new QLineEdit(QStringLiteral("100"), pnlCAMctrl_), "Edit11");
  Edit11_->setGeometry(4, 56, 50, 20);
  CheckBox8_ = Check(pnlCAMctrl_, "CheckBox8", "上空");
  CheckBox8_->setToolTip(QString::fromUtf8("上空から見た場合の画像を描画します。"));
  CheckBox8_->setGeometry(4, 82, 60, 20);
  ComboBox1_ = Named(new QComboBox(pnlCAMctrl_), "ComboBox1");
  ComboBox1_->setGeometry(64, 82, 70, 20);
  CheckBox4_ = Check(pnlCAMctrl_, "CheckBox4", "雲海");
  CheckBox4_->setGeometry(4, 108, 60, 20);
  ComboBox3_ = Named(new QComboBox(pnlCAMctrl_), "ComboBox3");
  ComboBox3_->setGeometry(64, 108, 70, 20);
  Label28_ = Named(new QLabel(QString::fromUtf8("ペンの太さ"), pnlCAMctrl_), "Label28");
  Label28_->setGeometry(4, 134, 60, 20);
  ComboBox4_ = Named(new QComboBox(pnlCAMctrl_), "ComboBox4");
  ComboBox4_->setGeometry(64, 134, 70, 20);
  Button32_ = Button(pnlCAMctrl_, "Button32", "画像を保存");
  Button32_->setGeometry(4, 240, 130, 24);
  pnlCAMctrl_->hide();

  Panel37_ = Named(new QLabel(QString::fromUtf8("お待ちください"), this), "Panel37");
  Panel37_->setAlignment(Qt::AlignCenter);
  Panel37_->setFrameShape(QFrame::Box);
  Panel37_->setAutoFillBackground(true);
  Panel37_->resize(160, 40);
  Panel37_->hide();

  Panel6_ = new ProgressPanel(this);
}

void MainWindow::CreateMapScreen() {
  pnlMAP_ = Panel(this, "pnlMAP", Qt::white);
  WebBrowser1_ = Panel(pnlMAP_, "WebBrowser1", QColor(235, 235, 235));
  Panel4_ = Panel(pnlMAP_, "Panel4", QColor(240, 240, 240));
  Panel10_ = Panel(pnlMAP_, "Panel10", Qt::white);
  Image12_ = new ImageBox(QStringLiteral("Image12"), Panel10_);
  Panel15_ = Panel(pnlMAP_, "Panel15", Qt::white);
  Image13_ = new ImageBox(QStringLiteral("Image13"), Panel15_);
  const char* barNames[4] = {"panel11", "panel12", "panel13", "panel14"};
  for (int i = 0; i < 4; ++i) {
    auto* bar = Named(new QFrame(pnlMAP_), barNames[i]);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Qt::blue);
    bar->setPalette(pal);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    crossBars_[i] = bar;
  }
  pnlGPSbar_ = Panel(pnlMAP_, "pnlGPSbar", Qt::white);
  Image16_ = new ImageBox(QStringLiteral("Image16"), pnlGPSbar_);
  pnlGPSbar_->hide();
  Panel20_ = Panel(pnlMAP_, "Panel20", Qt::white);
  Panel20_->resize(240, 150);
  Panel20_->hide();
  Panel23_ = Panel(pnlMAP_, "Panel23", Qt::white);
  Panel23_->resize(150, 150);
  Panel23_->hide();
  mapHint_ = Named(new QLabel(QString::fromUtf8("地図をクリックして地点を指定します"), pnlMAP_), "MapHint");
  mapHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  mapHint_->adjustSize();
}

void MainWindow::CreatePanoramaScreen() {
  pnlPAN_ = Panel(this, "pnlPAN", Qt::white);
  Image1_ = new ImageBox(QStringLiteral("Image1"), pnlPAN_);
  Panel7_ = Panel(pnlPAN_, "Panel7", QColor(240, 240, 240));
  Panel7_->resize(kPanel7Width, kPanel7Height);
  Image9_ = new ImageBox(QStringLiteral("Image9"), Panel7_);  // the camera mark
  Image9_->setGeometry(60, 150, 40, 30);
  {
    QImage mark(40, 30, QImage::Format_RGB32);
    mark.fill(QColor(240, 240, 240));
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(60, 60, 60));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(4, 8, 32, 20, 3, 3);
    p.drawRect(14, 4, 12, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(20, 18), 7, 7);
    Image9_->setImage(mark);
  }
  Button40_ = Button(Panel7_, "Button40", "ランドマーク");
  Button40_->setGeometry(5, 190, 150, 24);
  CheckBox3_ = Check(Panel7_, "CheckBox3", "雲海");
  CheckBox3_->setGeometry(5, 220, 60, 20);
  ComboBox2_ = Named(new QComboBox(Panel7_), "ComboBox2");
  ComboBox2_->setGeometry(70, 220, 70, 20);
  CheckBox5_ = Check(Panel7_, "CheckBox5", "short HINT");
  CheckBox5_->setGeometry(5, 246, 150, 20);
  CheckBox5_->setChecked(true);
  CheckBox6_ = Check(Panel7_, "CheckBox6", "太陽・月　データ表示");
  CheckBox6_->setToolTip(QString::fromUtf8("太陽と月のデータを表示します"));
  CheckBox6_->setGeometry(5, 272, 150, 20);
  CheckBox14_ = Check(Panel7_, "CheckBox14", "太陽・月の暦");
  CheckBox14_->setToolTip(QString::fromUtf8("クリック地点の日の出、日の入りなど"));
  CheckBox14_->setGeometry(5, 298, 150, 20);
  CheckBox7_ = Check(Panel7_, "CheckBox7", "写真表示");
  CheckBox7_->setGeometry(5, 324, 80, 20);
  CheckBox7_->setChecked(true);
  photoReleaseButton_ = Button(Panel7_, "ButtonPhotoRelease", "写真解放");
  photoReleaseButton_->setGeometry(85, 322, 70, 24);

  titleLabel_ = Named(new QLabel(pnlPAN_), "TitleLabel");
  titleLabel_->hide();
  northIndicator_ = Panel(pnlPAN_, "NorthIndicator", Qt::white);
  northIndicator_->resize(60, 60);
  northIndicator_->hide();
  infoLabel_ = Named(new QLabel(pnlPAN_), "InfoLabel");
  infoLabel_->hide();
  Panel1_ = Panel(pnlPAN_, "Panel1", QColor(255, 255, 225));
  Panel1_->resize(400, 200);
  Memo4_ = HelpMemo(Panel1_, "Memo4", 400, 200);
  Panel1_->hide();
  Memo7_ = HelpMemo(pnlPAN_, "Memo7", 350, 260);

  // Sun and moon panels: the daily panel with its buttons, the moon age, the two path panels, the lists.
  pnlSunMoonDaily_ = Panel(pnlPAN_, "pnlSunMoonDaily", QColor(255, 255, 240));
  pnlSunMoonDaily_->resize(220, 150);
  Button25_ = Button(pnlSunMoonDaily_, "Button25", "日の出");
  Button25_->setToolTip(QString::fromUtf8("上部に示す日の太陽の位置を表示"));
  Button19_ = Button(pnlSunMoonDaily_, "Button19", "日の入");
  Button26_ = Button(pnlSunMoonDaily_, "Button26", "月の出");
  Button26_->setToolTip(QString::fromUtf8("上部に示す日の月の位置を表示"));
  Button20_ = Button(pnlSunMoonDaily_, "Button20", "月の入");
  QPushButton* sunMoonButtons[4] = {Button25_, Button19_, Button26_, Button20_};
  for (int i = 0; i < 4; ++i) sunMoonButtons[i]->setGeometry(5 + 52 * i, 120, 50, 24);
  Memo5_ = HelpMemo(pnlSunMoonDaily_, "Memo5", 210, 40);
  Memo5_->move(5, 5);
  pnlMoonAge_ = Panel(pnlPAN_, "pnlMoonAge", QColor(255, 255, 240));
  pnlMoonAge_->resize(220, 70);
  pnlMoonPath_ = Panel(pnlPAN_, "pnlMoonPath", QColor(255, 255, 240));
  pnlMoonPath_->resize(220, 90);
  pnlSunPath_ = Panel(pnlPAN_, "pnlSunPath", QColor(255, 255, 240));
  pnlSunPath_->resize(220, 90);
  lstSunMoon_ = Panel(pnlPAN_, "lstSunMoon", QColor(255, 255, 240));
  lstSunMoon_->resize(300, 160);
  for (QWidget* w : {pnlSunMoonDaily_, pnlMoonAge_, pnlMoonPath_, pnlSunPath_, lstSunMoon_}) w->hide();
  pnlPAN_->hide();
}

void MainWindow::CreateCameraScreen() {
  pnlCAM_ = Panel(this, "pnlCAM", Qt::white);
  Image4_ = new ImageBox(QStringLiteral("Image4"), pnlCAM_);
  panel17_ = Panel(pnlCAM_, "panel17", QColor(240, 240, 240));
  CheckBox10_ = Check(panel17_, "CheckBox10", "写真表示");
  CheckBox10_->setGeometry(5, 5, 100, 20);
  CheckBox10_->setChecked(true);
  Memo12_ = HelpMemo(pnlCAM_, "Memo12", 350, 163);
  pnlCAM_->hide();
}

void MainWindow::CreateBirdsEyeScreen() {
  pnlBIRDS_ = Panel(this, "pnlBIRDS", QColor(80, 116, 119));
  Image27_ = new ImageBox(QStringLiteral("Image27"), pnlBIRDS_);
  Panel39_ = Panel(pnlBIRDS_, "Panel39", QColor(240, 240, 240));
  birdsPhotoCheck_ = Check(Panel39_, "CheckBoxBirdsPhoto", "写真表示");
  birdsPhotoCheck_->setGeometry(5, 5, 100, 20);
  birdsPhotoCheck_->setChecked(true);
  Panel42_ = Panel(pnlBIRDS_, "Panel42", QColor(255, 255, 225));
  Panel42_->resize(270, 182);
  Memo29_ = HelpMemo(Panel42_, "Memo29", 270, 182);
  pnlBIRDS_->hide();
}

void MainWindow::FillOptionLists() {
  const char* altitudes[] = {"   5 ", "  10 ", "  20 ", "  30 ", "  50 ", " 100 ", " 200 ",
                             " 500 ", "1000 ", "2000 ", "3000 ", "5000 ", "10000"};
  ComboBox1_->clear();
  for (const char* a : altitudes) ComboBox1_->addItem(QString::fromLatin1(a));
  ComboBox1_->setCurrentIndex(8);
  for (QComboBox* clouds : {ComboBox2_, ComboBox3_}) {
    clouds->clear();
    for (int m = 100; m <= 3000; m += 100) clouds->addItem(QString::number(m));
    clouds->setCurrentIndex(9);
  }
  ComboBox4_->clear();
  for (int w = 1; w <= 5; ++w) ComboBox4_->addItem(QString::number(w));
  ComboBox4_->setCurrentIndex(0);
  ComboBox4_->hide();
  Label28_->hide();
}

void MainWindow::SetHelpTexts() {
  Memo4_->setPlainText(ZoomUpHelpText());
  Memo5_->setPlainText(SunMoonHintText());
  Memo7_->setPlainText(PanoramaHelpText());
  Memo12_->setPlainText(CameraHelpText());
  Memo29_->setPlainText(BirdsEyeHelpText());
  Button40_->setToolTip(LandmarkButtonHint());
}

// ---------------------------------------------------------------- map screen

void MainWindow::InstallMapPanel(QWidget* browser, QWidget* panel4, MapPanelHooks hooks) {
  if (browser && browser != WebBrowser1_) {
    browser->setParent(pnlMAP_);
    delete WebBrowser1_;
    WebBrowser1_ = browser;
    WebBrowser1_->show();
  }
  if (panel4 && panel4 != Panel4_) {
    panel4->setParent(pnlMAP_);
    delete Panel4_;
    Panel4_ = panel4;
    Panel4_->show();
  }
  mapHooks_ = std::move(hooks);
  // The rulers, cross and hints lie over the browser.
  Panel10_->raise();
  Panel15_->raise();
  pnlGPSbar_->raise();
  for (QFrame* bar : crossBars_) bar->raise();
  mapHint_->raise();
  ApplyScreenMode();
}

QRect MainWindow::browserRect() const {
  return QRect(WebBrowser1_->mapTo(this, QPoint(0, 0)), WebBrowser1_->size());
}

std::array<QRect, 4> MainWindow::crossBarRects() const {
  std::array<QRect, 4> r;
  for (int i = 0; i < 4; ++i) r[i] = QRect(crossBars_[i]->mapTo(this, QPoint(0, 0)), crossBars_[i]->size());
  return r;
}

void MainWindow::SetMapZoomAndCentre(int zoom, double centreLat, double centreLon) {
  state_.savedZoom = static_cast<uint8_t>(std::clamp(zoom, 0, 255));
  ShowMapView(zoom, centreLat, centreLon);
}

void MainWindow::ShowMapView(int zoom, double centreLat, double centreLon) {
  mapZoomShown_ = std::clamp(zoom, 0, 255);
  mapCentreLat_ = centreLat;
  mapCentreLon_ = centreLon;
  DrawMapRulers();
}

void MainWindow::BuildAndLoadMapPage() {
  if (mapHooks_.buildAndLoadMapPage) {
    mapHooks_.buildAndLoadMapPage();
  } else {
    // No map page in this window: the start is complete once the window is shown.
    QTimer::singleShot(0, this, &MainWindow::NotifyMapPageLoaded);
  }
}

void MainWindow::NotifyMapPageLoaded() {
  if (firstPageLoadedSent_) return;
  firstPageLoadedSent_ = true;
  emit firstPageLoaded();
}

void MainWindow::DrawMapRulers() {
  QImage left(Panel10_->size(), QImage::Format_RGB32);
  QImage bottom(Panel15_->size(), QImage::Format_RGB32);
  if (left.isNull() || bottom.isNull()) return;
  const int zoom = mapZoomShown_;
  DrawLeftRuler(left, zoom, mapCentreLat_, crossBars_[0]->y() + 1);
  DrawBottomRuler(bottom, zoom, mapCentreLat_, crossBars_[3]->x() + 1);
  Image12_->setGeometry(0, 0, left.width(), left.height());
  Image13_->setGeometry(0, 0, bottom.width(), bottom.height());
  Image12_->setImage(left);
  Image13_->setImage(bottom);
}

const QImage& MainWindow::leftRulerImage() const { return Image12_->image(); }
const QImage& MainWindow::bottomRulerImage() const { return Image13_->image(); }

QRect MainWindow::PhotoViewerGeometry() const {
  const QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect screenRect = scr ? scr->geometry() : QRect(0, 0, width(), height());
  const int h = height() / 2;
  return QRect(1, screenRect.height() - h - 40, screenRect.width() - Panel4_->width(), h);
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

void MainWindow::ApplyScreenMode() {
  if (!pnlMAP_) return;
  const int mode = state_.screenMode;
  // Common steps: hide what belongs to the other modes.
  Panel1_->hide();
  for (QWidget* w : {pnlSunMoonDaily_, pnlMoonAge_, pnlMoonPath_, pnlSunPath_}) w->hide();
  mapHint_->hide();
  for (QPushButton* b : {Button25_, Button19_, Button26_, Button20_}) b->setVisible(mode != 1);
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox7_, CheckBox10_, birdsPhotoCheck_, photoReleaseButton_})
    w->setVisible(content_.linkedPhotos);
  pnlBIRDS_->hide();
  pnlPAN_->hide();
  pnlCAM_->hide();
  Panel6_->move((WebBrowser1_->width() - Panel6_->width()) / 2, 330);
  Panel6_->hide();
  Panel37_->move((WebBrowser1_->width() - Panel37_->width()) / 2 + 20, 330);

  switch (mode) {
    case 1: LayoutMapMode(); break;
    case 2: LayoutPanoramaMode(); break;
    case 3: LayoutCameraMode(); break;
    case 4: LayoutBirdsEyeMode(); break;
    default: break;
  }
  Panel37_->raise();
  Panel6_->raise();
  update();
  emit screenModeApplied(mode);
}

void MainWindow::LayoutMapMode() {
  const int cw = width(), ch = height();
  pnlMAP_->setGeometry(0, 0, cw, ch);
  Panel4_->setGeometry(cw - kPanel4Width, 0, kPanel4Width, ch);
  const MapLayout m = ComputeMapLayout(cw, ch, Panel4_->width(),
                                       content_.photosListed || content_.linkedPhotos, content_.trackPoints);
  WebBrowser1_->setGeometry(m.browser);
  Panel10_->setGeometry(m.leftRuler);
  Panel15_->setGeometry(m.bottomRuler);
  pnlGPSbar_->setGeometry(m.gpsBar);
  Image16_->setGeometry(0, 0, m.gpsBar.width(), m.gpsBar.height());
  pnlGPSbar_->setVisible(m.gpsBarShown);
  Panel15_->setVisible(!m.gpsBarShown);
  for (int i = 0; i < 4; ++i) crossBars_[i]->setGeometry(m.crossBars[i]);
  mapHint_->move(m.centreX - mapHint_->width() / 2 + 16, 5);
  mapHint_->show();
  // No sun-and-moon views on the map.
  CheckBox6_->setChecked(false);
  CheckBox14_->setChecked(false);
  pnlCAMctrl_->hide();
  lstSunMoon_->hide();
  Panel20_->move(35, m.browser.height() - Panel20_->height() - 25);
  Panel23_->move(Panel20_->x() + Panel20_->width() + 10, Panel20_->y());
  DrawMapRulers();
  if (mapHooks_.applyPhotoTrackState)
    mapHooks_.applyPhotoTrackState(content_.linkedPhotos, content_.photosListed, content_.trackLoaded());
  pnlMAP_->show();
}

void MainWindow::LayoutPanoramaMode() {
  const int cw = width(), ch = height();
  pnlMAP_->hide();
  pnlPAN_->setGeometry(0, 0, cw, ch);
  CheckBox8_->setChecked(false);
  lstSunMoon_->setVisible(CheckBox6_->isChecked());
  const PanoramaLayout p = ComputePanoramaLayout(cw, ch, Panel7_->height(), state_.pxPerDeg);
  Image1_->setGeometry(p.picture);
  const int w = p.picture.width();
  titleLabel_->adjustSize();
  titleLabel_->move((w - titleLabel_->width()) / 2 + p.picture.left(), p.picture.height() - 50);
  northIndicator_->move((w - northIndicator_->width()) / 2, 28 * state_.pxPerDeg - 87);
  Panel7_->setGeometry(cw - kPanel7Width, p.panel7Top, kPanel7Width, Panel7_->height());
  Panel1_->move(w - Panel1_->width() - 5, Panel7_->y() + Image9_->y());
  Panel6_->move((w - Panel6_->width()) / 2, 330);
  pnlPAN_->show();
  pnlCAMctrl_->hide();
  // Sun and moon panels in the lower left corner.
  pnlMoonAge_->move(5, ch - pnlMoonAge_->height() - 10);
  pnlMoonPath_->move(5, pnlMoonAge_->y() - pnlMoonPath_->height() - 3);
  pnlSunPath_->move(5, pnlMoonAge_->y() - pnlSunPath_->height() - 3);
  pnlSunMoonDaily_->move(5, pnlMoonAge_->y() - pnlSunMoonDaily_->height() - 3);
  lstSunMoon_->move(pnlMoonAge_->width() - 1, pnlMoonAge_->y());
  pnlCAMctrl_->move(cw - kPanel17Width + 10, 125);
  Memo7_->move(w - Memo7_->width() - 5, 40);
  Memo7_->setVisible(CheckBox5_->isChecked());
}

void MainWindow::LayoutCameraMode() {
  const int cw = width(), ch = height();
  pnlMAP_->hide();
  pnlCAM_->setGeometry(0, 0, cw, ch);
  pnlCAM_->show();
  Panel7_->resize(150, Panel7_->height());
  panel17_->setGeometry(cw - kPanel17Width, 200, kPanel17Width, ch - 200);
  Image4_->setGeometry(0, 0, cw - kPanel17Width, ch);
  Panel6_->move((Image4_->width() - Panel6_->width()) / 2, 330);
  pnlCAMctrl_->setGeometry(panel17_->x() + 10, 40, kCamCtrlWidth, 269);
  pnlCAMctrl_->show();
  pnlCAMctrl_->raise();
  Memo12_->move(Image4_->width() - Memo12_->width() - 5, 5);
  Memo12_->setVisible(CheckBox5_->isChecked());
  Button32_->setToolTip(content_.photoViewerOpen
                            ? QString::fromUtf8("左クリックでCG画像のみ、右クリックでCG画像と写真")
                            : QString::fromUtf8("CG画像を保存します"));
}

void MainWindow::LayoutBirdsEyeMode() {
  const int cw = width(), ch = height();
  pnlMAP_->hide();
  pnlBIRDS_->setGeometry(0, 0, cw, ch);
  Panel39_->setGeometry(cw - kPanel39Width, 0, kPanel39Width, ch);
  Image27_->setGeometry(0, 0, cw - kPanel39Width, ch);
  Panel42_->move(5, 5);
  pnlCAMctrl_->hide();  // it belongs to the panorama and camera screens
  pnlBIRDS_->show();
}

// ---------------------------------------------------------------- lens

void MainWindow::SetLensFocalLength(double focalLength) {
  lensFocalLength_ = std::clamp(focalLength, 50.0, 400.0);
  QImage slider(kLensSliderWidth, kLensSliderHeight, QImage::Format_RGB32);
  slider.fill(QColor(220, 230, 240));
  if (!lensPicture_.isNull()) {
    QPainter painter(&slider);
    const int w = LensPictureWidth(lensFocalLength_);
    painter.drawImage(QPoint(0, 0), lensPicture_, QRect(0, 0, w, kLensSliderHeight));
  }
  Image7_->setImage(slider);
  Edit11_->setText(QString::number(lensFocalLength_));
}

// ---------------------------------------------------------------- progress, keys, drops

void MainWindow::ShowProgress(int percent) { Panel6_->ShowProgress(percent); }

void MainWindow::AddKeyPreviewHandler(std::function<bool(QKeyEvent*)> handler) {
  keyHandlers_.push_back(std::move(handler));
}

void MainWindow::SetDropHandler(std::function<void(const QStringList&)> handler) {
  dropHandler_ = std::move(handler);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ToolTip)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return QWidget::eventFilter(watched, event);
  if (type == QEvent::ToolTip) {
    // Hints appear at once and stay for 10 seconds.
    if (widget->toolTip().isEmpty()) return QWidget::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), kHintDisplayMs);
    return true;
  }
  // Key preview: the window's handlers see a key once, before the focused control.
  // An unhandled key travels on to the parents of its control with the same event object;
  // that is the same key, not a new one.
  auto* key = static_cast<QKeyEvent*>(event);
  if (key == lastPreviewedKey_ && lastPreviewedWidget_ && widget->isAncestorOf(lastPreviewedWidget_))
    return QWidget::eventFilter(watched, event);
  lastPreviewedKey_ = key;
  lastPreviewedWidget_ = widget;
  for (const auto& handler : keyHandlers_)
    if (handler && handler(key)) return true;
  return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  if (!files.isEmpty() && dropHandler_) dropHandler_(files);
  event->acceptProposedAction();
}

// ---------------------------------------------------------------- show, resize, close

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (firstShown_ || !dataFolderFound_) return;
  firstShown_ = true;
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
  state_.pxPerDeg = 25;
  ApplyScreenMode();
  emit resizedInMode(state_.screenMode);
}

bool MainWindow::SaveStartPosition() {
  const QString lat = mapHooks_.pickedLatitudeText ? mapHooks_.pickedLatitudeText() : QString();
  const QString lon = mapHooks_.pickedLongitudeText ? mapHooks_.pickedLongitudeText() : QString();
  return tnb::SaveStartPosition(state_, lat, lon, paths_.startPosition);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (dataFolderFound_) SaveStartPosition();
  event->accept();
}

// ---------------------------------------------------------------- map export

QImage MainWindow::ComposeMapImage() {
  const int w = std::max(1, width() - Panel4_->width());
  const int h = std::max(1, height());
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPixmap(0, 0, grab(QRect(0, 0, w, h)));
  return image;
}

void MainWindow::SaveMapImage() {
  const QImage image = ComposeMapImage();
  SaveJpegWithDialog(this, image, QString::fromUtf8("地図.jpg"), paths_.userDataFolder);
}

}  // namespace tnb
