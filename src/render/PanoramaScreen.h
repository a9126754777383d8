#pragma once
// The panorama screen (pnlPAN): the strip window (Image1) with dragging, flinging and the object
// under the pointer; the control column (Panel7) with the direction field and disc, the style and
// viewing-angle options, the camera mark, the landmark button and the option boxes; the title
// label, the north indicator, the help memos and the sun-and-moon panels.
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <vector>

#include "render/PanoramaLabels.h"
#include "render/StripWindow.h"
#include "shell/ViewScreen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tnb {

class ImageBox;

class PanoramaScreen : public ViewScreen {
  Q_OBJECT
 public:
  explicit PanoramaScreen(QWidget* parent = nullptr);

  void PrepareLayout(int screenMode, const ViewContent& content) override;
  void LayOut(const ScreenContext& context) override;

  // The state the window works on (scrollX, pxPerDeg, viewAzimuth, the observer).
  void AttachState(AppState& state) { state_ = &state; }
  // Messages go through this (a modal message box by default).
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  // --- the drawing ---
  // A drawing starts: the fling stops, the north indicator and the pointer labels hide, the window
  // keeps the last picture until the new one is ready.
  void BeginDrawing(const QString& title);
  // The drawing is finished: the window shows the labelled strip (names may be written into it)
  // and the candidates; the panorama is ready.
  void ShowPanorama(QImage* labelled, const std::vector<LabelCandidate>* candidates);
  // Back to the map: the picture is cleared and the candidates forgotten.
  void ClearPanorama();
  bool ready() const;
  // A finished part of the strip that is being drawn (its first column; the whole strip at 0):
  // the window shows the drawing so far, facing viewAzimuth.
  void ShowDrawingPart(const QImage& part, int firstColumn);

  // --- the window of the strip ---
  void ShowWindow();          // one fling step, wrap, copy, UpdateDirection
  void CentreOn(float azimuth);
  void ScrollTo(int scrollX);  // stops the fling, ShowWindow
  void UpdateDirection();
  VisibleAzimuths visibleAzimuths() const;
  const QImage& windowPicture() const;
  bool flinging() const { return flingTimer_.isActive(); }
  int flingV() const { return flingV_; }
  int flingDt() const { return flingDt_; }
  // Sets the fling values as a drag would (v pixels in dt ms) and releases the button.
  void ReleaseWithFling(int v, int dtMs);
  int hoveredIndex() const { return hovered_; }
  float bandAzimuth() const { return bandAzimuth_; }

  // --- options ---
  int drawStyle() const;
  int viewAngle() const { return angle_; }
  bool magnetic() const;
  // The sea-of-clouds altitude chosen, −10000 when off.
  float cloudAltitude() const;
  void UncheckCloudSea();

  // The map screen shows no sun-and-moon views: the data box is cleared there.
  void ClearSunMoonChecks();
  bool sunMoonDataChecked() const;
  bool shortHints() const;
  // The camera screen narrows the control column to this width.
  void SetControlColumnWidth(int width);
  int pictureWidth() const;

  ImageBox* picture_ = nullptr;             // Image1
  QWidget* controlColumn_ = nullptr;        // Panel7
  QLabel* titleLabel_ = nullptr;
  ImageBox* northIndicator_ = nullptr;
  QLabel* infoLabel_ = nullptr;             // the information label of the hovered object
  QWidget* infoPointer_ = nullptr;          // its red pointer
  QWidget* pointerMarker_ = nullptr;        // the red line following the mouse
  QLabel* bandHint_ = nullptr;              // the compass-band hint
  QCheckBox* magneticCheck_ = nullptr;      // CheckBox13 磁針方位で表示
  QLineEdit* directionEdit_ = nullptr;      // Edit1
  ImageBox* directionDisc_ = nullptr;       // Image3
  QPushButton* backToMapButton_ = nullptr;  // Image8 地図画面に戻ります
  QRadioButton* photoStyleRadio_ = nullptr;       // RadioButton1 写真調
  QRadioButton* inkStyleRadio_ = nullptr;         // RadioButton4 水墨画
  QRadioButton* watercolourStyleRadio_ = nullptr; // RadioButton2 水彩画
  QRadioButton* penStyleRadio_ = nullptr;         // RadioButton5 ペン画
  QRadioButton* wideAngleRadio_ = nullptr;        // RadioButton12 ▲
  QRadioButton* standardAngleRadio_ = nullptr;    // RadioButton13 ＝
  QRadioButton* narrowAngleRadio_ = nullptr;      // RadioButton14 ▼
  QPushButton* googleEarthButton_ = nullptr;      // Button3
  QPushButton* imageSaveButton_ = nullptr;        // 画像保存
  QWidget* zoomUpHelpPanel_ = nullptr;      // Panel1
  QPlainTextEdit* zoomUpHelpMemo_ = nullptr;// Memo4
  QPlainTextEdit* sunMoonHintMemo_ = nullptr;  // Memo5, below the pointer while Shift is held
  QPlainTextEdit* helpMemo_ = nullptr;      // Memo7
  ImageBox* cameraMark_ = nullptr;          // Image9
  QPushButton* landmarkButton_ = nullptr;   // Button40
  QCheckBox* cloudSeaCheck_ = nullptr;      // CheckBox3 雲海
  QComboBox* cloudAltitudeCombo_ = nullptr; // ComboBox2
  QCheckBox* shortHintCheck_ = nullptr;     // CheckBox5
  QCheckBox* sunMoonDataCheck_ = nullptr;   // CheckBox6 太陽・月　データ表示
  QCheckBox* photoShowCheck_ = nullptr;     // CheckBox7 写真表示
  QPushButton* photoReleaseButton_ = nullptr;  // 写真解放

 signals:
  // An option changed while a panorama is shown: draw again facing viewAzimuth (already stored).
  void redrawRequested();
  void backToMapRequested();
  // Right click on an object (its candidate index) away from the compass band.
  void objectMenuRequested(int index);
  // Right click on the compass band with an object hovered: the small map with a direction line.
  void bandMapRequested(float azimuth);
  void landmarkPressed(bool set);  // left button sets, right button clears
  void googleEarthRequested();
  void imageSaveRequested();
  // Shift-click with the sun-and-moon data box checked: a point of the full strip (column, row) for
  // the alignment search, of the sun with the left button and of the moon with any other.
  void skyPointPicked(QPoint stripPoint, Qt::MouseButton button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControlColumn();
  void CreatePointerLabels();
  void PictureMouseMove(QMouseEvent* e);
  void PicturePress(QMouseEvent* e);
  void PictureRelease();
  void PictureLeave();
  void DiscPress(QPoint p);
  void ShowHover(int index);
  void HideHover();
  void WriteNameOnStrip(int index, bool mouseAboveObject);
  void DrawNorthIndicator(float centre);
  void DrawDirectionDisc(const VisibleAzimuths& a);
  void DodgeHelpMemo();
  void RequestRedrawKeepingDirection();
  void Message(const QString& text);
  int StripColumnAt(int x) const;

  AppState* state_ = nullptr;
  std::function<void(const QString&)> message_;
  QImage* labelled_ = nullptr;
  bool drawing_ = false;
  QImage drawingStrip_;  // the parts of the strip drawn so far
  const std::vector<LabelCandidate>* candidates_ = nullptr;
  int angle_ = kAngleStandard;
  int hovered_ = -1;
  float bandAzimuth_ = kNoBandAzimuth;
  // Drag and fling.
  bool dragging_ = false;
  int pressX_ = 0, pressScroll_ = 0;
  int lastMoveX_ = 0;
  QElapsedTimer lastMove_;
  int flingV_ = 0, flingDt_ = 1;
  QTimer flingTimer_;
};

}  // namespace tnb
