/*
 * Turns a chosen JPEG file into a browsable list of its folder's photos and keeps the map page,
 * the viewer and the application state on the same photo. Selecting a photo scans and sorts its
 * folder, then ShowOnMapAndViewer writes the map page and waits for it; later moves change the
 * cursor and end in ShowCurrentPhoto. Photos linked to a track, while there are any, replace the
 * folder list as what the 1-based cursor counts. The map scripts of the last shown photo are kept,
 * because a freshly loaded or resized page needs them again.
 */
#include "app/PhotoController.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/MainWindow.h"
#include "app/PanoramaController.h"
#include "birdseye/BirdsEyeScreen.h"
#include "mapview/MapBridge.h"
#include "mapview/MapControlPanel.h"
#include "photos/PhotoConditionDialog.h"
#include "photos/PhotoViewer.h"
#include "photos/UprightCopy.h"
#include "render/PanoramaScreen.h"
#include "shell/ProgressPanel.h"
#include "shell/TopmostDialogs.h"
#include "zoomup/ZoomUpScreen.h"

namespace tnb {

namespace {

// The camera marker is parked off Japan while the shown photo has no position.
constexpr char kParkCameraMarker[] = "movMarker_CAM(20,140)";
// How long a new map page is waited for before the first photo is shown.
constexpr int kPageWaitMs = 1000;
// The shooting points within these longitudes can have a panorama.
constexpr float kPanoramaWest = 120, kPanoramaEast = 150;

// A position text the map page takes: the photo's own "#0.000000000" texts, checked as numbers.
bool PositionTexts(const PhotoInfo& info) { return info.latitude.size() >= 6 && info.longitude.size() > 5; }

// Handed to the map page content as its EXIF reader. A missing latitude or longitude becomes the
// text "0", so the position fields are not left empty; a read error is not reported here.
PhotoExifTexts PageExifTexts(const QString& path) {
  const PhotoReadResult r = ReadPhotoInfo(path);
  PhotoExifTexts t{QStringLiteral("0"), QStringLiteral("0"), r.info.dateTime};
  if (!r.info.latitude.isEmpty()) t.lat = r.info.latitude;
  if (!r.info.longitude.isEmpty()) t.lon = r.info.longitude;
  return t;
}

}  // namespace

PhotoController::PhotoController(MainWindow& window, MapControlPanel& column, PanoramaController& panorama)
    : QObject(&window),
      window_(window),
      column_(column),
      panorama_(panorama),
      state_(window.state()),
      viewer_(new PhotoViewer(&window)) {
  askFile_ = [this](const QString& folder) -> std::optional<QString> {
    const QString path = QFileDialog::getOpenFileName(&window_, QStringLiteral("写真ファイル選択"), folder,
                                                      QStringLiteral("*.jpg (*.jpg *.JPG *.jpeg *.JPEG)"));
    // The file dialog returns an empty path when it is cancelled, which ChoosePhoto expects as no
    // value.
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  askCondition_ = [this](const PhotoFolderScan& scan) { return PhotoConditionDialog::Ask(scan, &window_); };
  ask_ = [this](const QString& text) {
    return AskTopmost(&window_, text);
  };
  message_ = [this](const QString& text) { InformTopmost(&window_, text); };
  viewer_->SetJumpBarReader([this](int k) { return JumpBarText(k); });

  connect(column_.photoSelectButton_, &QPushButton::clicked, this, &PhotoController::ChoosePhoto);
  connect(column_.photoReleaseButton_, &QPushButton::clicked, this, &PhotoController::ReleasePhotos);
  // The "写真表示" boxes of the map column and of the three views show and hide the viewer together.
  showChecks_ = {column_.photoShowCheck_, window_.panoramaScreen()->photoShowCheck_,
                 window_.zoomUpScreen()->photoShowCheck_, window_.birdsEyeScreen()->photoShowCheck_};
  for (QCheckBox* check : showChecks_) {
    // Toggling one box copies its state to the other three, even when no photos are listed.
    // SetShowChecks blocks their signals, so this handler does not run again for each of them.
    connect(check, &QCheckBox::toggled, this, [this](bool on) {
      SetShowChecks(on);
      if (list_.empty()) return;
      if (on) viewer_->show();
      else viewer_->hide();  // hiding stops the slide show
      ResizeMapForViewer(on);
    });
  }
  connect(window_.panoramaScreen()->photoReleaseButton_, &QPushButton::clicked, this, &PhotoController::ReleasePhotos);
  connect(&column_, &MapControlPanel::photoMarkerClicked, this, &PhotoController::ShowPhotoAt);
  // A page written for the photos shows the current photo's point once it has loaded; pages written
  // for other reasons (a track) go where their writer sends them.
  connect(&column_, &MapControlPanel::documentComplete, this, [this](bool ok) {
    // The flag is cleared on the first successful load, so a later page written for another
    // purpose does not jump to the photo. A failed load leaves it set.
    if (!ok || !pagePending_) return;
    pagePending_ = false;
    RunPositionScripts();
  });
  connect(viewer_, &PhotoViewer::stepRequested, this, &PhotoController::Step);
  connect(viewer_, &PhotoViewer::jumpRequested, this, &PhotoController::ShowPhotoAt);
  connect(viewer_, &PhotoViewer::backToStartRequested, this, [this] { ShowPhotoAt(cursor_.start); });
  connect(viewer_, &PhotoViewer::panoramaRequested, this, &PhotoController::StartPanoramaFromPhoto);
  connect(viewer_, &PhotoViewer::googleEarthRequested, this, &PhotoController::ShowPhotoInGoogleEarth);
  connect(viewer_, &PhotoViewer::releaseRequested, this, &PhotoController::ReleasePhotos);
  connect(viewer_, &PhotoViewer::closed, this, [this] {
    SetShowChecks(false);
    ResizeMapForViewer(false);
  });
}

// The viewer holds a callback that ends in JumpBarText, so it is deleted while the lists and the
// cursor that callback reads still exist.
PhotoController::~PhotoController() { delete viewer_; }

void PhotoController::SetShowChecks(bool on) {
  for (QCheckBox* check : showChecks_) {
    // Without the blocker, each setChecked that changes a box would emit toggled and start the
    // show/hide handler again.
    const QSignalBlocker block(check);
    check->setChecked(on);
  }
}

// The window is told of the viewer's state on every screen, but the page scripts run only on the
// map screen with photos listed.
void PhotoController::ResizeMapForViewer(bool viewerShown) {
  window_.SetPhotoViewerOpen(viewerShown);
  if (state_.screenMode != kMapScreen || cursor_.count == 0) return;
  // The map's new height reaches the page, which then centres the shown photo's point again.
  column_.bridge()->RunPageScript(QStringLiteral("map.invalidateSize(false)"));
  RunPositionScripts();
}

void PhotoController::Message(const QString& text) {
  if (message_) message_(text);
}

// Empty when the cursor lies outside the list in use. Linked photos are looked up in the folder of
// list_ as well, and no separator is added, so the folder text has to end with one.
QString PhotoController::currentPhotoPath() const {
  const int count = linkedShown() ? static_cast<int>(linked_.size()) : list_.count();
  if (count == 0 || cursor_.current < 1 || cursor_.current > count) return {};
  const QString& name = linkedShown() ? linked_[cursor_.current - 1].name : list_.photos[cursor_.current - 1].name;
  return list_.folder + name;
}

// ---------------------------------------------------------------- choosing

void PhotoController::ChoosePhoto() {
  viewer_->StopSlideShow();
  if (!askFile_) return;
  const std::optional<QString> path = askFile_(state_.photoFolder);
  if (!path || !QFileInfo::exists(*path)) return;
  SelectPhoto(*path);
}

// Runs in the order check, scan, ask, show. The folder is stored before the question, so the next
// file dialog opens there even if the question is cancelled; the list itself is replaced only
// after an answer and a non-empty result.
void PhotoController::SelectPhoto(const QString& path) {
  if (!IsPhotoFileName(path)) {
    Message(QString::fromUtf8(kNotJpegMessage));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ProgressPanel* progress = window_.progressPanel();
  const PhotoFolderScan scan = ScanPhotoFolder(path, [progress](int done, int total) {
    if (!progress) return;
    // Whole percent by integer division: 30 of 120 files gives 25.
    progress->ShowProgress(done * 100 / total);
    progress->repaint();  // the scan holds the event loop: paint the bar now
  });
  if (progress) progress->ShowProgress(-1);
  QApplication::restoreOverrideCursor();
  state_.photoFolder = scan.folder;
  column_.photoFolderLabel_->setText(scan.folder);
  if (scan.limited) Message(PhotoLimitMessage());
  // Also stays without a value when the scan found no photos or no asker is set; both cases then
  // end like a cancelled question.
  std::optional<bool> sameDay;
  if (!scan.all.isEmpty() && askCondition_) sameDay = askCondition_(scan);
  if (!sameDay) return;  // cancelled: the photos shown before stay
  FolderPhotoList list = SortedPhotoList(scan, *sameDay);
  if (list.empty()) return;
  // Set before the page is built. ShowCurrentPhoto puts it back to 0 as soon as a photo's picture
  // could be loaded.
  if (scan.outsideJapan) state_.outsideJapan = kOutsideJapanByTrack;
  ShowFolderList(std::move(list));
  emit photosListed();
}

void PhotoController::ShowFolderList(FolderPhotoList list) {
  viewer_->StopSlideShow();
  list_ = std::move(list);
  // Links from an earlier track must go before the cursor is set, since linkedShown() decides
  // which list the cursor indexes.
  linked_.clear();
  column_.pageContent().linkedPhotos.clear();
  // A startIndex of 0 means no chosen photo. With 10 photos and startIndex 4 the cursor starts at
  // 4 and the step of +1 shows photo 5; with startIndex 0 it starts at 1 and is not moved.
  const int start = std::max(1, list_.startIndex);
  cursor_ = PhotoCursor{list_.count(), start, start, false};
  // The viewer starts at the photo after the chosen one in time; without a chosen photo, at the first.
  ShowOnMapAndViewer(list_.startIndex > 0 ? +1 : 0);
}

// An empty link list changes nothing. The folder list is replaced too, because it supplies the
// path for the linked names and is what DropLinks falls back to.
void PhotoController::ShowLinkedPhotos(FolderPhotoList folder, const LinkedPhotoList& linked) {
  if (linked.photos.isEmpty()) return;
  viewer_->StopSlideShow();
  list_ = std::move(folder);
  linked_ = linked.photos;
  cursor_ = PhotoCursor{static_cast<int>(linked_.size()), 1, 1, true};
  MapPageContent& content = column_.pageContent();
  content.linkedPhotos.clear();
  for (const LinkedPhoto& p : linked_) {
    // Photos without a position are passed on with 0, 0 rather than left out, so the page's list
    // keeps the same order and numbering as linked_ and the cursor.
    content.linkedPhotos.push_back({p.name, p.hasPosition ? p.lat : 0.0f, p.hasPosition ? p.lon : 0.0f, p.time});
  }
  ShowOnMapAndViewer(0);
}

// Expects the lists, the cursor and the page's linked photos to be set already. The page is loaded
// before the first photo is shown, so that its map scripts find a page to run in.
void PhotoController::ShowOnMapAndViewer(int firstStep) {
  column_.photoFolderLabel_->setText(list_.folder);
  window_.SetScreenMode(kMapScreen);
  // A viewer that is already visible keeps the place and size it has.
  if (!viewer_->isVisible()) viewer_->setGeometry(window_.PhotoViewerGeometry());
  ViewContent view = window_.viewContent();
  view.photosListed = true;
  view.photoViewerOpen = true;
  view.linkedPhotos = linkedShown();
  window_.SetViewContent(view);
  SetShowChecks(true);
  ShowPageContent();
  WaitForPage();
  StepPhoto(cursor_, firstStep);
  ShowCurrentPhoto();
  viewer_->StartSlideShow();
}

// The cursor returns to the chosen photo itself, without the step to the next one that
// ShowFolderList makes. If the folder list is empty as well, the viewer is stopped and hidden.
void PhotoController::DropLinks() {
  if (linked_.isEmpty()) return;
  linked_.clear();
  column_.pageContent().linkedPhotos.clear();
  if (markTrackPoint_) markTrackPoint_(0);
  const int start = std::max(1, list_.startIndex);
  cursor_ = PhotoCursor{list_.count(), start, start, false};
  if (list_.empty()) {
    viewer_->StopSlideShow();
    viewer_->hide();
    SetPhotosListed(false);
    return;
  }
  ShowCurrentPhoto();
}

// Resets everything that could bring a photo back: the zero cursor count makes stepping, jumping
// and the position scripts do nothing, and clearing pagePending_ keeps a page still loading from
// being treated as the photos' page.
void PhotoController::ForgetPhotos() {
  viewer_->StopSlideShow();
  viewer_->hide();
  list_ = FolderPhotoList{};
  linked_.clear();
  cursor_ = PhotoCursor{};
  shown_ = PhotoInfo{};
  positionScripts_.clear();
  pagePending_ = false;
  column_.photoFolderLabel_->clear();
  MapPageContent& content = column_.pageContent();
  content.folderPhotos.clear();
  content.linkedPhotos.clear();
  if (markTrackPoint_) markTrackPoint_(0);
  SetPhotosListed(false);
}

void PhotoController::WaitForPage() {
  // The first photo's point is shown on the new page: wait for it a moment.
  QEventLoop loop;
  // The loop is the timer's context object, so a timer that has not fired yet is dropped when the
  // loop goes out of scope.
  QTimer::singleShot(kPageWaitMs, &loop, &QEventLoop::quit);
  // Ends the wait on a failed load too. If the time runs out first, pagePending_ is still set and
  // the constructor's handler runs the scripts when the page does arrive.
  const auto conn = connect(&column_, &MapControlPanel::documentComplete, &loop, &QEventLoop::quit);
  // User input is held back, so no click can choose or release photos in the middle of
  // ShowOnMapAndViewer.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  disconnect(conn);
  if (QWidget* waiting = window_.waitingPanel()) waiting->hide();
}

void PhotoController::SetPhotosListed(bool listed) {
  ViewContent view = window_.viewContent();
  view.photosListed = listed;
  view.photoViewerOpen = listed;
  if (!listed) view.linkedPhotos = false;
  window_.SetViewContent(view);
}

void PhotoController::ShowPageContent() {
  MapPageContent& content = column_.pageContent();
  content.folderPhotos.clear();
  for (const FolderPhoto& p : list_.photos) content.folderPhotos << p.name;
  content.photoFolder = list_.folder;
  content.exifReader = PageExifTexts;
  // Set before the load starts, so that its completion is recognised however early it comes.
  pagePending_ = true;
  column_.BuildAndLoadMapPage(true);
}

// ---------------------------------------------------------------- showing

void PhotoController::Step(int delta) {
  if (cursor_.count == 0) return;
  StepPhoto(cursor_, delta);
  ShowCurrentPhoto();
}

void PhotoController::ShowPhotoAt(int index) {
  if (index < 1 || index > cursor_.count) return;
  cursor_.current = index;
  ShowCurrentPhoto();
}

// Reads the file afresh each time, applies the link's position, then updates the map and last the
// viewer. If the file no longer exists it returns at once and the previous photo stays on screen.
void PhotoController::ShowCurrentPhoto() {
  const QString path = currentPhotoPath();
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  const PhotoReadResult read = ReadPhotoInfo(path);
  shown_ = read.info;
  const LinkedPhoto* link = linkedShown() ? &linked_[cursor_.current - 1] : nullptr;
  if (link) {
    // A linked photo stands where the link put it.
    shown_.hasPosition = link->hasPosition;
    shown_.lat = link->lat;
    shown_.lon = link->lon;
    // Nine decimals, so 35.5 becomes "35.500000000". Without a position the text is empty, which
    // PositionTexts refuses, and the camera marker is parked.
    shown_.latitude = link->hasPosition ? QString::number(static_cast<double>(link->lat), 'f', 9) : QString();
    shown_.longitude = link->hasPosition ? QString::number(static_cast<double>(link->lon), 'f', 9) : QString();
  }
  QString picturePath = path;
  if (NeedsUprightCopy(shown_.orientation)) {
    const QString copy = window_.paths().tempPicture;
    // If the copy cannot be written, the original is shown unrotated. The name and size given to
    // the viewer come from the original in either case.
    if (MakeUprightCopy(path, shown_.orientation, copy).written) picturePath = copy;
  }
  PhotoViewer::Shown s;
  s.picture = QImage(picturePath);
  s.info = shown_;
  s.fileName = QFileInfo(path).fileName();
  s.fileBytes = QFileInfo(path).size();
  s.cursor = cursor_;
  // Both limits are included: a photo at longitude 138.7 qualifies, one at 151 does not. Latitude
  // is not tested.
  s.canDrawPanorama = shown_.hasPosition && shown_.lon >= kPanoramaWest && shown_.lon <= kPanoramaEast;
  // Leaves before the map, the track mark and the viewer are touched, so they stay on the previous
  // photo.
  if (s.picture.isNull()) {
    Message(read.error.isEmpty() ? QStringLiteral("画像を読めません: ") + s.fileName : read.error);
    return;
  }

  state_.outsideJapan = 0;
  if (markTrackPoint_) markTrackPoint_(link ? link->matchedPoint : 0);
  if (PositionTexts(shown_)) {
    positionScripts_ = {(link ? QStringLiteral("movMap(%1,%2)") : QStringLiteral("GotoLatLng(%1,%2)")).arg(shown_.latitude, shown_.longitude),
                        QStringLiteral("movMarker_CAM(%1,%2)").arg(shown_.latitude, shown_.longitude)};
    // Makes the shooting point the picked point, which StartPanoramaFromPhoto relies on: it passes
    // on no position, just the direction.
    column_.PickPhotoPoint(shown_.lat, shown_.lon, shown_.latitude, shown_.longitude, s.fileName);
  } else {
    positionScripts_ = {QString::fromLatin1(kParkCameraMarker)};
    column_.ClearPhotoPoint();
  }
  RunPositionScripts();
  viewer_->ShowPhoto(s);
  // A viewer hidden with the box off stays hidden while photos are chosen by their map markers.
  if (column_.photoShowCheck_->isChecked() && !viewer_->isVisible()) viewer_->show();
}

void PhotoController::RunPositionScripts() {
  if (cursor_.count == 0) return;
  for (const QString& script : positionScripts_) column_.bridge()->RunPageScript(script);
}

// Bar position 1 is the start photo. With 10 photos and start 4, k = 7 gives photo 10 and k = 8
// gives 11, which wraps to photo 1. The clamp keeps any other k inside the list.
QString PhotoController::JumpBarText(int k) const {
  if (cursor_.count == 0) return {};
  int index = k + cursor_.start - 1;
  if (index > cursor_.count) index -= cursor_.count;
  index = std::clamp(index, 1, cursor_.count);
  return FormatPhotoDateTime(linkedShown() ? linked_[index - 1].time : list_.photos[index - 1].time);
}

// ---------------------------------------------------------------- actions

void PhotoController::StartPanoramaFromPhoto() {
  std::optional<float> direction;
  if (!shown_.direction.isEmpty()) direction = shown_.direction.toFloat();
  panorama_.StartFromPhotoPoint(direction);
}

QString PhotoController::ShowPhotoInGoogleEarth() {
  if (!shown_.hasPosition) return {};
  return column_.ShowPhotoPointInGoogleEarth(shown_.latitude, shown_.longitude, shown_.direction);
}

// Without a question function it goes ahead unasked. The photos are forgotten and released() is
// emitted before the page is built, so the new page is written from content that no longer holds
// them.
void PhotoController::ReleasePhotos() {
  if (ask_ && !ask_(QStringLiteral("写真表示を中止しますか？"))) return;
  ForgetPhotos();
  state_.outsideJapan = 0;
  window_.SetScreenMode(kMapScreen);
  emit released();
  column_.BuildAndLoadMapPage(true);
}

}  // namespace tnb
