#pragma once
// Gives a freshly made control the object name the window code and the tests refer to it by,
// and makes the plain controls the screens are built from.
#include <QCheckBox>
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace tnb {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

// A plain panel, filled with its colour when one is given.
inline QWidget* NamedPanel(QWidget* parent, const char* name, const QColor& colour = QColor()) {
  auto* w = Named(new QWidget(parent), name);
  if (colour.isValid()) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
  }
  return w;
}

// A read-only help text of a fixed size that does not wrap its lines.
inline QPlainTextEdit* NamedHelpMemo(QWidget* parent, const char* name, int w, int h) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setReadOnly(true);
  memo->setFixedSize(w, h);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

inline QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
  return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

inline QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption) {
  return Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

}  // namespace tnb
