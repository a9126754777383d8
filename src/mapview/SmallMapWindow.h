#pragma once
// The small reference map window (TForm7, "Tenbora 参考地図").
#include <QWidget>
#include <functional>

#include "geo/DemStore.h"
#include "mapview/SmallMapPage.h"

class QLabel;
class QWebEngineView;

namespace tnb {

class SmallMapWindow : public QWidget {
  Q_OBJECT
 public:
  // pagePath: the page file inside dataFolder (written under the folder's lock).
  SmallMapWindow(QString dataFolder, QString pagePath, ServiceSettings services, QWidget* parent = nullptr);

  // Writes ssmap.html for the request, loads it, shows the window at screen position 5, 5.
  // On a file error the message is shown and the window stays as it was.
  bool ShowRequest(const SmallMapRequest& request);
  void ReturnToPoint();  // "指定地に戻る": reload the page (back to its initial view)
  const SmallMapRequest& lastRequest() const { return request_; }
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  QWebEngineView* mapView_;
  QLabel* backButton_;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString dataFolder_;
  QString pagePath_;
  ServiceSettings services_;
  SmallMapRequest request_;
  std::function<void(const QString&)> message_;
};

}  // namespace tnb
