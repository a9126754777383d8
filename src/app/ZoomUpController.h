#pragma once
// Runs the zoom-up for the main window: the red lens frame on the panorama armed by the camera
// mark (the wheel changes the lens, a right click hands the framed direction over), the rendering
// on a worker thread with a stretched preview meanwhile, the camera screen's requests (re-aim,
// labels, ruler, save, small map, Google Earth) and the ways back to the panorama and the map.
#include <QFutureWatcher>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

#include "astro/ZoomSkyPath.h"

#include "zoomup/ZoomUpEngine.h"

namespace tnb {

class MainWindow;
class MapControlPanel;
class PanoramaScreen;
class ZoomUpScreen;
struct AppState;

class ZoomUpController : public QObject {
  Q_OBJECT
 public:
  ZoomUpController(MainWindow& window, MapControlPanel& column);
  ~ZoomUpController() override;

  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }
  // Draws the sun's or moon's discs over a finished picture; returns the sun's path, if drawn.
  using SkyOverlay = std::function<std::optional<ZoomSkyPath>(QImage& working, const ZoomCamera& camera)>;
  void SetSkyOverlay(SkyOverlay overlay) { skyOverlay_ = std::move(overlay); }
  // The label menu's bird's-eye choice: centred on the object, facing the way the observer sees it.
  void SetBirdsEyeOpener(std::function<void(const LabelCandidate& object)> opener) {
    openBirdsEye_ = std::move(opener);
  }

  bool frameArmed() const { return armed_; }
  void ArmFrame(bool armed);
  // The zoom-up from a pixel of the panorama window (Image1 coordinates).
  void StartFromPanorama(QPoint pixel);
  // ZoomRender with the camera's direction and tilt and the controls' settings; false when not started.
  bool Render();
  bool rendering() const { return rendering_; }
  void WaitForRendering();
  void BackToPanorama();
  void BackToMap();
  // Empties the point list and clears the picture (the other screens leaving past the zoom-up).
  void Discard();
  // 画像を保存: the picture with its title, or the whole window.
  QString Save(bool wholeScreen);
  const ZoomUpEngine& engine() const { return *engine_; }
  // The label menu of a named point: a panorama from it, Google Earth, the small map, the map.
  void OpenLabelMenu(int index);

 signals:
  void zoomUpShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Finish();
  // The sun's or moon's discs over the working picture when they are shown, then the picture.
  void ShowWithSky();
  void DrawFrame(QPoint pixel);
  void Message(const QString& text);

  MainWindow& window_;
  MapControlPanel& column_;
  PanoramaScreen& panorama_;
  ZoomUpScreen& screen_;
  AppState& state_;
  std::unique_ptr<ZoomUpEngine> engine_;
  QFutureWatcher<ZoomResult> watcher_;
  bool rendering_ = false;
  bool armed_ = false;
  QWidget* frame_ = nullptr;  // the red frame over the panorama
  float direction_ = 0, tilt_ = 0;
  int renderedFocal_ = 100;
  std::function<void(const QString&)> message_;
  SkyOverlay skyOverlay_;
  std::function<void(const LabelCandidate&)> openBirdsEye_;
};

}  // namespace tnb
