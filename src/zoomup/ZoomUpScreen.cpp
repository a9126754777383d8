/*
 * Shows the rendered zoom view and turns mouse, wheel and slider input into signals; the terrain
 * itself is drawn elsewhere, by the engine it reads from. eventFilter hands picture events to
 * Press, Move, Release, Wheel and Leave, and slider events to LensSlider. Two focal lengths steer
 * the state: rendered_ belongs to the finished picture and previewed_ to the lens being tried, and
 * while they differ a press on the picture either asks for a rendering or goes back. Readouts,
 * title and compass are child widgets above the picture, so hovering leaves its pixels alone.
 * hovered_ is an index into the engine's point list, or -1 for none.
 */
#include "zoomup/ZoomUpScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <cmath>

#include "astro/DayCount.h"
#include "geo/Numeric.h"
#include "render/CanvasDraw.h"
#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"
#include "zoomup/CameraControlPanel.h"
#include "zoomup/ZoomDecor.h"
#include "zoomup/ZoomLens.h"
#include "zoomup/ZoomUpEngine.h"

namespace tnb {
namespace {

constexpr int kReadoutReach = 50;    // |dx| + |dy| below this picks the nearest point
constexpr int kReadoutRise = 30;     // the readout box stands this far above its point
constexpr int kWheelHintRise = 20;
constexpr int kRulerMarkHeight = 25;
constexpr int kSunTimeGap = 10;   // between the sun's time box and its disc
constexpr int kSunTimeRise = 5;   // the box's top above the sun's row

QRadioButton* NamedRadio(QWidget* parent, const char* name, const char* caption) {
  return Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
}

// Mouse events pass through the label to the picture below; otherwise a readout appearing under
// the pointer would cut off the moves that control it. It stays hidden until someone places it.
QLabel* FloatingLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setAutoFillBackground(true);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  l->hide();
  return l;
}

// Serves both as the stem between a readout and its point and as the ruler line. Like the labels,
// it lets mouse events through.
QWidget* RedBar(QWidget* parent) {
  QWidget* w = NamedPanel(parent, "", QColor(255, 0, 0));
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->hide();
  return w;
}

}  // namespace

ZoomUpScreen::ZoomUpScreen(CameraControlPanel* controls, QWidget* parent) : ViewScreen(parent), controls_(controls) {
  setObjectName(QStringLiteral("pnlCAM"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  picture_ = new ImageBox(QStringLiteral("Image4"), this);
  // Without tracking, Qt reports moves only while a button is held, and the hover readouts would
  // not work.
  picture_->setMouseTracking(true);
  picture_->installEventFilter(this);
  column_ = NamedPanel(this, "panel17", QColor(240, 240, 240));

  // The picture buttons stand above the drawing conditions (LayOut places them).
  backToPanoramaButton_ = NamedButton(this, "Image6", "パノラマ");
  backToPanoramaButton_->setToolTip(QString::fromUtf8("パノラマ画面に戻ります"));
  backToMapButton_ = NamedButton(this, "Image20", "地図");
  backToMapButton_->setToolTip(QString::fromUtf8("地図画面に戻ります"));
  helpButton_ = NamedButton(this, "Image21", "?");
  helpButton_->setToolTip(QString::fromUtf8("操作マニュアルを表示"));
  // The drawing conditions (pnlCAMctrl) cover the top of the column; its own controls start below them.
  int y = kColumnContentTop;
  auto place = [&](QWidget* w, int x, int width, int height = 22) {
    w->setGeometry(x, y, width, height);
  };
  photoShowCheck_ = NamedCheck(column_, "CheckBox10", "写真表示");
  photoShowCheck_->setChecked(true);
  place(photoShowCheck_, 5, 75);
  shortHintCheck_ = NamedCheck(column_, "CheckBox9", "short HINT");
  shortHintCheck_->setChecked(true);
  place(shortHintCheck_, 80, 78);
  y += 24;
  summitLabelsButton_ = NamedButton(column_, "Button21", "山名表記");
  summitLabelsButton_->setToolTip(QString::fromUtf8("山名の表示 / 非表示"));
  place(summitLabelsButton_, 5, 70);
  placeLabelsButton_ = NamedButton(column_, "Button28", "地名表記");
  placeLabelsButton_->setToolTip(QString::fromUtf8("地名の表示／非表示"));
  place(placeLabelsButton_, 80, 70);
  y += 24;
  summitsAboveRadio_ = NamedRadio(column_, "RadioButton24", "山頂上");
  summitsAboveRadio_->setToolTip(QString::fromUtf8("山名を山頂すぐ上に表示します"));
  summitsAboveRadio_->setChecked(true);
  place(summitsAboveRadio_, 5, 70);
  summitsTopRadio_ = NamedRadio(column_, "RadioButton25", "上部");
  summitsTopRadio_->setToolTip(QString::fromUtf8("山名を画面の上部に表示"));
  place(summitsTopRadio_, 80, 70);
  y += 24;
  // Radio buttons with the same parent exclude each other, so the styles and the distances each
  // get a container of their own. Placed directly in the column, they would form one group with
  // the summit label choice.
  auto* styles = new QWidget(column_);
  styles->setGeometry(5, y, 150, 44);
  photoStyleRadio_ = NamedRadio(styles, "RadioButton9", "写真調");
  photoStyleRadio_->setGeometry(0, 0, 72, 20);
  photoStyleRadio_->setChecked(true);
  inkStyleRadio_ = NamedRadio(styles, "RadioButton11", "水墨画");
  inkStyleRadio_->setGeometry(75, 0, 72, 20);
  watercolourStyleRadio_ = NamedRadio(styles, "RadioButton10", "水彩画");
  watercolourStyleRadio_->setToolTip(QString::fromUtf8("輪郭線付で遠近の関係が明確になります。"));
  watercolourStyleRadio_->setGeometry(0, 22, 72, 20);
  penStyleRadio_ = NamedRadio(styles, "RadioButton3", "ペン画");
  penStyleRadio_->setToolTip(QString::fromUtf8("ペン画、ぬり絵などに"));
  penStyleRadio_->setGeometry(75, 22, 72, 20);
  y += 48;
  auto* distances = new QWidget(column_);
  distances->setGeometry(5, y, 150, 22);
  distance100Radio_ = NamedRadio(distances, "RadioButton6", "100km");
  distance100Radio_->setGeometry(0, 0, 62, 20);
  distance100Radio_->setChecked(true);
  distance150Radio_ = NamedRadio(distances, "RadioButton7", "150");
  distance150Radio_->setGeometry(64, 0, 44, 20);
  distance200Radio_ = NamedRadio(distances, "RadioButton8", "200");
  distance200Radio_->setGeometry(108, 0, 44, 20);
  y += 26;
  magneticCheck_ = NamedCheck(column_, "CheckBox15", "磁針方位で表示");
  place(magneticCheck_, 5, 150);
  y += 26;
  birdsEyeButton_ = NamedButton(column_, "Button58", "現在地付近の鳥瞰図");
  place(birdsEyeButton_, 5, 150, 24);
  y += 28;
  googleEarthButton_ = NamedButton(column_, "Button4", "Google Earthで現在地表示");
  place(googleEarthButton_, 5, 150, 24);
  y += 28;
  smallMapButton_ = NamedButton(column_, "Button29", "現在地の小地図併記");
  place(smallMapButton_, 5, 150, 24);

  helpMemo_ = NamedHelpMemo(this, "Memo12", 350, 163);
  helpMemo_->setPlainText(CameraHelpText());
  helpMemo_->installEventFilter(this);
  titleLabel_ = FloatingLabel(this);
  compassBox_ = new ImageBox(QStringLiteral("compass"), this);
  compassBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
  compassBox_->hide();
  readoutLabel_ = FloatingLabel(this);
  readoutBar_ = RedBar(this);
  rulerLine_ = RedBar(this);
  rulerHint_ = FloatingLabel(this);
  wheelHint_ = FloatingLabel(this);
  sunDisc_ = new QLabel(this);
  sunDisc_->setAttribute(Qt::WA_TransparentForMouseEvents);
  sunDisc_->hide();
  sunTimeLabel_ = FloatingLabel(this);
  wheelHint_->setText(QString::fromUtf8("右クリックで新拡大率で描画。左クリックで元のサイズに戻る。"));
  wheelHint_->adjustSize();

  connect(backToPanoramaButton_, &QPushButton::clicked, this, &ZoomUpScreen::backToPanoramaRequested);
  connect(backToMapButton_, &QPushButton::clicked, this, &ZoomUpScreen::backToMapRequested);
  connect(helpButton_, &QPushButton::clicked, this, &ZoomUpScreen::helpRequested);
  connect(shortHintCheck_, &QCheckBox::toggled, helpMemo_, &QWidget::setVisible);
  // These buttons are watched through the event filter because clicked reports only the left
  // button, while the label modes also react to the others.
  summitLabelsButton_->installEventFilter(this);
  placeLabelsButton_->installEventFilter(this);
  // clicked fires for the user's choice alone, so setChecked in code asks for no redraw, and
  // switching between two buttons sends one signal instead of two.
  connect(summitsAboveRadio_, &QRadioButton::clicked, this, [this] {
    modes_.summitsAtTop = false;
    emit relabelRequested();
  });
  connect(summitsTopRadio_, &QRadioButton::clicked, this, [this] {
    modes_.summitsAtTop = true;
    emit relabelRequested();
  });
  for (QRadioButton* r : {photoStyleRadio_, inkStyleRadio_, watercolourStyleRadio_, penStyleRadio_})
    connect(r, &QRadioButton::clicked, this, [this] {
      // The pen width controls are shown or hidden before the rendering is requested, so they
      // match the style being drawn.
      const bool pen = penStyleRadio_->isChecked();
      controls_->penWidthCombo_->setVisible(pen);
      controls_->penWidthLabel_->setVisible(pen);
      emit renderRequested();
    });
  for (QRadioButton* r : {distance100Radio_, distance150Radio_, distance200Radio_})
    connect(r, &QRadioButton::clicked, this, &ZoomUpScreen::renderRequested);
  connect(magneticCheck_, &QCheckBox::toggled, this, &ZoomUpScreen::rulerModeChanged);
  connect(birdsEyeButton_, &QPushButton::clicked, this, &ZoomUpScreen::birdsEyeRequested);
  connect(googleEarthButton_, &QPushButton::clicked, this, &ZoomUpScreen::googleEarthRequested);
  connect(smallMapButton_, &QPushButton::clicked, this, &ZoomUpScreen::smallMapRequested);
  controls_->saveButton_->installEventFilter(this);
  // Tracking lets the slider preview a lens while the pointer merely passes over it, with no
  // button held.
  controls_->lensSlider_->setMouseTracking(true);
  controls_->lensSlider_->installEventFilter(this);
  hide();
}

// Leaves the screen hidden; LayOut shows it again once the sizes are known.
void ZoomUpScreen::PrepareLayout(int, const ViewContent& content) {
  photoShowCheck_->setVisible(content.linkedPhotos);
  hide();
}

// Gives the picture everything left of the control column and lays the buttons and the drawing
// conditions over the column. The conditions panel comes from outside this class, so it is shown
// and raised explicitly to stay above the column.
void ZoomUpScreen::LayOut(const ScreenContext& c) {
  const int cw = c.clientWidth, ch = c.clientHeight;
  setGeometry(0, 0, cw, ch);
  show();
  column_->setGeometry(cw - kColumnWidth, kColumnTop, kColumnWidth, ch - kColumnTop);
  picture_->setGeometry(0, 0, cw - kColumnWidth, ch);
  controls_->setGeometry(column_->x() + 10, kControlsTop, CameraControlPanel::kWidth, CameraControlPanel::kHeight);
  const int left = column_->x() + 5;
  backToPanoramaButton_->setGeometry(left, 8, 70, 24);
  backToMapButton_->setGeometry(left + 75, 8, 40, 24);
  helpButton_->setGeometry(left + 120, 8, 28, 24);
  controls_->show();
  controls_->raise();
  helpMemo_->move(picture_->width() - helpMemo_->width() - 5, 5);
  helpMemo_->setVisible(shortHintCheck_->isChecked());
  helpMemo_->raise();
  controls_->saveButton_->setToolTip(c.content.photoViewerOpen
                                         ? QString::fromUtf8("左クリックでCG画像のみ、右クリックでCG画像と写真")
                                         : QString::fromUtf8("CG画像を保存します"));
}

int ZoomUpScreen::pictureWidth() const { return picture_->width(); }
QSize ZoomUpScreen::pictureSize() const { return picture_->size(); }

// Photo style is the fallback when none of the other three buttons is checked.
int ZoomUpScreen::drawStyle() const {
  if (inkStyleRadio_->isChecked()) return kStyleInk;
  if (watercolourStyleRadio_->isChecked()) return kStyleWatercolour;
  if (penStyleRadio_->isChecked()) return kStylePen;
  return kStylePhoto;
}

// In kilometres; 100 applies whenever neither of the longer distances is checked.
int ZoomUpScreen::drawingDistance() const {
  if (distance150Radio_->isChecked()) return 150;
  if (distance200Radio_->isChecked()) return 200;
  return 100;
}

bool ZoomUpScreen::magnetic() const { return magneticCheck_->isChecked(); }

// Stretches the preview over the whole picture area without keeping its proportions. A null
// preview leaves the area white.
void ZoomUpScreen::ShowPreview(const QImage& preview) {
  HideReadouts();
  titleLabel_->hide();
  QImage shown(picture_->size(), QImage::Format_RGB32);
  shown.fill(Qt::white);
  if (!preview.isNull()) {
    QPainter p(&shown);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(shown.rect(), preview);
  }
  picture_->setImage(shown);
}

// Puts the engine's labelled picture back and sets title and compass anew from its camera. It also
// serves to undo a drag or a lens preview, so it switches the readouts on again; callers reset
// previewed_ themselves. Without a finished picture it does nothing.
void ZoomUpScreen::ShowRendering() {
  if (!engine_ || engine_->Working().isNull()) return;
  picture_->setImage(engine_->Working());
  readoutSuppressed_ = false;
  wheelHint_->hide();
  const ZoomCamera& cam = engine_->Camera();
  titleLabel_->setText(" " + engine_->Title() + " ");
  QFont f = LabelFont(12);
  titleLabel_->setFont(f);
  titleLabel_->adjustSize();
  // In a picture 800 high, a title 20 high starts at row 734, and the compass below is centred on
  // row 712.
  titleLabel_->move((cam.width - titleLabel_->width()) / 2, cam.height - 46 - titleLabel_->height());
  titleLabel_->show();
  titleLabel_->raise();
  const QImage icon = CompassIcon(cam.direction)
                          .scaled(kCompassShownSize, kCompassShownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  compassBox_->setImage(icon);
  compassBox_->setGeometry(cam.width / 2 - kCompassShownSize / 2, cam.height - 88 - kCompassShownSize / 2,
                           kCompassShownSize, kCompassShownSize);
  compassBox_->show();
  compassBox_->raise();
  helpMemo_->raise();
}

void ZoomUpScreen::ClearPicture() {
  sunPath_.reset();
  // A QImage with a zero side is null, so a picture area not yet laid out still gets at least one
  // pixel.
  QImage blank(picture_->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  blank.fill(Qt::white);
  picture_->setImage(blank);
  HideReadouts();
  titleLabel_->hide();
  compassBox_->hide();
  wheelHint_->hide();
}

// Returning true ends the handling of an event here, while false lets the widget have it too. The
// slider therefore keeps its own behaviour, and the label and save buttons never see the presses
// handled below.
bool ZoomUpScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: Press(static_cast<QMouseEvent*>(event)); return true;
      case QEvent::MouseMove: Move(static_cast<QMouseEvent*>(event)); return true;
      case QEvent::MouseButtonRelease: Release(static_cast<QMouseEvent*>(event)); return true;
      case QEvent::Wheel: Wheel(static_cast<QWheelEvent*>(event)); return true;
      case QEvent::Leave: Leave(); return false;
      default: return false;
    }
  }
  if (watched == helpMemo_ && event->type() == QEvent::Enter) {
    // The memo jumps out of the pointer's way.
    const int x = helpMemo_->x() >= 100 ? 5 : picture_->width() - helpMemo_->width() - 5;
    helpMemo_->move(x, helpMemo_->y());
    return false;
  }
  if (watched == controls_->lensSlider_) {
    LensSlider(event);
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (watched == summitLabelsButton_) {
      CycleMode(modes_.summitMode, kSummitModeCount, e->button());
      return true;
    }
    if (watched == placeLabelsButton_) {
      CycleMode(modes_.placeMode, kPlaceModeCount, e->button());
      return true;
    }
    // The save button sits on the panel passed in from outside, so the press is taken only while
    // this screen is visible. The signal carries true for any button but the left.
    if (watched == controls_->saveButton_ && isVisible()) {
      emit saveRequested(e->button() != Qt::LeftButton);
      return true;
    }
  }
  return false;
}

// Moving over the slider previews a lens, pressing asks for a rendering and leaving returns to the
// rendered lens. While this screen is hidden, busy or without an engine, just the focal length on
// the panel follows the pointer.
void ZoomUpScreen::LensSlider(QEvent* event) {
  const bool cameraMode = isVisible() && engine_ && !busy_;
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress: {
      const int focal = LensFromSliderColumn(static_cast<QMouseEvent*>(event)->position().toPoint().x());
      controls_->SetFocalLength(focal);
      if (!cameraMode) return;
      Preview(focal);
      if (event->type() == QEvent::MouseButtonPress) emit renderRequested();
      return;
    }
    case QEvent::Leave:
      if (!cameraMode) return;
      // Both values must agree again, or the next press on the picture would be taken as an answer
      // to a pending preview.
      previewed_ = rendered_;
      controls_->SetFocalLength(rendered_);
      ShowRendering();
      return;
    default:
      return;
  }
}

// mode refers to a member of modes_, so the new value is already in place when the signal goes
// out.
void ZoomUpScreen::CycleMode(int& mode, int count, Qt::MouseButton button) {
  mode = CycleLabelMode(mode, count, button == Qt::LeftButton);
  emit relabelRequested();
}

// Scales the finished base picture to imitate another lens without rendering. It starts from the
// base and not the working picture, so names are not scaled along. The choice is recorded even
// when there is no picture to show.
void ZoomUpScreen::Preview(int focal) {
  previewed_ = focal;
  if (!engine_ || engine_->Base().isNull()) return;
  const QImage& base = engine_->Base();
  const PreviewPlacement p = PreviewOf(focal, rendered_, base.width(), base.height());
  QImage shown(base.size(), QImage::Format_RGB32);
  shown.fill(Qt::white);
  QPainter painter(&shown);
  // White stays wherever the placed picture does not reach.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(p.target, base, p.source);
  painter.end();
  picture_->setImage(shown);
}

void ZoomUpScreen::Wheel(QWheelEvent* e) {
  if (busy_ || !engine_) return;
  // Only the sign counts, so deltas of 120 and 360 both move one step. A purely horizontal scroll
  // gives zero and is ignored.
  const int steps = e->angleDelta().y() > 0 ? 1 : (e->angleDelta().y() < 0 ? -1 : 0);
  if (steps == 0) return;
  // Steps count from the previewed lens, not the rendered one, so successive turns add up.
  const int focal = LensAfterWheel(previewed_, steps);
  Preview(focal);
  controls_->SetFocalLength(focal);
  // The points' coordinates belong to the rendered scale and do not fit the scaled preview, so
  // readouts stay off until ShowRendering.
  readoutSuppressed_ = true;
  HideReadouts();
  wheelHint_->move((picture_->width() - wheelHint_->width()) / 2, picture_->height() / 2 - kWheelHintRise);
  wheelHint_->show();
  wheelHint_->raise();
}

// The cases are tried in a fixed order: an open lens preview first, then a Ctrl press on a hovered
// point, then its menu by the right button, and last the start of a drag. A press that settles a
// preview does nothing else.
void ZoomUpScreen::Press(QMouseEvent* e) {
  wheelHint_->hide();
  const QPoint pos = e->position().toPoint();
  if (previewed_ != rendered_) {
    if (e->button() == Qt::RightButton) {
      emit renderRequested();
    } else {
      // Back to the picture as rendered.
      previewed_ = rendered_;
      controls_->SetFocalLength(rendered_);
      ShowRendering();
      busy_ = false;
    }
    return;
  }
  if (busy_ || !engine_) return;
  const bool ctrl = (e->modifiers() | QGuiApplication::keyboardModifiers()) & Qt::ControlModifier;
  if (hovered_ >= 0 && ctrl) {
    // The second argument tells whether the press was above the point, so that a horizontal name
    // can go to the other side of it.
    WriteName(hovered_, pos.y() < engine_->Points()[hovered_].y);
    return;
  }
  if (hovered_ >= 0 && e->button() == Qt::RightButton) {
    // Copied first, because HideReadouts sets hovered_ to -1.
    const int index = hovered_;
    HideReadouts();
    emit objectMenuRequested(index);
    return;
  }
  if (e->button() == Qt::LeftButton) {
    dragStart_ = pos;
    // The drag is measured against the direction at the press, which Release needs to work out the
    // new aim.
    savedDirection_ = engine_->Camera().direction;
  }
}

// A drag takes the whole event. Otherwise the ruler line is updated first, then the sun's readout
// is tried, and the search for a named point comes last.
void ZoomUpScreen::Move(QMouseEvent* e) {
  if (busy_ || !engine_ || engine_->Working().isNull()) return;
  const QPoint pos = e->position().toPoint();
  const ZoomCamera& cam = engine_->Camera();
  // A start column of -100 means no drag. The button is tested as well, because tracking also
  // delivers moves with nothing pressed.
  if (dragStart_.x() != -100 && (e->buttons() & Qt::LeftButton)) {
    // The picture follows the pointer; the uncovered strips are white.
    HideReadouts();
    titleLabel_->hide();
    compassBox_->hide();
    QImage shifted(engine_->Working().size(), QImage::Format_RGB32);
    shifted.fill(Qt::white);
    QPainter p(&shifted);
    p.drawImage(pos - dragStart_, engine_->Working());
    p.end();
    picture_->setImage(shifted);
    return;
  }
  // The ruler line and its hint.
  const int H = cam.height;
  const bool onRuler = pos.y() >= H - kRulerHoverRows && pos.y() < H;
  if (onRuler) {
    // Turns the column into a bearing from 0 up to 360. At 50 pixels per degree with the left edge
    // at 350, column 1000 gives 370 and so 10. fmod keeps the sign, so -10 has to be lifted to
    // 350.
    double a = std::fmod(pos.x() / static_cast<double>(cam.scale) + cam.leftEdge, 360.0);
    if (a < 0) a += 360;
    rulerAzimuth_ = static_cast<float>(a);
    rulerLine_->setGeometry(pos.x(), 0, 1, H - kRulerHoverRows);
    rulerHint_->setText(smallMapShown_ && smallMapShown_()
                            ? QString::fromUtf8("表示されている地図を閉じてから新地図表示")
                            : QString::fromUtf8("Ctrlボタンで") + QString::number(RoundHalfEven(a)) +
                                  QString::fromUtf8("度方向に線が入った地図表示"));
    rulerHint_->adjustSize();
    rulerHint_->move(pos.x() - rulerHint_->width() / 2, pos.y() - 40);
    rulerHint_->show();
    rulerHint_->raise();
  } else {
    // Off the ruler, -100 stands for no bearing, and the line shrinks to a short mark at the
    // bottom of the picture.
    rulerAzimuth_ = -100;
    rulerLine_->setGeometry(pos.x(), H - kRulerMarkHeight, 1, kRulerMarkHeight);
    rulerHint_->hide();
  }
  rulerLine_->show();
  rulerLine_->raise();
  if (readoutSuppressed_) return;
  // The sun's readout goes before the named points, so the two are not shown together.
  if (ShowSunReadout(pos)) {
    hovered_ = -1;
    readoutLabel_->hide();
    readoutBar_->hide();
    return;
  }
  // The visible point nearest the pointer.
  int best = -1, bestReach = kReadoutReach;
  const auto& pts = engine_->Points();
  for (size_t i = 0; i < pts.size(); ++i) {
    // Points hidden by terrain or lying above the top of the picture cannot be picked.
    if (!pts[i].visible || pts[i].y < 1) continue;
    // The distance is the sum of both offsets: 30 across and 15 down is 45 and qualifies, 30 and
    // 20 is 50 and does not. On a tie the first one found wins, which is the farther point, as the
    // list runs from farthest to nearest.
    const int reach = std::abs(pos.x() - pts[i].x) + std::abs(pos.y() - pts[i].y);
    if (reach < bestReach) bestReach = reach, best = static_cast<int>(i);
  }
  if (best < 0) {
    hovered_ = -1;
    readoutLabel_->hide();
    readoutBar_->hide();
    return;
  }
  // The box is rebuilt only when the point changes, not for each pixel of movement.
  if (best != hovered_) ShowReadout(best);
}

void ZoomUpScreen::ShowReadout(int index) {
  hovered_ = index;
  const LabelCandidate& c = engine_->Points()[index];
  const QString name = c.name.trimmed();
  QString text;
  QColor bg = Qt::white, fg = Qt::black;
  const QString elevation = QString::number(RoundHalfEven(c.elevation));
  if (c.kind <= 9) {
    QString line = name;
    // The comma operators keep the colour assignments under the same if as the text.
    if (c.kind == 1) line += QString::fromUtf8("\n (100名山)"), bg = QColor(255, 0, 0), fg = Qt::white;
    if (c.kind == 2) line += QString::fromUtf8("\n (200名山)"), bg = QColor(0, 0, 255), fg = Qt::white;
    if (c.kind == 3) line += QString::fromUtf8("\n (300名山)"), bg = QColor(0, 192, 0), fg = Qt::white;
    if (c.kind == 4) bg = QColor(150, 150, 150), fg = Qt::white;
    text = "  " + line + "  \n (" + c.reading + ") \n" + QString::fromUtf8(" 標高: ") + elevation + " m ";
  } else if (c.kind >= 20 && c.kind <= 29) {
    text = name;
  } else {
    text = name + "  \n (" + c.reading + ") \n" + QString::fromUtf8("標高: ") + elevation + " m ";
  }
  text = "  " + text + "\n" + QString::fromUtf8("距離: ") + QString::number(RoundHalfEven(c.distance)) + " km  ";
  QPalette pal = readoutLabel_->palette();
  pal.setColor(QPalette::Window, bg);
  pal.setColor(QPalette::WindowText, fg);
  readoutLabel_->setPalette(pal);
  readoutLabel_->setText(text);
  readoutLabel_->adjustSize();
  // For a point in row 300 the box ends at row 270, and the bar fills the 30 rows between them.
  const int bottom = c.y - kReadoutRise;
  readoutLabel_->move(c.x - readoutLabel_->width() / 2, bottom - readoutLabel_->height());
  readoutLabel_->show();
  readoutLabel_->raise();
  readoutBar_->setGeometry(c.x - 1, bottom, 2, kReadoutRise);
  readoutBar_->show();
  readoutBar_->raise();
}

// Returns false and hides the sun's widgets when there is no path or the path gives nothing for
// this column, so that Move goes on to the named points.
bool ZoomUpScreen::ShowSunReadout(QPoint pos) {
  const std::optional<SunReadout> at = sunPath_ ? SunReadoutAt(*sunPath_, pos.x()) : std::nullopt;
  if (!at) {
    sunDisc_->hide();
    sunTimeLabel_->hide();
    return false;
  }
  const int r = std::max(1, sunPath_->radius);
  // The two extra pixels leave room for the pen. With radius 10 the pixmap is 22 wide and starts
  // 11 left of the pointer, which puts the centre of the circle in the pointer's column.
  QPixmap disc(2 * r + 2, 2 * r + 2);
  disc.fill(Qt::transparent);
  QPainter p(&disc);
  p.setPen(QPen(Qt::red, 2));
  p.drawEllipse(QRect(1, 1, 2 * r, 2 * r));
  p.end();
  sunDisc_->setPixmap(disc);
  sunDisc_->setGeometry(pos.x() - r - 1, at->row - r - 1, disc.width(), disc.height());
  sunDisc_->show();
  sunDisc_->raise();
  sunTimeLabel_->setText(QStringLiteral(" ") + FormatDayCount(at->time, QStringLiteral("yyyy/MM/dd HH:mm")) +
                         QStringLiteral(" "));
  sunTimeLabel_->adjustSize();
  sunTimeLabel_->move(pos.x() - r - kSunTimeGap - sunTimeLabel_->width(), at->row - kSunTimeRise);
  sunTimeLabel_->show();
  sunTimeLabel_->raise();
  return true;
}

// hovered_ is reset along with the widgets; if it kept its value, Move would see no change and not
// show the same point again.
void ZoomUpScreen::HideReadouts() {
  sunDisc_->hide();
  sunTimeLabel_->hide();
  hovered_ = -1;
  readoutLabel_->hide();
  readoutBar_->hide();
  rulerLine_->hide();
  rulerHint_->hide();
}

void ZoomUpScreen::Release(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QPoint start = dragStart_;
  // The start is cleared before the checks, so a release of any button ends the drag.
  dragStart_ = {-100, -100};
  if (e->button() != Qt::LeftButton || start.x() == -100 || !engine_) return;
  // Without sideways movement the aim stays as it is, and ShowRendering brings back the title and
  // compass that the drag had hidden.
  if (pos.x() == start.x()) {
    ShowRendering();
    return;
  }
  const ZoomCamera& cam = engine_->Camera();
  emit reaimed(DraggedDirection(savedDirection_, pos.x() - start.x(), cam.scale),
               DraggedTilt(cam.tilt, pos.y() - start.y(), cam.scale));
}

void ZoomUpScreen::Leave() {
  HideReadouts();
  wheelHint_->hide();
}

// Draws into the image held by the picture box, not through the engine's label drawing. Kinds up
// to 7 and 20 to 29 are written vertically above the point, whichever side was pressed; the others
// horizontally.
void ZoomUpScreen::WriteName(int index, bool clickAbove) {
  const LabelCandidate& c = engine_->Points()[index];
  QImage& img = picture_->image();
  QPainter p(&img);
  const QFont f = LabelFont(8);
  const int x = c.x, y = c.y;
  p.setPen(QPen(Qt::white, 1));
  const bool vertical = c.kind <= 7 || (c.kind >= 20 && c.kind <= 29);
  if (!vertical) {
    const QString name = c.name.trimmed();
    const int w = LabelTextWidth(f, name);
    // The name goes to the side away from the pointer: a press above the point puts it below, and
    // the reverse.
    if (clickAbove) {
      p.drawLine(x, y, x, y + 30);
      DrawOpaqueText(p, x - w / 2, y + 30, name, f, Qt::black, Qt::white);
    } else {
      p.drawLine(x, y, x, y - 30);
      DrawOpaqueText(p, x - w / 2, y - 42, name, f, Qt::black, Qt::white);
    }
  } else {
    p.drawLine(x, y, x, y - 50);
    const QString v = VerticalForm(c.name.trimmed());
    const int h = LabelTextHeight(f);
    // For a point in row 300 and four characters, the line ends at row 250 and top starts at 198.
    // One text height is added before each character, the first included.
    int top = y - 13 * static_cast<int>(v.size()) - 50;
    for (const QChar ch : v) {
      top += h;
      DrawOpaqueText(p, x - LabelTextWidth(f, ch) / 2, top, ch, f, Qt::black, Qt::white);
    }
  }
  p.end();
  // Painting on an image does not repaint the widget that shows it, so the update is requested
  // here.
  picture_->update();
}

}  // namespace tnb
