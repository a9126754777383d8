#pragma once
// The start-up window: maximised, desktop colour, the start picture centred, hourglass cursor.
#include <QImage>
#include <QWidget>

namespace tnb {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);
  static QImage StartPicture();  // drawn by code: mountains, the sun and the program name

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace tnb
