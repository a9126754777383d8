/*
 * Builds the floating panel of drawing conditions and keeps its focal length, slider picture and
 * edit field in step. The constructor creates the controls at fixed positions, loads the lens
 * picture and then sets the first focal length, which paints the slider. Later changes go through
 * SetFocalLength, so the stored value and what the panel shows cannot drift apart from this side.
 * No signals are connected here; the widgets are public pointers for other code to use.
 */
#include "zoomup/CameraControlPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"
#include "shell/OptionLists.h"
#include "shell/ScreenLayout.h"
#include "zoomup/ZoomLens.h"

namespace tnb {

namespace {

const QColor kPanelColour(220, 230, 240);

// Raised eye points of the zoom-up, metres above the observer; 1000 m is chosen at the start.
QStringList EyeAltitudeItems() {
  // Entries are padded with spaces to five characters, so code that reads the text as a number may
  // meet blanks.
  return {"   5 ", "  10 ", "  20 ", "  30 ", "  50 ", " 100 ", " 200 ",
          " 500 ", "1000 ", "2000 ", "3000 ", "5000 ", "10000"};
}
// Counted from zero, so index 8 is 1000; an entry inserted before it would shift the default.
constexpr int kDefaultEyeAltitudeIndex = 8;

}  // namespace

CameraControlPanel::CameraControlPanel(const QString& lensPicturePath, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlCAMctrl"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kPanelColour);
  setPalette(pal);
  resize(kWidth, kHeight);
  auto* title = new QLabel(QString::fromUtf8(" 拡大画像描画条件"), this);
  title->move(4, 2);
  lensSlider_ = new ImageBox(QStringLiteral("Image7"), this);
  lensSlider_->setGeometry(4, 20, kLensSliderWidth, kLensSliderHeight);
  lensSlider_->setToolTip(QString::fromUtf8("レンズの絵をスライドさせてレンズ長変更 クリックで描画"));
  focalLengthEdit_ = Named(new QLineEdit(QStringLiteral("100"), this), "Edit11");
  focalLengthEdit_->setGeometry(4, 56, 50, 20);
  aboveCheck_ = NamedCheck(this, "CheckBox8", "上空");
  aboveCheck_->setToolTip(QString::fromUtf8("上空から見た場合の画像を描画します。"));
  aboveCheck_->setGeometry(4, 82, 60, 20);
  eyeAltitudeCombo_ = Named(new QComboBox(this), "ComboBox1");
  eyeAltitudeCombo_->setGeometry(64, 82, 70, 20);
  eyeAltitudeCombo_->addItems(EyeAltitudeItems());
  eyeAltitudeCombo_->setCurrentIndex(kDefaultEyeAltitudeIndex);
  cloudSeaCheck_ = NamedCheck(this, "CheckBox4", "雲海");
  cloudSeaCheck_->setGeometry(4, 108, 60, 20);
  cloudAltitudeCombo_ = Named(new QComboBox(this), "ComboBox3");
  cloudAltitudeCombo_->setGeometry(64, 108, 70, 20);
  cloudAltitudeCombo_->addItems(CloudAltitudeItems());
  cloudAltitudeCombo_->setCurrentIndex(kDefaultCloudAltitudeIndex);
  penWidthLabel_ = Named(new QLabel(QString::fromUtf8("ペンの太さ"), this), "Label28");
  penWidthLabel_->setGeometry(4, 134, 60, 20);
  penWidthCombo_ = Named(new QComboBox(this), "ComboBox4");
  penWidthCombo_->setGeometry(64, 134, 70, 20);
  for (int w = 1; w <= 5; ++w) penWidthCombo_->addItem(QString::number(w));
  penWidthCombo_->setCurrentIndex(0);
  // The pen width is offered only for the pen-drawing style.
  penWidthCombo_->hide();
  penWidthLabel_->hide();
  saveButton_ = NamedButton(this, "Button32", "画像を保存");
  saveButton_->setGeometry(4, 240, 130, 24);

  if (QFile::exists(lensPicturePath)) lensPicture_.load(lensPicturePath);
  // Must follow the creation of the slider and edit field and the loading of the picture, since
  // SetFocalLength uses all three.
  SetFocalLength(100);
  hide();
}

void CameraControlPanel::SetFocalLength(double focalLength) {
  // A value outside the range moves to the nearest end, so 30 becomes 50 and 500 becomes 400, and
  // the edit field then shows the clamped value.
  focalLength_ = std::clamp(focalLength, 50.0, 400.0);
  QImage slider(kLensSliderWidth, kLensSliderHeight, QImage::Format_RGB32);
  slider.fill(kPanelColour);
  if (!lensPicture_.isNull()) {
    QPainter painter(&slider);
    const int w = LensPictureWidth(focalLength_);
    // The left w columns are copied unscaled; the slider to their right keeps the panel colour.
    painter.drawImage(QPoint(0, 0), lensPicture_, QRect(0, 0, w, kLensSliderHeight));
  }
  lensSlider_->setImage(slider);
  focalLengthEdit_->setText(QString::number(focalLength_));
}

}  // namespace tnb
