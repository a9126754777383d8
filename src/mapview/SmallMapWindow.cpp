#include "mapview/SmallMapWindow.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tnb {

SmallMapWindow::SmallMapWindow(QString pagePath, ServiceSettings services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      pagePath_(std::move(pagePath)),
      services_(std::move(services)) {
  setObjectName(QStringLiteral("TForm7"));
  setWindowTitle(QStringLiteral("Tenbora 参考地図"));
  resize(484, 761);
  WebBrowser1 = new QWebEngineView(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->setAcceptDrops(false);
  WebBrowser1->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  WebBrowser1->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  Panel1 = new QLabel(QStringLiteral("指定地に戻る"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setStyleSheet(QStringLiteral("background: blue; color: white; padding: 2px;"));
  Panel1->setCursor(Qt::PointingHandCursor);
  Panel1->setGeometry(8, 8, 96, 22);
  Panel1->installEventFilter(this);
  message_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

void SmallMapWindow::resizeEvent(QResizeEvent* event) {
  WebBrowser1->setGeometry(rect());
  Panel1->raise();
  QWidget::resizeEvent(event);
}

bool SmallMapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease) {
    Panel1Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool SmallMapWindow::ShowRequest(const SmallMapRequest& request) {
  request_ = request;
  const QString error = BuildSmallMapPage(request, services_, pagePath_);
  if (!error.isEmpty()) {
    message_(error);
    return false;
  }
  WebBrowser1->load(QUrl::fromLocalFile(pagePath_));
  show();
  move(5, 5);
  raise();
  return true;
}

void SmallMapWindow::Panel1Click() { WebBrowser1->load(QUrl::fromLocalFile(pagePath_)); }

}  // namespace tnb
