#pragma once
// Message boxes and dialogs shown while the photo viewer is open: the viewer stays above every
// other window, so these stay above too (else a modal question would wait hidden behind it).
#include <QMessageBox>
#include <QString>
#include <optional>

namespace tnb {

inline void KeepOnTop(QWidget* dialog) { dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true); }

// A question with the given buttons; true when `yes` was pressed.
bool AskTopmost(QWidget* parent, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                QMessageBox::StandardButton yes = QMessageBox::Yes);
void InformTopmost(QWidget* parent, const QString& text);
// A line of text, proposed first; nothing when cancelled.
std::optional<QString> AskTextTopmost(QWidget* parent, const QString& title, const QString& label, const QString& proposed);

}  // namespace tnb
