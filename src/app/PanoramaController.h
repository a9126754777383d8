#pragma once
// Starts and runs panoramas for the main window: the two panorama buttons of the map column with
// the title dialog, the drawing on a worker thread with the progress bar, the options that redraw,
// the label menu (jump, small map, back to the map), the landmark button and the way back to the map.
// It owns the panorama engine and with it the strip and its labelled copy.
#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "core/AppState.h"
#include "kml/KmlWriter.h"
#include "output/PanoramaExport.h"
#include "output/SaveJpegDialog.h"
#include "render/LabelMenuDialog.h"
#include "render/PanoramaEngine.h"
#include "render/PanoramaTitleDialog.h"

namespace tnb {

class MainWindow;
class MapControlPanel;
class PanoramaScreen;

class PanoramaController : public QObject {
  Q_OBJECT
 public:
  PanoramaController(MainWindow& window, MapControlPanel& column);
  ~PanoramaController() override;

  // Dialogs and messages go through these (modal dialogs by default), so that tests can answer them.
  using TitleAsker = std::function<std::optional<PanoramaTitle>(const QString& title, const QString& elevation)>;
  using LabelChooser = std::function<LabelChoice(const LabelCandidate& object)>;
  using HeightAsker = std::function<std::optional<QString>()>;
  void SetTitleAsker(TitleAsker asker) { askTitle_ = std::move(asker); }
  void SetLabelChooser(LabelChooser chooser) { chooseLabel_ = std::move(chooser); }
  // Opens the bird's-eye view centred on a label's object (the label menu's entry is offered once set).
  void SetBirdsEyeOpener(std::function<void(const LabelCandidate& object)> opener) {
    openBirdsEye_ = std::move(opener);
  }
  void SetLandmarkHeightAsker(HeightAsker asker) { askHeight_ = std::move(asker); }
  void SetMessageSink(std::function<void(const QString&)> sink);
  using LayoutAsker = std::function<std::optional<PanoramaExportLayout>(PanoramaExportLayout last)>;
  void SetExportLayoutAsker(LayoutAsker asker) { askLayout_ = std::move(asker); }
  void SetSaveActions(SaveJpegActions actions) { saveActions_ = std::move(actions); }
  // Opens a written file (the KML) with the desktop's handler.
  void SetFileOpener(std::function<void(const QString& path)> opener) { openFile_ = std::move(opener); }

  // 上記位置からのパノラマ (Button2).
  void StartFromPickedPoint();
  // The photo viewer's "パノラマ": from the picked point (the shown photo's shooting point), facing the
  // photo's direction when it has one.
  void StartFromPhotoPoint(std::optional<float> direction);
  // 山頂からのパノラマ描画 (Button16).
  void StartFromSummit();
  // Draws the panorama of the observer in the state; ignored while a drawing runs.
  void DrawPanorama();
  bool drawing() const { return drawing_; }
  // Waits (processing events) until the running drawing has been shown.
  void WaitForDrawing();
  // The label menu of a candidate (1-based in the spoken lists, 0-based here).
  void OpenLabelMenu(int index);
  void JumpTo(int index);
  // A panorama from a labelled object (its title names it), facing viewAzimuth or, without one,
  // the default direction; the map column shows the object as the jumped point.
  void StartFromObject(const LabelCandidate& object, std::optional<float> viewAzimuth);
  void BackToMap();
  void SetLandmark();
  void ClearLandmark();
  // Google Earth from the observer, facing the view direction (Button3).
  void ShowObserverInGoogleEarth();
  // Google Earth on a label's object, seen from the observer's side.
  void ShowObjectInGoogleEarth(const LabelCandidate& object);
  // 画像保存: the layout dialog, the picture, the save dialog; the written path (empty when not saved).
  QString SavePanoramaImage();

  // The labelled strip without overlays: the terrain with the labels written again, for the sun
  // and moon paths to be drawn over.
  QImage& RestoreLabelledStrip();
  int horizonRow() const { return lastResult_.geometry.horizonRow; }

  const PanoramaEngine& engine() const { return *engine_; }
  const PanoramaResult& lastResult() const { return lastResult_; }

 signals:
  void panoramaShown();  // a drawing has finished and is shown

 private:
  void StartWithTitle(const GeoPos& dataPos, const GeoPos& mapPos, const QString& title, const QString& elevation);
  void FinishDrawing();
  float DefaultViewAzimuth() const;
  void ShowSmallMapTowards(float bearing);
  void ShowSmallMapOf(const LabelCandidate& object);
  void Message(const QString& text);
  void WriteAndOpenKml(const KmlRequest& request, float centreLat, float centreLon);

  MainWindow& window_;
  MapControlPanel& column_;
  PanoramaScreen& screen_;
  AppState& state_;
  std::unique_ptr<PanoramaEngine> engine_;
  QFutureWatcher<PanoramaResult> watcher_;
  PanoramaResult lastResult_;
  bool drawing_ = false;
  int lastJumped_ = -1;  // the candidate of the last jump (a second jump to it is ignored)
  std::optional<float> photoAzimuth_;  // the view direction of a panorama started from a photo
  TitleAsker askTitle_;
  LabelChooser chooseLabel_;
  std::function<void(const LabelCandidate&)> openBirdsEye_;
  HeightAsker askHeight_;
  std::function<void(const QString&)> message_;
  LayoutAsker askLayout_;
  std::optional<SaveJpegActions> saveActions_;
  std::function<void(const QString&)> openFile_;
  PanoramaExportLayout lastLayout_ = PanoramaExportLayout::kShownWindow;
};

}  // namespace tnb
