#include "birdseye/BirdsEyeScreen.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "shell/NamedWidget.h"
#include "shell/ScreenLayout.h"

namespace tnb {

BirdsEyeScreen::BirdsEyeScreen(QWidget* parent) : ViewScreen(parent) {
  setObjectName(QStringLiteral("pnlBIRDS"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(80, 116, 119));
  setPalette(pal);
  picture_ = new ImageBox(QStringLiteral("Image27"), this);
  column_ = NamedPanel(this, "Panel39", QColor(240, 240, 240));
  photoShowCheck_ = NamedCheck(column_, "CheckBoxBirdsPhoto", "写真表示");
  photoShowCheck_->setGeometry(5, 5, 100, 20);
  photoShowCheck_->setChecked(true);
  helpPanel_ = NamedPanel(this, "Panel42", QColor(255, 255, 225));
  helpPanel_->resize(270, 182);
  helpMemo_ = NamedHelpMemo(helpPanel_, "Memo29", 270, 182);
  helpMemo_->setPlainText(BirdsEyeHelpText());
  hide();
}

void BirdsEyeScreen::PrepareLayout(int, const ViewContent& content) {
  photoShowCheck_->setVisible(content.linkedPhotos);
  hide();
}

void BirdsEyeScreen::LayOut(const ScreenContext& c) {
  const int cw = c.clientWidth, ch = c.clientHeight;
  setGeometry(0, 0, cw, ch);
  column_->setGeometry(cw - kPanel39Width, 0, kPanel39Width, ch);
  picture_->setGeometry(0, 0, cw - kPanel39Width, ch);
  helpPanel_->move(5, 5);
  show();
}

}  // namespace tnb
