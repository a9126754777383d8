#pragma once
// The one QApplication of a widget test executable, made on first use and kept for the process.
#include <QApplication>

namespace tnb::test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "tnb_widget_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace tnb::test
