/*
 * Arranges the zoom-up picture, the right-hand column and the help memo, and places a control
 * panel that it is handed rather than creates. PrepareLayout hides the screen, and LayOut shows it
 * again and sizes everything from the client area.
 */
#include "zoomup/CameraScreen.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"
#include "zoomup/CameraControlPanel.h"

namespace tnb {

CameraScreen::CameraScreen(CameraControlPanel* controls, QWidget* parent) : ViewScreen(parent), controls_(controls) {
  setObjectName(QStringLiteral("pnlCAM"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  picture_ = new ImageBox(QStringLiteral("Image4"), this);
  column_ = NamedPanel(this, "panel17", QColor(240, 240, 240));
  photoShowCheck_ = NamedCheck(column_, "CheckBox10", "写真表示");
  photoShowCheck_->setGeometry(5, 5, 100, 20);
  photoShowCheck_->setChecked(true);
  helpMemo_ = NamedHelpMemo(this, "Memo12", 350, 163);
  helpMemo_->setPlainText(CameraHelpText());
  hide();
}

void CameraScreen::PrepareLayout(int, const ViewContent& content) {
  photoShowCheck_->setVisible(content.linkedPhotos);
  hide();
}

void CameraScreen::LayOut(const ScreenContext& c) {
  const int cw = c.clientWidth, ch = c.clientHeight;
  setGeometry(0, 0, cw, ch);
  show();
  // With a client width of 1200 the column starts at 1040, where the picture ends; the control
  // panel sits at 1050 and is 140 wide, which leaves 10 pixels on each side.
  column_->setGeometry(cw - kColumnWidth, 200, kColumnWidth, ch - 200);
  picture_->setGeometry(0, 0, cw - kColumnWidth, ch);
  controls_->setGeometry(column_->x() + 10, 40, CameraControlPanel::kWidth, CameraControlPanel::kHeight);
  controls_->show();
  // The panel reaches down into the column's area, so it is raised to stay in front.
  controls_->raise();
  // Reads the picture's new width, so it must follow the picture's setGeometry.
  helpMemo_->move(picture_->width() - helpMemo_->width() - 5, 5);
  helpMemo_->setVisible(c.shortHints);
  controls_->saveButton_->setToolTip(c.content.photoViewerOpen
                                         ? QString::fromUtf8("左クリックでCG画像のみ、右クリックでCG画像と写真")
                                         : QString::fromUtf8("CG画像を保存します"));
}

int CameraScreen::pictureWidth() const { return picture_->width(); }

}  // namespace tnb
