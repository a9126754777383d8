#pragma once
// Photos placed on the GPS track by their shooting times. When a loaded track and a listed photo
// folder cover the same hours, the link dialog (TForm12) is offered; the linked photos are shown on
// the map and in the viewer, and the link can be registered in the link list. "登録済リンクデータ表示"
// lists the registered links (TForm13), shows one again with one click or after editing it
// (TForm14), and deletes lines.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "photos/LinkListDialog.h"
#include "photos/LinkPhotos.h"
#include "photos/PhotoTrackLink.h"

namespace tnb {

class MainWindow;
class MapControlPanel;
class PhotoController;
class TrackController;

class PhotoLinkController : public QObject {
  Q_OBJECT
 public:
  PhotoLinkController(MainWindow& window, MapControlPanel& column, TrackController& track, PhotoController& photos);

  // Dialogs and messages go through these (modal dialogs by default), so that tests can answer them.
  using LinkAsker = std::function<std::optional<LinkParameters>(const GpsTrack&, const FolderPhotoList&)>;
  using TitleAsker = std::function<std::optional<QString>(const QString& proposed)>;
  using ListAsker = std::function<std::optional<LinkListDialog::Choice>(const QStringList& lines)>;
  using EditAsker = std::function<std::optional<PhotoTrackLink>(const PhotoTrackLink& link)>;
  using Question = std::function<bool(const QString& text)>;
  void SetLinkAsker(LinkAsker asker) { askLink_ = std::move(asker); }
  void SetTitleAsker(TitleAsker asker) { askTitle_ = std::move(asker); }
  void SetListAsker(ListAsker asker) { askList_ = std::move(asker); }
  void SetEditAsker(EditAsker asker) { askEdit_ = std::move(asker); }
  void SetQuestion(Question question) { ask_ = std::move(question); }
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  // The link dialog, when the track and the folder's photos meet in time; then the link.
  void OfferLink();
  // Places the listed photos on the track and shows them; then offers to register the link.
  // Returns the number of photos linked.
  int Link(const LinkParameters& params);
  // "登録済リンクデータ表示": the list of registered links, then the chosen one shown (edited first
  // when asked; the edit is written back to the list).
  void ShowRegisteredLinks();
  // Shows a registered link: its track, its folder's photos and the photos linked to the track.
  // Returns the number of photos linked.
  int ShowRegisteredLink(const PhotoTrackLink& link);

  // The link shown (registered or not); empty when none.
  const PhotoTrackLink& currentLink() const { return current_; }

 private:
  void Message(const QString& text);
  // The photos go back to their own positions; the bar loses its photo dots.
  void EndLinks();
  // The registration question (with the note on photos kept off the track), the title, the line.
  void Register(PhotoTrackLink link, int offTrack);
  int ShowLink(const LinkedPhotoList& linked, const FolderPhotoList& folder);

  MainWindow& window_;
  MapControlPanel& column_;
  TrackController& track_;
  PhotoController& photos_;
  PhotoTrackLink current_;
  bool offerAfterPage_ = false;  // a track was loaded: the offer waits for its map page
  LinkAsker askLink_;
  TitleAsker askTitle_;
  ListAsker askList_;
  EditAsker askEdit_;
  Question ask_;
  std::function<void(const QString&)> message_;
};

}  // namespace tnb
