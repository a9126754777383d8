#pragma once
// The photos in the main window: "写真ファイル選択" with its file dialog and dropped JPEG files choose a
// photo; its folder is listed (all photos or the chosen day's, TForm6), the photos with a position
// get markers on the map page, and the photo viewer (TForm5) steps through them. Each shown photo's
// shooting point becomes the picked point; the viewer's panorama and Google Earth start from it.
// Photos placed on a GPS track (the linked list) take the place of the folder's photos while they
// exist: their markers, the viewer's order and each photo's point come from the link.
// "写真解放" ends it all.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/AppState.h"
#include "photos/LinkPhotos.h"
#include "photos/PhotoFolder.h"
#include "photos/PhotoInfo.h"
#include "photos/PhotoNavigation.h"

class QCheckBox;

namespace tnb {

class MainWindow;
class MapControlPanel;
class PanoramaController;
class PhotoViewer;

class PhotoController : public QObject {
  Q_OBJECT
 public:
  PhotoController(MainWindow& window, MapControlPanel& column, PanoramaController& panorama);
  ~PhotoController() override;

  // Dialogs and messages go through these (modal dialogs by default), so that tests can answer them.
  using FileAsker = std::function<std::optional<QString>(const QString& folder)>;
  using ConditionAsker = std::function<std::optional<bool>(const PhotoFolderScan& scan)>;  // true: same day only
  using Question = std::function<bool(const QString& text)>;
  void SetFileAsker(FileAsker asker) { askFile_ = std::move(asker); }
  void SetConditionAsker(ConditionAsker asker) { askCondition_ = std::move(asker); }
  void SetQuestion(Question question) { ask_ = std::move(question); }
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  // "写真ファイル選択": the file dialog (in the photo folder when one is set), then SelectPhoto.
  void ChoosePhoto();
  // Lists the chosen photo's folder and shows its photos: markers on the map, the viewer started
  // at the photo after the chosen one in time, with the slide show running.
  void SelectPhoto(const QString& path);
  // Shows the photos of a folder list: markers on the map, the viewer started at the photo after
  // the chosen one in time (the first one without a chosen photo), with the slide show running.
  void ShowFolderList(FolderPhotoList list);
  // Shows the photos of `folder` linked to the track, from the first one; the folder list stays
  // behind them.
  void ShowLinkedPhotos(FolderPhotoList folder, const LinkedPhotoList& linked);
  // The links are gone with their track: the folder's photos are shown again (no page is written).
  void DropLinks();
  // Forgets every photo without asking and hides the viewer; the caller rebuilds the map page.
  void ForgetPhotos();
  // Shows the current photo in the viewer and its shooting point on the map.
  void ShowCurrentPhoto();
  // Moves the current photo (−1, 0, +1, cyclically) and shows it.
  void Step(int delta);
  // Shows photo `index` (1-based) of the list: the jump bar and the map's photo markers.
  void ShowPhotoAt(int index);
  // "写真解放": asks, then forgets the photos, closes the viewer and rebuilds the map page.
  void ReleasePhotos();
  // The viewer's "パノラマ" and "Google Earth" on the shown photo's shooting point.
  void StartPanoramaFromPhoto();
  QString ShowPhotoInGoogleEarth();

  PhotoViewer* viewer() const { return viewer_; }
  const FolderPhotoList& photos() const { return list_; }
  const QVector<LinkedPhoto>& linkedPhotos() const { return linked_; }
  const PhotoCursor& cursor() const { return cursor_; }
  const PhotoInfo& shownInfo() const { return shown_; }
  QString currentPhotoPath() const;

  // Tells the shown linked photo's track point (the GPS bar marks it).
  void SetTrackPointMarker(std::function<void(int k)> marker) { markTrackPoint_ = std::move(marker); }

 signals:
  void photosListed();  // a chosen photo's folder is listed and shown
  void released();      // "写真解放": every photo (and link) is gone

 private:
  void Message(const QString& text);
  void SetShowChecks(bool on);
  // The map gives its lower half to the shown viewer and takes it back when the viewer is hidden.
  void ResizeMapForViewer(bool viewerShown);
  void SetPhotosListed(bool listed);
  void ShowPageContent();
  // The map screen with the viewer below it, the page written and waited for, then the current
  // photo (moved by firstStep) with the slide show running.
  void ShowOnMapAndViewer(int firstStep);
  void WaitForPage();
  bool linkedShown() const { return !linked_.isEmpty(); }
  void RunPositionScripts();
  QString JumpBarText(int k) const;

  MainWindow& window_;
  MapControlPanel& column_;
  PanoramaController& panorama_;
  AppState& state_;
  PhotoViewer* viewer_;
  QVector<QCheckBox*> showChecks_;  // 写真表示 of the map column and the three views
  FolderPhotoList list_;
  QVector<LinkedPhoto> linked_;  // photos placed on the track (sorted by time); empty: none
  PhotoCursor cursor_;
  PhotoInfo shown_;
  QStringList positionScripts_;  // the last photo's map scripts, run again when the photos' page has loaded
  bool pagePending_ = false;      // a page written for the photos is loading
  FileAsker askFile_;
  ConditionAsker askCondition_;
  Question ask_;
  std::function<void(const QString&)> message_;
  std::function<void(int)> markTrackPoint_;
};

}  // namespace tnb
