// The photos in the main window: choosing a photo lists its folder (all or the chosen day), the map
// page gets the markers, the viewer steps through the photos with its counter, jump bar, zoom and
// slide show, the shooting point becomes the picked point, dropped photos, and "写真解放".
// Photos are written by the tests (exiftool writes their EXIF data).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "app/MainWindow.h"
#include "app/PanoramaController.h"
#include "app/PhotoController.h"
#include "mapview/MapControlPanel.h"
#include "photos/PhotoConditionDialog.h"
#include "photos/PhotoViewer.h"
#include "support/DataFolder.h"
#include "support/PhotoFixture.h"
#include "support/TestApplication.h"

namespace tnb {
namespace {

// Five photos of one walk and one of the day before; named so that name order is not time order.
const test::CameraPhoto kPhotos[] = {
    {"a.jpg", "2019:10:05 10:30:00", "35.36", "138.73", "234.5"},
    {"b.jpg", "2019:10:05 09:00:00", "", "", ""},
    {"c.jpg", "2019:10:05 11:00:00", "35.37", "138.74", ""},
    {"d.jpg", "2019:10:05 08:00:00", "35.35", "138.72", ""},
    {"e.jpg", "2019:10:04 15:00:00", "35.30", "138.70", ""},
};

class PhotoControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    if (test::ExifToolPath().isEmpty()) GTEST_SKIP() << "exiftool is not installed";
    // No service outside this machine: the online elevation is refused at once.
    ASSERT_TRUE(data.WriteRefusingServices());
    QString error;
    ASSERT_TRUE(test::WriteCameraPhotos(photos.path(), {std::begin(kPhotos), std::end(kPhotos)}, &error))
        << error.toStdString();

    ASSERT_TRUE(QDir().mkpath(root.path() + "/Tenbora/bin"));
    ASSERT_TRUE(QFile::link(QDir(data.root()).absolutePath(), root.path() + "/Tenbora/TNB_DATA"));
    window = std::make_unique<MainWindow>(root.path() + "/Tenbora/bin/");
    ASSERT_TRUE(window->dataFolderFound());
    column = window->findChild<MapControlPanel*>();
    ASSERT_NE(column, nullptr);
    column->SetElevationTimeoutMs(500);
    column->SetMessageSink([this](const QString& m) { messages << m; });
    column->SetFileOpener([this](const QString& path) { opened << path; });
    ctl = window->photoController();
    ASSERT_NE(ctl, nullptr);
    ctl->SetMessageSink([this](const QString& m) { messages << m; });
    ctl->SetConditionAsker([this](const PhotoFolderScan& scan) -> std::optional<bool> {
      scans.push_back(scan);
      return sameDayAnswer;
    });
    ctl->SetQuestion([this](const QString& q) {
      questions << q;
      return true;
    });
    ctl->SetFileAsker([this](const QString& folder) -> std::optional<QString> {
      askedFolders << folder;
      return fileAnswer;
    });
    viewer = ctl->viewer();
    window->resize(1384, 830);
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (viewer) viewer->StopSlideShow();
  }

  QString Photo(const char* name) const { return photos.path() + "/" + name; }
  QString PageText() const {
    QFile f(window->paths().mapPage);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QString ShownName() const { return ctl->photos().photos[ctl->cursor().current - 1].name; }
  void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }

  test::DataFolder data;
  QTemporaryDir root, photos;
  std::unique_ptr<MainWindow> window;
  MapControlPanel* column = nullptr;
  PhotoController* ctl = nullptr;
  PhotoViewer* viewer = nullptr;
  QStringList messages, questions, askedFolders, opened;
  std::vector<PhotoFolderScan> scans;
  std::optional<bool> sameDayAnswer = false;
  std::optional<QString> fileAnswer;
};

TEST_F(PhotoControllerTest, ChosenPhotoListsItsFolderByTimeMarksTheMapAndShowsTheNextPhoto) {
  fileAnswer = Photo("a.jpg");
  column->photoSelectButton_->click();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].all.size(), 5);
  EXPECT_EQ(scans[0].sameDay.size(), 4);
  EXPECT_EQ(PhotoConditionDialog::SameDayCaption(scans[0]), QStringLiteral("撮影日（ 2019/10/05 ）のみ表示"));
  EXPECT_EQ(PhotoConditionDialog::AllCounts(scans[0]), QStringLiteral("4 / 5"));
  EXPECT_EQ(PhotoConditionDialog::SameDayCounts(scans[0]), QStringLiteral("3 / 4"));

  // Sorted by time: e d b a c; the chosen a is 4th, the viewer starts at the one after it.
  QStringList names;
  for (const FolderPhoto& p : ctl->photos().photos) names << p.name;
  EXPECT_EQ(names, (QStringList{"e.jpg", "d.jpg", "b.jpg", "a.jpg", "c.jpg"}));
  EXPECT_EQ(ctl->cursor().start, 4);
  EXPECT_EQ(ShownName(), "c.jpg");
  EXPECT_EQ(viewer->counterMemo_->toPlainText(), "2 / 5");
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->slideShowRunning());
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  EXPECT_TRUE(window->viewContent().photosListed);
  EXPECT_TRUE(column->photoReleaseButton_->isVisibleTo(window.get()));

  // The page has a marker for each photo with a position.
  EXPECT_EQ(column->mapState().drawnPhotoCount, 4);
  EXPECT_TRUE(PageText().contains("c.jpg"));

  // The shown photo's point is the picked point, named after the file for the panorama.
  EXPECT_EQ(column->latitudeMemo_->text(), "35.37000");
  EXPECT_EQ(column->longitudeMemo_->text(), "138.74000");
  EXPECT_EQ(column->pointGroup_->title(), QStringLiteral("撮影した地点のデータ"));
  EXPECT_EQ(column->photoPointName(), "c.jpg");
  EXPECT_TRUE(viewer->panoramaButton_->isVisibleTo(viewer));
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("c.jpg   2019/10/05 11:00:00"));
  EXPECT_EQ(viewer->timeMemo_->toPlainText(), "11:00:00");
  EXPECT_EQ(viewer->dateMemo_->toPlainText(), "2019/10/05");
  const QStringList info = [&] {
    QStringList l;
    for (int i = 0; i < viewer->infoList_->count(); ++i) l << viewer->infoList_->item(i)->text();
    return l;
  }();
  EXPECT_TRUE(info.contains(QStringLiteral(" カメラ：　TestCam / T1")));
  EXPECT_TRUE(info.contains(QStringLiteral(" 画像サイズ：　120 X 80 Pix")));

  // Backwards over the start: c → a (1 / 5) → b; b has no position: the point is cleared.
  viewer->previousButton_->click();
  EXPECT_FALSE(viewer->slideShowRunning());
  EXPECT_EQ(ShownName(), "a.jpg");
  EXPECT_EQ(viewer->counterMemo_->toPlainText(), "1 / 5");
  viewer->previousButton_->click();
  EXPECT_EQ(ShownName(), "b.jpg");
  EXPECT_EQ(viewer->counterMemo_->toPlainText(), "5 / 5");
  EXPECT_TRUE(column->latitudeMemo_->text().isEmpty());
  EXPECT_TRUE(column->pointGroup_->title().isEmpty());
  EXPECT_FALSE(viewer->panoramaButton_->isVisibleTo(viewer));
  EXPECT_FALSE(viewer->googleEarthButton_->isVisibleTo(viewer));

  // A marker click on the map shows that photo; the next choice opens in the photo folder.
  emit column->photoMarkerClicked(1);
  EXPECT_EQ(ShownName(), "e.jpg");
  fileAnswer.reset();
  column->photoSelectButton_->click();
  EXPECT_EQ(askedFolders.last(), photos.path() + "/");
}

TEST_F(PhotoControllerTest, SameDayChoiceNonJpegAndCancelledDialog) {
  sameDayAnswer = true;
  ctl->SelectPhoto(Photo("a.jpg"));
  EXPECT_EQ(ctl->photos().count(), 4);
  EXPECT_EQ(ctl->photos().photos.first().name, "d.jpg");

  QFile::copy(Photo("a.jpg"), photos.path() + "/copy.png");
  ctl->SelectPhoto(photos.path() + "/copy.png");
  EXPECT_EQ(messages.last(), QStringLiteral("JPEG形式以外のフォーマットには対応していません"));

  // Cancelled: the photos listed before stay.
  sameDayAnswer.reset();
  ctl->SelectPhoto(Photo("e.jpg"));
  EXPECT_EQ(ctl->photos().count(), 4);
}

TEST_F(PhotoControllerTest, ViewerZoomJumpBarSlideIntervalAndBackToStart) {
  ctl->SelectPhoto(Photo("a.jpg"));
  viewer->StopSlideShow();
  viewer->resize(600, 400);
  QCoreApplication::processEvents();
  const double fit = viewer->view().fitScale;
  EXPECT_DOUBLE_EQ(fit, std::min(580.0 / 120, 380.0 / 80));
  auto wheel = [&](int dy) {
    QWheelEvent e(QPointF(100, 100), viewer->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, dy), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewer, &e);
  };
  wheel(-120);
  EXPECT_DOUBLE_EQ(viewer->view().scale, fit);  // never below the fit
  wheel(120);
  wheel(120);
  EXPECT_NEAR(viewer->view().scale, std::min(fit * 1.05 * 1.05, 5.0), 1e-9);
  // A drag to the right shows more of the left part.
  const QPoint before = viewer->view().centre;
  SendMouse(viewer->picture_, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
  SendMouse(viewer->picture_, QEvent::MouseMove, QPoint(60, 50), Qt::LeftButton);
  SendMouse(viewer->picture_, QEvent::MouseButtonRelease, QPoint(60, 50), Qt::LeftButton);
  EXPECT_LT(viewer->view().centre.x(), before.x());

  // The jump bar counts from the start photo (a, 4th): three fifths along is the 3rd from a → e.
  const int w = viewer->jumpBar_->width();
  SendMouse(viewer->jumpBar_, QEvent::MouseButtonPress, QPoint(w * 3 / 5, 5), Qt::LeftButton);
  EXPECT_EQ(ShownName(), "e.jpg");
  EXPECT_EQ(viewer->counterMemo_->toPlainText(), "3 / 5");
  SendMouse(viewer->jumpBar_, QEvent::MouseButtonPress, QPoint(w / 2, 5), Qt::RightButton);
  EXPECT_EQ(ShownName(), "a.jpg");
  SendMouse(viewer->jumpBar_, QEvent::MouseMove, QPoint(0, 5), Qt::NoButton);
  EXPECT_EQ(viewer->jumpReadout_->text(), QStringLiteral("2019/10/05 10:30:00   (1/5 )   "));

  viewer->intervalCombo_->setCurrentText("2");
  EXPECT_EQ(viewer->slideIntervalMs(), 2000);
  viewer->playButton_->click();
  EXPECT_TRUE(viewer->slideShowRunning());
  EXPECT_EQ(ShownName(), "c.jpg");
  SendMouse(viewer->pauseButton_, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
  EXPECT_FALSE(viewer->slideShowRunning());
  EXPECT_EQ(ShownName(), "a.jpg");

  // "写真表示" hides and shows the viewer; closing the viewer unchecks it.
  viewer->playButton_->click();
  column->photoShowCheck_->setChecked(false);
  EXPECT_FALSE(viewer->isVisible());
  EXPECT_FALSE(viewer->slideShowRunning());
  ctl->Step(+1);
  EXPECT_FALSE(viewer->isVisible());
  column->photoShowCheck_->setChecked(true);
  EXPECT_TRUE(viewer->isVisible());
  const int halfMapHeight = window->browserWidget()->height();
  viewer->close();
  EXPECT_FALSE(column->photoShowCheck_->isChecked());
  EXPECT_FALSE(window->viewContent().photoViewerOpen);
  // Without the viewer below it, the map takes the whole height again.
  EXPECT_GT(window->browserWidget()->height(), halfMapHeight + 300);
  column->photoShowCheck_->setChecked(true);
  EXPECT_EQ(window->browserWidget()->height(), halfMapHeight);
  viewer->close();

  // The clock: hour hand black, minute hand blue, yellow face on olive.
  const QImage clock = PhotoViewer::DrawClock("2019/10/05 03:00:00", PhotoViewer::kClockSize);
  EXPECT_EQ(clock.pixelColor(0, 0), QColor(128, 128, 0));
  EXPECT_EQ(clock.pixelColor(21 + 8, 21), QColor(Qt::black));  // 3 o'clock points right
  EXPECT_EQ(clock.pixelColor(21, 21 - 12), QColor(Qt::blue));   // minute 0 points up
}

TEST_F(PhotoControllerTest, PanoramaAndGoogleEarthFromTheShootingPoint) {
  ctl->SelectPhoto(Photo("d.jpg"));
  viewer->StopSlideShow();
  ctl->ShowPhotoAt(4);  // a.jpg, facing 234.5 (T)
  ASSERT_EQ(ShownName(), "a.jpg");
  QStringList titles;
  window->panoramaController()->SetTitleAsker([&](const QString& title, const QString&) -> std::optional<PanoramaTitle> {
    titles << title;
    return std::nullopt;
  });
  viewer->panoramaButton_->click();
  EXPECT_EQ(titles, QStringList{QStringLiteral("a.jpg撮影地点からのパノラマ")});

  const QString kml = ctl->ShowPhotoInGoogleEarth();
  ASSERT_FALSE(kml.isEmpty());
  QFile f(kml);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("<heading>234.5</heading>")) << text.left(800).toStdString();
  EXPECT_TRUE(text.contains("<range>300</range>"));
  EXPECT_EQ(opened, QStringList{kml});
}

TEST_F(PhotoControllerTest, DroppedPhotoIsChosenAndReleaseForgetsThePhotos) {
  window->SetScreenMode(kPanoramaScreen);
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(Photo("c.jpg"))});
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject*>(window.get())->event(&drop);  // as the window gets a drop
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  ASSERT_EQ(ctl->photos().count(), 5);
  EXPECT_EQ(ShownName(), "e.jpg");  // the one after c is the first: the list is cyclic

  QSignalSpy pageOpened(column, &MapControlPanel::pageOpened);
  viewer->releaseButton_->click();
  EXPECT_EQ(questions, QStringList{QStringLiteral("写真表示を中止しますか？")});
  EXPECT_TRUE(ctl->photos().empty());
  EXPECT_FALSE(viewer->isVisible());
  EXPECT_TRUE(column->pageContent().folderPhotos.isEmpty());
  EXPECT_FALSE(window->viewContent().photosListed);
  if (pageOpened.isEmpty()) pageOpened.wait(5000);
  EXPECT_EQ(column->mapState().drawnPhotoCount, 0);
}

}  // namespace
}  // namespace tnb
