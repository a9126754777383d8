/*
 * Offers the layouts as radio buttons and returns the choice, or nullopt when the dialog is not
 * accepted. Button index i stands for enum value i + 1, so the captions, options_ and
 * PanoramaExportLayout must keep the same order. Ask runs the whole sequence: build, size, centre,
 * execute, read.
 */
#include "output/PanoramaExportDialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tnb {

PanoramaExportDialog::PanoramaExportDialog(bool photoViewerVisible, PanoramaExportLayout last, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TForm3"));
  setWindowTitle(QStringLiteral("パノラマ画像選択"));
  const QString captions[4] = {QStringLiteral("現在表示範囲のパノラマ画像"), QStringLiteral("360度を3段表示"),
                               QStringLiteral("360度を横一列に出力"), QStringLiteral("現在の表示画面（パノラマ画像と写真）")};
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 4; ++i) {
    options_[i] = new QRadioButton(captions[i], this);
    options_[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    layout->addWidget(options_[i]);
  }
  options_[3]->setVisible(photoViewerVisible);
  // The value indexes options_, so last must be one of the enum's values 1 to 4.
  const int checked = static_cast<int>(last) - 1;
  // If the last choice was kScreen (4, index 3) but the viewer is hidden, the first option is
  // checked instead of an invisible one.
  options_[checked == 3 && !photoViewerVisible ? 0 : checked]->setChecked(true);
  auto* ok = new QPushButton(QStringLiteral("O   K"), this);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  layout->addWidget(ok);
  layout->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Radio buttons with the same parent exclude each other, so the first checked one found is the
// choice.
PanoramaExportLayout PanoramaExportDialog::chosen() const {
  for (int i = 0; i < 4; ++i)
    if (options_[i]->isChecked()) return static_cast<PanoramaExportLayout>(i + 1);
  return PanoramaExportLayout::kShownWindow;
}

std::optional<PanoramaExportLayout> PanoramaExportDialog::Ask(bool photoViewerVisible, PanoramaExportLayout last,
                                                              QWidget* parent) {
  PanoramaExportDialog dialog(photoViewerVisible, last, parent);
  dialog.adjustSize();
  // Needs the size set by adjustSize above to centre the dialog on the parent's top-level window.
  if (parent) dialog.move(parent->window()->geometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace tnb
