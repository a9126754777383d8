/*
 * Shows a window-wide section of the 360° labelled strip and lets the user turn it, point at
 * objects and change drawing options. state_->scrollX, the strip column at the picture's left
 * edge, is the shared position: dragging, the fling timer, the direction disc and CentreOn change
 * it, and ShowWindow wraps it, cuts out the section and refreshes the direction displays. A
 * drawing runs from BeginDrawing through ShowDrawingPart to ShowPanorama, and ready() keeps the
 * handlers off the strip until then. Option controls do not draw; they store the centre azimuth
 * and emit redrawRequested.
 */
#include "render/PanoramaScreen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "render/PanoramaGeometry.h"
#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"
#include "shell/OptionLists.h"
#include "shell/ScreenLayout.h"

namespace tnb {

namespace {

constexpr int kControlColumnHeight = 400;
constexpr int kNorthIndicatorSide = 35;
constexpr int kDiscSide = 70;
constexpr int kBandMapRows = 25;        // a right click this near the bottom opens the small map
constexpr int kMarkerRows = 25;         // the pointer line at the bottom of the picture
constexpr int kWrittenNameLeader = 50;  // leader of a name written above a summit
constexpr int kWrittenCharStep = 13;    // pixels per character of a vertical name
// Shared by the control column, the camera mark and the disc's background, so the small pictures
// blend into the panel.
const QColor kColumnColour(240, 240, 240);
constexpr int kSunMoonHintWidth = 225;
constexpr int kSunMoonHintHeight = 44;
constexpr int kSunMoonHintBelow = 30;   // the hint's top below the pointer

// The camera mark of the control column: a small camera drawn in grey.
QImage CameraMarkPicture() {
  QImage mark(40, 30, QImage::Format_RGB32);
  mark.fill(kColumnColour);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(60, 60, 60));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(4, 8, 32, 20, 3, 3);
  p.drawRect(14, 4, 12, 6);
  p.setBrush(Qt::white);
  p.drawEllipse(QPoint(20, 18), 7, 7);
  return mark;
}

// A thin bar laid over the picture. It must let mouse events through: the pointer line sits
// exactly under the pointer and would otherwise take the picture's moves and cause a Leave that
// hides it again.
QWidget* RedBar(QWidget* parent, const char* name) {
  QWidget* bar = NamedPanel(parent, name, Qt::red);
  bar->setAttribute(Qt::WA_TransparentForMouseEvents);
  bar->hide();
  return bar;
}

// Summit classes 1–7 and place kinds 20–29 get a vertical name; the rest, including classes 8 and
// 9 and the landmark (500), are written horizontally.
bool IsVerticallyWritten(int kind) { return kind < 8 || (kind >= 20 && kind <= 29); }

}  // namespace

// Builds all child widgets once and leaves the screen hidden until LayOut places and shows it.
// CreateControlColumn has to run before the help memo is connected, because that connection uses
// shortHintCheck_.
PanoramaScreen::PanoramaScreen(QWidget* parent) : ViewScreen(parent) {
  setObjectName(QStringLiteral("pnlPAN"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  picture_ = new ImageBox(QStringLiteral("Image1"), this);
  // Tracking delivers moves with no button held, which the hover label and the pointer line depend
  // on.
  picture_->setMouseTracking(true);
  picture_->installEventFilter(this);
  CreateControlColumn();

  titleLabel_ = Named(new QLabel(this), "TitleLabel");
  titleLabel_->setTextFormat(Qt::PlainText);  // the user's title, never read as rich text
  titleLabel_->setAutoFillBackground(true);
  titleLabel_->hide();
  northIndicator_ = new ImageBox(QStringLiteral("NorthIndicator"), this);
  northIndicator_->resize(kNorthIndicatorSide, kNorthIndicatorSide);
  northIndicator_->hide();
  magneticCheck_ = NamedCheck(this, "CheckBox13", "磁針方位で表示");
  magneticCheck_->resize(120, 20);
  // The clicked signal comes from the user only, so setting a check box from code never starts a
  // redraw. The other option controls rely on the same rule.
  connect(magneticCheck_, &QCheckBox::clicked, this, [this] { RequestRedrawKeepingDirection(); });
  CreatePointerLabels();
  zoomUpHelpPanel_ = NamedPanel(this, "Panel1", QColor(255, 255, 225));
  zoomUpHelpPanel_->resize(400, 200);
  zoomUpHelpMemo_ = NamedHelpMemo(zoomUpHelpPanel_, "Memo4", 400, 200);
  zoomUpHelpMemo_->setPlainText(ZoomUpHelpText());
  zoomUpHelpPanel_->hide();
  helpMemo_ = NamedHelpMemo(this, "Memo7", 350, 260);
  helpMemo_->setPlainText(PanoramaHelpText());
  helpMemo_->setMouseTracking(true);
  helpMemo_->viewport()->setMouseTracking(true);
  // A text edit receives its mouse events on the viewport, not on the widget itself, so the filter
  // that moves the memo aside has to be installed there.
  helpMemo_->viewport()->installEventFilter(this);
  connect(shortHintCheck_, &QCheckBox::clicked, helpMemo_, &QWidget::setVisible);
  sunMoonHintMemo_ = NamedHelpMemo(this, "Memo5", kSunMoonHintWidth, kSunMoonHintHeight);
  sunMoonHintMemo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);  // two lines in its 225 pixels
  sunMoonHintMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sunMoonHintMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sunMoonHintMemo_->setPlainText(SunMoonHintText());
  sunMoonHintMemo_->setAttribute(Qt::WA_TransparentForMouseEvents);
  sunMoonHintMemo_->hide();

  // Each tick calls ShowWindow, which advances the scroll by one fling step and stops the timer
  // once flingV_ is 0.
  flingTimer_.setInterval(kFlingTickMs);
  connect(&flingTimer_, &QTimer::timeout, this, &PanoramaScreen::ShowWindow);
  hide();
}

// Creates the overlays that follow the pointer. They are children of the screen, not of the
// picture, so code placing them adds the picture's own x and y.
void PanoramaScreen::CreatePointerLabels() {
  infoLabel_ = Named(new QLabel(this), "InfoLabel");
  infoLabel_->setTextFormat(Qt::PlainText);  // names from the data files
  infoLabel_->setAutoFillBackground(true);
  infoLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  infoLabel_->hide();
  infoPointer_ = RedBar(this, "InfoPointer");
  pointerMarker_ = RedBar(this, "PointerMarker");
  bandHint_ = Named(new QLabel(this), "BandHint");
  bandHint_->setAutoFillBackground(true);
  bandHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette pal = bandHint_->palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 225));
  bandHint_->setPalette(pal);
  bandHint_->hide();
}

void PanoramaScreen::CreateControlColumn() {
  controlColumn_ = NamedPanel(this, "Panel7", kColumnColour);
  controlColumn_->resize(kPanel7Width, kControlColumnHeight);
  directionDisc_ = new ImageBox(QStringLiteral("Image3"), controlColumn_);
  directionDisc_->setGeometry(5, 5, kDiscSide, kDiscSide);
  // The disc's image is allocated once here; DrawDirectionDisc later paints into this same image
  // instead of setting a new one.
  directionDisc_->setImage(QImage(kDiscSide, kDiscSide, QImage::Format_RGB32));
  directionDisc_->image().fill(kColumnColour);
  directionDisc_->installEventFilter(this);
  directionDisc_->setToolTip(QStringLiteral("クリックした方向を向きます"));
  directionEdit_ = Named(new QLineEdit(controlColumn_), "Edit1");
  directionEdit_->setGeometry(85, 10, 45, 22);
  directionEdit_->setReadOnly(true);
  auto* degree = new QLabel(QStringLiteral("度"), controlColumn_);
  degree->setGeometry(133, 12, 20, 18);
  backToMapButton_ = NamedButton(controlColumn_, "Image8", "地図に戻る");
  backToMapButton_->setToolTip(QStringLiteral("地図画面に戻ります"));
  backToMapButton_->setGeometry(85, 45, 70, 26);
  connect(backToMapButton_, &QPushButton::clicked, this, &PanoramaScreen::backToMapRequested);

  // Drawing styles and viewing angles: each redraws facing the same direction.
  auto* styles = new QButtonGroup(this);
  photoStyleRadio_ = Named(new QRadioButton(QStringLiteral("写真調"), controlColumn_), "RadioButton1");
  watercolourStyleRadio_ = Named(new QRadioButton(QStringLiteral("水彩画"), controlColumn_), "RadioButton2");
  inkStyleRadio_ = Named(new QRadioButton(QStringLiteral("水墨画"), controlColumn_), "RadioButton4");
  penStyleRadio_ = Named(new QRadioButton(QStringLiteral("ペン画"), controlColumn_), "RadioButton5");
  photoStyleRadio_->setGeometry(5, 80, 70, 20);
  inkStyleRadio_->setGeometry(80, 80, 70, 20);
  watercolourStyleRadio_->setGeometry(5, 100, 70, 20);
  penStyleRadio_->setGeometry(80, 100, 70, 20);
  photoStyleRadio_->setChecked(true);
  // drawStyle() reads these radio buttons when asked, so a click only has to request the redraw.
  for (QRadioButton* r : {photoStyleRadio_, inkStyleRadio_, watercolourStyleRadio_, penStyleRadio_}) {
    styles->addButton(r);
    connect(r, &QRadioButton::clicked, this, [this] { RequestRedrawKeepingDirection(); });
  }
  // A second group is needed because radio buttons under one parent exclude each other by default;
  // without it, choosing an angle would clear the drawing style.
  auto* angles = new QButtonGroup(this);
  wideAngleRadio_ = Named(new QRadioButton(QStringLiteral("▲"), controlColumn_), "RadioButton12");
  standardAngleRadio_ = Named(new QRadioButton(QStringLiteral("＝"), controlColumn_), "RadioButton13");
  narrowAngleRadio_ = Named(new QRadioButton(QStringLiteral("▼"), controlColumn_), "RadioButton14");
  wideAngleRadio_->setToolTip(QStringLiteral("上方を広く表示します"));
  narrowAngleRadio_->setToolTip(QStringLiteral("下方を広く表示します"));
  standardAngleRadio_->setChecked(true);
  const std::pair<QRadioButton*, AngleButton> angleButtons[3] = {
      {wideAngleRadio_, AngleButton::kWide}, {standardAngleRadio_, AngleButton::kStandard},
      {narrowAngleRadio_, AngleButton::kNarrow}};
  for (int i = 0; i < 3; ++i) {
    auto [radio, which] = angleButtons[i];
    // Three buttons 48 pixels wide in steps of 50: x = 5, 55 and 105.
    radio->setGeometry(5 + 50 * i, 124, 48, 20);
    angles->addButton(radio);
    // The init capture makes a real variable of the structured binding, which cannot be captured
    // directly before C++20.
    connect(radio, &QRadioButton::clicked, this, [this, which = which] {
      const int next = AngleAfterClick(which, angle_);
      // 0 means the click changes nothing: angle_ keeps its value and no redraw is requested.
      if (next == 0) return;
      angle_ = next;
      RequestRedrawKeepingDirection();
    });
  }

  cameraMark_ = new ImageBox(QStringLiteral("Image9"), controlColumn_);
  cameraMark_->setGeometry(60, 150, 40, 30);
  cameraMark_->setImage(CameraMarkPicture());
  landmarkButton_ = NamedButton(controlColumn_, "Button40", "ランドマーク");
  landmarkButton_->setGeometry(5, 190, 150, 24);
  landmarkButton_->setToolTip(LandmarkButtonHint());
  // The press is caught in eventFilter because a button's clicked signal does not tell the left
  // mouse button from the right.
  landmarkButton_->installEventFilter(this);
  cloudSeaCheck_ = NamedCheck(controlColumn_, "CheckBox3", "雲海");
  cloudSeaCheck_->setGeometry(5, 220, 60, 20);
  cloudAltitudeCombo_ = Named(new QComboBox(controlColumn_), "ComboBox2");
  cloudAltitudeCombo_->setGeometry(70, 220, 70, 20);
  cloudAltitudeCombo_->addItems(CloudAltitudeItems());
  cloudAltitudeCombo_->setCurrentIndex(kDefaultCloudAltitudeIndex);
  connect(cloudSeaCheck_, &QCheckBox::clicked, this, [this](bool checked) {
    // Before a panorama is ready the box merely keeps its state, which cloudAltitude() reports
    // when it is next asked.
    if (!ready()) return;
    // Only a cloud level strictly above the observer is refused; an equal height is drawn.
    // Unchecking skips this test and redraws without clouds.
    if (checked && state_ && cloudAltitude() > state_->obsElev) {
      Message(QStringLiteral("現在地の高度より雲海高度が高いため描画できません"));
      // setChecked does not emit clicked, so taking the tick back neither re-enters this handler
      // nor redraws the unchanged picture.
      UncheckCloudSea();
      return;
    }
    RequestRedrawKeepingDirection();
  });
  connect(cloudAltitudeCombo_, &QComboBox::activated, this, [this] {
    // With the cloud sea off, the chosen height has no effect on the picture, so no redraw is
    // spent on it.
    if (!ready() || !cloudSeaCheck_->isChecked()) return;
    if (state_ && cloudAltitude() > state_->obsElev) {
      Message(QStringLiteral("現在地の高度より雲海高度が高いため描画できません"));
      UncheckCloudSea();
      return;
    }
    RequestRedrawKeepingDirection();
  });
  shortHintCheck_ = NamedCheck(controlColumn_, "CheckBox5", "short HINT");
  shortHintCheck_->setGeometry(5, 246, 150, 20);
  shortHintCheck_->setChecked(true);
  sunMoonDataCheck_ = NamedCheck(controlColumn_, "CheckBox6", "太陽・月　データ表示");
  sunMoonDataCheck_->setToolTip(QString::fromUtf8("太陽と月のデータを表示します"));
  sunMoonDataCheck_->setGeometry(5, 272, 150, 20);
  photoShowCheck_ = NamedCheck(controlColumn_, "CheckBox7", "写真表示");
  photoShowCheck_->setGeometry(5, 324, 80, 20);
  photoShowCheck_->setChecked(true);
  photoReleaseButton_ = NamedButton(controlColumn_, "ButtonPhotoRelease", "写真解放");
  photoReleaseButton_->setGeometry(85, 322, 70, 24);
  googleEarthButton_ = NamedButton(controlColumn_, "Button3", "Google Earth");
  googleEarthButton_->setToolTip(QStringLiteral("この地点をGoogle Earthで表示します"));
  googleEarthButton_->setGeometry(5, 354, 85, 26);
  connect(googleEarthButton_, &QPushButton::clicked, this, &PanoramaScreen::googleEarthRequested);
  imageSaveButton_ = NamedButton(controlColumn_, "ButtonImageSave", "画像保存");
  imageSaveButton_->setGeometry(92, 354, 63, 26);
  connect(imageSaveButton_, &QPushButton::clicked, this, &PanoramaScreen::imageSaveRequested);
}

void PanoramaScreen::PrepareLayout(int /*screenMode*/, const ViewContent& content) {
  // Puts the screen into a hidden, quiet state before LayOut: the timer must not go on turning a
  // view nobody sees, and no hover label may reappear at its old place.
  zoomUpHelpPanel_->hide();
  photoShowCheck_->setVisible(content.linkedPhotos);
  photoReleaseButton_->setVisible(content.linkedPhotos);
  flingTimer_.stop();
  HideHover();
  hide();
}

void PanoramaScreen::LayOut(const ScreenContext& c) {
  const int cw = c.clientWidth, ch = c.clientHeight;
  setGeometry(0, 0, cw, ch);
  // Everything below is placed from this result. The picture gets its new size first because the
  // centring and ShowWindow both use its width.
  const PanoramaLayout p = ComputePanoramaLayout(cw, ch, controlColumn_->height(), c.state.pxPerDeg);
  picture_->setGeometry(p.picture);
  const int w = p.picture.width();
  titleLabel_->adjustSize();
  titleLabel_->move((w - titleLabel_->width()) / 2 + p.picture.left(), p.picture.height() - 50);
  // The row depends on the scale: at 10 pixels per degree it is 28 × 10 − 87 = 193.
  northIndicator_->move((w - northIndicator_->width()) / 2, 28 * c.state.pxPerDeg - 87);
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the edge below it; the box
  // starts 24 pixels above that edge.
  magneticCheck_->move(5, p.picture.bottom() + 1 - 24);
  controlColumn_->setGeometry(cw - kPanel7Width, p.panel7Top, kPanel7Width, controlColumn_->height());
  zoomUpHelpPanel_->move(w - zoomUpHelpPanel_->width() - 5, controlColumn_->y() + cameraMark_->y());
  show();
  // The window of the strip at the new width, the help memo at the picture's right edge.
  if (ready()) ShowWindow();
  helpMemo_->move(w - helpMemo_->width() - 5, 40);
  helpMemo_->setVisible(shortHintCheck_->isChecked());
  // Raised last, so that the column stays on top where other children overlap it.
  controlColumn_->raise();
}

// ---------------------------------------------------------------- the drawing

void PanoramaScreen::BeginDrawing(const QString& title) {
  // Motion, dragging and hovering all refer to the old strip, so they end before the new drawing
  // starts.
  flingTimer_.stop();
  flingV_ = 0;
  dragging_ = false;
  northIndicator_->hide();
  HideHover();
  // Makes ready() false, so mouse, scroll and option handlers leave the strip alone until
  // ShowPanorama sets it again.
  if (state_) state_->panoramaReady = false;
  drawing_ = true;
  titleLabel_->setText(QStringLiteral(" ") + title + QStringLiteral(" "));
  // The label must take the size of the new text before its width is used for centring.
  titleLabel_->adjustSize();
  titleLabel_->move((picture_->width() - titleLabel_->width()) / 2 + picture_->x(), picture_->height() - 50);
  titleLabel_->show();
  titleLabel_->raise();
}

void PanoramaScreen::ShowPanorama(QImage* labelled, const std::vector<LabelCandidate>* candidates) {
  // Both pointers are kept, not copied: the strip and the candidate list must outlive their use
  // here, until ClearPanorama or another ShowPanorama replaces them. The strip is writable because
  // WriteNameOnStrip paints on it. The window itself changes only at the next ShowWindow, for
  // example through CentreOn.
  labelled_ = labelled;
  candidates_ = candidates;
  drawing_ = false;
  drawingStrip_ = QImage();
  if (state_) state_->panoramaReady = true;
  northIndicator_->show();
  northIndicator_->raise();
}

void PanoramaScreen::ClearPanorama() {
  flingTimer_.stop();
  flingV_ = 0;
  HideHover();
  if (state_) state_->panoramaReady = false;
  labelled_ = nullptr;
  candidates_ = nullptr;
  drawing_ = false;
  drawingStrip_ = QImage();
  // At least 1 × 1 pixel, because a QImage with a zero side is a null image that cannot be filled.
  QImage blank(picture_->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  blank.fill(Qt::white);
  picture_->setImage(blank);
  titleLabel_->hide();
  northIndicator_->hide();
}

bool PanoramaScreen::ready() const { return state_ && state_->panoramaReady && labelled_ && candidates_; }

void PanoramaScreen::ShowDrawingPart(const QImage& part, int firstColumn) {
  // Parts that arrive outside a drawing, or while another screen is shown, are dropped.
  if (!drawing_ || !state_ || state_->screenMode != kPanoramaScreen) return;
  // The first part, or one that covers the full width from column 0, becomes the strip and fixes
  // its size. Later parts are painted into it at their column, and whatever reaches beyond its
  // edges is lost.
  if (drawingStrip_.isNull() || (firstColumn == 0 && part.width() >= kLabelledWidth)) {
    drawingStrip_ = part.convertToFormat(QImage::Format_RGB32);
  } else {
    QPainter p(&drawingStrip_);
    p.drawImage(firstColumn, 0, part);
  }
  const int w = picture_->width();
  // The window is centred on viewAzimuth, the direction the drawing was requested for; scrollX is
  // left untouched while parts come in.
  const int scroll = WrapScroll(CentreScroll(state_->viewAzimuth, w, state_->pxPerDeg), kLabelledWidth);
  picture_->setImage(StripWindowPicture(drawingStrip_, scroll, w, kLabelledWidth));
}

// ---------------------------------------------------------------- the window of the strip

void PanoramaScreen::ShowWindow() {
  // Every change of view ends here. Callers that want a plain repaint set flingV_ to 0 first;
  // otherwise this call also moves the view by one fling step.
  if (!ready()) return;
  if (flingV_ == 0) flingTimer_.stop();
  else state_->scrollX += FlingStep(flingV_, flingDt_);
  // Wrapped after the step and before cutting, so scrolling past north continues at the other end
  // of the strip.
  state_->scrollX = WrapScroll(state_->scrollX, kLabelledWidth);
  picture_->setImage(StripWindowPicture(*labelled_, state_->scrollX, picture_->width(), kLabelledWidth));
  UpdateDirection();
}

void PanoramaScreen::CentreOn(float azimuth) {
  if (!state_) return;
  // The position is stored even when no panorama is ready; ShowWindow then returns without
  // drawing.
  state_->scrollX = CentreScroll(azimuth, picture_->width(), state_->pxPerDeg);
  flingV_ = 0;
  ShowWindow();
}

void PanoramaScreen::ScrollTo(int scrollX) {
  if (!state_) return;
  state_->scrollX = scrollX;
  flingV_ = 0;
  ShowWindow();
}

VisibleAzimuths PanoramaScreen::visibleAzimuths() const {
  return state_ ? VisibleAzimuthsOf(state_->scrollX, picture_->width(), state_->pxPerDeg) : VisibleAzimuths{};
}

const QImage& PanoramaScreen::windowPicture() const { return picture_->image(); }

void PanoramaScreen::UpdateDirection() {
  const VisibleAzimuths a = visibleAzimuths();
  // The fraction is cut off, not rounded: 359.7 reads 359.
  directionEdit_->setText(QString::number(static_cast<int>(a.centre)));
  DrawNorthIndicator(a.centre);
  DrawDirectionDisc(a);
}

void PanoramaScreen::DrawNorthIndicator(float centre) {
  QImage img(kNorthIndicatorSide, kNorthIndicatorSide, QImage::Format_RGB32);
  img.fill(QColor(128, 128, 0));
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::yellow);
  p.drawEllipse(QRect(QPoint(3, 18), QPoint(27, 31)));
  const double rad = centre * kDegToRad;
  // The grey needle points to north as seen from the viewing direction, on an ellipse 14 wide and
  // 6 high around (18, 23) that looks like a tilted dial. Facing north it ends at (18, 17), away
  // from the viewer; facing east at (4, 23), to the left.
  p.setPen(QPen(QColor(128, 128, 128), 3));
  p.drawLine(18, 23, static_cast<int>(std::lround(18 - 14 * std::sin(rad))),
             static_cast<int>(std::lround(23 - 6 * std::cos(rad))));
  p.setPen(QPen(QColor(128, 0, 0), 3));
  p.drawLine(18, 3, 18, 23);
  p.end();
  northIndicator_->setImage(img);
}

void PanoramaScreen::DrawDirectionDisc(const VisibleAzimuths& a) {
  QImage& img = directionDisc_->image();
  img.fill(kColumnColour);
  // A 70-pixel disc leaves 4 pixels of margin on each side: s = 62 is the diameter and c = 31 both
  // the radius and the centre.
  const int s = directionDisc_->width() - 8, c = s / 2;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::blue);
  p.drawEllipse(0, 0, s, s);
  // Set after the translation, because the clip is given in the shifted coordinates. It trims the
  // sector, whose corners lie outside the circle.
  p.setClipRegion(QRegion(0, 0, s, s, QRegion::Ellipse));
  QPolygon sector;
  sector << QPoint(c, c);
  for (float az : {a.left, a.centre, a.right}) {
    const double r = az * kDegToRad;
    // The corners lie a full diameter from the centre, so azimuth 0 gives (31, −31). This keeps
    // the straight edges between neighbouring corners outside the circle while they are less than
    // 120° apart, and the clipped sector gets a round rim.
    sector << QPoint(c + static_cast<int>(std::sin(r) * s), c - static_cast<int>(std::cos(r) * s));
  }
  p.setBrush(Qt::white);
  p.drawPolygon(sector);
  p.end();
  // The image was changed in place without setImage, so the repaint has to be asked for.
  directionDisc_->update();
}

void PanoramaScreen::ReleaseWithFling(int v, int dtMs) {
  // Ends a drag with a given last step, v pixels in dtMs milliseconds, through the same threshold
  // test as a real release.
  flingV_ = v;
  flingDt_ = dtMs;
  PictureRelease();
}

// ---------------------------------------------------------------- options

int PanoramaScreen::drawStyle() const {
  // The photo style needs no test of its own: it is the result when none of the other three is
  // checked.
  if (inkStyleRadio_->isChecked()) return kStyleInk;
  if (watercolourStyleRadio_->isChecked()) return kStyleWatercolour;
  if (penStyleRadio_->isChecked()) return kStylePen;
  return kStylePhoto;
}

bool PanoramaScreen::magnetic() const { return magneticCheck_->isChecked(); }

float PanoramaScreen::cloudAltitude() const {
  if (!cloudSeaCheck_->isChecked()) return kNoCloudSea;
  // toFloat gives 0 for text that is not a number, so the list items must be plain numbers without
  // a unit.
  return cloudAltitudeCombo_->currentText().toFloat();
}

void PanoramaScreen::UncheckCloudSea() { cloudSeaCheck_->setChecked(false); }

void PanoramaScreen::RequestRedrawKeepingDirection() {
  if (!ready() || !state_ || state_->screenMode != kPanoramaScreen) return;
  // The direction is handed over in degrees, since scrollX is a pixel position that holds only for
  // one scale and width. While no panorama is ready the request is dropped.
  state_->viewAzimuth = visibleAzimuths().centre;
  emit redrawRequested();
}

void PanoramaScreen::Message(const QString& text) {
  // A handler set in message_ replaces the modal box, which would otherwise block until it is
  // closed.
  if (message_) message_(text);
  else QMessageBox::information(this, QStringLiteral("Tenbora"), text);
}

void PanoramaScreen::ClearSunMoonChecks() { sunMoonDataCheck_->setChecked(false); }

bool PanoramaScreen::sunMoonDataChecked() const { return sunMoonDataCheck_->isChecked(); }

bool PanoramaScreen::shortHints() const { return shortHintCheck_->isChecked(); }

void PanoramaScreen::SetControlColumnWidth(int width) { controlColumn_->resize(width, controlColumn_->height()); }

int PanoramaScreen::pictureWidth() const { return picture_->width(); }

// ---------------------------------------------------------------- mouse

bool PanoramaScreen::eventFilter(QObject* watched, QEvent* event) {
  // Picture events are handled here and still passed on to the base class. helpMemo_ is tested for
  // null below because the constructor installs the first filters before it creates the memo.
  const QEvent::Type t = event->type();
  if (watched == picture_) {
    if (t == QEvent::MouseMove) PictureMouseMove(static_cast<QMouseEvent*>(event));
    else if (t == QEvent::MouseButtonPress) PicturePress(static_cast<QMouseEvent*>(event));
    else if (t == QEvent::MouseButtonRelease) PictureRelease();
    else if (t == QEvent::Leave) PictureLeave();
  } else if (watched == directionDisc_ && t == QEvent::MouseButtonPress) {
    DiscPress(static_cast<QMouseEvent*>(event)->position().toPoint());
  } else if (watched == landmarkButton_ && t == QEvent::MouseButtonPress) {
    const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
    if (b == Qt::LeftButton || b == Qt::RightButton) emit landmarkPressed(b == Qt::LeftButton);
    // Swallows every press, so the button never enters its own click handling and landmarkPressed
    // is the single result.
    return true;
  } else if (helpMemo_ && watched == helpMemo_->viewport() && t == QEvent::MouseMove) {
    DodgeHelpMemo();
  }
  return ViewScreen::eventFilter(watched, event);
}

int PanoramaScreen::StripColumnAt(int x) const {
  // Strip column under picture column x; state_ must be set. At 10 pixels per degree the circle is
  // 3600 columns: x = 25 at scroll 3590 gives 3615 % 3600 = 15. The remainder keeps the sign of a
  // negative sum, hence the correction below.
  const int full = 360 * state_->pxPerDeg;
  int px = (x + state_->scrollX) % full;
  if (px < 0) px += full;
  return px;
}

void PanoramaScreen::PictureMouseMove(QMouseEvent* e) {
  if (!ready()) return;
  const QPoint pos = e->position().toPoint();
  const int x = pos.x(), y = pos.y();
  const int px = StripColumnAt(x);
  const int h = picture_->height();
  const int bandTop = kStripHeight - kCompassBandRows;
  // 1. The compass band reads an azimuth.
  const bool onBand = y >= h - kCompassBandRows;
  if (onBand) {
    // Column 905 at 10 pixels per degree reads 90.5°. The value is kept for a right click that
    // opens the small map.
    bandAzimuth_ = std::max(0.0f, static_cast<float>(px) / state_->pxPerDeg);
    bandHint_->setText(CompassBandHint(bandAzimuth_));
    bandHint_->adjustSize();
    bandHint_->move(picture_->x() + x - bandHint_->width() / 2, picture_->y() + y - 40);
    bandHint_->show();
    bandHint_->raise();
  } else {
    // Marks that no azimuth is being read, so a right click cannot use one left from an earlier
    // move.
    bandAzimuth_ = kNoBandAzimuth;
    bandHint_->hide();
  }
  // 2. The red line that follows the mouse.
  const int markerTop = onBand ? 0 : bandTop;
  // On the band the line runs from the top of the picture down to the band; elsewhere it is a
  // short mark of 25 rows starting at the band's top.
  const int markerHeight = onBand ? bandTop : kMarkerRows;
  pointerMarker_->setGeometry(picture_->x() + x, picture_->y() + markerTop, 1, markerHeight);
  pointerMarker_->show();
  pointerMarker_->raise();
  // 4. Dragging turns the view.
  if (dragging_) {
    // Computed from the press position, not from the last move, so errors cannot add up. Pressing
    // at x = 400 with scroll 1000 and moving to 380 gives 1020: the picture follows the hand.
    state_->scrollX = WrapScroll(pressScroll_ - (x - pressX_), kLabelledWidth);
    // Must be 0 during ShowWindow, or the previous step would be added to the drag. The new step
    // is stored only afterwards, for PictureRelease: moving from 390 to 380 gives 10, the same
    // sign as the growing scroll.
    flingV_ = 0;
    ShowWindow();
    flingV_ = lastMoveX_ - x;
    flingDt_ = static_cast<int>(lastMove_.isValid() ? lastMove_.restart() : 1);
    lastMoveX_ = x;
    HideHover();
    return;
  }
  // 5. Shift held with the sun-and-moon data shown: what a click picks, below the pointer.
  const Qt::KeyboardModifiers mods = e->modifiers() | QGuiApplication::keyboardModifiers();
  if ((mods & Qt::ShiftModifier) && sunMoonDataChecked()) {
    // Also clears hovered_, so the object under the pointer does not compete with the sky pick.
    HideHover();
    sunMoonHintMemo_->move(picture_->x() + x - kSunMoonHintWidth / 2, picture_->y() + y + kSunMoonHintBelow);
    sunMoonHintMemo_->show();
    sunMoonHintMemo_->raise();
    return;
  }
  sunMoonHintMemo_->hide();
  // 6. Otherwise the object under the pointer.
  const int index = HoveredCandidate(*candidates_, px, y, state_->pxPerDeg);
  if (index < 0) HideHover();
  else ShowHover(index);
}

void PanoramaScreen::ShowHover(int index) {
  // Remembered for PicturePress, which opens the menu or writes the name of this candidate. The
  // index must be valid in candidates_.
  hovered_ = index;
  const LabelCandidate& c = (*candidates_)[index];
  const LabelColours colours = HoverColours(c);
  QPalette pal = infoLabel_->palette();
  pal.setColor(QPalette::Window, colours.background);
  pal.setColor(QPalette::WindowText, colours.text);
  infoLabel_->setPalette(pal);
  infoLabel_->setText(HoverText(c));
  infoLabel_->adjustSize();
  int wx = c.x - state_->scrollX;
  const int full = 360 * state_->pxPerDeg;
  // Brings an object across the strip's seam into the window: column 100 at scroll 3500 gives
  // −3400, and with 3600 columns it appears at 200.
  if (wx < 0) wx += full;
  if (wx >= full) wx -= full;
  const int left = picture_->x() + wx - infoLabel_->width() / 2;
  const int top = picture_->y() + c.y - 30 - infoLabel_->height();
  // A high summit would push the label out at the top; it is held at row 0 and the pointer below
  // becomes shorter.
  infoLabel_->move(left, std::max(0, top));
  infoLabel_->show();
  infoLabel_->raise();
  const int pointerTop = infoLabel_->y() + infoLabel_->height();
  const int pointerBottom = picture_->y() + c.y;
  // A label held at the top can reach down to the object; no length is left for the pointer then,
  // and it is hidden.
  if (pointerBottom > pointerTop) {
    infoPointer_->setGeometry(picture_->x() + wx - 1, pointerTop, 2, pointerBottom - pointerTop);
    infoPointer_->show();
    infoPointer_->raise();
  } else {
    infoPointer_->hide();
  }
}

void PanoramaScreen::HideHover() {
  // −1 means no object, which also turns off the object menu and the writing of names.
  hovered_ = -1;
  infoLabel_->hide();
  infoPointer_->hide();
}

void PanoramaScreen::PicturePress(QMouseEvent* e) {
  if (!ready()) return;
  const QPoint pos = e->position().toPoint();
  // The order of the tests below decides what a press means: Shift picks a sky point, Ctrl writes
  // a name, the right button opens a menu or map, and only a plain left press starts a drag.
  const Qt::KeyboardModifiers mods = e->modifiers() | QGuiApplication::keyboardModifiers();
  // (The zoom-up frame takes its clicks first once it exists.)
  if ((mods & Qt::ShiftModifier) && sunMoonDataChecked()) {
    sunMoonHintMemo_->hide();
    // The column is converted to the strip but the row is passed as it is, since the window shows
    // the strip's rows unshifted.
    emit skyPointPicked(QPoint(StripColumnAt(pos.x()), pos.y()), e->button());
    return;
  }
  if ((mods & Qt::ControlModifier) && hovered_ >= 0) {
    // The flag tells whether the click was above the object's top row; a horizontal name then goes
    // below the object, away from the pointer.
    WriteNameOnStrip(hovered_, pos.y() < (*candidates_)[hovered_].y);
    return;
  }
  if (e->button() == Qt::RightButton && hovered_ >= 0) {
    if (pos.y() >= picture_->height() - kBandMapRows) {
      if (bandAzimuth_ != kNoBandAzimuth) emit bandMapRequested(bandAzimuth_);
    } else {
      // Copied first, because HideHover resets hovered_ to −1.
      const int index = hovered_;
      HideHover();
      emit objectMenuRequested(index);
    }
    return;
  }
  if (e->button() == Qt::LeftButton) {
    dragging_ = true;
    pressX_ = lastMoveX_ = pos.x();
    // The drag measures from this scroll and pressX_. Stopping the timer below lets a press catch
    // a view that is still turning.
    pressScroll_ = state_->scrollX;
    lastMove_.start();
    flingV_ = 0;
    flingTimer_.stop();
  }
}

void PanoramaScreen::PictureRelease() {
  dragging_ = false;
  // Uses the last step stored by the drag: a large one keeps the view turning by timer, a small
  // one counts as standing still.
  if (std::abs(flingV_) >= kFlingMinimumStep) {
    flingTimer_.start();
  } else {
    flingV_ = 0;
    flingTimer_.stop();
  }
}

void PanoramaScreen::PictureLeave() {
  HideHover();
  sunMoonHintMemo_->hide();
  bandHint_->hide();
  pointerMarker_->hide();
  bandAzimuth_ = kNoBandAzimuth;
}

void PanoramaScreen::DiscPress(QPoint p) {
  if (!ready()) return;
  // The azimuth comes from where the click lies relative to the disc's size, in the disc widget's
  // own pixels.
  const float e = DiscAzimuth(p.x(), p.y(), directionDisc_->width(), directionDisc_->height());
  state_->scrollX = DiscScroll(e, picture_->width(), state_->pxPerDeg, kLabelledWidth);
  flingV_ = 0;
  ShowWindow();
}

void PanoramaScreen::WriteNameOnStrip(int index, bool mouseAboveObject) {
  const LabelCandidate& c = (*candidates_)[index];
  // Paints into the strip itself, not onto an overlay, so the name scrolls with the picture and
  // stays on that strip. Nothing keeps the text inside the image; parts beyond the edge are cut
  // off.
  QPainter p(labelled_);
  QFont f = font();
  f.setPointSize(8);
  p.setFont(f);
  const QFontMetrics fm(f);
  const int x = c.x, y = c.y;
  auto paintText = [&](const QRect& box, const QString& text) {
    p.fillRect(box, Qt::yellow);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
  };
  // White is for the leader line; each branch changes to black only after the line is drawn.
  p.setPen(QPen(Qt::white, 1));
  if (IsVerticallyWritten(c.kind)) {
    // With y = 300 and three characters the leader ends at 250, the name starts at 250 − 39 = 211,
    // and the yellow box fills the rows between.
    const int leaderTop = y - kWrittenNameLeader;
    p.drawLine(x, y, x, leaderTop);
    const QString vertical = VerticalForm(c.name);
    const int top = leaderTop - kWrittenCharStep * static_cast<int>(vertical.size());
    // One full-width character sets the column width for the whole name, with a pixel to spare on
    // each side.
    const int w = fm.horizontalAdvance(QStringLiteral("山")) + 2;
    p.fillRect(QRect(x - w / 2, top, w, leaderTop - top), Qt::yellow);
    p.setPen(Qt::black);
    for (int i = 0; i < vertical.size(); ++i)
      p.drawText(QRect(x - w / 2, top + i * kWrittenCharStep, w, kWrittenCharStep), Qt::AlignCenter, vertical.mid(i, 1));
  } else {
    const int tw = fm.horizontalAdvance(c.name) + 4, th = fm.height();
    if (mouseAboveObject) {
      p.drawLine(x, y, x, y + 30);
      paintText(QRect(x - tw / 2, y + 30, tw, th), c.name);
    } else {
      p.drawLine(x, y, x, y - 30);
      // The box starts 12 pixels above the leader's end and is painted after it, so a text line
      // higher than 12 pixels covers the end of the line.
      paintText(QRect(x - tw / 2, y - 42, tw, th), c.name);
    }
  }
  // Painting has to be finished before ShowWindow reads the strip.
  p.end();
  // Keeps the repaint in place; a leftover step would shift the view under the name just written.
  flingV_ = 0;
  ShowWindow();
}

void PanoramaScreen::DodgeHelpMemo() {
  // The memo jumps to the opposite side when the pointer touches it. At 350 pixels wide it goes
  // left only from beyond x = 550; if the right-hand place lies no further than that, it stays on
  // the right.
  if (helpMemo_->x() > helpMemo_->width() + 200) helpMemo_->move(5, helpMemo_->y());
  else helpMemo_->move(width() - controlColumn_->width() - helpMemo_->width() - 5, helpMemo_->y());
}

}  // namespace tnb
