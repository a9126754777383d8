#pragma once
// Shapes and text on the pictures with the conventions of the panorama's drawing code:
// rectangles and ellipses cover x1..x2 − 1 and y1..y2 − 1 with a one-pixel outline, and text is
// written with an opaque background in the labels' CJK font.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

namespace tnb {

// The labels' font at a point size (8 points = 11 pixels high).
QFont LabelFont(int pointSize);
int LabelTextWidth(const QFont& f, const QString& text);
int LabelTextHeight(const QFont& f);

// Text with its top-left corner at (left, top) on an opaque background.
void DrawOpaqueText(QPainter& p, int left, int top, const QString& text, const QFont& f, const QColor& fg,
                    const QColor& bg);
// Text without background.
void DrawPlainText(QPainter& p, int left, int top, const QString& text, const QFont& f, const QColor& fg);

// The credit line of the drawings, its top-left corner at (left, top).
void DrawCreditLine(QPainter& p, int left, int top);
void DrawBoxRect(QPainter& p, int x1, int y1, int x2, int y2, const QColor& fill, const QColor& outline);
void DrawBoxEllipse(QPainter& p, int x1, int y1, int x2, int y2, const QColor& fill, const QColor& outline);

}  // namespace tnb
