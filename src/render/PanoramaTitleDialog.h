#pragma once
// The title dialog (TForm11): the panorama's title and the ground elevation of the viewpoint.
// "パノラマ描画" closes it only while the title is not empty; "キャンセル" abandons the panorama.
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tnb {

struct PanoramaTitle {
  QString title;
  float groundElevation = 0;  // metres; the eye is placed 10 m above it
};

class PanoramaTitleDialog : public QDialog {
  Q_OBJECT
 public:
  PanoramaTitleDialog(const QString& title, const QString& elevation, QWidget* parent = nullptr);

  // The entered title and elevation once accepted.
  PanoramaTitle result() const;
  // Shows the dialog modally; nullopt when cancelled.
  static std::optional<PanoramaTitle> Ask(const QString& title, const QString& elevation, QWidget* parent);

  QLineEdit* titleEdit_;
  QLineEdit* elevationEdit_;
  QPushButton* drawButton_;    // パノラマ描画
  QPushButton* cancelButton_;  // キャンセル

 private:
  void TryAccept();
};

}  // namespace tnb
