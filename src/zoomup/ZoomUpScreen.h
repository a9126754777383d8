#pragma once
// The camera (zoom-up) screen (pnlCAM): the zoom-up picture (Image4) with its pointer actions —
// drag to re-aim, wheel previews of another lens, the readout of the point under the pointer,
// the ruler line — the right-hand column (panel17) with the label, style, distance and action
// controls, the title, the compass icon and the help memo. The controller renders; the screen
// asks for it through its signals.
#include <QElapsedTimer>
#include <QImage>
#include <functional>
#include <optional>

#include "astro/ZoomSkyPath.h"
#include "shell/ViewScreen.h"
#include "zoomup/CameraControlPanel.h"
#include "zoomup/ZoomLabels.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tnb {

class ImageBox;
class ZoomUpEngine;

class ZoomUpScreen : public ViewScreen {
  Q_OBJECT
 public:
  static constexpr int kColumnWidth = 160;  // panel17
  static constexpr int kColumnTop = 200;    // panel17's top
  static constexpr int kControlsTop = 40;   // pnlCAMctrl's top
  // The first row of the column's own controls, below the drawing conditions.
  static constexpr int kColumnContentTop = kControlsTop + CameraControlPanel::kHeight + 6 - kColumnTop;

  // The drawing conditions float over the window (the panorama screen uses them too).
  ZoomUpScreen(CameraControlPanel* controls, QWidget* parent = nullptr);

  void PrepareLayout(int screenMode, const ViewContent& content) override;
  void LayOut(const ScreenContext& context) override;
  int pictureWidth() const;
  QSize pictureSize() const;

  // The engine whose pictures and points the screen shows (read only; not while it renders).
  void AttachEngine(const ZoomUpEngine* engine) { engine_ = engine; }
  void SetBusy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }
  // A picture stretched over the area while the rendering runs.
  void ShowPreview(const QImage& preview);
  // The engine's working picture, title and compass after a rendering or relabelling.
  void ShowRendering();
  void ClearPicture();
  int drawStyle() const;
  int drawingDistance() const;
  bool magnetic() const;
  ZoomLabelModes labelModes() const { return modes_; }
  int previewedFocal() const { return previewed_; }
  void SetRenderedFocal(int focal) { previewed_ = rendered_ = focal; }
  // The sun's path drawn over the picture, read by the pointer (none when no sun is drawn).
  void SetSunPath(std::optional<ZoomSkyPath> path) { sunPath_ = std::move(path); }
  // The azimuth under the pointer on the ruler strip, −100 elsewhere.
  float rulerAzimuth() const { return rulerAzimuth_; }
  // Whether the small map is open (the ruler's hint then asks to close it first).
  void SetSmallMapShownQuery(std::function<bool()> query) { smallMapShown_ = std::move(query); }

  ImageBox* picture_ = nullptr;                 // Image4
  QWidget* column_ = nullptr;                   // panel17
  QPushButton* backToPanoramaButton_ = nullptr; // Image6
  QPushButton* backToMapButton_ = nullptr;      // Image20
  QPushButton* helpButton_ = nullptr;           // Image21
  QCheckBox* shortHintCheck_ = nullptr;         // CheckBox9 short HINT
  QPushButton* summitLabelsButton_ = nullptr;   // Button21 山名表記
  QPushButton* placeLabelsButton_ = nullptr;    // Button28 地名表記
  QRadioButton* summitsAboveRadio_ = nullptr;   // RadioButton24
  QRadioButton* summitsTopRadio_ = nullptr;     // RadioButton25
  QPushButton* birdsEyeButton_ = nullptr;       // Button58 現在地付近の鳥瞰図
  QPushButton* googleEarthButton_ = nullptr;    // Button4
  QPushButton* smallMapButton_ = nullptr;       // Button29
  QCheckBox* magneticCheck_ = nullptr;          // CheckBox15 磁針方位で表示
  QCheckBox* photoShowCheck_ = nullptr;         // CheckBox10 写真表示
  QRadioButton* photoStyleRadio_ = nullptr;       // RadioButton9 写真調
  QRadioButton* inkStyleRadio_ = nullptr;         // RadioButton11 水墨画
  QRadioButton* watercolourStyleRadio_ = nullptr; // RadioButton10 水彩画
  QRadioButton* penStyleRadio_ = nullptr;         // RadioButton3 ペン画
  QRadioButton* distance100Radio_ = nullptr;    // RadioButton6 100km
  QRadioButton* distance150Radio_ = nullptr;    // RadioButton7 150
  QRadioButton* distance200Radio_ = nullptr;    // RadioButton8 200
  QPlainTextEdit* helpMemo_ = nullptr;          // Memo12
  QLabel* titleLabel_ = nullptr;
  ImageBox* compassBox_ = nullptr;
  QLabel* readoutLabel_ = nullptr;
  QWidget* readoutBar_ = nullptr;
  QWidget* rulerLine_ = nullptr;
  QLabel* rulerHint_ = nullptr;
  QLabel* wheelHint_ = nullptr;
  QLabel* sunDisc_ = nullptr;      // the sun's disc at the time under the pointer
  QLabel* sunTimeLabel_ = nullptr; // and its date and time

 signals:
  // Render with the lens field's focal length (set the direction and tilt first when re-aimed).
  void renderRequested();
  void reaimed(float direction, float tilt);
  void relabelRequested();
  void rulerModeChanged(bool magnetic);
  void backToPanoramaRequested();
  void backToMapRequested();
  void helpRequested();
  void saveRequested(bool wholeScreen);
  void birdsEyeRequested();
  void googleEarthRequested();
  void smallMapRequested();
  // Right click on a named point (its index in the point list): the label menu (TForm8).
  void objectMenuRequested(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Press(QMouseEvent* e);
  void Move(QMouseEvent* e);
  void Release(QMouseEvent* e);
  void Wheel(QWheelEvent* e);
  void Leave();
  void Preview(int focal);
  void ShowReadout(int index);
  // The sun's disc and time where the pointer's column crosses the sun's path; false when it does not.
  bool ShowSunReadout(QPoint pos);
  void HideReadouts();
  void WriteName(int index, bool clickAbove);
  // The lens slider (Image7): pointer moves preview, a press renders, leaving restores.
  void LensSlider(QEvent* event);
  void CycleMode(int& mode, int count, Qt::MouseButton button);

  CameraControlPanel* controls_;
  const ZoomUpEngine* engine_ = nullptr;
  ZoomLabelModes modes_;
  bool busy_ = false;
  int rendered_ = 100, previewed_ = 100;
  bool readoutSuppressed_ = false;
  int hovered_ = -1;  // index into the point list, −1 for none
  QPoint dragStart_{-100, -100};
  float savedDirection_ = 0;
  float rulerAzimuth_ = -100;
  std::optional<ZoomSkyPath> sunPath_;
  std::function<bool()> smallMapShown_;
};

}  // namespace tnb
