#pragma once
// The bird's-eye screen (pnlBIRDS): the bird's-eye picture, the control column (Panel39) and the
// help panel (Panel42).
#include "shell/ViewScreen.h"

class QCheckBox;
class QPlainTextEdit;

namespace tnb {

class ImageBox;

class BirdsEyeScreen : public ViewScreen {
 public:
  explicit BirdsEyeScreen(QWidget* parent = nullptr);

  void PrepareLayout(int screenMode, const ViewContent& content) override;
  void LayOut(const ScreenContext& context) override;

  ImageBox* picture_ = nullptr;          // Image27
  QWidget* column_ = nullptr;            // Panel39
  QWidget* helpPanel_ = nullptr;         // Panel42
  QPlainTextEdit* helpMemo_ = nullptr;   // Memo29
  QCheckBox* photoShowCheck_ = nullptr;  // 写真表示
};

}  // namespace tnb
