/*
 * Draws the bar into an off-screen strip, which paintEvent copies into the framed panel.
 * ShowProgress brings each call to the panel's own thread, where ShowProgressHere updates the
 * strip, places the panel and asks for a repaint.
 */
#include "shell/ProgressPanel.h"

#include <QMetaObject>
#include <algorithm>
#include <QPainter>
#include <QThread>

#include "geo/Numeric.h"
#include "shell/ScreenLayout.h"

namespace tnb {

namespace {
constexpr int kMargin = 5;
}

ProgressPanel::ProgressPanel(QWidget* parent)
    : QWidget(parent), strip_(kStripWidth, kStripHeight, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("Panel6"));
  strip_.fill(Qt::white);
  setFixedSize(kStripWidth + 2 * kMargin, kStripHeight + 2 * kMargin);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(240, 240, 240));
  setPalette(pal);
  hide();
}

void ProgressPanel::ShowProgress(int percent) {
  if (QThread::currentThread() != thread()) {
    // The slot is found by its name at run time, so it must stay invokable under exactly this
    // name. The caller goes on without waiting for the drawing.
    QMetaObject::invokeMethod(this, "ShowProgressHere", Qt::QueuedConnection, Q_ARG(int, percent));
    return;
  }
  ShowProgressHere(percent);
}

void ProgressPanel::ShowProgressHere(int percent) {
  if (percent < 0) {
    hide();
    return;
  }
  // Later calls only add blue, so the bar cannot shrink until a value below 5 clears it.
  if (percent < 5) strip_.fill(Qt::white);
  const int barWidth = static_cast<int>(RoundHalfEven(percent * static_cast<double>(kStripWidth) / 100.0));
  {
    QPainter painter(&strip_);
    painter.fillRect(QRect(0, 0, std::min(barWidth, kStripWidth), 20), Qt::blue);
  }
  // Without a parent this width makes ProgressPanelLeft return 0.
  const int windowWidth = parentWidget() ? parentWidget()->width() : width() + 160;
  move(ProgressPanelLeft(windowWidth, width()), 330);
  show();
  raise();
  update();
}

void ProgressPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::gray);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawImage(kMargin, kMargin, strip_);
}

}  // namespace tnb
