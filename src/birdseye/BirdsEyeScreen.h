#pragma once
// The bird's-eye screen (pnlBIRDS): the bird's-eye picture (Image27) drawn off the window's thread,
// the control column (Panel39) with the compass (Image26), the direction text (Memo28), "N", the
// label buttons, the angle and range choices and the ways out, the direction panel (Panel41), the
// hint panel (Panel42), hover readouts, dragging the centre and the menu of a named object.
#include <QFutureWatcher>
#include <functional>
#include <memory>

#include "birdseye/BirdRenderer.h"
#include "shell/ViewScreen.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tnb {

class BirdPicture;
class ImageBox;

// The entries of the named object's menu (TForm8), in their order.
enum class BirdPointAction { kNone, kPanorama, kBirdsEye, kGoogleEarth, kSmallMap, kBackToMap };

class BirdsEyeScreen : public ViewScreen {
  Q_OBJECT
 public:
  explicit BirdsEyeScreen(const AppPaths& paths, QWidget* parent = nullptr);
  ~BirdsEyeScreen() override;

  void PrepareLayout(int screenMode, const ViewContent& content) override;
  void LayOut(const ScreenContext& context) override;

  // An opener: centre (Tokyo datum) and direction; both label modes 3; with angle30 the angle
  // "30°" is selected. Then draws.
  void Open(float lat, float lon, float elevation, float direction, bool angle30, const Landmark& landmark);
  // Draws with the current centre, direction, angle and range; ignored while a drawing runs.
  void Render();
  bool rendering() const { return rendering_; }
  void WaitForRendering();
  // Frees the pictures and the list, hides the screen's picture.
  void Discard();
  bool hasView() const { return !renderer_->Working().isNull(); }

  // The picture buttons back to the panorama and the zoom-up, shown when those lists exist.
  void SetBackButtons(bool panorama, bool zoomUp);
  // 画像を保存: the picture as shown, with labels, at (20, 50) on white, (W + 40) × (H + 60).
  QImage ComposeExportImage() const;

  const BirdsEyeRenderer& renderer() const { return *renderer_; }
  float requestedDirection() const { return request_.direction; }
  // The menu of a named object (the TForm8 dialog by default), replaceable for tests.
  void SetPointMenuChooser(std::function<BirdPointAction(const BirdPoint&)> chooser) { choose_ = std::move(chooser); }

  // The handlers, public so that tests can drive them.
  void CompassClicked(QPoint pos);          // Image26
  void TurnNorth();                         // Panel49 "N"
  void StepSummitMode(bool up);             // Button54
  void StepPlaceMode(bool up);              // Button55
  void PicturePressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void PictureMoved(QPoint pos, Qt::MouseButtons buttons);
  void PictureReleased(QPoint pos, Qt::MouseButton button);
  int hoveredIndex() const { return hovered_; }

  // The controls (object names in the comments).
  BirdPicture* picture_ = nullptr;          // Image27
  QWidget* column_ = nullptr;               // Panel39
  ImageBox* compass_ = nullptr;             // Image26
  QLabel* directionMemo_ = nullptr;         // Memo28
  QPushButton* northButton_ = nullptr;      // Panel49
  QPushButton* summitButton_ = nullptr;     // Button54
  QPushButton* placeButton_ = nullptr;      // Button55
  QButtonGroup* angleGroup_ = nullptr;      // GroupBox9
  QButtonGroup* rangeGroup_ = nullptr;      // GroupBox8
  QPushButton* googleEarthButton_ = nullptr;  // Panel36
  QPushButton* saveButton_ = nullptr;       // Button53
  QPushButton* backToMapButton_ = nullptr;  // Image28
  QPushButton* backToPanoramaButton_ = nullptr;  // Image32
  QPushButton* backToZoomButton_ = nullptr;      // Image33
  QPushButton* helpButton_ = nullptr;       // Image19
  QCheckBox* shortHintCheck_ = nullptr;     // CheckBox12
  QWidget* helpPanel_ = nullptr;            // Panel42
  QPlainTextEdit* helpMemo_ = nullptr;      // Memo29
  QWidget* directionPanel_ = nullptr;       // Panel41
  ImageBox* directionImage_ = nullptr;      // Image29
  QLabel* readout_ = nullptr;               // the hover readout
  QFrame* readoutBar_ = nullptr;            // the red bar to the point
  QCheckBox* photoShowCheck_ = nullptr;     // 写真表示

 signals:
  void progress(int percent);  // from the drawing thread; −1 when done
  void rendered();
  void backToMapRequested();
  void backToPanoramaRequested();
  void backToZoomRequested();
  void googleEarthRequested();
  void imageSaveRequested();
  void helpRequested();
  // The centre moved by a drag (Tokyo datum): the map follows.
  void centreMoved(double lat, double lon);
  // A menu entry other than the bird's-eye view centred on the object.
  void pointActionRequested(BirdPointAction action, const BirdPoint& point);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateColumn();
  void FinishRendering();
  void ShowResult();
  void ShowReadout(int index);
  void HideReadout();
  void PlaceDirectionPanel();
  void DodgePointer(QWidget* panel, bool hintPanel);
  QSize PictureArea() const;  // the size a drawing gets: the picture control's, at least 100 × 100
  int AngleChoice() const;
  int RangeChoice() const;
  BirdPointAction AskPointAction(const BirdPoint& point);

  std::unique_ptr<BirdsEyeRenderer> renderer_;
  QFutureWatcher<BirdResult> watcher_;
  BirdRequest request_;
  bool rendering_ = false;
  QPoint dragStart_{-100, -100};
  int hovered_ = -1;
  std::function<BirdPointAction(const BirdPoint&)> choose_;
};

}  // namespace tnb
