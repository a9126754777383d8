/*
 * Shows one photo at a time and turns the user's actions into either a redraw or a signal.
 * ShowPhoto stores what it is given, fills the texts and refits the view; wheel and drag change
 * view_ and go through DrawPicture, which cuts out the visible part. Steps, jumps and the slide
 * timer change no photo themselves: they emit a signal, and the picture changes when ShowPhoto is
 * called again. Mouse events on the child controls arrive through eventFilter, those on the bare
 * window through mouseMoveEvent, and both use PointerAt to show or hide the strip.
 */
#include "photos/PhotoViewer.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <cmath>

#include "shell/NamedWidget.h"

namespace tnb {

namespace {

constexpr int kInfoBoxWidth = 330;
constexpr int kJumpBarHeight = 14;
const QColor kPlayStopped(Qt::yellow);
const QColor kPlayRunning(Qt::red);
// Five decimals are enough here: at the tip of a hand some 15 pixels long the error is far below
// one pixel.
constexpr double kClockPi = 3.14159;

QPlainTextEdit* SmallMemo(QWidget* parent, const char* name) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setReadOnly(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setFrameShape(QFrame::NoFrame);
  QFont f = memo->font();
  f.setPointSize(8);
  memo->setFont(f);
  return memo;
}

QPushButton* StripButton(QWidget* parent, const QString& text, const char* name, const QString& hint) {
  auto* b = Named(new QPushButton(text, parent), name);
  b->setToolTip(hint);
  return b;
}

// The colour is set through both the palette and a style sheet, because native styles may ignore
// the palette's button colour.
void PaintButton(QPushButton* button, const QColor& colour) {
  QPalette pal = button->palette();
  pal.setColor(QPalette::Button, colour);
  button->setAutoFillBackground(true);
  button->setPalette(pal);
  button->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
}

// A hand from the centre at an angle clockwise from up.
void DrawHand(QPainter& p, int c, double length, double degrees, const QColor& colour, int width) {
  // Sine goes to x and minus cosine to y because y grows downwards: 0 degrees points up and 90
  // degrees points right, to three o'clock.
  const double a = degrees / 180.0 * kClockPi;
  p.setPen(QPen(colour, width));
  p.drawLine(QPointF(c, c), QPointF(c + length * std::sin(a), c - length * std::cos(a)));
}

}  // namespace

PhotoViewer::PhotoViewer(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TForm5"));
  setMouseTracking(true);
  // The window is still hidden, so Qt holds the resize event back until it is shown. That matters
  // because resizeEvent uses the control pointers that CreateControls sets only below.
  resize(900, 600);
  slideTimer_.setInterval(kDefaultSlideSeconds * 1000);
  connect(&slideTimer_, &QTimer::timeout, this, [this] { emit stepRequested(+1); });
  CreateControls();
}

void PhotoViewer::CreateControls() {
  picture_ = Named(new QLabel(this), "Image1");
  // The label covers most of the window and takes the moves there, so it needs tracking of its
  // own; otherwise the strip would react only while a button is held.
  picture_->setMouseTracking(true);
  picture_->installEventFilter(this);

  noPositionLabel_ = Named(new QLabel(QStringLiteral("撮影位置データはありません"), this), "Label1");
  noPositionLabel_->setStyleSheet(QStringLiteral("color: red; background: white;"));
  noPositionLabel_->adjustSize();
  noPositionLabel_->hide();

  strip_ = Named(new QGroupBox(this), "GroupBox1");
  strip_->setMouseTracking(true);
  strip_->installEventFilter(this);
  strip_->setAutoFillBackground(true);
  // Leaves 4 pixels on either side. Positions inside the strip are fixed here from top to bottom
  // with y; PlaceStrip later moves only the strip as a whole.
  const int w = kStripWidth - 8;
  int y = 6;
  clock_ = Named(new QLabel(strip_), "Image2");
  clock_->setGeometry((kStripWidth - kClockSize) / 2, y, kClockSize, kClockSize);
  y += kClockSize + 4;
  timeMemo_ = SmallMemo(strip_, "Memo1");
  timeMemo_->setGeometry(4, y, w, 20);
  y += 20;
  dateMemo_ = SmallMemo(strip_, "Memo2");
  dateMemo_->setGeometry(4, y, w, 20);
  y += 24;
  auto* switchLabel = Named(new QLabel(QStringLiteral("画像切替"), strip_), "Label2");
  switchLabel->setGeometry(4, y, w, 16);
  y += 16;
  intervalCombo_ = Named(new QComboBox(strip_), "ComboBox1");
  for (int s = 2; s <= 10; ++s) intervalCombo_->addItem(QString::number(s));
  // The combo is not editable, so this selects an existing entry: the default has to be one of the
  // seconds from 2 to 10 added above.
  intervalCombo_->setCurrentText(QString::number(kDefaultSlideSeconds));
  intervalCombo_->setGeometry(4, y, 44, 22);
  auto* secondsLabel = Named(new QLabel(QStringLiteral("秒"), strip_), "Label3");
  secondsLabel->setGeometry(50, y + 2, 18, 18);
  y += 26;
  previousButton_ = StripButton(strip_, QStringLiteral("＜"), "Button1", QStringLiteral("前の１枚"));
  previousButton_->setGeometry(4, y, w / 2, 26);
  nextButton_ = StripButton(strip_, QStringLiteral("＞"), "Button2", QStringLiteral("次の1枚"));
  nextButton_->setGeometry(4 + w / 2, y, w / 2, 26);
  y += 28;
  playButton_ = StripButton(strip_, QStringLiteral("》"), "Button3", QStringLiteral("スライドショー"));
  playButton_->setGeometry(4, y, w / 2, 26);
  pauseButton_ = StripButton(strip_, QStringLiteral("||"), "Button4",
                             QStringLiteral("左クリックで連続表示STOP／右で初期の指示画像"));
  pauseButton_->setGeometry(4 + w / 2, y, w / 2, 26);
  pauseButton_->installEventFilter(this);  // the right button goes back to the chosen photo
  y += 30;
  counterMemo_ = SmallMemo(strip_, "Memo3");
  counterMemo_->setGeometry(4, y, w, 20);
  y += 26;
  panoramaButton_ = StripButton(strip_, QStringLiteral("パノラマ"), "Button5", QStringLiteral("撮影位置からのパノラマ描画"));
  panoramaButton_->setGeometry(4, y, w, 28);
  y += 30;
  googleEarthButton_ = StripButton(strip_, QStringLiteral("Google\nEarth"), "Button6", QStringLiteral("撮影地点を表示"));
  googleEarthButton_->setGeometry(4, y, w, 36);
  y += 40;
  releaseButton_ = StripButton(strip_, QString(), "Button7", QStringLiteral("写真表示を中止して写真データ解放"));
  releaseButton_->setGeometry(4, y, w, 22);
  PaintButton(releaseButton_, Qt::black);
  SetPlayColour(false);

  infoBox_ = Named(new QGroupBox(this), "GroupBox2");
  infoBox_->setAutoFillBackground(true);
  infoBox_->installEventFilter(this);
  infoBox_->hide();
  jumpBar_ = NamedPanel(infoBox_, "Panel6", QColor(200, 200, 255));
  jumpBar_->setToolTip(QStringLiteral("左クリックでジャンプ。　右クリックで最初に戻る"));
  jumpBar_->setMouseTracking(true);
  jumpBar_->installEventFilter(this);
  jumpMarker_ = NamedPanel(jumpBar_, "Panel7", Qt::red);
  // Presses and moves on the marker go to the bar beneath, so their positions count from the bar's
  // left edge, as the jump bar methods expect.
  jumpMarker_->setAttribute(Qt::WA_TransparentForMouseEvents);
  jumpReadout_ = Named(new QLabel(infoBox_), "Memo4");
  jumpReadout_->setAutoFillBackground(true);
  jumpReadout_->hide();
  infoList_ = Named(new QListWidget(infoBox_), "ListBox1");

  connect(previousButton_, &QPushButton::clicked, this, [this] {
    StopSlideShow();
    emit stepRequested(-1);
  });
  connect(nextButton_, &QPushButton::clicked, this, [this] {
    StopSlideShow();
    emit stepRequested(+1);
  });
  // The first step is asked for at once instead of after a full interval. The timer starts before
  // the signal, so a ShowPhoto called in answer finds the show running and keeps the button red.
  connect(playButton_, &QPushButton::clicked, this, [this] {
    StartSlideShow();
    emit stepRequested(+1);
  });
  // Reacts to the press, not the full click, so the show stops at once. Only the left button gives
  // this signal; eventFilter handles the right one.
  connect(pauseButton_, &QPushButton::pressed, this, &PhotoViewer::StopSlideShow);
  // Changing the interval of a running timer starts its wait anew with the new length. Connected
  // after the combo was filled, so filling it does not touch the timer.
  connect(intervalCombo_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { slideTimer_.setInterval(text.toInt() * 1000); });
  connect(panoramaButton_, &QPushButton::clicked, this, [this] {
    StopSlideShow();
    emit panoramaRequested();
  });
  connect(googleEarthButton_, &QPushButton::clicked, this, [this] {
    StopSlideShow();
    emit googleEarthRequested();
  });
  connect(releaseButton_, &QPushButton::clicked, this, &PhotoViewer::releaseRequested);
}

// ---------------------------------------------------------------- showing

QStringList PhotoViewer::InformationLines(const PhotoInfo& info, const QString& fileName, qint64 fileBytes) {
  // The size is cut to whole thousands of bytes: 2345678 bytes read as 2345 KB, and a file below
  // 1000 bytes as 0 KB.
  return {QStringLiteral(" "),
          QStringLiteral(" Name : ") + fileName,
          QStringLiteral(" ファイルサイズ：　") + QString::number(fileBytes / 1000) + QStringLiteral(" KB"),
          QStringLiteral(" ------------------------------------------"),
          QStringLiteral(" 撮影日時  ： ") + info.dateTime,
          QStringLiteral(" 画像サイズ：　") + info.widthText + QStringLiteral(" X ") + info.heightText + QStringLiteral(" Pix"),
          QStringLiteral(" 焦点距離  ：　") + info.focalLength + QStringLiteral(" mm"),
          QStringLiteral(" 露光  ：  ") + info.exposure + QStringLiteral("    F=") + info.fNumber,
          QStringLiteral(" ISO   ：  ") + info.iso,
          QStringLiteral(" カメラ：　") + info.make + QStringLiteral(" / ") + info.model,
          QStringLiteral(" 緯度　：　") + info.latitude,
          QStringLiteral(" 経度　：　") + info.longitude,
          QStringLiteral(" 高度　：　") + info.altitude,
          QStringLiteral(" 撮影方向　：") + info.directionDisplay,
          QStringLiteral(" 画像回転　：") + info.orientationText};
}

// A null picture still updates the texts, the buttons and the clock, but clears hasPhoto_, which
// makes Refit, DrawPicture and the wheel do nothing.
void PhotoViewer::ShowPhoto(const Shown& shown) {
  shown_ = shown;
  hasPhoto_ = !shown.picture.isNull();
  SetPlayColour(slideShowRunning());
  counterMemo_->setPlainText(PhotoCounterText(shown.cursor));
  jumpMarker_->setGeometry(JumpMarkerLeft(shown.cursor, jumpBar_->width()), 0, 4, jumpBar_->height());
  infoList_->clear();
  infoList_->addItems(InformationLines(shown.info, shown.fileName, shown.fileBytes));
  panoramaButton_->setVisible(shown.canDrawPanorama);
  googleEarthButton_->setVisible(shown.info.hasPosition);
  noPositionLabel_->setVisible(!shown.info.hasPosition);
  noPositionLabel_->raise();
  // Each photo starts whole and centred; zoom and position are not carried over from the one
  // before.
  Refit();
  setWindowTitle(shown.fileName + QStringLiteral("   ") + shown.info.dateTime);
  clockPicture_ = DrawClock(shown.info.dateTime, kClockSize);
  clock_->setPixmap(QPixmap::fromImage(clockPicture_));
  // "2024/05/06 07:08:09" is cut at the first space into the date and "07:08:09". With fewer than
  // three parts between colons the time box stays empty.
  const QString date = shown.info.dateTime.section(QLatin1Char(' '), 0, 0);
  const QStringList clock = shown.info.dateTime.section(QLatin1Char(' '), 1).split(QLatin1Char(':'));
  timeMemo_->setPlainText(clock.size() >= 3 ? clock[0] + QLatin1Char(':') + clock[1] + QLatin1Char(':') + clock[2]
                                            : QString());
  dateMemo_->setPlainText(date);
  if (isMinimized()) showNormal();
}

// Also runs on every resize, so changing the window size drops the user's zoom and drag.
void PhotoViewer::Refit() {
  if (!hasPhoto_) return;
  view_ = FitPhotoView(shown_.picture.size(), size());
  DrawPicture();
}

void PhotoViewer::DrawPicture() {
  if (!hasPhoto_) return;
  // This may move view_.centre back to keep the part inside the photo, so view_ is up to date for
  // the next drag.
  const PhotoViewPart part = VisiblePart(view_);
  // A very thin photo can lose a whole side: 10000 by 5 pixels at scale 0.088 is only 0.44 pixels
  // high. An empty image could not be painted on.
  if (part.shown.isEmpty()) return;
  shownPicture_ = QImage(part.shown, QImage::Format_RGB32);
  {
    // The painter has its own block so that it has finished before the image is turned into a
    // pixmap.
    QPainter p(&shownPicture_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(part.shown)), shown_.picture, part.source);
  }
  picture_->setPixmap(QPixmap::fromImage(shownPicture_));
  // Centres the label: a picture of 880 by 580 in a window of 900 by 600 lands at 10, 10.
  picture_->setGeometry((width() - part.shown.width()) / 2, (height() - part.shown.height()) / 2,
                        part.shown.width(), part.shown.height());
}

QImage PhotoViewer::DrawClock(const QString& dateTime, int size) {
  QImage clock(size, size, QImage::Format_RGB32);
  clock.fill(QColor(128, 128, 0));  // olive
  const int c = size / 2;
  QPainter p(&clock);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::yellow);
  p.drawEllipse(QPointF(c, c), 18, 18);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QStringList parts = dateTime.section(QLatin1Char(' '), 1).split(QLatin1Char(':'));
  // Without at least hours and minutes only the bare face is returned; seconds are not drawn.
  if (parts.size() < 2) return clock;
  const int hour = parts[0].toInt(), minute = parts[1].toInt();
  // The hour hand moves on with the minutes, and afternoon hours need no reduction: 15:30 gives
  // 465 degrees, the same direction as 105.
  DrawHand(p, c, c - 10, (hour + minute / 60.0) / 12.0 * 360.0, Qt::black, 3);
  DrawHand(p, c, c - 6, minute / 60.0 * 360.0, Qt::blue, 1);
  return clock;
}

// ---------------------------------------------------------------- slide show

void PhotoViewer::SetPlayColour(bool running) { PaintButton(playButton_, running ? kPlayRunning : kPlayStopped); }

// Calling this while the show runs starts the wait anew. It asks for no photo itself; the first
// request comes after one interval unless the caller steps, as the play button does.
void PhotoViewer::StartSlideShow() {
  slideTimer_.start();
  SetPlayColour(true);
}

void PhotoViewer::StopSlideShow() {
  slideTimer_.stop();
  SetPlayColour(false);
}

// ---------------------------------------------------------------- pointer, wheel, jump bar

void PhotoViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceStrip();
  Refit();
}

// In a window 900 wide the strip starts at x 826 and the information box at 496, directly to its
// left. ShowPhoto reads the jump bar's width set here to place the marker.
void PhotoViewer::PlaceStrip() {
  strip_->setGeometry(width() - kStripWidth, 0, kStripWidth, height());
  infoBox_->setGeometry(width() - kStripWidth - kInfoBoxWidth, 0, kInfoBoxWidth, std::min(height(), 330));
  jumpBar_->setGeometry(8, 8, kInfoBoxWidth - 16, kJumpBarHeight);
  jumpReadout_->setGeometry(8, 8 + kJumpBarHeight + 2, kInfoBoxWidth - 16, 18);
  infoList_->setGeometry(8, 8 + kJumpBarHeight + 22, kInfoBoxWidth - 16, infoBox_->height() - kJumpBarHeight - 36);
  noPositionLabel_->move(12, 12);
}

// The position must be in window coordinates. In a window 900 wide the strip appears from x 700
// on, well before the pointer reaches it.
void PhotoViewer::PointerAt(const QPoint& pos) {
  const bool nearRight = pos.x() >= width() - kStripReach;
  strip_->setVisible(nearRight);
  noPositionLabel_->setVisible(hasPhoto_ && !shown_.info.hasPosition);
  noPositionLabel_->raise();
}

void PhotoViewer::wheelEvent(QWheelEvent* event) {
  if (!hasPhoto_) return;
  // The centre stays where it is, so zooming works around the middle of the view, not around the
  // pointer.
  WheelPhotoView(view_, event->angleDelta().y() > 0);
  DrawPicture();
  event->accept();
}

void PhotoViewer::PressJumpBar(const QPoint& at, bool rightButton) {
  const int index = JumpBarIndex(shown_.cursor, at.x(), jumpBar_->width(), rightButton);
  // An index below 1 means there is nothing to jump to; neither the marker nor the caller hears of
  // it.
  if (index < 1) return;
  jumpMarker_->move(rightButton ? 0 : at.x(), 0);
  emit jumpRequested(index);
}

void PhotoViewer::MoveOverJumpBar(const QPoint& at) {
  const int k = JumpBarPosition(shown_.cursor, at.x(), jumpBar_->width());
  if (k < 1) return;
  // The reader is optional, and calling an empty std::function would throw.
  const QString text = jumpBarText_ ? jumpBarText_(k) : QString();
  const QString count = QString::number(shown_.cursor.count);
  // The text is joined only after the arg calls, so a file name that holds "%1" is shown
  // unchanged.
  jumpReadout_->setText(shown_.cursor.linked
                            ? QStringLiteral("(%1/%2 )   ").arg(k).arg(count) + text
                            : text + QStringLiteral("   (%1/%2 )   ").arg(k).arg(count));
  jumpReadout_->show();
}

// Passes nearly everything on to the control itself; only a right press on the pause button ends
// here.
bool PhotoViewer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == picture_) {
    // The filter sees events of every type, so m may be read only in the branches that have
    // checked for a mouse event.
    auto* m = static_cast<QMouseEvent*>(event);
    if (t == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
      // Kept in the label's coordinates. They stay comparable during a drag because, at an
      // unchanged scale, the label neither moves nor changes size.
      dragPress_ = m->position().toPoint();
      dragCentre_ = view_.centre;
    } else if (t == QEvent::MouseMove) {
      if (dragPress_ && (m->buttons() & Qt::LeftButton)) {
        DragPhotoView(view_, dragCentre_, *dragPress_, m->position().toPoint());
        DrawPicture();
      }
      // The label's positions are turned into window positions, since PointerAt measures from the
      // window's right edge.
      PointerAt(picture_->mapTo(this, m->position().toPoint()));
      infoBox_->hide();
    } else if (t == QEvent::MouseButtonRelease) {
      dragPress_.reset();
    }
  } else if (watched == strip_ && t == QEvent::MouseMove) {
    infoBox_->show();
    infoBox_->raise();
  } else if (watched == jumpBar_) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (t == QEvent::MouseButtonPress) PressJumpBar(m->position().toPoint(), m->button() == Qt::RightButton);
    else if (t == QEvent::MouseMove) MoveOverJumpBar(m->position().toPoint());
    else if (t == QEvent::Leave) jumpReadout_->hide();
  } else if (watched == pauseButton_ && t == QEvent::MouseButtonPress) {
    // A push button ignores the right button, so it is handled here. A left press falls through
    // and reaches the button's own pressed signal.
    if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      StopSlideShow();
      emit backToStartRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PhotoViewer::mouseMoveEvent(QMouseEvent* event) {
  PointerAt(event->position().toPoint());
  // Moves over the bare window close the information box, unless they lie within the strip that
  // opens it.
  if (!strip_->geometry().contains(event->position().toPoint())) infoBox_->hide();
  QWidget::mouseMoveEvent(event);
}

void PhotoViewer::hideEvent(QHideEvent* event) {
  // A hidden viewer must not go on asking for photos. Where the window system reports minimising
  // as hiding, that stops the show too.
  StopSlideShow();
  QWidget::hideEvent(event);
}

void PhotoViewer::closeEvent(QCloseEvent* event) {
  StopSlideShow();
  QWidget::closeEvent(event);
  // The window is hidden only after this handler returns, so listeners may still find it visible.
  emit closed();
}

}  // namespace tnb
