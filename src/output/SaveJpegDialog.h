#pragma once
// Saving a composed picture: encode, ask for the file name, write, open with the desktop's viewer.
#include <QImage>
#include <QString>
#include <functional>

class QWidget;

namespace tnb {

struct SaveJpegActions {
  // Returns the chosen path, or empty when the user cancels.
  std::function<QString(QWidget* parent, const QString& folder, const QString& proposedName)> chooseFile;
  // Opens the saved file with the program the desktop associates with it.
  std::function<void(const QString& path)> openFile;
  // Reports a failed write.
  std::function<void(QWidget* parent, const QString& path, const QString& error)> reportError;
};

// The real dialog (filter "*.jpg", opening in folder), QDesktopServices::openUrl and a warning box.
SaveJpegActions DefaultSaveJpegActions();

// Encodes the picture (quality 90), shows the save dialog in userDataFolder with proposedName;
// on confirmation writes the file and opens it. Returns the written path, empty when cancelled
// or failed (a cancel writes and opens nothing).
QString SaveJpegWithDialog(QWidget* parent, const QImage& image, const QString& proposedName,
                           const QString& userDataFolder);
QString SaveJpegWithDialog(QWidget* parent, const QImage& image, const QString& proposedName,
                           const QString& userDataFolder, const SaveJpegActions& actions);

}  // namespace tnb
