/*
 * Runs the bird's-eye view on the GUI thread: it builds the controls, collects the wishes of the
 * user in request_ and has the renderer draw them on a worker thread. Each new view goes through
 * Render, which returns at once; FinishRendering is called when the worker is done and puts the
 * pictures on show. Between the two rendering_ is true, and the handlers that would read or change
 * the renderer's pictures, camera or points do nothing. Hovering picks an object by its index in
 * the renderer's list, and a right click acts on that object.
 */
#include "birdseye/BirdsEyeScreen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <cstdlib>

#include "birdseye/BirdCompass.h"
#include "birdseye/BirdLabels.h"
#include "birdseye/BirdPicture.h"
#include "geo/Numeric.h"
#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"
#include "shell/ScreenLayout.h"

namespace tnb {
namespace {

constexpr int kDirectionPanelHeight = 190;
constexpr int kDragThreshold = 5;        // pixels: a shorter drag does nothing
constexpr int kHoverReach = 50;          // |dx| + |dy| below which a named object is hovered
constexpr int kDragPauseMs = 100;

QString ElevationText(float e) { return QString::number(static_cast<int>(RoundHalfEven(e))); }

// The readout's text and colours for a named object.
struct Readout {
  QString text;
  QString style;
};
// Classes 1–9 show reading and elevation, classes 20–27 the name alone, and the others all three
// on lime. Class 2, for example, gets an extra line (200名山) in white on blue.
Readout ReadoutOf(const NearbyName& n) {
  const QString head = "  " + n.name + "  ";
  const QString detail = "\n (" + n.reading + ") \n";
  const int c = n.nameClass;
  if (c >= 1 && c <= 9) {
    QString text = head + detail + " 標高: " + ElevationText(n.elevation) + " m ";
    QString style = "background: white; color: black;";
    // The comma joins both assignments into one statement, so text and style depend on the same
    // condition.
    if (c == 1) text += "\n (100名山)", style = "background: rgb(255,0,0); color: black;";
    if (c == 2) text += "\n (200名山)", style = "background: rgb(0,0,255); color: white;";
    if (c == 3) text += "\n (300名山)", style = "background: rgb(0,192,0); color: white;";
    if (c == 4) style = "background: rgb(120,120,120); color: white;";
    return {text, style};
  }
  const QString lime = "background: rgb(0,255,0); color: black;";
  if (c >= 20 && c <= 27) return {"  " + n.name, lime};
  return {head + detail + "標高: " + ElevationText(n.elevation) + " m", lime};
}

QString MenuCaption(const BirdPoint& p, const char* tail) { return p.name.name + QString::fromUtf8(tail); }

}  // namespace

BirdsEyeScreen::BirdsEyeScreen(const AppPaths& paths, QWidget* parent)
    : ViewScreen(parent), renderer_(std::make_unique<BirdsEyeRenderer>(paths)) {
  setObjectName(QStringLiteral("pnlBIRDS"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBirdScreenColour);
  setPalette(pal);
  picture_ = new BirdPicture(this);
  connect(picture_, &BirdPicture::pressed, this, &BirdsEyeScreen::PicturePressed);
  connect(picture_, &BirdPicture::moved, this, &BirdsEyeScreen::PictureMoved);
  connect(picture_, &BirdPicture::released, this, &BirdsEyeScreen::PictureReleased);
  // During a drag the pointer may leave the picture without ending the drag; a start x of -100
  // means that none is going on.
  connect(picture_, &BirdPicture::left, this, [this] {
    if (dragStart_.x() == -100) HideReadout();
  });
  // Bar and label are children of the picture, so an object's picture position can be used for
  // them directly.
  readoutBar_ = Named(new QFrame(picture_), "BirdReadoutBar");
  readoutBar_->setStyleSheet("background: rgb(255,0,0);");
  readoutBar_->hide();
  readout_ = Named(new QLabel(picture_), "BirdReadout");
  readout_->setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
  readout_->hide();
  CreateColumn();
  helpPanel_ = NamedPanel(this, "Panel42", QColor(255, 255, 225));
  helpPanel_->resize(270, 182);
  helpMemo_ = NamedHelpMemo(helpPanel_, "Memo29", 270, 182);
  helpMemo_->setPlainText(BirdsEyeHelpText());
  helpMemo_->viewport()->setMouseTracking(true);
  // A text edit's mouse events arrive at its viewport, so the filter has to be installed there for
  // the panel to dodge the pointer.
  helpMemo_->viewport()->installEventFilter(this);
  directionPanel_ = NamedPanel(this, "Panel41", QColor(50, 100, 50));
  directionPanel_->resize(kDirectionPanelWidth, kDirectionPanelHeight);
  directionImage_ = new ImageBox(QStringLiteral("Image29"), directionPanel_);
  directionImage_->setGeometry(0, 0, kDirectionPanelWidth, kDirectionPanelHeight);
  directionImage_->setMouseTracking(true);
  directionImage_->installEventFilter(this);
  directionPanel_->hide();
  // The watcher lives on the GUI thread, so FinishRendering may touch widgets although the drawing
  // ran elsewhere.
  connect(&watcher_, &QFutureWatcher<BirdResult>::finished, this, &BirdsEyeScreen::FinishRendering);
  // The callback runs on the drawing thread. Receivers on the GUI thread get the signal queued, as
  // long as they use Qt's automatic connection type.
  renderer_->SetProgressCallback([this](int percent) { emit progress(percent); });
  hide();
}

// The worker uses a plain pointer to the renderer, so it must have ended before the members go.
// Asking for a stop first shortens the wait, because Render checks it before each tile.
BirdsEyeScreen::~BirdsEyeScreen() {
  renderer_->RequestStop();
  watcher_.waitForFinished();
}

// Builds the control column at fixed positions; LayOut later moves and sizes only the column as a
// whole.
void BirdsEyeScreen::CreateColumn() {
  column_ = NamedPanel(this, "Panel39", QColor(240, 240, 240));
  compass_ = new ImageBox(QStringLiteral("Image26"), column_);
  compass_->setGeometry(5, 5, kCompassWidth, kCompassHeight);
  compass_->setToolTip(QStringLiteral("視点をクリック"));
  compass_->setMouseTracking(true);
  compass_->installEventFilter(this);
  northButton_ = NamedButton(column_, "Panel49", "N");
  northButton_->setToolTip(QStringLiteral("真北方向に戻す"));
  northButton_->setGeometry(140, 10, 36, 30);
  connect(northButton_, &QPushButton::clicked, this, &BirdsEyeScreen::TurnNorth);
  directionMemo_ = Named(new QLabel(column_), "Memo28");
  directionMemo_->setGeometry(5, 140, 176, 22);
  directionMemo_->setFrameShape(QFrame::Box);
  directionMemo_->setAlignment(Qt::AlignCenter);
  summitButton_ = NamedButton(column_, "Button54", "山　名");
  summitButton_->setGeometry(5, 168, 86, 28);
  placeButton_ = NamedButton(column_, "Button55", "地　名");
  placeButton_->setGeometry(95, 168, 86, 28);
  // The clicked signal reports the left button only, so the filter is needed to catch the presses
  // that step backwards.
  for (QPushButton* b : {summitButton_, placeButton_}) b->installEventFilter(this);
  connect(summitButton_, &QPushButton::clicked, this, [this] { StepSummitMode(true); });
  connect(placeButton_, &QPushButton::clicked, this, [this] { StepPlaceMode(true); });

  auto* angleBox = Named(new QGroupBox(QStringLiteral("描画アングル"), column_), "GroupBox9");
  angleBox->setGeometry(5, 202, 176, 52);
  angleGroup_ = new QButtonGroup(this);
  int i = 0;
  for (int a : {40, 30, 20, 10}) {
    auto* r = new QRadioButton(QString::number(a) + "°", angleBox);
    r->setObjectName(QString("RadioAngle%1").arg(a));
    r->setGeometry(6 + 42 * i++, 22, 42, 22);
    // The angle itself serves as the button's id, so AngleChoice can return the checked id as
    // degrees. The range buttons use their focal length in the same way.
    angleGroup_->addButton(r, a);
    if (a == kBirdDefaultAngle) r->setChecked(true);
  }
  auto* rangeBox = Named(new QGroupBox(QStringLiteral("描画範囲"), column_), "GroupBox8");
  rangeBox->setGeometry(5, 258, 176, 72);
  rangeGroup_ = new QButtonGroup(this);
  i = 0;
  for (auto [caption, focal] : {std::pair{"小範囲", kBirdFocalNarrow}, {"デフォルト", kBirdFocalDefault},
                                {"広範囲", kBirdFocalWide}}) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), rangeBox);
    r->setObjectName(QString("RadioRange%1").arg(focal));
    // The third button has i = 2, which gives x = 6 and y = 46, the start of the second row.
    r->setGeometry(6 + 84 * (i % 2), 22 + 24 * (i / 2), 84, 22);  // two to a row
    ++i;
    rangeGroup_->addButton(r, focal);
    if (focal == kBirdFocalDefault) r->setChecked(true);
  }
  // idClicked answers clicks and not setChecked, so preselecting a button here or in Open starts
  // no drawing of its own.
  connect(angleGroup_, &QButtonGroup::idClicked, this, [this](int) { Render(); });
  connect(rangeGroup_, &QButtonGroup::idClicked, this, [this](int) { Render(); });

  googleEarthButton_ = NamedButton(column_, "Panel36", "Google Earth 起動");
  googleEarthButton_->setGeometry(5, 338, 176, 28);
  connect(googleEarthButton_, &QPushButton::clicked, this, &BirdsEyeScreen::googleEarthRequested);
  saveButton_ = NamedButton(column_, "Button53", "画像を保存");
  saveButton_->setGeometry(5, 370, 176, 28);
  connect(saveButton_, &QPushButton::clicked, this, &BirdsEyeScreen::imageSaveRequested);
  backToMapButton_ = NamedButton(column_, "Image28", "地図");
  backToMapButton_->setGeometry(5, 406, 56, 40);
  backToMapButton_->setToolTip(QStringLiteral("地図画面に戻る"));
  backToPanoramaButton_ = NamedButton(column_, "Image32", "パノラマ");
  backToPanoramaButton_->setGeometry(65, 406, 56, 40);
  backToPanoramaButton_->setToolTip(QStringLiteral("パノラマ画面に戻る"));
  backToZoomButton_ = NamedButton(column_, "Image33", "ズーム");
  backToZoomButton_->setGeometry(125, 406, 56, 40);
  backToZoomButton_->setToolTip(QStringLiteral("ズームアップ画面に戻る"));
  connect(backToMapButton_, &QPushButton::clicked, this, &BirdsEyeScreen::backToMapRequested);
  connect(backToPanoramaButton_, &QPushButton::clicked, this, &BirdsEyeScreen::backToPanoramaRequested);
  connect(backToZoomButton_, &QPushButton::clicked, this, &BirdsEyeScreen::backToZoomRequested);
  SetBackButtons(false, false);
  helpButton_ = NamedButton(column_, "Image19", "?");
  helpButton_->setToolTip(QStringLiteral("操作マニュアルを表示"));
  helpButton_->setGeometry(5, 454, 30, 28);
  connect(helpButton_, &QPushButton::clicked, this, &BirdsEyeScreen::helpRequested);
  shortHintCheck_ = NamedCheck(column_, "CheckBox12", " Short Hint");
  shortHintCheck_->setGeometry(42, 458, 130, 20);
  shortHintCheck_->setChecked(true);
  // The panel is shown only while the screen is visible; otherwise LayOut reads the check box when
  // the screen appears.
  connect(shortHintCheck_, &QCheckBox::toggled, this, [this](bool on) { helpPanel_->setVisible(on && isVisible()); });
  photoShowCheck_ = NamedCheck(column_, "CheckBoxBirdsPhoto", "写真表示");
  photoShowCheck_->setGeometry(5, 486, 100, 20);
  photoShowCheck_->setChecked(true);
}

// Hides the screen until LayOut has placed its parts and shows it again.
void BirdsEyeScreen::PrepareLayout(int, const ViewContent& content) {
  photoShowCheck_->setVisible(content.linkedPhotos);
  hide();
}

// The column takes a fixed width at the right and the picture gets the rest. The two panels float
// over the picture, so they are raised last.
void BirdsEyeScreen::LayOut(const ScreenContext& c) {
  const int cw = c.clientWidth, ch = c.clientHeight;
  setGeometry(0, 0, cw, ch);
  column_->setGeometry(cw - kPanel39Width, 0, kPanel39Width, ch);
  picture_->setGeometry(0, 0, cw - kPanel39Width, ch);
  helpPanel_->move(5, 5);
  helpPanel_->setVisible(shortHintCheck_->isChecked());
  PlaceDirectionPanel();
  show();
  helpPanel_->raise();
  directionPanel_->raise();
}

void BirdsEyeScreen::SetBackButtons(bool panorama, bool zoomUp) {
  backToPanoramaButton_->setVisible(panorama);
  backToZoomButton_->setVisible(zoomUp);
}

// checkedId is -1 when no button is checked, hence the fallback value.
int BirdsEyeScreen::AngleChoice() const { return angleGroup_->checkedId() > 0 ? angleGroup_->checkedId() : 30; }
int BirdsEyeScreen::RangeChoice() const {
  return rangeGroup_->checkedId() > 0 ? rangeGroup_->checkedId() : kBirdFocalDefault;
}

// Stores the new centre, direction and landmark and starts a drawing; the call is ignored while
// one is running. With angle30 false the angle chosen last stays, and the range choice is kept in
// either case.
void BirdsEyeScreen::Open(float lat, float lon, float elevation, float direction, bool angle30,
                          const Landmark& landmark) {
  if (rendering_) return;
  if (angle30) angleGroup_->button(kBirdDefaultAngle)->setChecked(true);
  request_.centreLat = lat;
  request_.centreLon = lon;
  request_.centreElev = elevation;
  request_.direction = direction;
  // Opening puts both label modes back to 3, whatever was chosen in the view before.
  request_.labels = BirdLabelModes{};
  request_.landmark = landmark;
  Render();
}

// The lower limit gives the renderer a usable size even before the picture has been laid out: a
// width of 0 becomes 100.
QSize BirdsEyeScreen::PictureArea() const {
  return {std::max(100, picture_->width()), std::max(100, picture_->height())};
}

void BirdsEyeScreen::Render() {
  // rendering_ stays true until FinishRendering has run, which is later than the moment the
  // renderer stops being busy, so both are asked.
  if (rendering_ || renderer_->Busy()) return;
  rendering_ = true;
  request_.depression = AngleChoice();
  request_.focalLength = RangeChoice();
  request_.width = PictureArea().width();
  request_.height = PictureArea().height();
  request_.seed = 1;
  // The drawing replaces the list that hovered_ points into, so the index has to be dropped first.
  HideReadout();
  // Hiding the column keeps its buttons out of reach until ShowResult brings it back.
  column_->hide();
  directionPanel_->hide();
  // Override cursors are stacked, so each call here needs the one restore in FinishRendering.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  emit progress(0);
  BirdsEyeRenderer* r = renderer_.get();
  // The worker gets its own copy, so later changes to request_ cannot reach a drawing in progress.
  const BirdRequest rq = request_;
  watcher_.setFuture(QtConcurrent::run([r, rq] { return r->Render(rq); }));
}

// Handles events instead of blocking, because rendering_ is cleared by FinishRendering, which
// itself runs from an event. If that starts another drawing for a resized window, the wait covers
// it too.
void BirdsEyeScreen::WaitForRendering() {
  while (rendering_) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// rendering_ is cleared before rendered() is sent, so a receiver may start the next drawing at
// once. The check below then finds it running, and its call of Render does nothing.
void BirdsEyeScreen::FinishRendering() {
  ShowResult();
  QApplication::restoreOverrideCursor();
  emit progress(-1);
  rendering_ = false;
  emit rendered();
  // The window was resized during the drawing: draw again for the new picture area.
  if (hasView() && isVisible() && PictureArea() != QSize(request_.width, request_.height)) Render();
}

// Runs while rendering_ is still true, but the worker has ended, so the renderer's camera and
// pictures can be read. The shift left over from a drag is cleared together with the new picture.
void BirdsEyeScreen::ShowResult() {
  const double d = renderer_->Camera().direction;
  picture_->setShift({});
  picture_->setImage(renderer_->Working());
  picture_->show();
  compass_->setImage(DrawCompass(d));
  directionMemo_->setText(CompassText(d));
  QImage panel(kDirectionPanelWidth, kDirectionPanelHeight, QImage::Format_RGB32);
  {
    // The drawing is 150 × 225. Cutting 30 rows from its top leaves 195, which are stretched to
    // 200 and placed from row -10, so they reach exactly to the bottom of the 190-row panel.
    const QImage drawing = DrawDirectionPanel(d, kDirectionPanelWidth);
    QPainter p(&panel);
    p.drawImage(QRect(0, -10, kDirectionPanelWidth, 200),
                drawing.copy(0, 30, drawing.width(), drawing.height() - 30));
  }
  directionImage_->setImage(panel);
  column_->show();
  PlaceDirectionPanel();
  directionPanel_->show();
  directionPanel_->raise();
}

void BirdsEyeScreen::PlaceDirectionPanel() {
  directionPanel_->move(picture_->width() - kDirectionPanelWidth - 5, picture_->height() - kDirectionPanelHeight - 5);
}

// A panel under the pointer moves to the other side of the picture area.
void BirdsEyeScreen::DodgePointer(QWidget* panel, bool hintPanel) {
  const int right = picture_->width() - panel->width() - 5;
  // In a picture 1000 wide a panel of 150 has its right place at x = 845. From there it jumps to
  // 5, and from 5 back to 845.
  const int left = panel->x() >= 100 ? 5 : right;
  const int top = hintPanel ? 5 : picture_->height() - panel->height() - 5;
  panel->move(left, top);
}

// Empties the renderer and the display but leaves request_ alone, so Render can follow directly
// with the changed request.
void BirdsEyeScreen::Discard() {
  if (rendering_) return;
  renderer_->Discard();
  picture_->setImage(QImage());
  HideReadout();
  directionPanel_->hide();
}

// Places the labelled picture on white with margins of 20 at the sides, 50 above and 10 below.
// Names written in by hand are part of it.
QImage BirdsEyeScreen::ComposeExportImage() const {
  const QImage& shown = renderer_->Working();
  QImage out(shown.width() + 40, shown.height() + 60, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(20, 50, shown);
  return out;
}

// ---------------------------------------------------------------- compass, "N", label modes

void BirdsEyeScreen::CompassClicked(QPoint pos) {
  if (rendering_ || !hasView()) return;
  // The click is read against the direction of the view on show, which the camera holds.
  request_.direction = static_cast<float>(CompassClickDirection(renderer_->Camera().direction, pos.x(), pos.y()));
  Discard();
  Render();
}

void BirdsEyeScreen::TurnNorth() {
  // A view already asked for with direction 0 is not drawn again.
  if (rendering_ || request_.direction == 0) return;
  request_.direction = 0;
  Discard();
  Render();
}

void BirdsEyeScreen::StepSummitMode(bool up) {
  int& m = request_.labels.summitMode;
  // Stepping down adds 3 instead of subtracting 1, so the remainder cannot become negative: 0 goes
  // to 3, and 3 to 2. Stepping up takes 3 back to 0.
  m = (m + (up ? 1 : kBirdLabelModeCount - 1)) % kBirdLabelModeCount;
  // The new mode stays in request_, but the pictures belong to the drawing thread for now.
  if (rendering_) return;
  renderer_->Relabel(request_.labels);
  picture_->setImage(renderer_->Working());
}

// Works like StepSummitMode; Relabel redraws both kinds of label, so the summit mode has to be
// passed along unchanged.
void BirdsEyeScreen::StepPlaceMode(bool up) {
  int& m = request_.labels.placeMode;
  m = (m + (up ? 1 : kBirdLabelModeCount - 1)) % kBirdLabelModeCount;
  if (rendering_) return;
  renderer_->Relabel(request_.labels);
  picture_->setImage(renderer_->Working());
}

// Handles events of child widgets that have no signal for them. Apart from a press on the compass,
// which ends here, events go on to the base class and then to the widget unless the base class
// stops them.
bool BirdsEyeScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == compass_) {
    // While a drawing runs the camera and pictures belong to the drawing thread.
    if (t == QEvent::MouseMove && !rendering_ && hasView())
      directionMemo_->setText(CompassPointerText(renderer_->Camera().direction,
                                                 static_cast<QMouseEvent*>(event)->position().toPoint().x(),
                                                 static_cast<QMouseEvent*>(event)->position().toPoint().y()));
    // Puts the resting text back in place of the pointer's bearings.
    if (t == QEvent::Leave && !rendering_ && hasView()) directionMemo_->setText(CompassRestText(renderer_->Camera().direction));
    if (t == QEvent::MouseButtonPress) {
      CompassClicked(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
  } else if (watched == summitButton_ || watched == placeButton_) {
    // The left button steps up (the button's click); other buttons step down.
    if (t == QEvent::MouseButtonPress) {
      // A left press is not counted here, since the click that follows already makes the step. The
      // summit button steps down for any other button, the place button for the right one only.
      const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
      if (watched == summitButton_ && b != Qt::LeftButton) StepSummitMode(false);
      if (watched == placeButton_ && b == Qt::RightButton) StepPlaceMode(false);
    }
  } else if (watched == directionImage_ && t == QEvent::MouseMove) {
    DodgePointer(directionPanel_, false);
  } else if (watched == helpMemo_->viewport() && t == QEvent::MouseMove) {
    DodgePointer(helpPanel_, true);
  }
  return ViewScreen::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the picture: hover, drag, menu

void BirdsEyeScreen::ShowReadout(int index) {
  // The index must be valid for the renderer's current list.
  const BirdPoint& p = renderer_->Points()[static_cast<size_t>(index)];
  const Readout r = ReadoutOf(p.name);
  readout_->setStyleSheet(r.style);
  readout_->setText(r.text);
  // The label needs its final size first, because its width and height decide where it goes.
  readout_->adjustSize();
  // For an object at (400, 300) the text is centred on column 400 and ends at row 268, where the
  // bar begins; the bar's 30 rows then lead down to just above the object.
  readout_->move(p.x - readout_->width() / 2, p.y - 32 - readout_->height());
  readout_->show();
  readout_->raise();
  readoutBar_->setGeometry(p.x, p.y - 32, 2, 30);
  readoutBar_->show();
}

// Clearing hovered_ along with the widgets means that a right click finds no object once the
// readout is gone.
void BirdsEyeScreen::HideReadout() {
  hovered_ = -1;
  readout_->hide();
  readoutBar_->hide();
}

// The left button only notes where a drag may begin; PictureReleased decides whether it was one.
// The right button acts on the hovered object, so it does nothing when there is none.
void BirdsEyeScreen::PicturePressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton) {
    dragStart_ = pos;
    return;
  }
  if (button != Qt::RightButton || hovered_ < 0 || rendering_) return;
  // A copy, not a reference: the dialog runs its own event loop, and Discard empties the list the
  // object came from.
  const BirdPoint point = renderer_->Points()[static_cast<size_t>(hovered_)];
  if (modifiers & Qt::ShiftModifier) {
    // The name goes into the working picture only, so the base picture stays free of it. The
    // widget needs the image set again to show the change.
    WriteBirdName(renderer_->WorkingForWriting(), point);
    picture_->setImage(renderer_->Working());
    return;
  }
  const BirdPointAction action = AskPointAction(point);
  if (action == BirdPointAction::kNone) return;
  if (action == BirdPointAction::kBirdsEye) {
    // The object becomes the new centre, while direction, labels and landmark stay as they were.
    request_.centreLat = point.name.lat;
    request_.centreLon = point.name.lon;
    request_.centreElev = point.name.elevation;
    Discard();
    Render();
    return;
  }
  // The remaining actions lead to other screens or programs and are left to the receiver.
  emit pointActionRequested(action, point);
}

// With the left button down the picture follows the pointer; with no button down the nearest
// object is looked up. Other buttons change nothing.
void BirdsEyeScreen::PictureMoved(QPoint pos, Qt::MouseButtons buttons) {
  if ((buttons & Qt::LeftButton) && dragStart_.x() != -100) {
    HideReadout();
    // Only the finished image is moved: from (400, 300) to (430, 310) it shifts by (30, 10). A new
    // view is drawn after the release.
    picture_->setShift(pos - dragStart_);
    return;
  }
  if (buttons != Qt::NoButton || rendering_) return;
  const auto& points = renderer_->Points();
  int best = -1, bestSum = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const int sum = std::abs(pos.x() - points[i].x) + std::abs(pos.y() - points[i].y);
    // The strict comparison keeps the earlier of two objects at the same distance.
    if (best < 0 || sum < bestSum) best = static_cast<int>(i), bestSum = sum;
  }
  // An object 30 columns and 15 rows away has the sum 45 and is hovered; at 30 and 20 the sum is
  // 50 and it is not.
  if (best < 0 || bestSum >= kHoverReach) {
    HideReadout();
    return;
  }
  // The readout is rebuilt only when the object changes, not at each movement of the mouse.
  if (best != hovered_) ShowReadout(best);
  hovered_ = best;
}

// Turns a finished drag into a new centre by comparing the ground points under its start and end.
// The ways out before that put the picture back to its unshifted place.
void BirdsEyeScreen::PictureReleased(QPoint pos, Qt::MouseButton button) {
  // The start is saved and cleared at once, so no way out of this method leaves a drag open.
  const QPoint start = dragStart_;
  dragStart_ = {-100, -100};
  readoutBar_->hide();
  if (button != Qt::LeftButton || start.x() == -100 || rendering_ || !hasView()) {
    picture_->setShift({});
    return;
  }
  // Both directions must stay within the limit to count as no drag: (5, 5) is ignored, while (6,
  // 0) moves the view.
  if (std::abs(pos.x() - start.x()) <= kDragThreshold && std::abs(pos.y() - start.y()) <= kDragThreshold) {
    picture_->setShift({});
    return;
  }
  const BirdCamera& cam = renderer_->Camera();
  const std::optional<GeoPos> p0 = cam.GroundPointUnder(start.x(), start.y());
  // Events are still handled during this pause, so the window goes on repainting.
  QElapsedTimer pause;
  pause.start();
  while (pause.elapsed() < kDragPauseMs) QApplication::processEvents(QEventLoop::AllEvents, kDragPauseMs);
  const std::optional<GeoPos> p1 = cam.GroundPointUnder(pos.x(), pos.y());
  if (!p0 || !p1) {  // a row at or above the horizontal meets no ground: the drag is ignored
    picture_->setShift({});
    return;
  }
  // The ground seized at the start should end up where the pointer let go. With the start over
  // latitude 35.30 and the end over 35.25, the centre moves by 0.05 to the north.
  request_.centreLat = static_cast<float>(request_.centreLat + (p0->lat - p1->lat));
  request_.centreLon = static_cast<float>(request_.centreLon + (p0->lon - p1->lon));
  // The shift is not reset here, so the old picture is hidden instead; ShowResult clears the shift
  // and shows the picture again.
  picture_->hide();
  emit centreMoved(request_.centreLat, request_.centreLon);
  Render();
}

// Returns the action picked for an object, or kNone if the dialog is closed without a choice. If
// choose_ is set, it answers instead and no dialog opens.
BirdPointAction BirdsEyeScreen::AskPointAction(const BirdPoint& p) {
  if (choose_) return choose_(p);
  QDialog dialog(window());
  dialog.setObjectName(QStringLiteral("TForm8"));
  dialog.setWindowTitle(p.name.name);
  auto* layout = new QVBoxLayout(&dialog);
  BirdPointAction chosen = BirdPointAction::kNone;
  // The bracket opened here is closed in the first caption, which gives a name followed by
  // (1234m).
  const QString elevation = "(" + ElevationText(p.name.elevation);
  const std::pair<QString, BirdPointAction> entries[] = {
      {p.name.name + elevation + "m) からのパノラマ", BirdPointAction::kPanorama},
      {MenuCaption(p, "を中心とする鳥瞰図"), BirdPointAction::kBirdsEye},
      {MenuCaption(p, "中心のGoogle Earth表示"), BirdPointAction::kGoogleEarth},
      {MenuCaption(p, "付近の小地図をこの画面と併記"), BirdPointAction::kSmallMap},
      {MenuCaption(p, "を中心とする大地図画面に戻る"), BirdPointAction::kBackToMap},
  };
  for (const auto& [caption, action] : entries) {
    auto* b = new QPushButton(caption, &dialog);
    layout->addWidget(b);
    // chosen can be captured by reference because exec below does not return before the dialog is
    // done. The action is copied, since the loop variable is gone by the time of the click.
    connect(b, &QPushButton::clicked, &dialog, [&dialog, &chosen, action = action] {
      chosen = action;
      dialog.accept();
    });
  }
  dialog.adjustSize();
  // Needs the size set by adjustSize, since half of it is taken off the window's centre.
  dialog.move(window()->geometry().center() - dialog.rect().center());
  dialog.exec();
  return chosen;
}

}  // namespace tnb
