#pragma once
// Tenbora's main window (TForm1): owns the application state and paths, lays out the four screens
// (map, panorama, camera, bird's-eye) and saves the start position at close.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/AppPaths.h"
#include "core/AppState.h"
#include "shell/ViewContent.h"

class QFrame;
class QKeyEvent;

namespace tnb {

class BirdsEyeController;
class BirdsEyeScreen;
class CameraControlPanel;
class ZoomUpScreen;
class ZoomUpController;
class ImageBox;
class PanoramaController;
class PanoramaScreen;
class PhotoController;
class PhotoLinkController;
class ProgressPanel;
class TrackController;
class TrackDisplay;
class ViewScreen;

// What the map screen's widget provides to the window. Every member may be left empty.
struct MapPanelHooks {
  // Writes the map page and makes the browser load it (first showing and later rebuilds).
  std::function<void()> buildAndLoadMapPage;
  // The visibility rules of the control column for the photo and track state.
  std::function<void(bool linkedPhotos, bool photosListed, bool trackLoaded)> applyPhotoTrackState;
  // The picked point's latitude and longitude texts (Memo1, Memo2), written to 1.03 at close.
  std::function<QString()> pickedLatitudeText;
  std::function<QString()> pickedLongitudeText;
};

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 1384;
  static constexpr int kDesignHeight = 830;

  // Runs the creation steps. When no data folder is found, creation stops there and
  // dataFolderFound() is false: the caller shows the message and ends.
  explicit MainWindow(const QString& programFolder, QWidget* parent = nullptr);
  ~MainWindow() override;

  bool dataFolderFound() const { return dataFolderFound_; }
  AppState& state() { return state_; }
  const AppState& state() const { return state_; }
  const AppPaths& paths() const { return paths_; }

  // --- the map screen ---
  // Replaces the placeholders WebBrowser1 and Panel4 by the map screen's widgets (reparented into pnlMAP)
  // and lays the window out again. The layout only places and sizes them; it never looks inside.
  void InstallMapPanel(QWidget* browser, QWidget* panel4, MapPanelHooks hooks);
  QWidget* mapPanel() const { return mapScreen_; }
  QWidget* browserWidget() const { return mapBrowser_; }
  QWidget* controlColumn() const { return mapColumn_; }
  QWidget* waitingPanel() const { return waitingPanel_; }
  QRect browserRect() const;                     // WebBrowser1 in window coordinates
  // The map page reported a zoom level or centre: keeps savedZoom and redraws the rulers.
  void SetMapZoomAndCentre(int zoom, double centreLat, double centreLon);
  // A map page was opened at this zoom and centre: the rulers follow; savedZoom is kept.
  void ShowMapView(int zoom, double centreLat, double centreLon);
  int mapZoomShown() const { return mapZoomShown_; }
  double mapCentreLat() const { return mapCentreLat_; }
  double mapCentreLon() const { return mapCentreLon_; }
  void BuildAndLoadMapPage();
  void DrawMapRulers();
  const QImage& leftRulerImage() const;          // Image12
  const QImage& bottomRulerImage() const;        // Image13
  std::array<QRect, 4> crossBarRects() const;    // panel11 … panel14 in window coordinates
  QRect PhotoViewerGeometry() const;             // where the photo viewer window goes in map mode

  // --- screens and layout ---
  void SetScreenMode(int mode);                  // sets screenMode and lays the window out
  void ApplyScreenMode();
  const ViewContent& viewContent() const { return content_; }
  void SetViewContent(const ViewContent& content);  // lays out again when in map mode
  // The photo viewer was shown or hidden: the map (when shown) gives or takes back its lower half;
  // the other screens keep their state and read it at their next layout.
  void SetPhotoViewerOpen(bool open);

  // --- shared widgets ---
  void ShowProgress(int percent);                // any thread
  ProgressPanel* progressPanel() const { return progressPanel_; }
  // Starts and runs the panoramas; owns the panorama engine with the strip and its labelled copy.
  PanoramaController* panoramaController() const { return panoramaController_; }
  // Loads and clears the GPS track; owns it.
  TrackController* trackController() const { return trackController_; }
  // The folder photos, their map markers and the photo viewer.
  PhotoController* photoController() const { return photoController_; }
  PhotoLinkController* photoLinkController() const { return photoLinkController_; }
  // The GPS bar, the small track map, the profile and the pointer read-out.
  TrackDisplay* trackDisplay() const { return trackDisplay_; }
  // Starts and runs the zoom-up (the panorama's lens frame and the camera screen).
  ZoomUpController* zoomUpController() const { return zoomUpController_; }
  // Opens and leaves the bird's-eye view.
  BirdsEyeController* birdsEyeController() const { return birdsEyeController_; }
  double lensFocalLength() const;
  void SetLensFocalLength(double focalLength);   // redraws the lens picture control (Image7)

  // --- the view screens ---
  PanoramaScreen* panoramaScreen() const { return panoramaScreen_; }
  ZoomUpScreen* zoomUpScreen() const { return zoomUpScreen_; }
  BirdsEyeScreen* birdsEyeScreen() const { return birdsEyeScreen_; }
  CameraControlPanel* cameraControls() const { return cameraControls_; }

  // --- key preview: handlers see every key press of the window before its controls ---
  // A handler returning true consumes the key.
  void AddKeyPreviewHandler(std::function<bool(QKeyEvent*)> handler);
  // Files dropped on the window (photo folder scan).
  void SetDropHandler(std::function<void(const QStringList& paths)> handler);

  // --- map export ---
  QImage ComposeMapImage();                      // client width − Panel4 width × client height
  void SaveMapImage();                           // "表示中の地図画像保存"

  // --- start position ---
  bool SaveStartPosition();                      // writes 1.03 from the picked point and state

 signals:
  void firstPageLoaded();                        // the map page finished loading for the first time
  void screenModeApplied(int mode);              // after every layout (mode changes and resizes)
  void resizedInMode(int mode);                  // the window was resized (panorama and bird's-eye redraw)

 public slots:
  void NotifyMapPageLoaded();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWidgets();
  void CreateMapScreen();
  void InstallMapColumn();
  void LayoutMapMode();
  void LayoutPanoramaMode();

  AppState state_;
  AppPaths paths_;
  bool dataFolderFound_ = false;
  bool firstShown_ = false;
  bool firstPageLoadedSent_ = false;
  ViewContent content_;
  MapPanelHooks mapHooks_;
  double mapCentreLat_ = 0, mapCentreLon_ = 0;
  int mapZoomShown_ = 12;                        // the zoom the map page shows (the rulers' scale)
  PanoramaController* panoramaController_ = nullptr;
  TrackController* trackController_ = nullptr;
  PhotoController* photoController_ = nullptr;
  PhotoLinkController* photoLinkController_ = nullptr;
  TrackDisplay* trackDisplay_ = nullptr;
  ZoomUpController* zoomUpController_ = nullptr;
  BirdsEyeController* birdsEyeController_ = nullptr;
  std::vector<std::function<bool(QKeyEvent*)>> keyHandlers_;
  std::function<void(const QStringList&)> dropHandler_;
  const QKeyEvent* lastPreviewedKey_ = nullptr;  // compared, never dereferenced
  QPointer<QWidget> lastPreviewedWidget_;

 public:
  // The map screen's frame (object names as the screens name them).
  QWidget* mapScreen_ = nullptr;                // pnlMAP
  QWidget* mapBrowser_ = nullptr;               // WebBrowser1
  QWidget* mapColumn_ = nullptr;                // Panel4
  QWidget* leftRulerPanel_ = nullptr;           // Panel10
  ImageBox* leftRuler_ = nullptr;               // Image12
  QWidget* bottomRulerPanel_ = nullptr;         // Panel15
  ImageBox* bottomRuler_ = nullptr;             // Image13
  std::array<QFrame*, 4> crossBars_{};          // panel11 (left), panel12 (right), panel13 (upper), panel14 (lower)
  QWidget* gpsBar_ = nullptr;                   // pnlGPSbar
  QWidget* trackProfilePanel_ = nullptr;        // Panel20
  QWidget* trackMapPanel_ = nullptr;            // Panel23
  QLabel* mapHint_ = nullptr;
  QLabel* tileNotice_ = nullptr;                // shown while map tiles cannot be fetched
  QLabel* waitingPanel_ = nullptr;              // Panel37
  ProgressPanel* progressPanel_ = nullptr;      // Panel6
  // The view screens and the zoom-up drawing conditions that float over the panorama and camera screens.
  PanoramaScreen* panoramaScreen_ = nullptr;    // pnlPAN
  ZoomUpScreen* zoomUpScreen_ = nullptr;        // pnlCAM
  BirdsEyeScreen* birdsEyeScreen_ = nullptr;    // pnlBIRDS
  CameraControlPanel* cameraControls_ = nullptr;  // pnlCAMctrl
};

}  // namespace tnb
