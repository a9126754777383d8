#pragma once
// Loads and clears the GPS track for the main window: the "GPS ファイル選択" button with its file
// dialog, GPX files dropped on the window, "軌跡クリアー" and "表示クリア―". It owns the loaded track,
// hands it to the map page and draws the GPS bar, the small track map and the profile; pressing the
// bar pans the map to the point pressed.
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "core/AppState.h"
#include "gps/GpsTrack.h"

namespace tnb {

class MainWindow;
class MapControlPanel;
class TrackDisplay;

class TrackController : public QObject {
  Q_OBJECT
 public:
  TrackController(MainWindow& window, MapControlPanel& column, TrackDisplay& display);

  // Dialogs and messages go through these (modal dialogs by default), so that tests can answer them.
  // The file asker gets the folder to open in (empty: none) and gives the chosen file or nothing.
  using FileAsker = std::function<std::optional<QString>(const QString& folder)>;
  void SetFileAsker(FileAsker asker) { askFile_ = std::move(asker); }
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  // "GPS ファイル選択" (Button9): the file dialog, then LoadTrackFile.
  void ChooseTrackFile();
  // Reads a GPX file and shows it: the map page with the track, the bar and the small views, the
  // first point as the picked point. A file that gives no point keeps the track shown before.
  // False when nothing was loaded (the user has been told why).
  bool LoadTrackFile(const QString& path);
  // A file dropped on the window that is not a photo (the first one of a drop): a GPX file is loaded
  // like a chosen one; anything else is refused with a message.
  void OpenDroppedFile(const QString& path);
  // "軌跡クリアー" (Button37): a track of more than 5 points is removed from the map and the views.
  void ClearTrack();
  // "表示クリア―" (Button5): the track and the photos are removed from the map.
  void ClearDisplay();
  // The bar was pressed on track point k: the map pans there.
  void GoToTrackPoint(int k);
  // The track of a registered photo link (read without the extension check or any message): the
  // track, its bar and small views; the map page is built by the caller with the linked photos.
  // An unreadable or missing file leaves no track. Returns whether points were read.
  bool AdoptRegisteredTrack(const QString& path);

  const GpsTrack& track() const { return track_; }
  // The track points of the linked photos (the bar's dots); redraws the bar.
  void SetLinkedPoints(const QVector<int>& points);
  // Marks the shown linked photo's track point on the bar (0: no mark).
  void MarkTrackPoint(int k);

  // Tracks that "軌跡クリアー" leaves alone have at most this many points.
  static constexpr int kSmallestClearableTrack = 6;

 signals:
  void trackLoaded();     // a chosen or dropped file was loaded and shown
  void trackCleared();    // "軌跡クリアー" removed the track
  void displayCleared();  // "表示クリア―" removed the track and the photos

 private:
  void Message(const QString& text);
  void ShowTrackOnMap();
  void ShowTrackViews();
  void SetTrackContent(int trackPoints);

  MainWindow& window_;
  MapControlPanel& column_;
  TrackDisplay& display_;
  AppState& state_;
  GpsTrack track_;
  QVector<int> linkedPoints_;
  bool panToFirstPoint_ = false;  // once the page written for a new track has loaded
  FileAsker askFile_;
  std::function<void(const QString&)> message_;
};

}  // namespace tnb
