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

#include "shell/AppPaths.h"
#include "shell/AppState.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tnb {

class ImageBox;
class ProgressPanel;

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

// What the other screens show, as far as the layout depends on it; later work sets it.
struct ViewContent {
  bool linkedPhotos = false;     // photos linked to a track exist
  bool photosListed = false;     // a photo folder list is loaded
  int trackPoints = 0;           // points of the loaded GPS track
  bool photoViewerOpen = false;  // the photo viewer window is visible
  bool trackLoaded() const { return trackPoints > 5; }
};

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 1384;
  static constexpr int kDesignHeight = 830;
  static constexpr int kStripWidth = 9005;        // the panorama strip with its margin
  static constexpr int kLabelledStripWidth = 9000;
  static constexpr int kStripHeight = 700;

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
  QWidget* mapPanel() const { return pnlMAP_; }
  QWidget* browserWidget() const { return WebBrowser1_; }
  QWidget* controlColumn() const { return Panel4_; }
  QWidget* waitingPanel() const { return Panel37_; }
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

  // --- shared widgets ---
  void ShowProgress(int percent);                // any thread
  ProgressPanel* progressPanel() const { return Panel6_; }
  QImage& panoramaStrip() { return panoramaStrip_; }        // 9005 × 700
  QImage& labelledStrip() { return labelledStrip_; }        // 9000 × 700
  const QImage& lensPicture() const { return lensPicture_; }
  double lensFocalLength() const { return lensFocalLength_; }
  void SetLensFocalLength(double focalLength);   // redraws the lens picture control (Image7)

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
  void CreatePanoramaScreen();
  void CreateCameraScreen();
  void CreateBirdsEyeScreen();
  void FillOptionLists();
  void SetHelpTexts();
  void LayoutMapMode();
  void LayoutPanoramaMode();
  void LayoutCameraMode();
  void LayoutBirdsEyeMode();

  AppState state_;
  AppPaths paths_;
  bool dataFolderFound_ = false;
  bool firstShown_ = false;
  bool firstPageLoadedSent_ = false;
  ViewContent content_;
  MapPanelHooks mapHooks_;
  double mapCentreLat_ = 0, mapCentreLon_ = 0;
  int mapZoomShown_ = 12;                        // the zoom the map page shows (the rulers' scale)
  double lensFocalLength_ = 100;
  QImage panoramaStrip_, labelledStrip_, lensPicture_;
  std::vector<std::function<bool(QKeyEvent*)>> keyHandlers_;
  std::function<void(const QStringList&)> dropHandler_;
  const QKeyEvent* lastPreviewedKey_ = nullptr;  // compared, never dereferenced
  QPointer<QWidget> lastPreviewedWidget_;

 public:
  // Controls, named as the screens name them (object names are the same).
  // Map screen
  QWidget* pnlMAP_ = nullptr;
  QWidget* WebBrowser1_ = nullptr;
  QWidget* Panel4_ = nullptr;
  QWidget* Panel10_ = nullptr;
  ImageBox* Image12_ = nullptr;
  QWidget* Panel15_ = nullptr;
  ImageBox* Image13_ = nullptr;
  std::array<QFrame*, 4> crossBars_{};   // panel11 (left), panel12 (right), panel13 (upper), panel14 (lower)
  QWidget* pnlGPSbar_ = nullptr;
  ImageBox* Image16_ = nullptr;
  QWidget* Panel20_ = nullptr;
  QWidget* Panel23_ = nullptr;
  QLabel* mapHint_ = nullptr;
  QLabel* Panel37_ = nullptr;
  ProgressPanel* Panel6_ = nullptr;
  // Panorama screen
  QWidget* pnlPAN_ = nullptr;
  ImageBox* Image1_ = nullptr;
  QWidget* Panel7_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QWidget* northIndicator_ = nullptr;
  QLabel* infoLabel_ = nullptr;
  QWidget* Panel1_ = nullptr;            // zoom-up help panel
  QPlainTextEdit* Memo4_ = nullptr;
  QPlainTextEdit* Memo5_ = nullptr;      // sun and moon hint
  QPlainTextEdit* Memo7_ = nullptr;
  ImageBox* Image9_ = nullptr;           // camera mark
  QPushButton* Button40_ = nullptr;      // landmark
  QCheckBox* CheckBox3_ = nullptr;       // 雲海
  QComboBox* ComboBox2_ = nullptr;       // panorama sea-of-clouds altitude
  QCheckBox* CheckBox5_ = nullptr;       // short HINT
  QCheckBox* CheckBox6_ = nullptr;       // 太陽・月　データ表示
  QCheckBox* CheckBox14_ = nullptr;      // 太陽・月の暦
  QCheckBox* CheckBox7_ = nullptr;       // 写真表示 (panorama)
  QWidget* pnlSunMoonDaily_ = nullptr;   // daily sun and moon panel
  QWidget* pnlMoonAge_ = nullptr;
  QWidget* pnlMoonPath_ = nullptr;
  QWidget* pnlSunPath_ = nullptr;
  QWidget* lstSunMoon_ = nullptr;        // the sun-and-moon lists
  QPushButton* Button25_ = nullptr;      // 日の出
  QPushButton* Button19_ = nullptr;      // 日の入
  QPushButton* Button26_ = nullptr;      // 月の出
  QPushButton* Button20_ = nullptr;      // 月の入
  QPushButton* photoReleaseButton_ = nullptr;  // 写真解放
  // Camera screen
  QWidget* pnlCAM_ = nullptr;
  ImageBox* Image4_ = nullptr;
  QWidget* panel17_ = nullptr;
  QWidget* pnlCAMctrl_ = nullptr;
  ImageBox* Image7_ = nullptr;           // lens slider
  QLineEdit* Edit11_ = nullptr;          // focal length
  QCheckBox* CheckBox8_ = nullptr;       // 上空
  QComboBox* ComboBox1_ = nullptr;       // zoom-up altitude
  QCheckBox* CheckBox4_ = nullptr;       // 雲海 (camera)
  QComboBox* ComboBox3_ = nullptr;       // zoom-up sea-of-clouds altitude
  QComboBox* ComboBox4_ = nullptr;       // pen width
  QLabel* Label28_ = nullptr;
  QPushButton* Button32_ = nullptr;      // 画像を保存
  QCheckBox* CheckBox10_ = nullptr;      // 写真表示 (camera)
  QPlainTextEdit* Memo12_ = nullptr;
  // Bird's-eye screen
  QWidget* pnlBIRDS_ = nullptr;
  ImageBox* Image27_ = nullptr;
  QWidget* Panel39_ = nullptr;
  QWidget* Panel42_ = nullptr;
  QPlainTextEdit* Memo29_ = nullptr;
  QCheckBox* birdsPhotoCheck_ = nullptr; // 写真表示 (bird's-eye)
};

}  // namespace tnb
