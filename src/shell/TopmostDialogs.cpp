/*
 * Runs modal dialogs that live only for the call, marks each to stay above other windows, and
 * returns the answer once it closes.
 */
#include "shell/TopmostDialogs.h"

#include <QInputDialog>

namespace tnb {

bool AskTopmost(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton yes) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, buttons, parent);
  // The flag is set before exec because changing window flags on a visible widget hides it.
  KeepOnTop(&box);
  return box.exec() == yes;
}

void InformTopmost(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("メッセージ"), text, QMessageBox::Ok, parent);
  KeepOnTop(&box);
  box.exec();
}

std::optional<QString> AskTextTopmost(QWidget* parent, const QString& title, const QString& label, const QString& proposed) {
  QInputDialog dialog(parent);
  KeepOnTop(&dialog);
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setTextValue(proposed);
  // An accepted empty line returns an empty string, which stays distinct from a cancel.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

}  // namespace tnb
