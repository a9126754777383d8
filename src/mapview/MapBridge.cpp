/*
 * Connects the program to the page in the embedded browser through two JavaScript worlds. A script
 * injected into the isolated world watches input fields and tile pictures and calls the
 * PageFieldWatcher object over a web channel, whose signals MapBridge passes on as its own.
 * Outgoing scripts and the map's centre are handled in the page's main world, because the page's
 * functions and variables exist only there. Each read is asynchronous: the value arrives later in
 * the callback, after the calling method has returned.
 */
#include "mapview/MapBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tnb {

namespace {

// The watcher: once the document exists, observe the value attribute of every input element
// and tell the program after each batch of writes; and tell it when map tiles stop arriving
// (tile pictures fail and none has loaded for two seconds) or arrive again. It lives in an
// isolated world, so the page itself can neither see nor call it, and the generated page stays
// as written.
const char* kWatcherScript = R"JS(
(function () {
  var watcher = null;
  var pending = false;
  function notify() {
    if (watcher) { watcher.fieldsChanged(); } else { pending = true; }
  }
  var tilesShown = null, tilesReported = null, lastTileLoad = 0;
  function reportTiles() {
    if (watcher && tilesShown !== null && tilesShown !== tilesReported) {
      tilesReported = tilesShown;
      watcher.tilesShown(tilesShown);
    }
  }
  function isTile(e) {
    var t = e.target;
    return t && t.classList && t.classList.contains('leaflet-tile');
  }
  document.addEventListener('load', function (e) {
    if (!isTile(e)) return;
    lastTileLoad = Date.now();
    tilesShown = true;
    reportTiles();
  }, true);
  document.addEventListener('error', function (e) {
    if (!isTile(e) || Date.now() - lastTileLoad < 2000) return;
    tilesShown = false;
    reportTiles();
  }, true);
  new QWebChannel(qt.webChannelTransport, function (channel) {
    watcher = channel.objects.tnbFieldWatcher;
    if (pending) { pending = false; watcher.fieldsChanged(); }
    reportTiles();
  });
  function observe() {
    var observer = new MutationObserver(function (records) {
      for (var i = 0; i < records.length; i++) {
        var t = records[i].target;
        if (t && t.tagName && t.tagName.toLowerCase() === 'input') { notify(); return; }
      }
    });
    observer.observe(document, { attributes: true, attributeFilter: ['value'], subtree: true });
  }
  if (document.documentElement) { observe(); }
  else { document.addEventListener('readystatechange', observe, { once: true }); }
})();
)JS";

// Gives an empty text when the resource cannot be opened. The watcher script then finds no
// QWebChannel constructor to call.
QString WebChannelLibrary() {
  QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

}  // namespace

MapBridge::MapBridge(QWebEngineView* view, QObject* parent)
    : QObject(parent), view_(view), channel_(new QWebChannel(this)), watcher_(new PageFieldWatcher(this)) {
  QWebEnginePage* page = view_->page();
  // The page is loaded from a local file, so without this setting it could not fetch map tiles
  // from remote servers.
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  view_->setAcceptDrops(false);  // files dropped on the map reach the main window

  // The name must equal the one the script looks up in channel.objects, otherwise its watcher
  // variable stays unset and no notification arrives.
  channel_->registerObject(QStringLiteral("tnbFieldWatcher"), watcher_);
  // Channel and script must share one world, because qt.webChannelTransport is provided only in
  // the world named here.
  page->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);

  QWebEngineScript script;
  script.setName(QStringLiteral("tnb-field-watcher"));
  // Injected before the page's content is parsed, so the load listeners are in place before the
  // first tile. The root element may not exist yet, which is why the script has a readystatechange
  // branch.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  // The library text comes first because the watcher script uses its QWebChannel constructor as
  // soon as it runs.
  script.setSourceCode(WebChannelLibrary() + QString::fromUtf8(kWatcherScript));
  page->scripts().insert(script);

  connect(watcher_, &PageFieldWatcher::changed, this, &MapBridge::CommandStateChange);
  connect(watcher_, &PageFieldWatcher::tiles, this, &MapBridge::TilesAvailable);
  connect(page, &QWebEnginePage::loadStarted, this, &MapBridge::DownloadBegin);
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    emit DownloadComplete();
    emit DocumentComplete(ok);
  });
}

// ScriptRun is emitted before the script is sent, and the call returns without waiting for the
// page to run it.
void MapBridge::RunPageScript(const QString& script) {
  emit ScriptRun(script);
  view_->page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

void MapBridge::ReadPageFields(const QStringList& ids, std::function<void(const QStringList&)> done) {
  // Compact JSON is also a valid JavaScript array literal, so quotes in an id are escaped and
  // cannot end the string early.
  const QString idsJson = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
  const QString script = QStringLiteral(
      "(function(ids){var out=[];var els=document.getElementsByTagName('input');"
      "for(var k=0;k<ids.length;k++){var v='';var want=ids[k].toLowerCase();"
      "for(var i=0;i<els.length;i++){var e=els[i];if((e.id||'').toLowerCase()===want){"
      "var a=e.getAttribute('value');v=(a===null)?'':String(a);}}out.push(v);}"
      "return out;})(%1)").arg(idsJson);
  const int n = static_cast<int>(ids.size());
  view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [done, n](const QVariant& result) {
    // A script that fails yields an invalid variant and so an empty list. Padding to n lets the
    // callback index by the order asked: for two ids it then gets two empty texts.
    QStringList values = result.toStringList();
    while (values.size() < n) values << QString();
    done(values);
  });
}

void MapBridge::ReadPageField(const QString& id, std::function<void(const QString&)> done) {
  ReadPageFields({id}, [done](const QStringList& v) { done(v.value(0)); });
}

// Runs in the main world because map is a variable of the page. A page without a map returns null,
// which converts to an empty list and so fails the size test.
void MapBridge::ReadMapView(std::function<void(std::optional<MapView>)> done) {
  const QString script = QStringLiteral(
      "(typeof map !== 'undefined' && map && map.getCenter) ? "
      "[map.getCenter().lat, map.getCenter().lng, map.getZoom()] : null");
  view_->page()->runJavaScript(script, QWebEngineScript::MainWorld, [done](const QVariant& result) {
    const QVariantList v = result.toList();
    if (v.size() != 3) return done(std::nullopt);
    bool okLat = false, okLon = false, okZoom = false;
    MapView view{v[0].toDouble(&okLat), v[1].toDouble(&okLon), v[2].toInt(&okZoom)};
    if (!okLat || !okLon || !okZoom) return done(std::nullopt);
    done(view);
  });
}

}  // namespace tnb
