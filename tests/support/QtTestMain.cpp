// The main of every test executable that needs a Qt application object, headless on the offscreen
// platform. Built once per kind of application (tnb_add_test QT_MAIN): a core application (event
// loop, network, processes), a GUI application (pictures and text drawn with QPainter), a widget
// application, and a widget application hosting the embedded browser.
#include <gtest/gtest.h>

#if TNB_TEST_WIDGETS || TNB_TEST_BROWSER
#include <QApplication>
using TestApplicationType = QApplication;
#elif TNB_TEST_GUI
#include <QGuiApplication>
using TestApplicationType = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplicationType = QCoreApplication;
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#if TNB_TEST_BROWSER
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
  TestApplicationType app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
