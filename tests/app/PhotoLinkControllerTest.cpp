// Photos placed on a GPS track in the main window: the link offered when a track and a photo
// folder meet in time, the linked photos on the map, the GPS bar and in the viewer, registering
// the link, showing a registered link again (as it is, or edited), and what ends the links.
// Photos and tracks are written by the tests (exiftool writes the EXIF data).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/PhotoController.h"
#include "app/PhotoLinkController.h"
#include "app/TrackController.h"
#include "birdseye/BirdsEyeScreen.h"
#include "render/PanoramaScreen.h"
#include "zoomup/ZoomUpScreen.h"
#include "gps/GpsBarView.h"
#include "gps/TrackDisplay.h"
#include "mapview/MapControlPanel.h"
#include "photos/PhotoViewer.h"
#include "support/DataFolder.h"
#include "support/GpxFixture.h"
#include "support/PhotoFixture.h"
#include "support/TestApplication.h"

namespace tnb {
namespace {

// Seven track points, 01:00 to 02:00 UTC on 2019-10-05 (10:00 to 11:00 in Japan), every ten
// minutes, each 0.01° north and east of the one before.
QByteArray Track() {
  QByteArray body = "<trk><trkseg>";
  for (int i = 0; i < 7; ++i) {
    const QByteArray lat = QByteArray::number(35.30 + 0.01 * i, 'f', 6);
    const QByteArray lon = QByteArray::number(138.70 + 0.01 * i, 'f', 6);
    const QByteArray time = QStringLiteral("2019-10-05T%1:%2:00Z")
                                .arg(1 + i / 6, 2, 10, QLatin1Char('0'))
                                .arg(i % 6 * 10, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    body += test::Trkpt(lat, lon, "1500", time);
  }
  return test::Gpx11(body + "</trkseg></trk>");
}

// With the camera on Japan time, no correction and one extra hour (photos from 08:00 to 13:00):
const test::CameraPhoto kPhotos[] = {
    {"p1.jpg", "2019:10:05 10:05:00", "", ""},            // between points 1 and 2: their midpoint
    {"p2.jpg", "2019:10:05 10:30:00", "", ""},            // on point 4
    {"p3.jpg", "2019:10:05 12:30:00", "35.20", "138.60"}, // 90 minutes after the track: its own position
    {"p4.jpg", "2019:10:05 14:00:00", "", ""},            // too late: not linked
    {"p5.jpg", "2019:10:05 09:00:00", "", ""},            // an hour before the track: no position
};

class PhotoLinkControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    if (test::ExifToolPath().isEmpty()) GTEST_SKIP() << "exiftool is not installed";
    ASSERT_TRUE(data.WriteRefusingServices());
    QString error;
    ASSERT_TRUE(test::WriteCameraPhotos(photos.path(), {std::begin(kPhotos), std::end(kPhotos)}, &error))
        << error.toStdString();
    gpx = photos.path() + "/walk.gpx";
    ASSERT_TRUE(test::WriteBytes(gpx, Track()));

    ASSERT_TRUE(QDir().mkpath(root.path() + "/Tenbora/bin"));
    ASSERT_TRUE(QFile::link(QDir(data.root()).absolutePath(), root.path() + "/Tenbora/TNB_DATA"));
    window = std::make_unique<MainWindow>(root.path() + "/Tenbora/bin/");
    ASSERT_TRUE(window->dataFolderFound());
    column = window->findChild<MapControlPanel*>();
    column->SetElevationTimeoutMs(500);
    const auto sink = [this](const QString& m) { messages << m; };
    column->SetMessageSink(sink);
    tracks = window->trackController();
    tracks->SetMessageSink(sink);
    photoCtl = window->photoController();
    photoCtl->SetMessageSink(sink);
    photoCtl->SetConditionAsker([](const PhotoFolderScan&) -> std::optional<bool> { return false; });
    photoCtl->SetQuestion([](const QString&) { return true; });
    links = window->photoLinkController();
    ASSERT_NE(links, nullptr);
    links->SetMessageSink(sink);
    links->SetLinkAsker([this](const GpsTrack& t, const FolderPhotoList& p) {
      offers << QStringLiteral("%1 points, %2 photos").arg(t.count()).arg(p.count());
      return linkAnswer;
    });
    links->SetQuestion([this](const QString& q) {
      questions << q;
      return registerAnswer;
    });
    links->SetTitleAsker([this](const QString& proposed) {
      proposedTitles << proposed;
      return titleAnswer;
    });
    links->SetListAsker([this](const QStringList& lines) {
      listed << lines;
      return listAnswer;
    });
    links->SetEditAsker([this](const PhotoTrackLink& link) {
      edited << link;
      return editAnswer;
    });
    window->resize(1384, 830);
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (photoCtl && photoCtl->viewer()) photoCtl->viewer()->StopSlideShow();
  }

  // Loads the track and waits for the offer that follows its page.
  void LoadTrack() {
    ASSERT_TRUE(tracks->LoadTrackFile(gpx));
    QSignalSpy done(column, &MapControlPanel::documentComplete);
    if (done.isEmpty()) done.wait(5000);
    QCoreApplication::processEvents();
  }
  void ChoosePhotos() { photoCtl->SelectPhoto(photos.path() + "/p2.jpg"); }
  QStringList LinkedNames() const {
    QStringList names;
    for (const LinkedPhoto& p : photoCtl->linkedPhotos()) names << p.name;
    return names;
  }
  QStringList ListFile() const { return ReadLinkList(window->paths().linkList).lines; }

  test::DataFolder data;
  QTemporaryDir root, photos;
  QString gpx;
  std::unique_ptr<MainWindow> window;
  MapControlPanel* column = nullptr;
  TrackController* tracks = nullptr;
  PhotoController* photoCtl = nullptr;
  PhotoLinkController* links = nullptr;
  QStringList messages, questions, proposedTitles, offers;
  QVector<QStringList> listed;
  QVector<PhotoTrackLink> edited;
  std::optional<LinkParameters> linkAnswer = LinkParameters{9, 0, 1};
  bool registerAnswer = true;
  std::optional<QString> titleAnswer = QStringLiteral("秋の山, 北岳");
  std::optional<LinkListDialog::Choice> listAnswer;
  std::optional<PhotoTrackLink> editAnswer;
};

TEST_F(PhotoLinkControllerTest, TrackThenPhotosAreLinkedShownAndRegistered) {
  LoadTrack();
  EXPECT_TRUE(offers.isEmpty());  // no photos yet
  ChoosePhotos();
  ASSERT_EQ(offers, QStringList{"7 points, 5 photos"});

  // Linked in time order; the late photo is left out.
  EXPECT_EQ(LinkedNames(), (QStringList{"p5.jpg", "p1.jpg", "p2.jpg", "p3.jpg"}));
  const QVector<LinkedPhoto>& linked = photoCtl->linkedPhotos();
  EXPECT_FALSE(linked[0].hasPosition);
  EXPECT_NEAR(linked[1].lat, 35.305f, 1e-5);
  EXPECT_NEAR(linked[1].lon, 138.705f, 1e-5);
  EXPECT_EQ(linked[1].matchedPoint, 1);
  EXPECT_NEAR(linked[2].lat, 35.33f, 1e-5);
  EXPECT_TRUE(linked[3].hasPosition && !linked[3].onTrack);
  EXPECT_NEAR(linked[3].lat, 35.20f, 1e-5);

  // The map, the column and the viewer show the linked photos.
  EXPECT_TRUE(window->viewContent().linkedPhotos);
  EXPECT_EQ(column->pageContent().linkedPhotos.size(), 4);
  EXPECT_TRUE(column->clearDisplayButton_->isVisible());
  EXPECT_FALSE(column->photoSelectButton_->isVisible());
  EXPECT_EQ(photoCtl->cursor().current, 1);
  EXPECT_TRUE(photoCtl->cursor().linked);
  photoCtl->Step(+1);  // p1: its point on the track becomes the picked point and is marked on the bar
  EXPECT_TRUE(column->latitudeMemo_->text().startsWith("35.305"));
  GpsBarView* bar = window->findChild<TrackDisplay*>()->bar();
  EXPECT_TRUE(bar->pressMark_->isVisible());
  photoCtl->Step(-1);  // p5 has no position: no mark
  EXPECT_FALSE(bar->pressMark_->isVisible());

  // The question names the photos kept off the track, then registration with the proposed date.
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("2 点の画像は軌跡のどの点からも30分以上離れている")));
  EXPECT_TRUE(questions[0].endsWith(LinkedQuestion(4)));
  EXPECT_EQ(proposedTitles, QStringList{"2019/10/05"});
  const QStringList lines = ListFile();
  ASSERT_EQ(lines.size(), 1);
  const PhotoTrackLink link = ParseLinkLine(lines[0]);
  EXPECT_EQ(link.title, QStringLiteral("秋の山, 北岳"));  // the comma does not shift the fields
  EXPECT_EQ(link.linkDate, "2019/10/05");
  EXPECT_EQ(QFileInfo(link.gpxFile), QFileInfo(gpx));
  EXPECT_EQ(link.photoFolder, photos.path() + "/");
  EXPECT_EQ(link.params, (LinkParameters{9, 0, 1}));
  EXPECT_EQ(link.linkedCount, "4");
  EXPECT_EQ(link.registered, QDate::currentDate().toString("yyyy/MM/dd"));
  EXPECT_EQ(column->linkTitleLabel_->text(), QStringLiteral("秋の山, 北岳"));

  // The views' "写真表示" boxes hide and show the viewer with the map column's box.
  QCheckBox* panoramaCheck = window->panoramaScreen()->photoShowCheck_;
  ASSERT_TRUE(panoramaCheck->isChecked());
  panoramaCheck->setChecked(false);
  EXPECT_FALSE(photoCtl->viewer()->isVisible());
  EXPECT_FALSE(column->photoShowCheck_->isChecked());
  EXPECT_FALSE(window->zoomUpScreen()->photoShowCheck_->isChecked());
  window->birdsEyeScreen()->photoShowCheck_->setChecked(true);
  EXPECT_TRUE(photoCtl->viewer()->isVisible());
  EXPECT_TRUE(panoramaCheck->isChecked());
}

TEST_F(PhotoLinkControllerTest, NotLinkingNothingToLinkAndDecliningRegistration) {
  // "リンクしないで表示": the folder's photos with their own positions.
  linkAnswer.reset();
  ChoosePhotos();
  LoadTrack();
  ASSERT_EQ(offers.size(), 1);
  EXPECT_TRUE(photoCtl->linkedPhotos().isEmpty());
  EXPECT_EQ(photoCtl->photos().count(), 5);

  // A camera twelve hours off links nothing.
  EXPECT_EQ(links->Link(LinkParameters{-12, 0, 1}), 0);
  EXPECT_EQ(messages.last(), QString::fromUtf8(kLinkNothingLinkedMessage));
  EXPECT_TRUE(photoCtl->linkedPhotos().isEmpty());

  // Linked, but not registered; then registered without a title.
  registerAnswer = false;
  EXPECT_EQ(links->Link(LinkParameters{9, 0, 1}), 4);
  EXPECT_TRUE(proposedTitles.isEmpty());
  registerAnswer = true;
  titleAnswer.reset();
  links->Link(LinkParameters{9, 0, 1});
  EXPECT_EQ(messages.last(), QString::fromUtf8(kLinkRegistrationCancelledMessage));
  EXPECT_FALSE(QFileInfo::exists(window->paths().linkList));

  // No list yet.
  column->linkListButton_->click();
  EXPECT_EQ(messages.last(), QString::fromUtf8(kLinkListEmptyMessage));
  EXPECT_TRUE(listed.isEmpty());

  // A list that cannot be written (here a folder in its place) is reported, not taken as done.
  ASSERT_TRUE(QDir().mkpath(window->paths().linkList));
  titleAnswer = QStringLiteral("title");
  EXPECT_EQ(links->Link(LinkParameters{9, 0, 1}), 4);
  EXPECT_TRUE(messages.last().startsWith(QString::fromUtf8(kLinkListNotWrittenMessage))) << messages.last().toStdString();
  EXPECT_TRUE(QFileInfo(window->paths().linkList).isDir());
  EXPECT_TRUE(column->linkTitleLabel_->text().isEmpty());
}

TEST_F(PhotoLinkControllerTest, NewTrackClearedTrackAndClearedDisplayEndTheLinks) {
  LoadTrack();
  ChoosePhotos();
  ASSERT_EQ(photoCtl->linkedPhotos().size(), 4);

  // A new track: the links go, the folder's photos stay, and the link is offered again.
  registerAnswer = false;
  LoadTrack();
  EXPECT_EQ(offers.size(), 2);
  EXPECT_EQ(photoCtl->linkedPhotos().size(), 4);  // linked again by the second offer

  column->trackClearButton_->click();
  EXPECT_TRUE(photoCtl->linkedPhotos().isEmpty());
  EXPECT_EQ(photoCtl->photos().count(), 5);
  EXPECT_FALSE(photoCtl->cursor().linked);
  EXPECT_FALSE(window->viewContent().linkedPhotos);

  LoadTrack();
  ASSERT_EQ(photoCtl->linkedPhotos().size(), 4);
  // "写真解放" ends the photos and their links; the track stays.
  photoCtl->viewer()->releaseButton_->click();
  EXPECT_TRUE(photoCtl->linkedPhotos().isEmpty());
  EXPECT_TRUE(photoCtl->photos().empty());
  EXPECT_EQ(tracks->track().count(), 7);
  EXPECT_FALSE(window->viewContent().linkedPhotos);
  EXPECT_TRUE(column->trackClearButton_->isVisible());

  ChoosePhotos();
  ASSERT_EQ(photoCtl->linkedPhotos().size(), 4);
  column->clearDisplayButton_->click();
  EXPECT_TRUE(photoCtl->linkedPhotos().isEmpty());
  EXPECT_TRUE(photoCtl->photos().empty());
  EXPECT_FALSE(photoCtl->viewer()->isVisible());
  EXPECT_FALSE(window->viewContent().photosListed);
}

TEST_F(PhotoLinkControllerTest, RegisteredLinkIsShownAgainAndEditedInTheList) {
  LoadTrack();
  ChoosePhotos();
  ASSERT_EQ(ListFile().size(), 1);
  const QString line = ListFile().first();
  column->clearDisplayButton_->click();
  ASSERT_TRUE(photoCtl->photos().empty());

  // One click shows the registered link again: track, folder, links and title; nothing is appended.
  listAnswer = LinkListDialog::Choice{LinkListDialog::Action::kShow, line};
  column->linkListButton_->click();
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0], QStringList{line});
  EXPECT_EQ(tracks->track().count(), 7);
  EXPECT_EQ(photoCtl->photos().count(), 5);
  EXPECT_EQ(LinkedNames(), (QStringList{"p5.jpg", "p1.jpg", "p2.jpg", "p3.jpg"}));
  EXPECT_EQ(column->linkTitleLabel_->text(), QStringLiteral("秋の山, 北岳"));
  EXPECT_TRUE(column->linkTitleLabel_->isVisible());
  EXPECT_EQ(ListFile(), QStringList{line});

  // Edited: a camera 10 minutes fast puts p1 (10:05) on point 1 and p2 on point 3; the line is
  // rewritten in place with the new settings and count, its registration date kept.
  PhotoTrackLink changed = ParseLinkLine(line);
  changed.title = QStringLiteral("北岳");
  changed.params.correctionSeconds = -600;
  changed.params.extraHours = 2;
  editAnswer = changed;
  listAnswer = LinkListDialog::Choice{LinkListDialog::Action::kEdit, line};
  column->linkListButton_->click();
  ASSERT_EQ(edited.size(), 1);
  EXPECT_EQ(edited[0], ParseLinkLine(line));
  // With two extra hours the 14:00 photo is taken too.
  EXPECT_EQ(LinkedNames(), (QStringList{"p5.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}));
  EXPECT_NEAR(photoCtl->linkedPhotos()[1].lat, 35.30f, 1e-5);
  EXPECT_EQ(photoCtl->linkedPhotos()[2].matchedPoint, 3);
  const QStringList after = ListFile();
  ASSERT_EQ(after.size(), 1);
  const PhotoTrackLink stored = ParseLinkLine(after[0]);
  EXPECT_EQ(stored.title, QStringLiteral("北岳"));
  EXPECT_EQ(stored.params, (LinkParameters{9, -600, 2}));
  EXPECT_EQ(stored.linkedCount, "5");
  EXPECT_EQ(stored.registered, ParseLinkLine(line).registered);
}

TEST_F(PhotoLinkControllerTest, RegisteredLinkWhoseFilesAreGoneShowsWhatIsLeft) {
  PhotoTrackLink link;
  link.linkDate = "2019/10/05";
  link.title = "gone";
  link.gpxFile = photos.path() + "/missing.gpx";
  link.photoFolder = photos.path() + "/";
  link.linkedCount = "4";
  link.registered = "2020/01/01";
  ASSERT_TRUE(AppendLinkList(window->paths().linkList, link));
  listAnswer = LinkListDialog::Choice{LinkListDialog::Action::kShow, ListFile().first()};
  column->linkListButton_->click();
  // No track: nothing linked, the folder's photos with their own positions.
  EXPECT_TRUE(tracks->track().empty());
  EXPECT_TRUE(photoCtl->linkedPhotos().isEmpty());
  EXPECT_EQ(photoCtl->photos().count(), 5);

  // Neither the track nor the folder: an empty map, no crash.
  link.photoFolder = photos.path() + "/gone/";
  EXPECT_EQ(links->ShowRegisteredLink(link), 0);
  EXPECT_TRUE(photoCtl->photos().empty());
  EXPECT_EQ(window->state().screenMode, kMapScreen);
}

}  // namespace
}  // namespace tnb
