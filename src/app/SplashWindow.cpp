/*
 * Paints the start picture once, while the window is constructed, and keeps it, so a repaint only
 * copies a finished image. The first size comes from the primary screen, and later size changes
 * merely move the picture, because its position is worked out from the current width and height at
 * each paint.
 */
#include "app/SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

namespace tnb {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), picture_(StartPicture()) {
  setObjectName(QStringLiteral("SplashWindow"));
  setWindowTitle(QStringLiteral("Tenbora"));
  // Lets Qt fill the area around the picture; paintEvent draws nothing there.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
  setPalette(pal);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
}

QImage SplashWindow::StartPicture() {
  constexpr int w = 520, h = 300;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0.0, QColor(40, 70, 140));
  sky.setColorAt(0.7, QColor(240, 170, 110));
  sky.setColorAt(1.0, QColor(250, 210, 150));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 235, 180));
  p.drawEllipse(QPointF(370, 175), 28, 28);
  // Three ridges, far to near.
  const QColor ridgeColours[3] = {QColor(110, 120, 160), QColor(70, 80, 120), QColor(35, 45, 70)};
  const double amplitude[3] = {40, 60, 45};
  const double base[3] = {200, 230, 265};
  // Painted far to near, so each ridge covers the foot of the one behind it.
  for (int r = 0; r < 3; ++r) {
    QPainterPath path(QPointF(0, h));
    // The width of 520 is a multiple of 4, so the last step lands exactly on the right edge.
    for (int x = 0; x <= w; x += 4) {
      const double t = x / double(w);
      // The weights 0.6 and 0.4 add up to 1, which keeps a ridge within its amplitude of the base
      // row: the first stays between rows 160 and 240. At x = 0 the second gives 230 - 60 * (0.6 *
      // sin 1 + 0.4 * sin 2), about row 178.
      const double y = base[r] - amplitude[r] * (0.6 * std::sin(t * (5 + 2 * r) + r) +
                                                  0.4 * std::sin(t * (13 + 3 * r) + 2 * r));
      path.lineTo(x, y);
    }
    path.lineTo(w, h);
    path.closeSubpath();
    p.setBrush(ridgeColours[r]);
    p.drawPath(path);
  }
  // A snow-capped cone in the middle distance.
  QPainterPath cone;
  cone.moveTo(170, 215);
  cone.lineTo(250, 120);
  cone.lineTo(330, 215);
  cone.closeSubpath();
  p.setBrush(QColor(60, 75, 115));
  p.drawPath(cone);
  QPainterPath snow;
  // The cap's lower corners lie on the cone's sides: at row 145 the left side is at 170 + 80 * 70
  // / 95, about column 229.
  snow.moveTo(229, 145);
  snow.lineTo(250, 120);
  snow.lineTo(271, 145);
  snow.lineTo(260, 140);
  snow.lineTo(250, 148);
  snow.lineTo(240, 140);
  snow.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(snow);
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(46);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 20, w, 60), Qt::AlignCenter, QStringLiteral("Tenbora"));
  font.setPixelSize(16);
  font.setBold(false);
  p.setFont(font);
  p.drawText(QRect(0, 78, w, 24), Qt::AlignCenter, QString::fromUtf8("山岳展望パノラマ"));
  p.setPen(QColor(200, 200, 200));
  p.setBrush(Qt::NoBrush);
  // The outline reaches one pixel past the rectangle's size, so it is shrunk to 519 by 299 to keep
  // the right and bottom edges inside the image.
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  return image;
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
}

void SplashWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setCursor(Qt::WaitCursor);
  update();
}

}  // namespace tnb
