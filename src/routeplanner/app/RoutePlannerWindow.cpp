/*
 * Turns clicks on a web map into a hiking route and shows it as a list, a profile and totals. A
 * state change on the map page makes the window read the page's fields; the clicked position then
 * gets an elevation, is appended to route_, and the views are refreshed from there. route_ is the
 * state the handlers share, and its nearest index, set by hovering over the profile, decides which
 * point a press acts on. The save handlers write files from the same route, and a timer closes the
 * window once the lock's owner is gone.
 */
#include "RoutePlannerWindow.h"

#include <QApplication>
#include <QPointer>
#include <cmath>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QWindow>

#include "RouteProfileView.h"
#include "geo/Numeric.h"
#include "mapview/MapBridge.h"
#include "routeplanner/CoursePace.h"
#include "routeplanner/RouteElevation.h"
#include "routeplanner/RouteOutputs.h"
#include "routeplanner/RouteProfile.h"
#include "shell/NamedWidget.h"
#include "shell/SingleInstance.h"

namespace tnb {

namespace {

// The fixed part of the side panel must end above kListTop. The profile ends at 52 + 420 = 472,
// the rows below it start at 478, and the second heading line ends at 604, so the list at 620
// clears them. A taller profile or another row means moving kListTop too.
constexpr int kProfileTop = 52;
constexpr int kProfileHeight = 420;
constexpr int kListTop = 620;
constexpr int kButtonRows = 3;
constexpr int kButtonRowHeight = 32;
constexpr int kPointMarkSize = 8;
constexpr int kHoverBoxWidth = 130;
constexpr int kCrossHairLength = 20;
constexpr int kListTabWidth = 25;  // in average character widths

QLineEdit* ReadOnlyMemo(QWidget* parent, const char* name, QRect at) {
  auto* memo = Named(new QLineEdit(parent), name);
  memo->setReadOnly(true);
  memo->setGeometry(at);
  return memo;
}

QLabel* Caption(QWidget* parent, const char* text, QRect at) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setGeometry(at);
  return label;
}

QString Rounded(float v) { return QString::number(RoundHalfEven(v)); }

}  // namespace

// Members are initialised in the order the class declares them, so services_ is loaded before
// store_ takes it. In the body, CreateControls has to precede ClearAll, which uses the controls
// without null checks and also loads the map page for the first time.
RoutePlannerWindow::RoutePlannerWindow(const PlannerPaths& paths, const QString& lockPath, QWidget* parent)
    : QWidget(parent),
      paths_(paths),
      lockPath_(lockPath),
      services_(ServiceSettings::Load(paths.workFolder)),
      store_(paths.tileFolder, paths.programFolder, services_, paths.dataFolder) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QStringLiteral("Tenbora MAP"));
  CreateControls();
  ClearAll();
  watch_ = Named(new QTimer(this), "Timer1");
  watch_->setInterval(kWatchIntervalMs);
  connect(watch_, &QTimer::timeout, this, &RoutePlannerWindow::WatchMainProgram);
  watch_->start();
}

void RoutePlannerWindow::CreateControls() {
  browser_ = Named(new QWebEngineView(this), "WebBrowser1");
  bridge_ = new MapBridge(browser_, this);
  // The page has no direct call into the window: a click is noticed through this signal and its
  // data is then fetched from the page's fields.
  connect(bridge_, &MapBridge::CommandStateChange, this, &RoutePlannerWindow::ReadPageFieldsOnChange);
  const char* barNames[] = {"Panel3", "Panel4", "Panel5", "Panel6"};
  for (int i = 0; i < 4; ++i) crossHair_[i] = NamedPanel(this, barNames[i], QColor(255, 0, 0));

  sidePanel_ = NamedPanel(this, "Panel1");
  const int w = kPanelWidth;
  Caption(sidePanel_, "No.　 　　　緯度　　　　　　　　経度　　　　　標高", QRect(8, 4, w - 16, 18));
  countMemo_ = ReadOnlyMemo(sidePanel_, "Memo3", QRect(8, 24, 44, 24));
  latitudeMemo_ = ReadOnlyMemo(sidePanel_, "Memo1", QRect(56, 24, 120, 24));
  longitudeMemo_ = ReadOnlyMemo(sidePanel_, "Memo2", QRect(180, 24, 130, 24));
  elevationEdit_ = ReadOnlyMemo(sidePanel_, "Edit1", QRect(314, 24, 100, 24));

  profilePanel_ = NamedPanel(sidePanel_, "Panel2");
  profilePanel_->setGeometry(4, kProfileTop, w - 8, kProfileHeight);
  profile_ = Named(new RouteProfileView(profilePanel_), "Image1");
  profile_->setGeometry(0, 0, w - 8, kProfileHeight);
  // Qt holds back the resize event of a widget that is not yet shown, so this call gives the
  // picture its 440 x 420 pixels at once.
  profile_->ClearPicture();
  connect(profile_, &RouteProfileView::pointerMoved, this, &RoutePlannerWindow::ShowHover);
  connect(profile_, &RouteProfileView::pressed, this, &RoutePlannerWindow::PressProfile);
  pointMark_ = Named(new QWidget(profilePanel_), "Shape1");
  pointMark_->setFixedSize(kPointMarkSize, kPointMarkSize);
  pointMark_->setStyleSheet(QStringLiteral("border: 2px solid red; border-radius: 4px; background: transparent;"));
  // The mark and the hover box lie over the profile as its siblings. Without this attribute they
  // would take the moves and presses meant for the profile when the pointer is on them.
  pointMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  pointMark_->hide();
  hoverBox_ = Named(new QLabel(profilePanel_), "Memo9");
  // A label left to itself guesses whether its text is markup; plain text keeps the readout as it
  // was composed.
  hoverBox_->setTextFormat(Qt::PlainText);
  hoverBox_->setStyleSheet(QStringLiteral("background: #ffffe0; border: 1px solid #808080;"));
  hoverBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // With the width fixed, the later adjustSize changes just the height to fit the lines.
  hoverBox_->setFixedWidth(kHoverBoxWidth);
  hoverBox_->hide();

  // y runs down the panel from here, and each step is the height of the row just placed: 478 and
  // 496 for the heights and distance, 524 and 542 for the climbs, 572 for the list headings.
  int y = kProfileTop + kProfileHeight + 6;
  Caption(sidePanel_, "最低高度　最高高度　高度差", QRect(8, y, 230, 18));
  Caption(sidePanel_, "累計距離", QRect(250, y, 120, 18));
  y += 18;
  lowestMemo_ = ReadOnlyMemo(sidePanel_, "memo5", QRect(8, y, 72, 24));
  highestMemo_ = ReadOnlyMemo(sidePanel_, "Memo6", QRect(84, y, 72, 24));
  differenceMemo_ = ReadOnlyMemo(sidePanel_, "Memo7", QRect(160, y, 72, 24));
  distanceMemo_ = ReadOnlyMemo(sidePanel_, "Memo4", QRect(250, y, 110, 24));
  y += 28;
  Caption(sidePanel_, "上り標高累計(m)", QRect(8, y, 110, 18));
  Caption(sidePanel_, "下り標高累計(m)", QRect(124, y, 110, 18));
  paceLabel_ = Named(new QLabel(sidePanel_), "PaceLabel");
  paceLabel_->setGeometry(244, y, w - 250, 42);
  paceLabel_->setToolTip(QStringLiteral("コース定数と歩行時間の目安（休憩を含まない）"));
  y += 18;
  ascentMemo_ = ReadOnlyMemo(sidePanel_, "Memo10", QRect(8, y, 110, 24));
  descentMemo_ = ReadOnlyMemo(sidePanel_, "Memo11", QRect(124, y, 110, 24));
  y += 30;
  Caption(sidePanel_, "区間距離　高度  累計距離     地名", QRect(44, y, w - 50, 16));
  Caption(sidePanel_, "(Km)         (m)       (km) ", QRect(44, y + 16, w - 50, 16));
  pointList_ = Named(new QListWidget(sidePanel_), "ListBox1");
  pointList_->setStyleSheet(QStringLiteral("QListWidget { font-family: 'Noto Sans Mono CJK JP', monospace; }"));

  returnButton_ = NamedButton(sidePanel_, "Button6", "復　路");
  returnButton_->setToolTip(QStringLiteral("最終指定地点から同じ道を引き返す"));
  connect(returnButton_, &QPushButton::clicked, this, &RoutePlannerWindow::AppendReturn);
  clearButton_ = NamedButton(sidePanel_, "Button1", "全データ　クリアー");
  clearButton_->setToolTip(QStringLiteral("全入力データをクリアします"));
  connect(clearButton_, &QPushButton::clicked, this, &RoutePlannerWindow::ClearAll);
  csvButton_ = NamedButton(sidePanel_, "Button2", "エクセルデータを出力(CSV)");
  // The save handlers return the path they wrote for direct callers; a button's signal drops it.
  connect(csvButton_, &QPushButton::clicked, this, &RoutePlannerWindow::SaveCsv);
  pageButton_ = NamedButton(sidePanel_, "Button3", "地図データを出力（HTML)");
  pageButton_->setToolTip(QStringLiteral("スマホ、PCのブラウザで見るファイルを出力"));
  connect(pageButton_, &QPushButton::clicked, this, &RoutePlannerWindow::SaveRoutePage);
  pictureButton_ = NamedButton(sidePanel_, "Button5", "現在表示画面を保存(JPG)");
  connect(pictureButton_, &QPushButton::clicked, this, &RoutePlannerWindow::SavePicture);
  backButton_ = NamedButton(sidePanel_, "Panel7", "地図画面に戻る");
  connect(backButton_, &QPushButton::clicked, this, &QWidget::close);
  // resizeEvent uses the browser, the buttons and the bars unchecked, so the first size is set
  // after they all exist.
  resize(1280, 960);
}

// Gives the side panel its fixed width and the map the rest. At a height of 960 the buttons start
// at 960 - 96 - 4 = 860 and the list is 860 - 620 - 4 = 236 high. In a low window they stop at
// 660, which leaves the list 36 pixels, and the button rows may run past the lower edge.
void RoutePlannerWindow::resizeEvent(QResizeEvent* event) {
  const int w = width(), h = height();
  // A window narrower than the panel would give a negative width, so the map keeps at least one
  // pixel.
  browser_->setGeometry(0, 0, std::max(w - kPanelWidth, 1), h);
  sidePanel_->setGeometry(w - kPanelWidth, 0, kPanelWidth, h);
  const int buttonsTop = std::max(kListTop + 40, h - kButtonRows * kButtonRowHeight - 4);
  pointList_->setGeometry(4, kListTop, kPanelWidth - 8, buttonsTop - kListTop - 4);
  // The gaps of 4 pixels are taken off before dividing: two buttons of 218 or three of 144 both
  // fill the panel from 4 to 444.
  const int half = (kPanelWidth - 12) / 2, third = (kPanelWidth - 16) / 3;
  returnButton_->setGeometry(4, buttonsTop, half, 28);
  clearButton_->setGeometry(8 + half, buttonsTop, half, 28);
  csvButton_->setGeometry(4, buttonsTop + kButtonRowHeight, third, 28);
  pageButton_->setGeometry(8 + third, buttonsTop + kButtonRowHeight, third, 28);
  pictureButton_->setGeometry(12 + 2 * third, buttonsTop + kButtonRowHeight, third, 28);
  backButton_->setGeometry(4, buttonsTop + 2 * kButtonRowHeight, kPanelWidth - 8, 28);
  // The bars are placed from the browser's size, so this must follow its setGeometry.
  PlaceCrossHair();
  QWidget::resizeEvent(event);
}

// Four thin red bars around the centre of the map area.
void RoutePlannerWindow::PlaceCrossHair() {
  // Each bar leaves four free pixels beside the centre one: the left bar covers cx - 24 to cx - 5,
  // the right one cx + 5 to cx + 24. Raising them keeps the bars above the browser, which fills
  // the same area.
  const int cx = browser_->width() / 2, cy = browser_->height() / 2;
  crossHair_[0]->setGeometry(cx - kCrossHairLength - 4, cy, kCrossHairLength, 1);
  crossHair_[1]->setGeometry(cx + 5, cy, kCrossHairLength, 1);
  crossHair_[2]->setGeometry(cx, cy - kCrossHairLength - 4, 1, kCrossHairLength);
  crossHair_[3]->setGeometry(cx, cy + 5, 1, kCrossHairLength);
  for (QWidget* bar : crossHair_) bar->raise();
}

void RoutePlannerWindow::ReadPageFieldsOnChange() {
  // The answer comes through a callback that may run after the window has been destroyed; the
  // QPointer is null by then and the answer is ignored.
  QPointer<RoutePlannerWindow> self(this);
  bridge_->ReadPageFields({"lat", "lng", "zoomLevel", "clat", "clon"}, [self](const QStringList& v) {
    // The values come in the order of the names asked for, so the first two are the latitude and
    // longitude of the click.
    if (self && v.size() >= 2) self->AppendClickedPoint(v[0], v[1]);
  });
}

void RoutePlannerWindow::AppendClickedPoint(const QString& latField, const QString& lngField) {
  // The two memos double as the memory of the previous click: their texts go in together with the
  // new fields, and the result says what they show next and whether a point is to be added. The
  // texts are stored even when nothing is appended.
  const RouteClick click = ReadRouteClick(latitudeMemo_->text(), longitudeMemo_->text(), latField, lngField);
  latitudeMemo_->setText(click.latText);
  longitudeMemo_->setText(click.lonText);
  if (!click.append) return;
  bool latOk = false, lonOk = false;
  const float lat = latField.toFloat(&latOk);
  const float lon = lngField.toFloat(&lonOk);
  // toFloat also accepts texts such as "nan" and "inf", so a successful conversion is not enough.
  // A value of that kind would spoil the sums and the extremes of the whole route.
  if (!latOk || !lonOk || !std::isfinite(lat) || !std::isfinite(lon)) return;  // the click is dropped

  // The elevation is part of the point, so the lookup has to finish before the route is extended.
  const int elevation = RouteElevation(store_, lat, lon);
  elevationEdit_->setText(QString::number(elevation) + QStringLiteral(" m"));
  AppendRoutePoint(route_, lat, lon, static_cast<float>(elevation));
  countMemo_->setText(QString::number(route_.count()));
  // The point is already in the route here, so its zero-based index is count() - 1. One line is
  // added instead of rebuilding the list, since the earlier lines stay valid.
  pointList_->addItem(RouteListLine(route_, route_.count() - 1, false));
  // A single point has no distance yet, so the memo stays as it was until the second one.
  if (route_.count() > 1) distanceMemo_->setText(FormatRouteKm(route_.totalKm) + QStringLiteral(" Km"));
  RedrawProfile();
  ShowTotals();
  pointList_->scrollToBottom();
}

void RoutePlannerWindow::ShowTotals() {
  lowestMemo_->setText(Rounded(route_.lowest));
  highestMemo_->setText(Rounded(route_.highest));
  // The difference is taken from the unrounded heights and rounded once, not worked out from the
  // two texts above.
  differenceMemo_->setText(Rounded(route_.highest - route_.lowest));
  ascentMemo_->setText(Rounded(route_.ascent));
  descentMemo_->setText(Rounded(route_.descent));
  // The pace estimate takes its climb from ClimbAlongRoute, not from the route_.ascent and
  // route_.descent shown in the memos.
  const RouteClimb climb = ClimbAlongRoute(route_);
  const CoursePace pace = EstimateCoursePace(route_.totalKm, climb.ascent, climb.descent);
  paceLabel_->setText(QStringLiteral("コース定数 %1\n歩行時間(目安) %2")
                          .arg(QString::number(pace.courseConstant), FormatWalkingTime(pace.walkingHours)));
}

void RoutePlannerWindow::RedrawProfile() {
  // The readout belongs to the picture before: it shows again when the pointer moves.
  hoverBox_->hide();
  pointMark_->hide();
  // picture() hands out the view's own image and the route is drawn straight into it. The view
  // can't notice that, so update() has to ask for the repaint.
  DrawRouteProfile(profile_->picture(), route_);
  profile_->update();
}

// Writes the whole list again, for changes that one added line can't show: a new place name or the
// points of a return trip. The totals are not touched, so a caller that changes them also calls
// ShowTotals.
void RoutePlannerWindow::RebuildList() {
  pointList_->clear();
  pointList_->addItems(RouteListLines(route_));
  if (!route_.points.isEmpty()) distanceMemo_->setText(FormatRouteKm(route_.points.back().cumulativeKm));
  pointList_->scrollToBottom();
}

void RoutePlannerWindow::ShowHover(QPoint at) {
  if (route_.points.isEmpty()) return;
  // nearest counts from 1, and 0 means that no point is near enough: 3 stands for points[2]. It
  // stays in route_ so that a following press knows its point.
  route_.nearest = NearestProfilePoint(route_, at, profile_->size());
  if (route_.nearest == 0) {
    hoverBox_->hide();
    pointMark_->hide();
    return;
  }
  const RoutePoint& p = route_.points[route_.nearest - 1];
  // The text comes with CR LF line ends, while the label needs plain line feeds.
  hoverBox_->setText(ProfileHoverText(route_, route_.nearest).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  hoverBox_->adjustSize();
  hoverBox_->move(ProfileHoverBoxAt(p.profileX, at.y(), profile_->width()));
  hoverBox_->show();
  hoverBox_->raise();
  // The profile sits at 0,0 in its panel, so picture coordinates serve for the mark as well. For a
  // point at 100,50 the mark goes to 97,47 and its 8 pixels cover 97 to 104 across.
  pointMark_->move(p.profileX - 3, p.profileY - 3);
  pointMark_->show();
  pointMark_->raise();
}

// The press position is not used: the point is the one the last hover left in route_.nearest, so
// what is shown is what is acted on. An index outside 1 to count() is ignored, which also covers
// an empty route. The right and middle buttons move the map to the point; the left one asks for
// its name.
void RoutePlannerWindow::PressProfile(QPoint, Qt::MouseButton button) {
  if (route_.nearest <= 0 || route_.nearest > route_.count()) return;
  RoutePoint& p = route_.points[route_.nearest - 1];
  if (button == Qt::RightButton || button == Qt::MiddleButton) {
    bridge_->RunPageScript(QStringLiteral("GotoLatLng(%1,%2)")
                               .arg(FormatGeneral(static_cast<double>(p.lat)), FormatGeneral(static_cast<double>(p.lon))));
    return;
  }
  if (button != Qt::LeftButton) return;
  const QString name = askName_ ? askName_()
                                : QInputDialog::getText(this, QStringLiteral("地名の入力"), QStringLiteral("地名："));
  p.name = name;
  if (name.isEmpty()) return;
  RedrawProfile();
  RebuildList();
}

// An empty route has nothing to walk back. Otherwise the list, the profile and the totals all
// change, so each is refreshed; the click handler can add a single line, but here a full rebuild
// is needed.
void RoutePlannerWindow::AppendReturn() {
  if (route_.points.isEmpty()) return;
  AppendReturnTrip(route_);
  RedrawProfile();
  RebuildList();
  ShowTotals();
}

// Serves both as the first setup and as the clear button. The page is loaded again so that the map
// starts afresh together with the route. Emptying the latitude and longitude memos also resets
// what AppendClickedPoint compares the next click with.
void RoutePlannerWindow::ClearAll() {
  browser_->load(QUrl::fromLocalFile(paths_.routeMapPage));
  for (QLineEdit* memo : {countMemo_, latitudeMemo_, longitudeMemo_, elevationEdit_, lowestMemo_, highestMemo_,
                          differenceMemo_, distanceMemo_, ascentMemo_, descentMemo_})
    memo->clear();
  paceLabel_->clear();
  ClearRoute(route_);
  pointList_->clear();
  profile_->ClearPicture();
  hoverBox_->hide();
  pointMark_->hide();
}

// Returns the path written, or an empty string after telling the user why nothing was saved. The
// file is opened only once it has been written.
QString RoutePlannerWindow::SaveCsv() {
  if (route_.points.isEmpty()) {
    Message(QString::fromUtf8(kNoRouteMessage));
    return {};
  }
  QDir().mkpath(paths_.userDataFolder);
  // Folder and name are joined as they stand, with no separator put between them, so one of the
  // two has to bring it.
  const QString path = paths_.userDataFolder + QString::fromUtf8(kRouteCsvName);
  const QString error = WriteRouteCsv(route_, path);
  if (!error.isEmpty()) {
    Message(error);
    return {};
  }
  Open(path);
  return path;
}

QString RoutePlannerWindow::SaveRoutePage() {
  if (route_.points.isEmpty()) {
    Message(QString::fromUtf8(kNoRouteMessage));
    return {};
  }
  QDir().mkpath(paths_.userDataFolder);
  const QString proposed = paths_.userDataFolder + QString::fromUtf8(kRoutePageName);
  const QString path = askPagePath_ ? askPagePath_(proposed)
                                    : QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("WEB (*.HTML)"));
  // An empty path is a cancelled dialog: nothing is written and no message appears.
  if (path.isEmpty()) return {};
  const QString error = WriteRoutePage(route_, services_, paths_.workFolder, path);
  if (!error.isEmpty()) {
    Message(error);
    return {};
  }
  Open(path);
  return path;
}

// Unlike the other two outputs this one needs no route, since it saves the window as it looks.
QString RoutePlannerWindow::SavePicture() {
  // The browser draws outside the widgets' own pictures: the screen holds what the user sees.
  QPixmap shot;
  if (QScreen* s = screen(); s && windowHandle() && QGuiApplication::platformName() != QLatin1String("offscreen"))
    shot = s->grabWindow(winId());
  // Used when there is no screen to read, as on the offscreen platform, or when the screen gives
  // no picture; grab() then renders the widgets themselves.
  if (shot.isNull()) shot = grab();
  QDir().mkpath(paths_.userDataFolder);
  const QString path = paths_.userDataFolder + QString::fromUtf8(kRoutePictureName);
  // JPEG stores no transparency, so the picture is brought to plain 24-bit colour before it is
  // saved at quality 90.
  if (!shot.toImage().convertToFormat(QImage::Format_RGB888).save(path, "JPG", 90)) {
    Message(QStringLiteral("ファイルを書き込めません: %1").arg(path));
    return {};
  }
  Open(path);
  return path;
}

void RoutePlannerWindow::Message(const QString& text) {
  // The default box is modal, so the caller goes on after the user has closed it; a sink set from
  // outside replaces it entirely.
  if (message_) message_(text);
  else QMessageBox::information(this, QStringLiteral("メッセージ"), text);
}

void RoutePlannerWindow::Open(const QString& path) {
  if (openFile_) openFile_(path);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void RoutePlannerWindow::WatchMainProgram() {
  // Runs on each timer tick. Closing the last visible window also ends the application's event
  // loop by Qt's default, so no separate quit is needed.
  if (!SingleInstanceOwnerAlive(lockPath_)) close();
}

}  // namespace tnb
