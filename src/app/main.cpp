// Tenbora: single-instance check, splash window, main window.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>
#include <unistd.h>

#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "core/VectorRegisters.h"
#include "shell/SingleInstance.h"

namespace {

// Hints appear without delay.
class HintTimingStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// The window fills the available screen, within its maximum size.
void ShowMaximised(QWidget& window) {
  if (const QScreen* screen = window.screen()) {
    const QRect avail = screen->availableGeometry();
    window.setGeometry(QRect(avail.topLeft(), avail.size().boundedTo(window.maximumSize())));
  }
  window.showMaximized();
}

}  // namespace

int main(int argc, char* argv[]) {
  // The embedded browser shares its GL contexts with the widgets; it must be said before the
  // application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Chromium refuses to start its sandbox for the root user; a root session runs the map
  // browser without it (an ordinary user keeps the sandbox).
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  tnb::ClearUpperVectorRegisters();  // the platform set-up leaves them in use
  QApplication::setApplicationName(QStringLiteral("Tenbora"));
  QApplication::setStyle(new HintTimingStyle);
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  tnb::SingleInstanceLock lock;
  if (!lock.Acquired()) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8("メッセージ"),
                    QString::fromUtf8("二重起動です。既にソフトは起動しています。"), QMessageBox::Ok);
    box.exec();
    return 0;
  }

  tnb::SplashWindow splash;
  splash.showMaximized();
  QApplication::processEvents();

  tnb::MainWindow window(QApplication::applicationDirPath());
  if (!window.dataFolderFound()) {
    splash.close();
    // The message names the folders that were looked at, so that a user can put the data there.
    QMessageBox::information(nullptr, QString::fromUtf8("メッセージ"),
                             QString::fromUtf8("データがないので終了します。") + "\n\n" +
                                 tnb::DataFolderCandidates(QApplication::applicationDirPath()).join("\n"),
                             QMessageBox::Ok);
    return 0;
  }
  QObject::connect(&window, &tnb::MainWindow::firstPageLoaded, &splash, &QWidget::close);
  // A map page that never reports its end must not leave the splash over the window.
  QTimer::singleShot(20000, &splash, &QWidget::close);
  ShowMaximised(window);
  splash.raise();
  return app.exec();
}
