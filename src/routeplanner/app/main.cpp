// tbr_map: the route planner that Tenbora starts for a hiking plan. It takes no arguments: its
// folders come from where its program file lies (TNB_DATA/20/).
#include <QApplication>
#include <QScreen>
#include <unistd.h>

#include "RoutePlannerWindow.h"
#include "routeplanner/PlannerPaths.h"
#include "shell/SingleInstance.h"

int main(int argc, char* argv[]) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Chromium refuses to start its sandbox for the root user (an ordinary user keeps it).
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tbr_map"));
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  const tnb::PlannerPaths paths = tnb::PlannerPaths::ForProgramFolder(QApplication::applicationDirPath());
  tnb::RoutePlannerWindow window(paths, tnb::SingleInstanceLockPath());
  if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
