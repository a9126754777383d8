/*
 * Builds a small fixed-size form, pre-filled by the caller, and hands back what was typed as a
 * PanoramaTitle. Ask runs the whole exchange: it opens the dialog, waits in exec and reads the
 * fields only after acceptance, which the draw button, also pressed by Enter as the default,
 * reaches through TryAccept.
 */
#include "render/PanoramaTitleDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "shell/TopmostDialogs.h"

namespace tnb {

PanoramaTitleDialog::PanoramaTitleDialog(const QString& title, const QString& elevation, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TForm11"));
  setWindowTitle(QStringLiteral("Tenbora"));
  setFixedSize(420, 150);
  auto* titleLabel = new QLabel(QStringLiteral("パノラマのタイトル"), this);
  titleLabel->setGeometry(15, 12, 390, 18);
  titleEdit_ = new QLineEdit(title, this);
  titleEdit_->setObjectName(QStringLiteral("Edit1"));
  titleEdit_->setGeometry(15, 32, 390, 24);
  auto* elevationLabel = new QLabel(QStringLiteral("標　　高　　　　　　　　　m"), this);
  elevationLabel->setGeometry(15, 70, 260, 20);
  elevationEdit_ = new QLineEdit(elevation, this);
  elevationEdit_->setObjectName(QStringLiteral("Edit2"));
  elevationEdit_->setGeometry(62, 68, 90, 24);
  // Only the characters of "-0123456789." may be typed.
  elevationEdit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.]*")), elevationEdit_));
  drawButton_ = new QPushButton(QStringLiteral("パノラマ描画"), this);
  drawButton_->setObjectName(QStringLiteral("Button1"));
  drawButton_->setGeometry(190, 108, 110, 28);
  drawButton_->setDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("キャンセル"), this);
  cancelButton_->setObjectName(QStringLiteral("Button2"));
  cancelButton_->setGeometry(305, 108, 100, 28);
  connect(drawButton_, &QPushButton::clicked, this, &PanoramaTitleDialog::TryAccept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void PanoramaTitleDialog::TryAccept() {
  // Returning without accept leaves the dialog open. Only a text of no characters is refused; a
  // title of spaces passes.
  if (titleEdit_->text().isEmpty()) return;
  accept();
}

PanoramaTitle PanoramaTitleDialog::result() const {
  // toFloat gives 0 for text that is not a number, so an empty field or "1-2", both of which can
  // be typed, comes back as elevation 0.
  return {titleEdit_->text(), elevationEdit_->text().toFloat()};
}

std::optional<PanoramaTitle> PanoramaTitleDialog::Ask(const QString& title, const QString& elevation,
                                                       QWidget* parent) {
  PanoramaTitleDialog dialog(title, elevation, parent);
  KeepOnTop(&dialog);  // a panorama from a photo is asked for while the photo viewer is open
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.result();
}

}  // namespace tnb
