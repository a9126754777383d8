/*
 * Draws the title and the picture onto a new white canvas, leaving the input picture unchanged.
 */
#include "output/ZoomUpExport.h"

#include <QFontMetrics>
#include <QPainter>

namespace tnb {

QImage ComposeZoomUpExport(const QImage& picture, const QString& title) {
  // Margins are 20 pixels at each side, 50 above and 10 below.
  QImage out(picture.width() + 40, picture.height() + 60, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  QFont f(QStringLiteral("Noto Sans CJK JP"));
  f.setPixelSize(24);  // 18 points
  p.setFont(f);
  p.setPen(Qt::black);
  const QFontMetrics fm(f);
  p.drawText(QPoint((out.width() - fm.horizontalAdvance(title)) / 2, 20 + fm.ascent()), title);
  p.drawImage(QPoint(20, 50), picture);
  return out;
}

}  // namespace tnb
