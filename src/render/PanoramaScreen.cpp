#include "render/PanoramaScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"
#include "shell/OptionLists.h"
#include "shell/ScreenLayout.h"

namespace tnb {

namespace {

constexpr int kControlColumnHeight = 370;
const QColor kColumnColour(240, 240, 240);
const QColor kSunMoonColour(255, 255, 240);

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

}  // namespace

PanoramaScreen::PanoramaScreen(QWidget* parent) : ViewScreen(parent) {
  setObjectName(QStringLiteral("pnlPAN"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  picture_ = new ImageBox(QStringLiteral("Image1"), this);
  CreateControlColumn();

  titleLabel_ = Named(new QLabel(this), "TitleLabel");
  titleLabel_->hide();
  northIndicator_ = NamedPanel(this, "NorthIndicator", Qt::white);
  northIndicator_->resize(60, 60);
  northIndicator_->hide();
  infoLabel_ = Named(new QLabel(this), "InfoLabel");
  infoLabel_->hide();
  zoomUpHelpPanel_ = NamedPanel(this, "Panel1", QColor(255, 255, 225));
  zoomUpHelpPanel_->resize(400, 200);
  zoomUpHelpMemo_ = NamedHelpMemo(zoomUpHelpPanel_, "Memo4", 400, 200);
  zoomUpHelpMemo_->setPlainText(ZoomUpHelpText());
  zoomUpHelpPanel_->hide();
  helpMemo_ = NamedHelpMemo(this, "Memo7", 350, 260);
  helpMemo_->setPlainText(PanoramaHelpText());
  CreateSunMoonPanels();
  hide();
}

void PanoramaScreen::CreateControlColumn() {
  controlColumn_ = NamedPanel(this, "Panel7", kColumnColour);
  controlColumn_->resize(kPanel7Width, kControlColumnHeight);
  cameraMark_ = new ImageBox(QStringLiteral("Image9"), controlColumn_);
  cameraMark_->setGeometry(60, 150, 40, 30);
  cameraMark_->setImage(CameraMarkPicture());
  landmarkButton_ = NamedButton(controlColumn_, "Button40", "ランドマーク");
  landmarkButton_->setGeometry(5, 190, 150, 24);
  landmarkButton_->setToolTip(LandmarkButtonHint());
  cloudSeaCheck_ = NamedCheck(controlColumn_, "CheckBox3", "雲海");
  cloudSeaCheck_->setGeometry(5, 220, 60, 20);
  cloudAltitudeCombo_ = Named(new QComboBox(controlColumn_), "ComboBox2");
  cloudAltitudeCombo_->setGeometry(70, 220, 70, 20);
  cloudAltitudeCombo_->addItems(CloudAltitudeItems());
  cloudAltitudeCombo_->setCurrentIndex(kDefaultCloudAltitudeIndex);
  shortHintCheck_ = NamedCheck(controlColumn_, "CheckBox5", "short HINT");
  shortHintCheck_->setGeometry(5, 246, 150, 20);
  shortHintCheck_->setChecked(true);
  sunMoonDataCheck_ = NamedCheck(controlColumn_, "CheckBox6", "太陽・月　データ表示");
  sunMoonDataCheck_->setToolTip(QString::fromUtf8("太陽と月のデータを表示します"));
  sunMoonDataCheck_->setGeometry(5, 272, 150, 20);
  sunMoonCalendarCheck_ = NamedCheck(controlColumn_, "CheckBox14", "太陽・月の暦");
  sunMoonCalendarCheck_->setToolTip(QString::fromUtf8("クリック地点の日の出、日の入りなど"));
  sunMoonCalendarCheck_->setGeometry(5, 298, 150, 20);
  photoShowCheck_ = NamedCheck(controlColumn_, "CheckBox7", "写真表示");
  photoShowCheck_->setGeometry(5, 324, 80, 20);
  photoShowCheck_->setChecked(true);
  photoReleaseButton_ = NamedButton(controlColumn_, "ButtonPhotoRelease", "写真解放");
  photoReleaseButton_->setGeometry(85, 322, 70, 24);
}

void PanoramaScreen::CreateSunMoonPanels() {
  // The daily panel with its buttons, the moon age, the two path panels, the lists.
  sunMoonDailyPanel_ = NamedPanel(this, "pnlSunMoonDaily", kSunMoonColour);
  sunMoonDailyPanel_->resize(220, 150);
  sunriseButton_ = NamedButton(sunMoonDailyPanel_, "Button25", "日の出");
  sunriseButton_->setToolTip(QString::fromUtf8("上部に示す日の太陽の位置を表示"));
  sunsetButton_ = NamedButton(sunMoonDailyPanel_, "Button19", "日の入");
  moonriseButton_ = NamedButton(sunMoonDailyPanel_, "Button26", "月の出");
  moonriseButton_->setToolTip(QString::fromUtf8("上部に示す日の月の位置を表示"));
  moonsetButton_ = NamedButton(sunMoonDailyPanel_, "Button20", "月の入");
  QPushButton* buttons[4] = {sunriseButton_, sunsetButton_, moonriseButton_, moonsetButton_};
  for (int i = 0; i < 4; ++i) buttons[i]->setGeometry(5 + 52 * i, 120, 50, 24);
  sunMoonHintMemo_ = NamedHelpMemo(sunMoonDailyPanel_, "Memo5", 210, 40);
  sunMoonHintMemo_->setPlainText(SunMoonHintText());
  sunMoonHintMemo_->move(5, 5);
  moonAgePanel_ = NamedPanel(this, "pnlMoonAge", kSunMoonColour);
  moonAgePanel_->resize(220, 70);
  moonPathPanel_ = NamedPanel(this, "pnlMoonPath", kSunMoonColour);
  moonPathPanel_->resize(220, 90);
  sunPathPanel_ = NamedPanel(this, "pnlSunPath", kSunMoonColour);
  sunPathPanel_->resize(220, 90);
  sunMoonLists_ = NamedPanel(this, "lstSunMoon", kSunMoonColour);
  sunMoonLists_->resize(300, 160);
  for (QWidget* w : {sunMoonDailyPanel_, moonAgePanel_, moonPathPanel_, sunPathPanel_, sunMoonLists_}) w->hide();
}

void PanoramaScreen::PrepareLayout(int screenMode, const ViewContent& content) {
  zoomUpHelpPanel_->hide();
  for (QWidget* w : {sunMoonDailyPanel_, moonAgePanel_, moonPathPanel_, sunPathPanel_}) w->hide();
  for (QPushButton* b : {sunriseButton_, sunsetButton_, moonriseButton_, moonsetButton_})
    b->setVisible(screenMode != kMapScreen);
  photoShowCheck_->setVisible(content.linkedPhotos);
  photoReleaseButton_->setVisible(content.linkedPhotos);
  if (screenMode == kMapScreen) sunMoonLists_->hide();
  hide();
}

void PanoramaScreen::LayOut(const ScreenContext& c) {
  const int cw = c.clientWidth, ch = c.clientHeight;
  setGeometry(0, 0, cw, ch);
  sunMoonLists_->setVisible(sunMoonDataCheck_->isChecked());
  const PanoramaLayout p = ComputePanoramaLayout(cw, ch, controlColumn_->height(), c.state.pxPerDeg);
  picture_->setGeometry(p.picture);
  const int w = p.picture.width();
  titleLabel_->adjustSize();
  titleLabel_->move((w - titleLabel_->width()) / 2 + p.picture.left(), p.picture.height() - 50);
  northIndicator_->move((w - northIndicator_->width()) / 2, 28 * c.state.pxPerDeg - 87);
  controlColumn_->setGeometry(cw - kPanel7Width, p.panel7Top, kPanel7Width, controlColumn_->height());
  zoomUpHelpPanel_->move(w - zoomUpHelpPanel_->width() - 5, controlColumn_->y() + cameraMark_->y());
  show();
  // Sun and moon panels in the lower left corner.
  moonAgePanel_->move(5, ch - moonAgePanel_->height() - 10);
  moonPathPanel_->move(5, moonAgePanel_->y() - moonPathPanel_->height() - 3);
  sunPathPanel_->move(5, moonAgePanel_->y() - sunPathPanel_->height() - 3);
  sunMoonDailyPanel_->move(5, moonAgePanel_->y() - sunMoonDailyPanel_->height() - 3);
  sunMoonLists_->move(moonAgePanel_->width() - 1, moonAgePanel_->y());
  helpMemo_->move(w - helpMemo_->width() - 5, 40);
  helpMemo_->setVisible(shortHintCheck_->isChecked());
}

void PanoramaScreen::ClearSunMoonChecks() {
  sunMoonDataCheck_->setChecked(false);
  sunMoonCalendarCheck_->setChecked(false);
}

void PanoramaScreen::SetSunMoonCalendarChecked(bool checked) { sunMoonCalendarCheck_->setChecked(checked); }

bool PanoramaScreen::shortHints() const { return shortHintCheck_->isChecked(); }

void PanoramaScreen::SetControlColumnWidth(int width) { controlColumn_->resize(width, controlColumn_->height()); }

int PanoramaScreen::pictureWidth() const { return picture_->width(); }

}  // namespace tnb
