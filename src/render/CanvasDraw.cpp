/*
 * Draws labels, boxes and ellipses with a caller's QPainter. Text runs from LabelFont through the
 * width and baseline helpers to DrawPlainText, which DrawOpaqueText calls after filling the
 * background. Pen, brush, font and antialiasing stay changed on the painter afterwards.
 */
#include "render/CanvasDraw.h"

#include <QFontMetrics>
#include <cmath>

namespace tnb {

QFont LabelFont(int pointSize) {
  QFont f(QStringLiteral("Noto Sans CJK JP"));
  // Sized in pixels at 96 per inch, so text is equally large on every device: 10 points give 13
  // pixels.
  f.setPixelSize(static_cast<int>(std::lround(pointSize * 96.0 / 72.0)));
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

int LabelTextWidth(const QFont& f, const QString& text) { return QFontMetrics(f).horizontalAdvance(text); }

// Needs a font sized in pixels, as LabelFont makes; for one sized in points Qt returns -1.
int LabelTextHeight(const QFont& f) { return f.pixelSize(); }

static int Baseline(const QFont& f) {
  // The ideographic em box of the CJK face runs from 0.88 em above the baseline to 0.12 below.
  return static_cast<int>(std::lround(f.pixelSize() * 0.88));
}

void DrawCreditLine(QPainter& p, int left, int top) {
  DrawOpaqueText(p, left, top, QStringLiteral(" Tenbora 地形: 標高タイル "), LabelFont(8), Qt::white,
                 QColor(71, 107, 125));
}

void DrawOpaqueText(QPainter& p, int left, int top, const QString& text, const QFont& f, const QColor& fg,
                    const QColor& bg) {
  const int w = LabelTextWidth(f, text), h = LabelTextHeight(f);
  p.fillRect(QRect(left, top, w, h + 1), bg);
  DrawPlainText(p, left, top, text, f, fg);
}

void DrawPlainText(QPainter& p, int left, int top, const QString& text, const QFont& f, const QColor& fg) {
  p.setFont(f);
  p.setPen(fg);
  // Qt places text by its baseline: an 11-pixel font with its top at 20 is drawn at 30.
  p.drawText(QPoint(left, top + Baseline(f)), text);
}

void DrawBoxRect(QPainter& p, int x1, int y1, int x2, int y2, const QColor& fill, const QColor& outline) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(outline, 1));
  p.setBrush(fill);
  // Qt's one-pixel outline adds a pixel to the width: from 10 to 20 the width passed is 9, and the
  // edges fall on 10 and 19.
  p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void DrawBoxEllipse(QPainter& p, int x1, int y1, int x2, int y2, const QColor& fill, const QColor& outline) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(outline, 1));
  p.setBrush(fill);
  p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

}  // namespace tnb
