/*
 * Finds out whether the desktop has its own program for HTML pages, and provides a web view window
 * for showing a local page.
 */
#include "mapview/HelpWindow.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace tnb {

bool DesktopOpensHtml() {
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
  const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (mime.isEmpty()) return false;
  QProcess query;
  query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
  // Blocks the caller for up to three seconds; a query that does not start or finish counts as no
  // browser.
  if (!query.waitForFinished(3000)) {
    query.kill();
    return false;
  }
  // Success with empty output means that no default application is set.
  return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

// Qt::Window keeps this a separate window even when it has a parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), view_(new QWebEngineView(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QString::fromUtf8("Tenbora 操作マニュアル"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  resize(900, 700);
}

void HelpWindow::ShowPage(const QString& path) {
  view_->load(QUrl::fromLocalFile(path));
  show();
  raise();
  activateWindow();
}

}  // namespace tnb
