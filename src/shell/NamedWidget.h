#pragma once
// Gives a freshly made control the object name the window code and the tests refer to it by.
#include <QObject>
#include <QString>

namespace tnb {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

}  // namespace tnb
