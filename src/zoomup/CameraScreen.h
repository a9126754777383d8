#pragma once
// The camera (zoom-up) screen (pnlCAM): the zoom-up picture, the right-hand column (panel17) with the
// drawing conditions, and the help memo.
#include "shell/ViewScreen.h"

class QCheckBox;
class QPlainTextEdit;

namespace tnb {

class CameraControlPanel;
class ImageBox;

class CameraScreen : public ViewScreen {
 public:
  static constexpr int kColumnWidth = 160;  // panel17

  // The drawing conditions float over the window (the panorama screen uses them too).
  CameraScreen(CameraControlPanel* controls, QWidget* parent = nullptr);

  void PrepareLayout(int screenMode, const ViewContent& content) override;
  void LayOut(const ScreenContext& context) override;
  int pictureWidth() const;

  ImageBox* picture_ = nullptr;          // Image4
  QWidget* column_ = nullptr;            // panel17
  QCheckBox* photoShowCheck_ = nullptr;  // CheckBox10 写真表示
  QPlainTextEdit* helpMemo_ = nullptr;   // Memo12

 private:
  CameraControlPanel* controls_;
};

}  // namespace tnb
