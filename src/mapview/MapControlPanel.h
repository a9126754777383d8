#pragma once
// The map screen's right-hand control column (Panel4) with the map browser (mapView_):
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
#include "kml/KmlWriter.h"
#include "mapview/MapPageContent.h"
#include "mapview/MapState.h"
#include "mapview/PageFields.h"
#include "mapview/SmallMapPage.h"
#include "core/AppPaths.h"
#include "core/AppState.h"
#include "shell/ScreenLayout.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tnb {

class HelpWindow;
class MapBridge;
class SearchDialog;
class SmallMapWindow;

class MapControlPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = kPanel4Width;

  MapControlPanel(AppState& state, const AppPaths& paths, QWidget* parent = nullptr);
  ~MapControlPanel() override;

  QWebEngineView* browser() const { return mapView_; }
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

  // Writes the map page and makes the browser load it; a page rebuilt over a shown one opens at the
  // centre and zoom shown and gets the user's markers back. False (with a message) when the page
  // could not be written (the browser then keeps its page); a rebuild first reads the view shown and
  // writes the page afterwards, saying so the same way.
  bool BuildAndLoadMapPage(bool showWaitingPanel = false);
  // Visibility of the column's photo and track controls.
  void ApplyPhotoTrackState(bool linkedPhotos, bool photosListed, bool trackLoaded);
  QString pickedLatitudeText() const;
  QString pickedLongitudeText() const;

  // Handlers.
  void ReadPageFieldsOnChange();
  void HandlePageFields(const PageFieldValues& fields);
  void OpenSummitSearch();  // 山岳検索
  void OpenMunicipalitySearch();  // 市町村検索
  void MoveMapToTypedPoint();  // 地図移動
  // Google Earth on the picked point (Panel31): the full file with the names around it when the
  // point has a summit file, else the short one. Returns the written file, empty when nothing was.
  QString ShowPointInGoogleEarth();
  // Google Earth on a photo's shooting point (WGS84 texts), facing the photo's direction ("0" when
  // it has none), with the names around it. Returns the written file, empty when nothing was.
  QString ShowPhotoPointInGoogleEarth(const QString& latText, const QString& lonText, const QString& heading);
  // クリックした地点付近の登山計画作成: writes the route map page at the picked point and starts the
  // route planner. Returns the page written (empty when refused or the page could not be written).
  QString StartRoutePlanner();
  // Starts a program without arguments (detached by default); tests replace it.
  void SetProgramStarter(std::function<void(const QString&)> starter) { startProgram_ = std::move(starter); }
  // Written files (the KML) are opened through this (the desktop's handler by default).
  void SetFileOpener(std::function<void(const QString&)> opener) { openFile_ = std::move(opener); }
  void ToggleFamousSummits();
  void ApplySearchResult(int mode, const QString& record);
  void OpenHelpPage();  // with the desktop's browser, else in the program's own help window
  HelpWindow* helpWindow() const { return helpWindow_; }
  // The pointer moved over the browser (browser coordinates); nullopt: it left the browser.
  void UpdateDistanceReadout(std::optional<QPoint> posInBrowser);
  // Ctrl pressed in the main window: the small map closes; with a request it opens again for it.
  void CtrlKeyPressed(const std::optional<SmallMapRequest>& request);
  void ShowSmallMap(const SmallMapRequest& request);
  // A panorama jumped to a summit or place: the map moves there at zoom 15, the picked-point texts
  // and both boxes show it, and the summit panorama button starts from it.
  void ShowJumpedPoint(const PeakRecord& object, const GeoPos& mapPos);
  // The map page centres on a point (WGS84) at a zoom.
  void MoveMapTo(const GeoPos& mapPos, int zoom);
  // A loaded track's first point becomes the picked point: its position (single values) and GPS elevation.
  void PickTrackPoint(float lat, float lon, float elevation);
  // A shown photo's shooting point (WGS84) becomes the picked point: the texts of its position (8 and
  // 9 characters), its online elevation, the summit standing there; the panorama is titled by the file.
  void PickPhotoPoint(float lat, float lon, const QString& latText, const QString& lonText, const QString& fileName);
  // A shown photo without a position: the picked point's texts and the summit box are cleared.
  void ClearPhotoPoint();
  // The track drawn on the page, as the Google Earth file writes it.
  std::vector<KmlTrackPoint> kmlTrack() const;
  // The zoom of the map centred on an object chosen in a view's label menu.
  static constexpr int kJumpMapZoom = 15;
  // The map page centres on a point (WGS84), keeping its zoom.
  void CentreMapOn(const GeoPos& mapPos);

  // The picked point of the last click, search or "地図移動".
  GeoPos currentPointMap() const { return currentMap_; }
  GeoPos currentPointData() const { return currentData_; }
  float pointElevation() const { return pointElevation_; }
  const std::optional<PlaceData::NearestResult>& nearestSummit() const { return nearest_; }
  QString panoramaPlaceLabel() const { return placeLabel_; }
  QString photoPointName() const { return photoPointName_; }
  void SetPhotoPointName(const QString& name) { photoPointName_ = name; }

  // Controls, named as the screen names them.
  QWebEngineView* mapView_;
  QToolButton* helpIcon_;          // help icon
  QGroupBox* pointGroup_;
  QLineEdit *latitudeMemo_, *longitudeMemo_, *elevationEdit_;
  QPushButton* moveMapButton_;         // 地図移動
  QPushButton* panoramaButton_;          // 上記位置からのパノラマ
  QGroupBox* summitGroup_;
  QLabel *summitNameLabel_, *summitReadingLabel_, *summitElevationLabel_;
  QPushButton* summitPanoramaButton_;         // 山頂からのパノラマ描画
  QLabel* summitNote_;
  QPushButton* birdsEyeButton_;      // 鳥    瞰     図
  QPushButton* googleEarthButton_;   // Panel31 Google Earth
  QPushButton* summitSearchButton_;         // 山岳検索
  QPushButton* municipalitySearchButton_;         // 市町村検索
  QCheckBox* famousSummitsCheck_;          // 100~300名山山頂に目印をつける
  QPushButton* photoSelectButton_;   // 写真ファイル選択
  QLabel* photoFolderLabel_;                // photo folder / count
  QCheckBox* photoShowCheck_;         // 写真表示
  QPushButton* photoReleaseButton_;  // 写真解放
  QPushButton* gpsFileButton_;          // GPS ファイル選択
  QLabel* gpxFileLabel_;                // GPX file name
  QCheckBox* trackShowCheck_;         // 軌跡表示
  QPushButton* trackClearButton_;         // 軌跡クリアー
  QPushButton* clearDisplayButton_;          // 表示クリア―
  QLabel* clearDisplayLabel_;                // its text
  QLabel* linkTitleLabel_;                   // Memo16: the title of the registered link shown
  QPushButton* linkListButton_;              // Button6 登録済リンクデータ表示
  QPushButton* saveMapImageButton_;  // 表示中の地図画像保存
  QCheckBox* sunMoonCalendarCheck_;  // CheckBox14 太陽・月の暦
  QPushButton* routePlanButton_;     // クリックした地点付近の登山計画作成
  QLabel* distanceReadout_;                // distance and bearing from the centre

 signals:
  void zoomOrCentreChanged(int zoom, double centreLat, double centreLon);
  // A page was written and is loading: it opens at this zoom (the stored zoom is not changed).
  void pageOpened(int zoom, double centreLat, double centreLon);
  void documentComplete(bool ok);
  void mapTilesAvailable(bool available);  // map tiles stopped arriving (false) or arrive again
  void downloadBegan();
  void pointPicked();            // a click filled the picked-point texts
  void searchApplied(int mode);
  void photoMarkerClicked(int number);
  void saveMapImageRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void ApplyClick(const PageFieldOutcome& click);
  void ShowNearestSummit();
  QString WriteAndOpenKml(const KmlRequest& request, bool full);  // of currentData_: the summit box, or hidden
  void ShowSummit(const QString& name, const QString& readingText, const QString& elevationText, int summitClass,
                  const QString& caption);
  int PointElevationOnline(double lat, double lon) const;
  void Message(const QString& text);
  void WatchBrowserInput();
  void ZoomPageTo(int zoom);  // "changeZoom(z)", then let the page settle at that zoom
  bool WriteAndLoadPage();
  // Puts the user's markers back on a page that was rebuilt.
  void RestoreMarkers();

  AppState& state_;
  const AppPaths& paths_;
  ServiceSettings services_;
  MapState map_;
  MapPageContent content_;
  QStringList trackDistances_;
  MapBridge* bridge_;
  SearchDialog* search_;
  SmallMapWindow* smallMap_;
  HelpWindow* helpWindow_ = nullptr;
  QPointer<QWidget> waitingPanel_;
  QPointer<QWidget> watchedInput_;
  std::function<QPoint()> centreMark_;
  std::function<void(const QString&)> message_;
  std::function<void(const QString&)> openFile_;
  std::function<void(const QString&)> startProgram_;
  int elevationTimeoutMs_ = 5000;
  int zoomSettleMs_ = 700;
  bool pageShown_ = false;  // a map page has loaded: a rebuild keeps its view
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
