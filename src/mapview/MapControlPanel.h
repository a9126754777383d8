#pragma once
// The map screen's right-hand control column (Panel4) with the map browser (WebBrowser1):
// picked-point texts, the nearby-summit box, search, "地図移動", the famous-summit switch,
// the photo and track buttons, the map page builds and the handling of the page's fields.
#include <QPointer>
#include <QWebEngineView>
#include <QWidget>
#include <functional>
#include <optional>

#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "geo/PlaceData.h"
#include "mapview/MapPageContent.h"
#include "mapview/MapState.h"
#include "mapview/PageFields.h"
#include "mapview/SmallMapPage.h"
#include "shell/AppPaths.h"
#include "shell/AppState.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tnb {

class MapBridge;
class SearchDialog;
class SmallMapWindow;

class MapControlPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 245;

  MapControlPanel(AppState& state, const AppPaths& paths, QWidget* parent = nullptr);
  ~MapControlPanel() override;

  QWebEngineView* browser() const { return WebBrowser1; }
  MapBridge* bridge() const { return bridge_; }
  MapState& mapState() { return map_; }
  MapPageContent& pageContent() { return content_; }     // the track and photos drawn on the page
  const QStringList& trackDistanceTexts() const { return trackDistances_; }
  SearchDialog* searchDialog() const { return search_; }
  SmallMapWindow* smallMap() const { return smallMap_; }
  const ServiceSettings& services() const { return services_; }

  // Where the window's waiting panel (Panel37) is; shown while the page is rebuilt.
  void SetWaitingPanel(QWidget* panel) { waitingPanel_ = panel; }
  // The centre mark of the map in browser coordinates (default: the centre of the layout's cross).
  void SetCentreMarkProvider(std::function<QPoint()> provider) { centreMark_ = std::move(provider); }
  // Messages go through this (a modal message box by default).
  void SetMessageSink(std::function<void(const QString&)> sink);
  // How long a click waits for the online elevation service.
  void SetElevationTimeoutMs(int ms) { elevationTimeoutMs_ = ms; }

  // Writes the map page and makes the browser load it. False (with a message) when the page
  // could not be written; the browser then keeps its page.
  bool BuildAndLoadMapPage(bool showWaitingPanel = false);
  // Visibility of the column's photo and track controls.
  void ApplyPhotoTrackState(bool linkedPhotos, bool photosListed, bool trackLoaded);
  QString pickedLatitudeText() const;
  QString pickedLongitudeText() const;

  // Handlers.
  void WebBrowser1CommandStateChange();
  void HandlePageFields(const PageFieldValues& fields);
  void Button11Click();  // 山岳検索
  void Button18Click();  // 市町村検索
  void Button35Click();  // 地図移動
  void CheckBox2Click();
  void ApplySearchResult(int mode, const QString& record);
  void OpenHelpPage();
  // The pointer moved over the browser (browser coordinates); nullopt: it left the browser.
  void UpdateDistanceReadout(std::optional<QPoint> posInBrowser);
  // Ctrl pressed in the main window: the small map closes; with a request it opens again for it.
  void CtrlKeyPressed(const std::optional<SmallMapRequest>& request);
  void ShowSmallMap(const SmallMapRequest& request);

  // The picked point of the last click, search or "地図移動".
  GeoPos currentPointMap() const { return currentMap_; }
  GeoPos currentPointData() const { return currentData_; }
  float pointElevation() const { return pointElevation_; }
  const std::optional<PlaceData::NearestResult>& nearestSummit() const { return nearest_; }
  QString panoramaPlaceLabel() const { return placeLabel_; }
  QString photoPointName() const { return photoPointName_; }
  void SetPhotoPointName(const QString& name) { photoPointName_ = name; }

  // Controls, named as the screen names them.
  QWebEngineView* WebBrowser1;
  QToolButton* Image11;          // help icon
  QGroupBox* GroupBox2;
  QLineEdit *Memo1, *Memo2, *Edit3;
  QPushButton* Button35;         // 地図移動
  QPushButton* Button2;          // 上記位置からのパノラマ
  QGroupBox* GroupBox3;
  QLabel *Label7, *Label6, *Label30;
  QPushButton* Button16;         // 山頂からのパノラマ描画
  QLabel* Memo9;
  QPushButton* btnBirdsEye;      // 鳥    瞰     図
  QPushButton* Button11;         // 山岳検索
  QPushButton* Button18;         // 市町村検索
  QCheckBox* CheckBox2;          // 100~300名山山頂に目印をつける
  QPushButton* btnPhotoSelect;   // 写真ファイル選択
  QLabel* Memo15;                // photo folder / count
  QCheckBox* CheckBox11;         // 写真表示
  QPushButton* btnPhotoRelease;  // 写真解放
  QPushButton* Button9;          // GPS ファイル選択
  QLabel* Memo13;                // GPX file name
  QCheckBox* CheckBox16;         // 軌跡表示
  QPushButton* Button37;         // 軌跡クリアー
  QPushButton* Button5;          // 表示クリア―
  QLabel* Label5;                // its text
  QPushButton* btnSaveMapImage;  // 表示中の地図画像保存
  QLabel* Memo19;                // distance and bearing from the centre

 signals:
  void zoomOrCentreChanged(int zoom, double centreLat, double centreLon);
  // A page was written and is loading: it opens at this zoom (the stored zoom is not changed).
  void pageOpened(int zoom, double centreLat, double centreLon);
  void documentComplete(bool ok);
  void downloadBegan();
  void pointPicked();            // a click filled the picked-point texts
  void searchApplied(int mode);
  void photoMarkerClicked(int number);
  void sunMoonCalendarClosed();  // a click unchecks 太陽・月の暦
  void saveMapImageRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void ApplyClick(const PageFieldOutcome& click);
  void ShowSummit(const QString& name, const QString& readingText, const QString& elevationText, int summitClass,
                  const QString& caption);
  int PointElevationOnline(double lat, double lon) const;
  void Message(const QString& text);
  void WatchBrowserInput();
  void ZoomPageTo(int zoom);  // "changeZoom(z)", then let the page settle at that zoom

  AppState& state_;
  const AppPaths& paths_;
  ServiceSettings services_;
  MapState map_;
  MapPageContent content_;
  QStringList trackDistances_;
  MapBridge* bridge_;
  SearchDialog* search_;
  SmallMapWindow* smallMap_;
  QPointer<QWidget> waitingPanel_;
  QPointer<QWidget> watchedInput_;
  std::function<QPoint()> centreMark_;
  std::function<void(const QString&)> message_;
  int elevationTimeoutMs_ = 5000;
  int zoomSettleMs_ = 700;
  bool handlingFields_ = false;
  bool fieldsPending_ = false;
  bool waitCursor_ = false;

  GeoPos currentMap_, currentData_;
  float pointElevation_ = 0;
  std::optional<PlaceData::NearestResult> nearest_;
  QString placeLabel_;
  QString photoPointName_;
};

}  // namespace tnb
