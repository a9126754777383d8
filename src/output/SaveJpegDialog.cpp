/*
 * Saves a picture as a JPEG under a name the user picks, then opens it. The steps that touch the
 * desktop are functions in SaveJpegActions, so a caller can replace them; the shorter overload
 * supplies the real ones. chooseFile must be set, while openFile and reportError may be left
 * empty.
 */
#include "output/SaveJpegDialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "geo/TextFile.h"
#include "output/JpegOutput.h"

namespace tnb {

SaveJpegActions DefaultSaveJpegActions() {
  SaveJpegActions a;
  a.chooseFile = [](QWidget* parent, const QString& folder, const QString& proposedName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.jpg"));
    // A name typed without an extension gets one: "view" becomes "view.jpg".
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
  };
  a.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  a.reportError = [](QWidget* parent, const QString& path, const QString& error) {
    QMessageBox::warning(parent, QStringLiteral("Tenbora"), QDir::toNativeSeparators(path) + "\n" + error);
  };
  return a;
}

QString SaveJpegWithDialog(QWidget* parent, const QImage& image, const QString& proposedName,
                           const QString& userDataFolder) {
  return SaveJpegWithDialog(parent, image, proposedName, userDataFolder, DefaultSaveJpegActions());
}

QString SaveJpegWithDialog(QWidget* parent, const QImage& image, const QString& proposedName,
                           const QString& userDataFolder, const SaveJpegActions& actions) {
  // Encoded before the dialog runs, so the file holds the picture as it was at the call. An
  // encoding failure is reported once a name is chosen; after a cancel it stays silent.
  const QByteArray bytes = EncodeJpeg90(image);
  const QString path = actions.chooseFile(parent, userDataFolder, proposedName);
  if (path.isEmpty()) return QString();
  QString error;
  // Empty bytes stop the test before the write, so an existing file at path is not replaced by an
  // empty one.
  if (bytes.isEmpty() || !WriteTextFileAtomically(path, bytes, &error)) {
    if (actions.reportError) actions.reportError(parent, path, bytes.isEmpty() ? QStringLiteral("JPEG encoding failed") : error);
    return QString();
  }
  if (actions.openFile) actions.openFile(path);
  return path;
}

}  // namespace tnb
