#pragma once
// The two-way link between the program and the map page shown in the embedded browser:
// one-line scripts into the page, hidden-field reads out of it, and a notification whenever
// the page writes one of its hidden fields.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWebEngineView;
class QWebChannel;

namespace tnb {

// Receives the notification from the watcher script injected into the page's isolated world.
class PageFieldWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  Q_INVOKABLE void fieldsChanged() { emit changed(); }
  Q_INVOKABLE void tilesShown(bool shown) { emit tiles(shown); }
 signals:
  void changed();
  void tiles(bool shown);
};

class MapBridge : public QObject {
  Q_OBJECT
 public:
  explicit MapBridge(QWebEngineView* view, QObject* parent = nullptr);

  // Runs the text as JavaScript in the page's own window; the result is ignored.
  void RunPageScript(const QString& script);
  // Reads the "value" attribute of the input elements with the given ids (letter case ignored,
  // the last matching element wins; empty when none), in the order asked.
  void ReadPageFields(const QStringList& ids, std::function<void(const QStringList&)> done);
  void ReadPageField(const QString& id, std::function<void(const QString&)> done);
  // Reads the centre and zoom the map page shows now; nothing when the page has no map.
  struct MapView {
    double lat = 0, lon = 0;  // WGS84
    int zoom = 0;
  };
  void ReadMapView(std::function<void(std::optional<MapView>)> done);

  QWebEngineView* view() const { return view_; }

 signals:
  // The page wrote one of its hidden fields (the browser's command state changed).
  void CommandStateChange();
  // A script was sent to the page (in the order sent).
  void ScriptRun(const QString& script);
  void DownloadBegin();
  void DownloadComplete();
  void DocumentComplete(bool ok);
  // Map tiles stopped arriving (false: tiles failed and none loaded for two seconds) or arrive
  // again (true). Told only when it changes.
  void TilesAvailable(bool available);

 private:
  QWebEngineView* view_;
  QWebChannel* channel_;
  PageFieldWatcher* watcher_;
};

}  // namespace tnb
