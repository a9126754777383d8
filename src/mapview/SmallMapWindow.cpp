/*
 * Shows the generated reference map in a web view, with a label laid over it that acts as a
 * button. ShowRequest writes the page, loads it and brings the window forward; ReturnToPoint loads
 * the same file again without rewriting it. Errors go through message_, a warning box unless
 * another sink is set.
 */
#include "mapview/SmallMapWindow.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tnb {

SmallMapWindow::SmallMapWindow(QString dataFolder, QString pagePath, ServiceSettings services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      dataFolder_(std::move(dataFolder)),
      pagePath_(std::move(pagePath)),
      services_(std::move(services)) {
  setObjectName(QStringLiteral("TForm7"));
  setWindowTitle(QStringLiteral("Tenbora 参考地図"));
  // The window is still hidden, so Qt holds the resize event back until it is shown; by then the
  // child widgets that resizeEvent uses exist.
  resize(484, 761);
  mapView_ = new QWebEngineView(this);
  mapView_->setObjectName(QStringLiteral("WebBrowser1"));
  mapView_->setAcceptDrops(false);
  // The page comes from a local file but draws on remote resources such as map tiles.
  mapView_->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  mapView_->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  backButton_ = new QLabel(QStringLiteral("指定地に戻る"), this);
  backButton_->setObjectName(QStringLiteral("Panel1"));
  backButton_->setAlignment(Qt::AlignCenter);
  backButton_->setStyleSheet(QStringLiteral("background: blue; color: white; padding: 2px;"));
  backButton_->setCursor(Qt::PointingHandCursor);
  backButton_->setGeometry(8, 8, 96, 22);
  // A QLabel has no clicked signal, so mouse releases are caught in eventFilter.
  backButton_->installEventFilter(this);
  message_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

void SmallMapWindow::resizeEvent(QResizeEvent* event) {
  mapView_->setGeometry(rect());
  // The label overlaps the map and must stay above it in the stacking order.
  backButton_->raise();
  QWidget::resizeEvent(event);
}

bool SmallMapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == backButton_ && event->type() == QEvent::MouseButtonRelease) {
    ReturnToPoint();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool SmallMapWindow::ShowRequest(const SmallMapRequest& request) {
  // Stored before the write, so lastRequest() also returns a request whose page could not be
  // written.
  request_ = request;
  const QString error = BuildSmallMapPage(request, services_, dataFolder_, pagePath_);
  if (!error.isEmpty()) {
    message_(error);
    return false;
  }
  mapView_->load(QUrl::fromLocalFile(pagePath_));
  show();
  move(5, 5);
  raise();
  return true;
}

void SmallMapWindow::ReturnToPoint() { mapView_->load(QUrl::fromLocalFile(pagePath_)); }

}  // namespace tnb
