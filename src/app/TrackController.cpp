/*
 * Keeps one loaded GPS track and what shows it in step: the map page's content, the bar and small
 * views, and the window's record of what is on view. A chosen or dropped file replaces the track,
 * refreshes the views and then has the map page rewritten; the pan to its first point waits behind
 * a flag until the new page reports that it has loaded. Clearing empties the same places again.
 * Links to photos are indices into the current track, so they are dropped whenever the track is
 * replaced or cleared.
 */
#include "app/TrackController.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>

#include "app/MainWindow.h"
#include "geo/Numeric.h"
#include "gps/GpxReader.h"
#include "gps/TrackDisplay.h"
#include "photos/PhotoFolder.h"
#include "mapview/MapBridge.h"
#include "mapview/MapControlPanel.h"

namespace tnb {

namespace {

QString GotoScript(const TrackPoint& p) {
  return QStringLiteral("GotoLatLng(%1,%2)")
      .arg(FormatGeneral(static_cast<double>(p.lat)), FormatGeneral(static_cast<double>(p.lon)));
}

// Time and position are copied without the elevation. The order is kept, so an index into the
// track is also an index into the page's points.
QVector<MapTrackPoint> PagePoints(const GpsTrack& track) {
  QVector<MapTrackPoint> points;
  points.reserve(track.count());
  for (const TrackPoint& p : track.points) points.push_back({p.time, p.lat, p.lon});
  return points;
}

}  // namespace

TrackController::TrackController(MainWindow& window, MapControlPanel& column, TrackDisplay& display)
    : QObject(&window), window_(window), column_(column), display_(display), state_(window.state()) {
  askFile_ = [this](const QString& folder) -> std::optional<QString> {
    const QString path = QFileDialog::getOpenFileName(&window_, QStringLiteral("GPS ファイル選択"), folder,
                                                      QStringLiteral("GPXファイル (*.gpx *.GPX)"));
    // Qt returns an empty string for a cancelled dialog; it becomes an empty optional here.
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  message_ = [this](const QString& text) {
    QMessageBox::information(&window_, QStringLiteral("メッセージ"), text);
  };
  connect(column_.gpsFileButton_, &QPushButton::clicked, this, &TrackController::ChooseTrackFile);
  connect(column_.trackClearButton_, &QPushButton::clicked, this, &TrackController::ClearTrack);
  connect(column_.clearDisplayButton_, &QPushButton::clicked, this, &TrackController::ClearDisplay);
  connect(&display_, &TrackDisplay::pointPressed, this, &TrackController::GoToTrackPoint);
  // The distance texts of the points come with the map page written for the track.
  connect(&column_, &MapControlPanel::pageOpened, this,
          [this] { display_.SetDistanceTexts(column_.trackDistanceTexts()); });
  // The page is rebuilt for a new track: the pan to its first point waits until that page is there.
  connect(&column_, &MapControlPanel::documentComplete, this, [this](bool ok) {
    // A failed load leaves the flag set, so the pan waits for the next page that loads. After a
    // success it is dropped, and later pages do not move the map.
    if (!ok || !panToFirstPoint_) return;
    panToFirstPoint_ = false;
    // The track may have been cleared while its page was loading, and first() must not be called
    // on an empty list.
    if (!track_.empty()) column_.bridge()->RunPageScript(GotoScript(track_.points.first()));
  });
}

void TrackController::Message(const QString& text) {
  if (message_) message_(text);
}

void TrackController::ChooseTrackFile() {
  if (!askFile_) return;
  const std::optional<QString> path = askFile_(state_.gpxFolder);
  // A cancelled dialog changes nothing: the track shown stays.
  if (!path || !QFileInfo::exists(*path)) return;
  LoadTrackFile(*path);
}

// The switch to the map screen comes before the reading, so it stays even when the file gives no
// point.
bool TrackController::LoadTrackFile(const QString& path) {
  if (state_.screenMode != kMapScreen) window_.SetScreenMode(kMapScreen);
  const GpxLoadResult load = LoadGpxFile(path);
  if (load.read.track.empty()) {
    // Nothing to show: the track shown before (if any) stays with its views.
    Message(load.message);
    return false;
  }
  if (!load.message.isEmpty()) Message(load.message);  // read up to a fault: the points read are shown
  // The track is replaced before ShowTrackOnMap, which reads the member, and the old links go
  // because they index the previous track.
  track_ = load.read.track;
  linkedPoints_.clear();
  // The value is assigned afresh, so a track inside Japan clears what an earlier track left here.
  state_.outsideJapan = load.read.outsideJapan ? kOutsideJapanByTrack : 0;
  // ChooseTrackFile opens its next dialog in this folder.
  state_.gpxFolder = track_.folder;
  ShowTrackOnMap();
  column_.gpxFileLabel_->setText(QFileInfo(track_.file).fileName());
  const TrackPoint& first = track_.points.first();
  panToFirstPoint_ = true;
  column_.PickTrackPoint(first.lat, first.lon, first.elevation);
  emit trackLoaded();
  return true;
}

// Unlike LoadTrackFile, a failed read here replaces the track shown before. The remembered folder
// stays as it was, and trackLoaded is not emitted.
bool TrackController::AdoptRegisteredTrack(const QString& path) {
  const GpxLoadResult load = ReadGpxTrack(path);
  track_ = load.read.track;
  linkedPoints_.clear();
  // A read without points may still have filled other fields, so the whole track is reset.
  if (track_.empty()) track_ = GpsTrack{};
  state_.outsideJapan = load.read.outsideJapan ? kOutsideJapanByTrack : 0;
  ShowTrackViews();
  column_.gpxFileLabel_->setText(track_.empty() ? QString() : QFileInfo(track_.file).fileName());
  return !track_.empty();
}

void TrackController::OpenDroppedFile(const QString& path) {
  // The suffix is the part after the last dot, in any case: "walk.old.gpx" is loaded,
  // "walk.gpx.bak" is refused.
  if (QFileInfo(path).suffix().toUpper().contains(QStringLiteral("GPX"))) {
    LoadTrackFile(path);
    return;
  }
  Message(QString::fromUtf8(kDropUnsupportedMessage));
}

// The page content has to be filled first, because the page is built from it.
void TrackController::ShowTrackOnMap() {
  ShowTrackViews();
  column_.BuildAndLoadMapPage(true);
}

void TrackController::ShowTrackViews() {
  MapPageContent& content = column_.pageContent();
  content.track = PagePoints(track_);
  content.linkedPhotos.clear();
  SetTrackContent(track_.count());
  if (track_.empty()) display_.Clear();
  else display_.ShowTrack(&track_, linkedPoints_);
}

void TrackController::SetTrackContent(int trackPoints) {
  // The links to photos go with the track; a listed photo folder stays.
  ViewContent view = window_.viewContent();
  view.trackPoints = trackPoints;
  view.linkedPhotos = false;
  window_.SetViewContent(view);
}

void TrackController::ClearTrack() {
  // An empty track also ends here, so no page is rebuilt and trackCleared is not emitted.
  if (track_.count() < kSmallestClearableTrack) return;
  track_ = GpsTrack{};
  linkedPoints_.clear();
  MapPageContent& content = column_.pageContent();
  content.track.clear();
  content.linkedPhotos.clear();
  column_.BuildAndLoadMapPage(true);
  SetTrackContent(0);
  display_.Clear();
  column_.gpxFileLabel_->clear();
  emit trackCleared();
}

void TrackController::ClearDisplay() {
  track_ = GpsTrack{};
  linkedPoints_.clear();
  MapPageContent& content = column_.pageContent();
  content.track.clear();
  content.linkedPhotos.clear();
  content.folderPhotos.clear();
  ViewContent view = window_.viewContent();
  view.trackPoints = 0;
  view.linkedPhotos = false;
  view.photosListed = false;
  window_.SetViewContent(view);
  display_.Clear();
  column_.gpxFileLabel_->clear();
  // The signal goes out before the page is built, so directly connected receivers have finished by
  // then.
  emit displayCleared();
  column_.BuildAndLoadMapPage();
}

void TrackController::GoToTrackPoint(int k) {
  // Points count from 1: in a track of 3 points, 1 to 3 are taken as elements 0 to 2, and 0 or 4
  // is ignored.
  if (k < 1 || k > track_.count()) return;
  column_.bridge()->RunPageScript(GotoScript(track_.points[k - 1]));
}

void TrackController::MarkTrackPoint(int k) { display_.MarkPoint(k); }

void TrackController::SetLinkedPoints(const QVector<int>& points) {
  linkedPoints_ = points;
  display_.SetLinkedPoints(linkedPoints_);
}

}  // namespace tnb
