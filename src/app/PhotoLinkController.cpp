/*
 * Keeps the track, the photo display and the stored link list in step while photos are matched to
 * a GPS track by time. Signals from the track and photo controllers either end the current link or
 * lead to OfferLink, whose answer goes to Link and on to ShowLink and Register. The registered
 * list takes another way in: ShowRegisteredLink rebuilds a link from its stored line by scanning
 * the folder and matching again. Both ways leave their result in current_, and the dialogs are
 * reached through replaceable callbacks in which nullopt means the user backed out.
 */
#include "app/PhotoLinkController.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/MainWindow.h"
#include "app/PhotoController.h"
#include "app/TrackController.h"
#include "mapview/MapControlPanel.h"
#include "photos/LinkDialog.h"
#include "photos/LinkEditDialog.h"
#include "photos/PhotoViewer.h"
#include "shell/TopmostDialogs.h"

namespace tnb {
namespace {

QString NotWrittenMessage(const QString& error) {
  return QString::fromUtf8(kLinkListNotWrittenMessage) + (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
}

}  // namespace

PhotoLinkController::PhotoLinkController(MainWindow& window, MapControlPanel& column, TrackController& track,
                                         PhotoController& photos)
    : QObject(&window), window_(window), column_(column), track_(track), photos_(photos) {
  askLink_ = [this](const GpsTrack& t, const FolderPhotoList& p) { return LinkDialog::Ask(t, p, &window_); };
  askTitle_ = [this](const QString& proposed) {
    return AskTextTopmost(&window_, QStringLiteral("登録タイトル名"), QStringLiteral("タイトル名："), proposed);
  };
  askList_ = [this](const QStringList& lines) -> std::optional<LinkListDialog::Choice> {
    const QString path = window_.paths().linkList;
    // The writer holds its own copy of the path, so what the dialog writes while it is open goes
    // to the list file that was current when it opened.
    LinkListDialog dialog(
        lines, [path](const QStringList& kept, QString* error) { return WriteLinkList(path, kept, error); },
        [this](const QString& text) { Message(text); }, &window_);
    KeepOnTop(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
  };
  askEdit_ = [this](const PhotoTrackLink& link) -> std::optional<PhotoTrackLink> {
    LinkEditDialog dialog(link, [this](const QString& text) { Message(text); }, &window_);
    KeepOnTop(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.edited();
  };
  ask_ = [this](const QString& text) {
    return AskTopmost(&window_, text, QMessageBox::Yes | QMessageBox::Close);
  };
  message_ = [this](const QString& text) { InformTopmost(&window_, text); };

  // A new track or a cleared one takes the links with it; "表示クリア―" and "写真解放" take the
  // photos too.
  connect(&track_, &TrackController::trackLoaded, this, [this] {
    EndLinks();
    offerAfterPage_ = true;
  });
  connect(&track_, &TrackController::trackCleared, this, &PhotoLinkController::EndLinks);
  connect(&track_, &TrackController::displayCleared, this, [this] {
    photos_.ForgetPhotos();
    current_ = PhotoTrackLink{};
  });
  connect(&photos_, &PhotoController::released, this, &PhotoLinkController::EndLinks);
  // The offer after a track load waits until its page is shown; a listed folder's page is waited
  // for by the photo list itself.
  connect(&column_, &MapControlPanel::documentComplete, this, [this] {
    if (!offerAfterPage_) return;
    // Cleared before the offer is queued, so later page loads, such as the one at the end of
    // ShowRegisteredLink, do not bring the dialog up again.
    offerAfterPage_ = false;
    // The zero delay lets the page's signal handlers finish before a modal dialog starts its own
    // event loop.
    QTimer::singleShot(0, this, &PhotoLinkController::OfferLink);
  });
  connect(&photos_, &PhotoController::photosListed, this, &PhotoLinkController::OfferLink);
  connect(column_.linkListButton_, &QPushButton::clicked, this, &PhotoLinkController::ShowRegisteredLinks);
  photos_.SetTrackPointMarker([this](int k) { track_.MarkTrackPoint(k); });
}

void PhotoLinkController::EndLinks() {
  photos_.DropLinks();
  if (!track_.track().empty()) track_.SetLinkedPoints({});
  current_ = PhotoTrackLink{};
}

void PhotoLinkController::Message(const QString& text) {
  if (message_) message_(text);
}

void PhotoLinkController::OfferLink() {
  // Two signals lead here, so the guard matters: once photos are linked, a second signal brings no
  // second dialog. The track and the listed photos must also pass LinkCheck together, whichever of
  // them came first.
  if (!photos_.linkedPhotos().isEmpty() || !LinkCheck(track_.track(), photos_.photos())) return;
  if (!askLink_) return;
  const std::optional<LinkParameters> params = askLink_(track_.track(), photos_.photos());
  // Not linked: the photos stay where their own data put them.
  if (params) Link(*params);
}

int PhotoLinkController::Link(const LinkParameters& params) {
  const GpsTrack& track = track_.track();
  // Held by value, so the list stays intact while ShowLink hands it back to the controller it came
  // from.
  const FolderPhotoList folder = photos_.photos();
  const LinkedPhotoList linked = LinkPhotosToTrack(track, folder, params);
  // Leaves before current_ or the title label is touched, so a failed attempt changes nothing on
  // the screen.
  if (linked.photos.isEmpty()) {
    Message(QString::fromUtf8(kLinkNothingLinkedMessage));
    return 0;
  }
  PhotoTrackLink link;
  // The start of the linked time window also serves as the title that Register proposes.
  link.linkDate = LinkDateText(linked.windowStart);
  link.gpxFile = track.file;
  link.photoFolder = folder.folder;
  link.params = params;
  link.linkedCount = QString::number(linked.count());
  link.registered = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
  // Set before the registration question: if the user declines, the link stays current and shown,
  // only without a title.
  current_ = link;
  column_.linkTitleLabel_->clear();
  const int shown = ShowLink(linked, folder);
  // Asked after ShowLink, so the result is already on display. With 12 photos linked and 9 of them
  // on the track, the note is made for 3.
  Register(link, linked.count() - linked.onTrack);
  return shown;
}

// Works on its own copy of the link and hands it to current_ only once the line is in the file.
// Declining the question ends quietly, while backing out of the title prompt is reported. An empty
// title that was confirmed still counts as a title, because only nullopt cancels.
void PhotoLinkController::Register(PhotoTrackLink link, int offTrack) {
  QString question = LinkedQuestion(link.linkedCount.toInt());
  const QString note = OffTrackNote(offTrack);
  if (!note.isEmpty()) question = note + QStringLiteral("\r\n\r\n") + question;
  if (!ask_ || !ask_(question)) return;
  const std::optional<QString> title = askTitle_ ? askTitle_(link.linkDate) : std::nullopt;
  if (!title) {
    Message(QString::fromUtf8(kLinkRegistrationCancelledMessage));
    return;
  }
  link.title = *title;
  QString error;
  if (!AppendLinkList(window_.paths().linkList, link, &error)) {
    Message(NotWrittenMessage(error));
    return;
  }
  current_ = link;
  column_.linkTitleLabel_->setText(link.title);
  column_.linkTitleLabel_->setVisible(true);
}

// Only photos on the track give a point, but the return value counts all linked ones: with 5
// linked and 3 on the track, 3 points are set and 5 is returned.
int PhotoLinkController::ShowLink(const LinkedPhotoList& linked, const FolderPhotoList& folder) {
  QVector<int> points;
  for (const LinkedPhoto& p : linked.photos)
    if (p.onTrack) points << p.matchedPoint;
  track_.SetLinkedPoints(points);
  photos_.ShowLinkedPhotos(folder, linked);
  return linked.count();
}

void PhotoLinkController::ShowRegisteredLinks() {
  const QString path = window_.paths().linkList;
  const LinkListRead read = ReadLinkList(path);
  // A file that is there but was not read is reported as unreadable. One that does not exist falls
  // through to the message for an empty list.
  if (!read.exists && QFileInfo::exists(path)) {
    Message(QStringLiteral("リンクリストを読めません: ") + path);
    return;
  }
  if (read.lines.isEmpty()) {
    Message(QString::fromUtf8(kLinkListEmptyMessage));
    return;
  }
  // Stopped first, so the pictures do not go on changing behind the modal list.
  if (photos_.viewer()) photos_.viewer()->StopSlideShow();
  if (!askList_) return;
  const std::optional<LinkListDialog::Choice> choice = askList_(read.lines);
  if (!choice) return;
  PhotoTrackLink link = ParseLinkLine(choice->line);
  if (choice->action != LinkListDialog::Action::kEdit) {
    ShowRegisteredLink(link);
    return;
  }
  const std::optional<PhotoTrackLink> edited = askEdit_ ? askEdit_(link) : std::nullopt;
  if (!edited) {
    ShowRegisteredLink(link);  // the line stays as it was
    return;
  }
  link = *edited;
  // The edited line carries the number of photos its settings link now; the registration date stays.
  link.linkedCount = QString::number(ShowRegisteredLink(link));
  // The list is read again: the dialog may have deleted lines before the edit was chosen.
  QStringList lines = ReadLinkList(path).lines;
  // The line is found by its whole text, since deletions in the dialog shift positions. Of two
  // identical lines the first is replaced, and if the line is gone nothing is written.
  const qsizetype at = lines.indexOf(choice->line);
  if (at < 0) return;
  lines[at] = FormatLinkLine(link);
  // ShowRegisteredLink stored the link with the count it came with; this puts the recounted one in
  // its place.
  current_ = link;
  QString error;
  if (!WriteLinkList(path, lines, &error))
    Message(NotWrittenMessage(error));
}

int PhotoLinkController::ShowRegisteredLink(const PhotoTrackLink& link) {
  if (QWidget* waiting = window_.waitingPanel()) {
    waiting->show();
    waiting->raise();
  }
  photos_.ForgetPhotos();
  current_ = link;
  column_.linkTitleLabel_->setText(link.title);
  // The track has to be in place before the matching below, which reads it from track_.
  track_.AdoptRegisteredTrack(link.gpxFile);
  const FolderPhotoList folder = RescanPhotoFolder(link.photoFolder);
  const LinkedPhotoList linked = LinkPhotosToTrack(track_.track(), folder, link.params);
  if (!linked.photos.isEmpty()) return ShowLink(linked, folder);
  // Nothing linked: the folder's photos (if it is still there) with their own positions.
  if (!folder.empty()) {
    photos_.ShowFolderList(folder);
  } else {
    window_.SetScreenMode(kMapScreen);
    column_.BuildAndLoadMapPage(true);
  }
  return 0;
}

}  // namespace tnb
