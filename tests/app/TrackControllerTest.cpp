// The GPS track in the main window: the GPS button with its dialog and messages, dropped files, the
// map page and the Google Earth file with the track, the bar with its read-out, and the two clear
// buttons. GPX files are written by the tests.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/TrackController.h"
#include "geo/Numeric.h"
#include "gps/GpsBarView.h"
#include "gps/TrackDisplay.h"
#include "gps/TrackMapView.h"
#include "mapview/MapControlPanel.h"
#include "shell/ImageBox.h"
#include "support/DataFolder.h"
#include "support/GpxFixture.h"
#include "support/TestApplication.h"

namespace tnb {
namespace {

// A walk of n points north-east from 35.35 N 138.70 E, one point every 3 minutes, 10 m higher each.
QByteArray Walk(int n, double startLon = 138.70) {
  // Coordinates go out with six decimals, so each step of 0.001 degree is written exactly; the
  // elevation is a whole number, 1290 for the last of 30 points.
  QByteArray body = "<trk><trkseg>";
  for (int i = 0; i < n; ++i) {
    const QByteArray lat = QByteArray::number(35.35 + 0.001 * i, 'f', 6);
    const QByteArray lon = QByteArray::number(startLon + 0.001 * i, 'f', 6);
    const QByteArray ele = QByteArray::number(1000 + 10 * i);
    // The start is 01:00, and integer division carries full hours over: point 19 gets 01:57 and
    // point 20, after 60 minutes, gets 02:00.
    const QByteArray time = QStringLiteral("2019-10-05T%1:%2:00Z")
                                .arg(1 + i * 3 / 60, 2, 10, QLatin1Char('0'))
                                .arg(i * 3 % 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    body += test::Trkpt(lat, lon, ele, time);
  }
  return test::Gpx11(body + "</trkseg></trk>");
}

// Each test gets its own main window on a program folder built in a temporary directory. Messages,
// the file question and file openings are led into lists, so a test runs without a dialog and can
// check exactly what the user would have been told.
class TrackControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // The window is given the bin folder and has to find TNB_DATA beside it, so both must exist
    // before it is built.
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Tenbora/bin"));
    // The link target is made absolute because a relative one would be resolved from the folder
    // that holds the link.
    ASSERT_TRUE(QFile::link(QDir(data.root()).absolutePath(), root.path() + "/Tenbora/TNB_DATA"));
    window = std::make_unique<MainWindow>(root.path() + "/Tenbora/bin/");
    ASSERT_TRUE(window->dataFolderFound());
    column = window->findChild<MapControlPanel*>();
    ASSERT_NE(column, nullptr);
    tracks = window->trackController();
    ASSERT_NE(tracks, nullptr);
    tracks->SetMessageSink([this](const QString& m) { messages << m; });
    // The question for a file is answered with whatever the test has put in answer; an empty
    // optional stands for a cancelled dialog.
    tracks->SetFileAsker([this](const QString& folder) -> std::optional<QString> {
      askedFolders << folder;
      return answer;
    });
    // The column writes to the same list as the controller, so an empty list means that neither of
    // them complained.
    column->SetMessageSink([this](const QString& m) { messages << m; });
    column->SetFileOpener([this](const QString& path) { opened << path; });
    window->resize(1384, 830);
    window->show();
    QCoreApplication::processEvents();
  }

  AppState& state() { return window->state(); }
  // Loads a file and waits until the page written for it is opened.
  bool Load(const QString& path) {
    // The spy has to exist before the load, or a page opened during the call would be missed. The
    // wait is skipped if the signal has already come, since it would otherwise sit out its 5
    // seconds waiting for a second one.
    QSignalSpy opened(column, &MapControlPanel::pageOpened);
    const bool ok = tracks->LoadTrackFile(path);
    if (ok && opened.isEmpty()) opened.wait(5000);
    return ok;
  }
  // Clicks a button that rebuilds the page and waits until it is opened.
  void ClickAndWait(QPushButton* button) {
    QSignalSpy opened(column, &MapControlPanel::pageOpened);
    button->click();
    if (opened.isEmpty()) opened.wait(5000);
  }
  // EXPECT is used here because the ASSERT macros return without a value and so do not compile in
  // a function that returns a path.
  QString WriteGpx(const QString& name, const QByteArray& bytes) {
    const QString path = files.path() + "/" + name;
    EXPECT_TRUE(test::WriteBytes(path, bytes));
    return path;
  }
  // The file is read anew on each call, so texts taken before and after an action can be compared.
  // A page that cannot be opened gives an empty string.
  QString PageText() {
    QFile f(window->paths().mapPage);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Visibility is asked relative to the window, so hidden parents in between count too. A name
  // that is not found counts as not shown.
  bool Shown(const char* name) {
    auto* w = window->findChild<QWidget*>(QString::fromUtf8(name));
    return w && w->isVisibleTo(window.get());
  }
  // The event is delivered directly and handled before the call returns, so the result can be
  // checked on the next line. Moves carry no button, other types the left one; y stays at 10.
  void SendToBar(QEvent::Type type, int x) {
    GpsBarView* bar = window->trackDisplay()->bar();
    const QPoint pos(x, 10);
    QMouseEvent e(type, pos, bar->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &e);
  }

  // Members are destroyed in reverse order: the window goes before the temporary folders and the
  // data folder it works on. The column and tracks pointers are only borrowed from the window.
  test::DataFolder data;
  QTemporaryDir root, files;
  std::unique_ptr<MainWindow> window;
  MapControlPanel* column = nullptr;
  TrackController* tracks = nullptr;
  QStringList messages, askedFolders, opened;
  std::optional<QString> answer;
};

TEST_F(TrackControllerTest, ChosenTrackReachesThePageTheBarThePickedPointAndGoogleEarth) {
  // Set before the click, to check that the dialog is offered this folder; after the load it must
  // hold the folder of the chosen file.
  state().gpxFolder = files.path();
  answer = WriteGpx("walk.gpx", Walk(30));
  ClickAndWait(column->gpsFileButton_);
  EXPECT_EQ(askedFolders, QStringList{files.path()});
  EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
  ASSERT_EQ(tracks->track().count(), 30);
  EXPECT_EQ(column->pageContent().track.size(), 30);
  EXPECT_EQ(state().gpxFolder, QFileInfo(*answer).absolutePath());
  EXPECT_EQ(state().outsideJapan, 0);
  // The page opens at the first point and draws the line from point 2 with its time markers.
  const QString page = PageText();
  // The coordinates have passed through single precision: 35.35 becomes 35.3499984741211 when
  // written with 15 digits.
  EXPECT_TRUE(page.contains("map.setView([35.3499984741211,138.699996948242],")) << page.left(2000).toStdString();
  // Latitude is cut to 9 characters and longitude to 10, which leaves six decimals in both, as the
  // longitude has one more digit before the point.
  const QString second = "      [" + FormatGeneral(static_cast<double>(35.351f)).left(9) + "," +
                         FormatGeneral(static_cast<double>(138.701f)).left(10) + "],";
  EXPECT_TRUE(page.contains("    L.polyline([\r\n" + second)) << second.toStdString();
  EXPECT_TRUE(page.contains("icon:icon"));
  // The first point is the picked point; the column shows the file and the track controls.
  EXPECT_EQ(column->latitudeMemo_->text(), "35.3499984741211");
  EXPECT_EQ(column->longitudeMemo_->text(), "138.699996948242");
  EXPECT_EQ(column->elevationEdit_->text(), "1000");
  EXPECT_EQ(column->gpxFileLabel_->text(), "walk.gpx");
  for (const char* name : {"Memo13", "CheckBox16", "Button37", "pnlGPSbar"}) EXPECT_TRUE(Shown(name)) << name;
  // Panel15 and the bar take turns: the panel is back as soon as there is no bar, as the clearing
  // and one-point tests check.
  EXPECT_FALSE(Shown("Panel15"));

  // The bar is drawn: the strip with red speed bars (about 2.7 km/h: 1 pixel high).
  const QImage& bar = window->trackDisplay()->bar()->picture_->image();
  ASSERT_EQ(bar.width(), window->trackDisplay()->bar()->width());
  EXPECT_EQ(bar.pixelColor(45, 5), QColor(128, 255, 255));
  int redInRow19 = 0;
  // Only the strip between the margins is counted, 40 pixels on the left and 50 on the right.
  for (int px = 40; px < bar.width() - 50; ++px) redInRow19 += bar.pixelColor(px, 19) == QColor(Qt::red);
  EXPECT_GT(redInRow19, 29);

  // The pointer over the bar shows the read-out and the two small views; leaving hides them.
  const int barWidth = bar.width();
  const int x = 40 + (barWidth - 100) / 2;
  // Turns the pointer position into a point number counted from 1. With a bar 1100 wide, x is 540
  // and k is 500 / 1000 * 30 = 15, so the read-out must show list entry 14 and 1140 m.
  const int k = static_cast<int>(RoundHalfEven(static_cast<double>(x - 40) / (barWidth - 100) * 30));
  SendToBar(QEvent::MouseMove, x);
  for (const char* name : {"Memo10", "Panel20", "Panel23"}) EXPECT_TRUE(Shown(name)) << name;
  const QString readout = window->trackDisplay()->readout()->text();
  EXPECT_TRUE(readout.startsWith("2019/10/05 ")) << readout.toStdString();
  EXPECT_TRUE(readout.contains(QStringLiteral("行程: %1Km  GPS標高: %2 m")
                                   .arg(column->trackDistanceTexts().value(k - 1))
                                   .arg(1000 + 10 * (k - 1))))
      << readout.toStdString();
  // At the left end of the strip the same formula gives point 0, which does not exist, so the
  // read-out goes away.
  SendToBar(QEvent::MouseMove, 40);
  EXPECT_FALSE(Shown("Memo10"));
  // Brings the read-out back, so that the leave event has something to hide.
  SendToBar(QEvent::MouseMove, x);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(window->trackDisplay()->bar(), &leave);
  for (const char* name : {"Memo10", "Panel20", "Panel23"}) EXPECT_FALSE(Shown(name)) << name;
  // Pressing marks the bar.
  SendToBar(QEvent::MouseButtonPress, x);
  EXPECT_TRUE(window->trackDisplay()->bar()->pressMark_->isVisibleTo(window.get()));
  EXPECT_EQ(window->trackDisplay()->bar()->pressMark_->x(), x);

  // The Google Earth file of the picked point carries the track (the full form: a summit file is there).
  data.AddSummit("軌跡山", "キセキヤマ", 1200, 35.36, 138.71, 1);
  ASSERT_FALSE(column->ShowPointInGoogleEarth().isEmpty()) << messages.join('|').toStdString();
  QFile kml(window->paths().kmlFile);
  ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
  const QString kmlText = QString::fromUtf8(kml.readAll());
  EXPECT_TRUE(kmlText.contains(QStringLiteral("<Folder><name>GPS軌跡</name>")));
  // KML writes longitude before latitude, the reverse of the map page.
  EXPECT_TRUE(kmlText.contains("138.699996948242,35.3499984741211,0.0"));
}

TEST_F(TrackControllerTest, AFileWithoutPointsOrAWrongChoiceKeepsTheTrackShown) {
  ASSERT_TRUE(Load(WriteGpx("walk.gpx", Walk(12))));
  // The whole page is kept and compared at the end, which shows that no refusal rewrote it.
  const QString pageBefore = PageText();
  // The cases are a route without track points, a missing file, valid GPX under a wrong extension,
  // and XML cut off in the middle, which is reported like a file without points.
  struct Case {
    QString path;
    const char* message;
  } cases[] = {
      {WriteGpx("route.gpx", test::Gpx11("<rte><rtept lat=\"35\" lon=\"138\"/></rte>")), "GPSデータはありませんでした。"},
      {files.path() + "/gone.gpx", "GPSファイルが見つかりません"},
      {WriteGpx("walk.txt", Walk(12)), "GPX以外には対応していません"},
      {WriteGpx("broken.gpx", "<gpx><trk><trkseg><trkpt lat="), "GPSデータはありませんでした。"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because the comparison demands exactly one message.
    messages.clear();
    EXPECT_FALSE(tracks->LoadTrackFile(c.path)) << c.path.toStdString();
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)}) << c.path.toStdString();
    EXPECT_EQ(tracks->track().count(), 12);
    EXPECT_EQ(column->pageContent().track.size(), 12);
    EXPECT_TRUE(Shown("pnlGPSbar"));
    EXPECT_EQ(column->gpxFileLabel_->text(), "walk.gpx");
  }
  EXPECT_EQ(PageText(), pageBefore);
  // A cancelled dialog changes nothing either.
  messages.clear();
  answer.reset();
  // A plain click, as a cancelled dialog opens no page to wait for.
  column->gpsFileButton_->click();
  EXPECT_EQ(tracks->track().count(), 12);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TrackControllerTest, DroppedFilesLoadATrackOrAreRefused) {
  tracks->OpenDroppedFile(WriteGpx("notes.txt", "x"));
  EXPECT_EQ(messages, QStringList{QStringLiteral("JPG（写真ファイル）、GPX以外のファイルには対応していません")});
  EXPECT_TRUE(tracks->track().empty());
  // Starts on the panorama screen, so that the map screen found afterwards must come from the
  // drop.
  window->SetScreenMode(kPanoramaScreen);
  // The upper-case extension checks that GPX is recognised whatever its case.
  const QString path = WriteGpx("DROP.GPX", Walk(8));
  QSignalSpy opened(column, &MapControlPanel::pageOpened);
  tracks->OpenDroppedFile(path);
  if (opened.isEmpty()) opened.wait(5000);
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  EXPECT_EQ(tracks->track().count(), 8);
  EXPECT_EQ(state().gpxFolder, files.path());
  // A dropped track gets its bar like a chosen one.
  EXPECT_TRUE(Shown("pnlGPSbar"));
  EXPECT_EQ(window->trackDisplay()->bar()->picture_->image().pixelColor(45, 5), QColor(128, 255, 255));
}

TEST_F(TrackControllerTest, TrackClearRemovesOnlyTracksOfMoreThanFivePoints) {
  ASSERT_TRUE(Load(WriteGpx("short.gpx", Walk(5))));
  // Five points is the largest track the button leaves alone. No page follows, so ClickAndWait
  // would only use up its time limit.
  column->trackClearButton_->click();
  EXPECT_EQ(tracks->track().count(), 5);
  EXPECT_EQ(column->pageContent().track.size(), 5);

  ASSERT_TRUE(Load(WriteGpx("long.gpx", Walk(12))));
  EXPECT_TRUE(Shown("Button37"));
  ClickAndWait(column->trackClearButton_);
  EXPECT_TRUE(tracks->track().empty());
  EXPECT_TRUE(column->pageContent().track.isEmpty());
  // This colour option belongs to the track line, so its absence shows that the page was rewritten
  // without one.
  EXPECT_FALSE(PageText().contains("{color: 'blue'"));
  EXPECT_FALSE(Shown("pnlGPSbar"));
  EXPECT_TRUE(Shown("Panel15"));
  for (const char* name : {"Memo13", "CheckBox16", "Button37"}) EXPECT_FALSE(Shown(name)) << name;
  EXPECT_TRUE(Shown("Button9"));
}

TEST_F(TrackControllerTest, DisplayClearRemovesTheTrackAndThePhotoLists) {
  ASSERT_TRUE(Load(WriteGpx("walk.gpx", Walk(12))));
  // The name is put straight into the list and needs no real photo, since only the emptying of the
  // list is checked.
  column->pageContent().folderPhotos = QStringList{"a.jpg"};
  ClickAndWait(column->clearDisplayButton_);
  EXPECT_TRUE(tracks->track().empty());
  EXPECT_TRUE(column->pageContent().track.isEmpty());
  EXPECT_TRUE(column->pageContent().folderPhotos.isEmpty());
  EXPECT_FALSE(Shown("pnlGPSbar"));
  for (const char* name : {"Button9", "btnPhotoSelect", "Button11", "Button18"}) EXPECT_TRUE(Shown(name)) << name;
}

TEST_F(TrackControllerTest, ATrackOutsideJapanOpensOnOpenStreetMap) {
  // The latitudes are those of the other walks; the longitude of 146 alone puts this track
  // outside.
  ASSERT_TRUE(Load(WriteGpx("abroad.gpx", Walk(12, 146.0))));
  EXPECT_EQ(state().outsideJapan, kOutsideJapanByTrack);
  EXPECT_TRUE(PageText().contains("      osm.addTo(map);"));
  // A second track at home must take the mark back, so it follows the track shown last.
  ASSERT_TRUE(Load(WriteGpx("home.gpx", Walk(12))));
  EXPECT_EQ(state().outsideJapan, 0);
}

TEST_F(TrackControllerTest, AOnePointTrackIsPickedWithoutBarOrLine) {
  // Load still waits for a page here: a single point rebuilds the map although there is no line to
  // draw.
  ASSERT_TRUE(Load(WriteGpx("one.gpx", Walk(1))));
  EXPECT_EQ(tracks->track().count(), 1);
  EXPECT_EQ(column->latitudeMemo_->text(), "35.3499984741211");
  EXPECT_FALSE(Shown("pnlGPSbar"));
  EXPECT_TRUE(Shown("Panel15"));
  EXPECT_FALSE(PageText().contains("{color: 'blue'"));
  // The small views are drawn for it all the same (one point has no extent).
  EXPECT_FALSE(window->trackDisplay()->trackMap()->picture_->image().isNull());
}

}  // namespace
}  // namespace tnb
