#pragma once
// The layout choice of the panorama picture (TForm3, "パノラマ画像選択").
#include <QDialog>
#include <array>
#include <optional>

#include "output/PanoramaExport.h"

class QRadioButton;

namespace tnb {

class PanoramaExportDialog : public QDialog {
  Q_OBJECT
 public:
  // The fourth layout is offered only while the photo viewer is shown.
  PanoramaExportDialog(bool photoViewerVisible, PanoramaExportLayout last, QWidget* parent = nullptr);
  PanoramaExportLayout chosen() const;
  // Modal; nullopt on "キャンセル".
  static std::optional<PanoramaExportLayout> Ask(bool photoViewerVisible, PanoramaExportLayout last, QWidget* parent);

  std::array<QRadioButton*, 4> options_{};
};

}  // namespace tnb
