#pragma once
// The one QApplication of a widget test executable: the one its test main made (QtTestMain.cpp),
// or, without that main, one made on first use and kept for the process.
#include <QApplication>

namespace tnb::test {

inline QApplication& App() {
  if (auto* made = qobject_cast<QApplication*>(QCoreApplication::instance())) return *made;
  static int argc = 1;
  static char name[] = "tnb_widget_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace tnb::test
