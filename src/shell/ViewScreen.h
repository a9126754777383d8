#pragma once
// A view screen of the main window (panorama, camera, bird's-eye). The window owns the state,
// switches the screen modes and gives each screen the client area; the screen places its own
// controls.
#include <QWidget>

#include "core/AppState.h"
#include "shell/ViewContent.h"

namespace tnb {

struct ScreenContext {
  int clientWidth = 0, clientHeight = 0;
  const AppState& state;
  const ViewContent& content;
  bool shortHints = true;  // the short help texts are shown
};

class ViewScreen : public QWidget {
 public:
  using QWidget::QWidget;
  // Run on every layout, whatever the mode: hides the panels that only some modes show.
  virtual void PrepareLayout(int screenMode, const ViewContent& content) = 0;
  // Lays the screen out over the whole client area and shows it (the screen's own mode only).
  virtual void LayOut(const ScreenContext& context) = 0;
};

}  // namespace tnb
