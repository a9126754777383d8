#pragma once
// The bird's-eye view's ways in and out for the main window: the map column's button with its
// messages, the screen's ways back, the map following a dragged centre, Google Earth, the picture
// export, the help page and the menu of a named object.
#include <QObject>
#include <functional>

#include "birdseye/BirdsEyeScreen.h"
#include "output/SaveJpegDialog.h"

namespace tnb {

class MainWindow;
class MapControlPanel;
class PanoramaController;

class BirdsEyeController : public QObject {
  Q_OBJECT
 public:
  BirdsEyeController(MainWindow& window, MapControlPanel& column, PanoramaController& panorama);

  // Messages and dialogs go through these (modal boxes and dialogs by default), for tests.
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }
  void SetSaveActions(SaveJpegActions actions) { saveActions_ = std::move(actions); }
  void SetFileOpener(std::function<void(const QString& path)> opener) { openFile_ = std::move(opener); }

  // 鳥    瞰     図 on the map column: the picked point (or the summit shown) as the centre, facing north.
  void StartFromMap();
  // Opens the view on a centre in the Tokyo datum (the other screens' buttons and label menus).
  void Open(float lat, float lon, float elevation, float direction, bool angle30);
  void BackToMap();
  void BackToPanorama();
  void BackToZoomUp();
  // 画像を保存: returns the written path, empty when nothing was written.
  QString SaveImage();
  void ShowInGoogleEarth();

 private:
  void PointAction(BirdPointAction action, const BirdPoint& point);
  void WriteAndOpenKml(double tokyoLat, double tokyoLon, float heading, const QString& range);
  void Message(const QString& text);

  MainWindow& window_;
  MapControlPanel& column_;
  PanoramaController& panorama_;
  BirdsEyeScreen& screen_;
  std::function<void(const QString&)> message_;
  SaveJpegActions saveActions_ = DefaultSaveJpegActions();
  std::function<void(const QString&)> openFile_;
};

}  // namespace tnb
