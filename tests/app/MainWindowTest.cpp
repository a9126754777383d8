/*
 * Tests of the main window as a whole, run against an installation folder made anew for each test
 * in a temporary directory. A test writes any stored files first, constructs the window on the bin
 * path, and then drives it through its screen modes, view content and key events. Results are read
 * back through widgets found by object name, through the window's state and pictures, or from the
 * start file that closing writes. Where a test shows the window, it installs the map panel or its
 * hooks beforehand, because the first showing is what builds the map page.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/PanoramaController.h"
#include "render/PanoramaScreen.h"
#include "shell/HelpTexts.h"
#include "shell/ImageBox.h"
#include "zoomup/CameraControlPanel.h"
#include "support/TestApplication.h"

using namespace tnb;

namespace {

using test::App;

// An installation laid out as <root>/Tenbora/bin with the data folder <root>/Tenbora/TNB_DATA.
class MainWindowTest : public ::testing::Test {
 protected:
  // Qt needs its application object before a widget is made, so App() comes first. A failed
  // assertion here keeps the test body from running. Only the data folder itself is made, not its
  // subfolder 10.
  void SetUp() override {
    App();
    ASSERT_TRUE(QDir().mkpath(bin()));
    ASSERT_TRUE(QDir().mkpath(data()));
  }
  // The closing slash matters: the helpers and tests append file names directly to these paths.
  QString bin() const { return root.path() + "/Tenbora/bin/"; }
  QString data() const { return root.path() + "/Tenbora/TNB_DATA/"; }
  QString startFile() const { return data() + "10/1.03"; }
  // Call this before constructing the window that is to load the line. The bytes are written
  // untranslated, so the caller supplies the \r\n itself. A failed assertion leaves only this
  // helper, and the test goes on.
  void WriteStartFile(const QByteArray& line) {
    QDir().mkpath(data() + "10");
    QFile f(startFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(line);
  }
  // A file that cannot be opened reads as empty, so a start file that was never written fails the
  // content checks instead of stopping the test.
  QByteArray ReadStartFile() {
    QFile f(startFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Maps the widget's corner through its parents, so widgets nested in different panels can be
  // compared in window coordinates. An unknown name gives an empty rectangle at (0, 0).
  static QRect GeometryIn(const MainWindow& w, const char* name) {
    auto* widget = w.findChild<QWidget*>(QString::fromUtf8(name));
    if (!widget) return {};
    return QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size());
  }
  // Asks whether the widget would be visible if the window were, so it also works on a window that
  // was never shown. An unknown name gives false, just like a hidden widget.
  static bool Shown(const MainWindow& w, const char* name) {
    auto* widget = w.findChild<QWidget*>(QString::fromUtf8(name));
    return widget && widget->isVisibleTo(&w);
  }
  // Drops the map screen's page loading, so that a test of the window alone does not start a browser.
  static void WithoutMapPage(MainWindow& w) { w.InstallMapPanel(nullptr, nullptr, MapPanelHooks{}); }
  // The pending events are run so that work queued by the resize and the showing is done before
  // the caller measures anything.
  static void ShowAt(MainWindow& w, int width, int height) {
    w.resize(width, height);
    w.show();
    QCoreApplication::processEvents();
  }
  // Removed with the fixture, which is after the windows local to a test body are gone.
  QTemporaryDir root;
};

}  // namespace

// Uses a root of its own, because SetUp has already made the data folder in the shared one.
// Without TNB_DATA the constructor must stop before it creates the user folder beside the program.
TEST_F(MainWindowTest, WithoutDataFolderCreationStops) {
  QTemporaryDir other;
  QDir().mkpath(other.path() + "/Tenbora/bin");
  MainWindow w(other.path() + "/Tenbora/bin/");
  EXPECT_FALSE(w.dataFolderFound());
  EXPECT_FALSE(QDir(other.path() + "/Tenbora/bin/" + QString::fromUtf8("マイデータ")).exists());
}

TEST_F(MainWindowTest, CreationMakesFoldersLoadsTheStartPositionAndNamesThePanels) {
  // The fields are latitude, longitude, zoom, photo folder and track folder, ended by \r\n.
  WriteStartFile("36.25,138.5,8,/photos/trip,/gpx/trip\r\n");
  MainWindow w(bin());
  ASSERT_TRUE(w.dataFolderFound());
  EXPECT_EQ(w.objectName(), "TForm1");
  EXPECT_EQ(w.windowTitle(), "Tenbora");
  EXPECT_EQ(w.minimumSize(), QSize(960, 680));
  EXPECT_EQ(w.maximumSize(), QSize(1920, 1080));
  EXPECT_TRUE(w.acceptDrops());
  EXPECT_TRUE(QDir(data() + "10").exists());
  EXPECT_TRUE(QDir(bin() + QString::fromUtf8("マイデータ")).exists());
  EXPECT_EQ(w.paths().startPosition, startFile());
  EXPECT_DOUBLE_EQ(w.state().mapLat, 36.25);
  // The two zooms differ on purpose: the map opens at 10 while the stored 8 is kept apart, to be
  // written back on closing.
  EXPECT_EQ(w.state().mapZoom, 10);
  EXPECT_EQ(w.state().savedZoom, 8);
  EXPECT_EQ(w.state().photoFolder, "/photos/trip");
  EXPECT_EQ(w.state().screenMode, 1);
  // The strip and its labelled copy belong to the panorama engine, made with the window.
  const PanoramaEngine& engine = w.panoramaController()->engine();
  // The strip is five columns wider than its labelled copy; the heights are equal.
  EXPECT_EQ(engine.Strip().size(), QSize(9005, 700));
  EXPECT_EQ(engine.Labelled().size(), QSize(9000, 700));
  EXPECT_EQ(engine.Strip().format(), QImage::Format_RGB32);
  for (const char* name : {"pnlMAP", "pnlPAN", "pnlCAM", "pnlBIRDS", "Panel6", "Panel37", "Panel4", "WebBrowser1",
                           "Panel10", "Image12", "Panel15", "Image13", "panel11", "panel12", "panel13", "panel14",
                           "pnlGPSbar", "Panel20", "Panel23", "Image1", "Panel7", "Panel1", "Memo4", "Memo7",
                           "Image4", "panel17", "pnlCAMctrl", "Memo12", "Image27", "Panel39", "Panel42", "Memo29",
                           "Button25", "Button19", "Button26", "Button20", "Image7", "Edit11"})
    EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(MainWindowTest, OptionListsAndHelpTexts) {
  MainWindow w(bin());
  // Other windows of the program reuse these control names, so the screens' own members are used.
  CameraControlPanel* camera = w.cameraControls();
  QComboBox* altitude = camera->eyeAltitudeCombo_;
  EXPECT_EQ(altitude->objectName(), "ComboBox1");
  ASSERT_NE(altitude, nullptr);
  QStringList items;
  for (int i = 0; i < altitude->count(); ++i) items << altitude->itemText(i);
  // The entries are padded to five characters and compared with their spaces, so code that looks
  // up an altitude by its text has to use the padded form.
  EXPECT_EQ(items, (QStringList{"   5 ", "  10 ", "  20 ", "  30 ", "  50 ", " 100 ", " 200 ", " 500 ", "1000 ",
                                "2000 ", "3000 ", "5000 ", "10000"}));
  EXPECT_EQ(altitude->currentText(), "1000 ");
  for (QComboBox* clouds : {w.panoramaScreen()->cloudAltitudeCombo_, camera->cloudAltitudeCombo_}) {
    const QString name = clouds->objectName();
    ASSERT_NE(clouds, nullptr);
    // The count must hold before the entries are read. Thirty entries running from 100 to 3000 fit
    // steps of 100, though only the two ends are compared.
    ASSERT_EQ(clouds->count(), 30) << name.toStdString();
    EXPECT_EQ(clouds->itemText(0), "100");
    EXPECT_EQ(clouds->itemText(29), "3000");
    EXPECT_EQ(clouds->currentText(), "1000");
  }
  QComboBox* pen = camera->penWidthCombo_;
  ASSERT_EQ(pen->count(), 5);
  EXPECT_EQ(pen->itemText(4), "5");
  EXPECT_EQ(pen->currentText(), "1");
  EXPECT_FALSE(pen->isVisibleTo(&w));
  EXPECT_FALSE(camera->penWidthLabel_->isVisibleTo(&w));

  EXPECT_EQ(w.findChild<QPlainTextEdit*>("Memo7")->toPlainText(), PanoramaHelpText());
  EXPECT_EQ(w.findChild<QPlainTextEdit*>("Memo12")->toPlainText(), CameraHelpText());
  EXPECT_EQ(w.findChild<QPlainTextEdit*>("Memo29")->toPlainText(), BirdsEyeHelpText());
  EXPECT_EQ(w.findChild<QPlainTextEdit*>("Memo4")->toPlainText(), ZoomUpHelpText());
  EXPECT_EQ(w.findChild<QWidget*>("Memo7")->size(), QSize(350, 260));
  EXPECT_EQ(w.findChild<QWidget*>("Memo12")->size(), QSize(350, 163));
  EXPECT_EQ(w.findChild<QWidget*>("Panel42")->size(), QSize(270, 182));
}

TEST_F(MainWindowTest, MapModeLayout) {
  MainWindow w(bin());
  WithoutMapPage(w);
  ShowAt(w, 1384, 830);
  ASSERT_EQ(w.size(), QSize(1384, 830));
  // The width is 1384 - 245 for the control column - 25 for the left ruler = 1114, and the height
  // is 830 - 25 for the bottom ruler = 805.
  EXPECT_EQ(w.browserRect(), QRect(26, 0, 1114, 805));
  EXPECT_EQ(GeometryIn(w, "Panel4"), QRect(1139, 0, 245, 830));
  EXPECT_EQ(GeometryIn(w, "Panel10"), QRect(0, 0, 25, 805));
  EXPECT_EQ(GeometryIn(w, "Panel15"), QRect(0, 806, 1114, 25));
  EXPECT_EQ(GeometryIn(w, "panel11").topLeft(), QPoint(535, 400));
  EXPECT_EQ(GeometryIn(w, "panel14").topLeft(), QPoint(574, 412));
  EXPECT_TRUE(Shown(w, "pnlMAP"));
  EXPECT_FALSE(Shown(w, "pnlPAN"));
  for (const char* b : {"Button25", "Button19", "Button26", "Button20"}) {
    EXPECT_FALSE(Shown(w, b)) << b;
    // Asked relative to pnlmoonage, the answer does not depend on whether that panel is itself
    // hidden, so this checks that the buttons are hidden in their own right in map mode.
    EXPECT_FALSE(w.findChild<QWidget*>(b)->isVisibleTo(w.findChild<QWidget*>("pnlmoonage"))) << b;
  }
  EXPECT_EQ(GeometryIn(w, "Panel20").left(), 35);
  // QRect::bottom() is top + height - 1, hence the + 1. The panel's lower edge lies 25 pixels
  // above the browser's, at 780.
  EXPECT_EQ(GeometryIn(w, "Panel20").bottom() + 1, 805 - 25);

  // Linked photos with their viewer shown halve the browser (the viewer takes the lower half); six
  // track points replace the bottom ruler by the time bar.
  ViewContent content;
  content.linkedPhotos = true;
  content.photoViewerOpen = true;
  content.trackPoints = 6;
  w.SetViewContent(content);
  // 830 / 2 - 25 = 390: half the window less the ruler's height.
  EXPECT_EQ(w.browserRect().height(), 830 / 2 - 25);
  // Closing the viewer gives back the full height although photos are still linked, so both
  // conditions are needed for the halving.
  w.SetPhotoViewerOpen(false);
  EXPECT_EQ(w.browserRect().height(), 805);
  w.SetPhotoViewerOpen(true);
  EXPECT_EQ(w.browserRect().height(), 830 / 2 - 25);
  EXPECT_TRUE(Shown(w, "pnlGPSbar"));
  EXPECT_FALSE(Shown(w, "Panel15"));
  // Five points is the last count that keeps the ruler; together with the six above it fixes the
  // limit from both sides.
  content.trackPoints = 5;
  w.SetViewContent(content);
  EXPECT_FALSE(Shown(w, "pnlGPSbar"));
  EXPECT_TRUE(Shown(w, "Panel15"));
}

TEST_F(MainWindowTest, PanoramaCameraAndBirdsEyeLayouts) {
  MainWindow w(bin());
  WithoutMapPage(w);
  ShowAt(w, 1384, 830);
  w.SetScreenMode(2);
  // The picture takes what the 160 pixel column leaves, 1384 - 160 = 1224, at the strip's height
  // of 700.
  EXPECT_EQ(GeometryIn(w, "Image1"), QRect(0, 0, 1224, 700));
  const QRect panel7 = GeometryIn(w, "Panel7");
  EXPECT_EQ(panel7.left(), 1224);
  EXPECT_EQ(panel7.width(), 160);
  EXPECT_EQ(panel7.top(), 830 - panel7.height() - 5);  // not enough room under the picture
  EXPECT_TRUE(Shown(w, "pnlPAN"));
  EXPECT_FALSE(Shown(w, "pnlMAP"));
  EXPECT_FALSE(Shown(w, "pnlCAMctrl"));
  for (const char* b : {"Button25", "Button19", "Button26", "Button20"})
    EXPECT_TRUE(w.findChild<QWidget*>(b)->isVisibleTo(w.findChild<QWidget*>("pnlmoonage"))) << b;

  // Enough room under the picture: the column goes 5 pixels under it.
  w.resize(1384, 1080);
  QCoreApplication::processEvents();
  ASSERT_EQ(w.height(), 1080);
  // The room under the picture is 1080 - 700 = 380, and the column needs its height plus 10. A
  // column 300 high needs 310 and goes to 705; one 375 high needs 385 and is set against the
  // bottom instead, at 1080 - 375 - 5 = 700.
  EXPECT_EQ(GeometryIn(w, "Panel7").top(), panel7.height() + 10 <= 380 ? 705 : 1080 - panel7.height() - 5);

  w.SetScreenMode(3);
  EXPECT_TRUE(Shown(w, "pnlCAM"));
  EXPECT_TRUE(Shown(w, "pnlCAMctrl"));
  const QRect ctrl = GeometryIn(w, "pnlCAMctrl");
  // The drawing conditions start above panel17 and reach down to 40 + 269 = 309, over its first
  // 109 pixels. The column's own controls therefore have to begin below that.
  EXPECT_EQ(ctrl.topLeft(), QPoint(GeometryIn(w, "panel17").left() + 10, 40));
  EXPECT_EQ(ctrl.height(), 269);
  EXPECT_EQ(GeometryIn(w, "panel17").top(), 200);
  EXPECT_EQ(GeometryIn(w, "Image4").width(), GeometryIn(w, "panel17").left());
  EXPECT_EQ(w.findChild<QWidget*>("Button32")->toolTip(), QString::fromUtf8("CG画像を保存します"));
  ViewContent viewer;
  viewer.photoViewerOpen = true;
  // The screen mode is not set again here: new view content alone has to refresh the save button's
  // tooltip.
  w.SetViewContent(viewer);
  EXPECT_EQ(w.findChild<QWidget*>("Button32")->toolTip(),
            QString::fromUtf8("左クリックでCG画像のみ、右クリックでCG画像と写真"));

  w.SetScreenMode(4);
  EXPECT_TRUE(Shown(w, "pnlBIRDS"));
  EXPECT_EQ(GeometryIn(w, "Image27"), QRect(0, 0, 1384 - 186, 1080));
  EXPECT_EQ(GeometryIn(w, "Panel39"), QRect(1384 - 186, 0, 186, 1080));
  EXPECT_EQ(GeometryIn(w, "Panel42").topLeft(), QPoint(5, 5));
  EXPECT_FALSE(Shown(w, "pnlCAMctrl"));

  w.SetScreenMode(1);
  EXPECT_TRUE(Shown(w, "pnlMAP"));
  EXPECT_FALSE(Shown(w, "pnlBIRDS"));
}

TEST_F(MainWindowTest, PhotoControlsFollowLinkedPhotosAndTheMapPanelGetsItsState) {
  MainWindow w(bin());
  std::vector<std::array<bool, 3>> calls;
  MapPanelHooks hooks;
  hooks.applyPhotoTrackState = [&](bool linked, bool listed, bool track) { calls.push_back({linked, listed, track}); };
  w.InstallMapPanel(nullptr, nullptr, hooks);
  ShowAt(w, 1384, 830);
  w.SetScreenMode(2);
  EXPECT_FALSE(Shown(w, "CheckBox7"));
  ViewContent linked;
  linked.linkedPhotos = true;
  w.SetViewContent(linked);
  EXPECT_TRUE(Shown(w, "CheckBox7"));
  // Clearing the linked photos and returning to the map hands the cleared state to the map panel.
  calls.clear();
  // A fresh ViewContent has no linked photos, so handing it over clears the ones set above.
  ViewContent listed;
  listed.photosListed = true;
  listed.trackPoints = 12;
  w.SetViewContent(listed);
  w.SetScreenMode(1);
  // Guards the call to back(), which is undefined on an empty vector.
  ASSERT_FALSE(calls.empty());
  // The order is linked, listed, track; the 12 track points count as a track.
  EXPECT_EQ(calls.back(), (std::array<bool, 3>{false, true, true}));
  EXPECT_FALSE(Shown(w, "CheckBox7"));
}

TEST_F(MainWindowTest, FirstShowingBuildsTheMapPageAndReportsTheFirstLoadOnce) {
  MainWindow w(bin());
  int builds = 0;
  MapPanelHooks hooks;
  hooks.buildAndLoadMapPage = [&] { ++builds; };
  w.InstallMapPanel(nullptr, nullptr, hooks);
  QSignalSpy loaded(&w, &MainWindow::firstPageLoaded);
  ShowAt(w, 1384, 830);
  EXPECT_EQ(builds, 1);
  // Building the page is not yet a load: the signal waits for the page's own notice, and the
  // second notice must not repeat it.
  EXPECT_EQ(loaded.count(), 0);
  w.NotifyMapPageLoaded();
  w.NotifyMapPageLoaded();
  EXPECT_EQ(loaded.count(), 1);
  // Hiding and showing again must not rebuild the page, which would lose the state of the running
  // one.
  w.hide();
  w.show();
  EXPECT_EQ(builds, 1);

  // Without a map page the start completes once the window is shown.
  MainWindow bare(bin());
  WithoutMapPage(bare);
  QSignalSpy bareLoaded(&bare, &MainWindow::firstPageLoaded);
  ShowAt(bare, 1384, 830);
  // Gives the start that is queued by the showing one more turn of the event loop.
  QCoreApplication::processEvents();
  EXPECT_EQ(bareLoaded.count(), 1);
}

TEST_F(MainWindowTest, RulersFollowZoomAndCentre) {
  MainWindow w(bin());
  WithoutMapPage(w);
  ShowAt(w, 1384, 830);
  w.SetMapZoomAndCentre(14, 35.0, 139.0);
  EXPECT_EQ(w.state().savedZoom, 14);
  const QImage bottom = w.bottomRulerImage();
  ASSERT_EQ(bottom.size(), QSize(1114, 25));
  // The bottom ruler's picture begins at the window's left edge, so a window x serves as a picture
  // x. Zero lies one pixel right of panel14's left edge.
  const int x0 = GeometryIn(w, "panel14").left() + 1;
  // At zoom 14 a Web Mercator pixel is 156543 / 16384 = 9.555 m at the equator, times cos 35° =
  // 7.827 m here, so 1000 m is 127.8 pixels.
  EXPECT_LT(qGray(bottom.pixel(x0 + 127, 3)), 128);  // the 1 km tick, trunc(127.8) right of zero
  // The left ruler counts upwards from its zero, so the same distance is subtracted.
  EXPECT_LT(qGray(w.leftRulerImage().pixel(10, GeometryIn(w, "panel11").top() + 1 - 127)), 128);

  // At zoom 8 the ruler is left without any marks, and the old ones must be wiped.
  w.SetMapZoomAndCentre(8, 35.0, 139.0);
  const QImage empty = w.bottomRulerImage();
  bool allWhite = true;
  for (int x = 0; x < empty.width(); ++x)
    for (int y = 0; y < empty.height(); ++y) allWhite = allWhite && empty.pixel(x, y) == qRgb(255, 255, 255);
  EXPECT_TRUE(allWhite);
}

TEST_F(MainWindowTest, CloseWritesTheStartPosition) {
  WriteStartFile("36.25,138.5,3,/photos/trip,/gpx/trip\r\n");
  {
    MainWindow w(bin());
    MapPanelHooks hooks;
    hooks.pickedLatitudeText = [] { return QString("35.6586"); };
    hooks.pickedLongitudeText = [] { return QString("139.7454"); };
    w.InstallMapPanel(nullptr, nullptr, hooks);
    ShowAt(w, 1384, 830);
    w.close();
  }
  // The picked coordinates replace the stored ones and the folders are carried over. The stored
  // zoom of 3 comes back as 15, unlike a stored 8, which is kept.
  EXPECT_EQ(ReadStartFile(), QByteArray("35.6586,139.7454,15,/photos/trip,/gpx/trip\r\n"));
  {
    MainWindow w(bin());  // no point picked
    MapPanelHooks none;
    w.InstallMapPanel(nullptr, nullptr, none);
    ShowAt(w, 1384, 830);
    w.close();
  }
  // With no point picked both coordinates are written empty; the earlier position is not kept.
  EXPECT_TRUE(ReadStartFile().startsWith(",,"));
}

TEST_F(MainWindowTest, LensPictureShowsItsLeftPartByFocalLength) {
  QDir().mkpath(data() + "10");
  QImage lens(200, 40, QImage::Format_RGB32);
  lens.fill(qRgb(200, 0, 0));
  // The format is named because the suffix .10 does not tell Qt which one to write. The file has
  // to exist before the window is constructed.
  ASSERT_TRUE(lens.save(data() + "10/12.10", "JPG"));
  MainWindow w(bin());
  const QImage& slider = w.findChild<ImageBox*>("Image7")->image();
  ASSERT_EQ(slider.size(), QSize(106, 32));
  // Loose limits, since JPEG compression and scaling shift the colours a little.
  auto reddish = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 80; };
  // Pixel columns count from 0, so a part 29 pixels wide ends at column 28, and column 29 must
  // already be bare.
  EXPECT_TRUE(reddish(slider.pixel(28, 16)));   // 100 mm: 29 pixels
  EXPECT_FALSE(reddish(slider.pixel(29, 16)));
  w.SetLensFocalLength(400);
  const QImage& wide = w.findChild<ImageBox*>("Image7")->image();
  EXPECT_TRUE(reddish(wide.pixel(73, 16)));     // 400 mm: 74 pixels
  EXPECT_FALSE(reddish(wide.pixel(74, 16)));
  EXPECT_EQ(w.findChild<QLineEdit*>("Edit11")->text(), "400");
}

TEST_F(MainWindowTest, MapPictureIsTheWindowLeftOfTheControlColumn) {
  MainWindow w(bin());
  WithoutMapPage(w);
  ShowAt(w, 1384, 830);
  const QImage picture = w.ComposeMapImage();
  // The picture starts at the window's corner, so window coordinates can be used in it unchanged.
  EXPECT_EQ(picture.size(), QSize(1384 - 245, 830));
  EXPECT_EQ(picture.format(), QImage::Format_RGB888);
  // The blue centre bar is where the window shows it.
  const QPoint bar = GeometryIn(w, "panel11").center();
  EXPECT_EQ(picture.pixel(bar), qRgb(0, 0, 255));
}

TEST_F(MainWindowTest, KeyPreviewSeesKeysOfControlsOnce) {
  MainWindow w(bin());
  WithoutMapPage(w);
  ShowAt(w, 1384, 830);
  w.SetScreenMode(3);
  int seen = 0;
  w.AddKeyPreviewHandler([&](QKeyEvent* e) {
    if (e->key() == Qt::Key_Shift) ++seen;
    return e->key() == Qt::Key_X;  // consumed: never reaches the control
  });
  auto* edit = w.findChild<QLineEdit*>("Edit11");
  // Qt passes a key event that a control ignores on to its parents. The handler must still count
  // one press, not one for each widget on the way.
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(edit, &shift);
  EXPECT_EQ(seen, 1);
  edit->setText("100");
  // The event carries the text x, so the unchanged field shows that the handler's true result
  // stopped it.
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(edit, &x);
  EXPECT_EQ(edit->text(), "100");
}

TEST_F(MainWindowTest, RulersShowTheZoomThePageOpensAtWhileTheStoredZoomIsKept) {
  // A stored zoom of 8 opens the map at 10: the rulers are those of zoom 10, and 8 is written back.
  WriteStartFile("35.36336,138.729614,8,/photos/a,/gpx/b\r\n");
  auto bottomIsBlank = [](const QImage& img) {
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
  };
  {
    MainWindow w(bin());
    WithoutMapPage(w);
    ShowAt(w, 1384, 830);
    EXPECT_EQ(w.mapZoomShown(), 10);
    EXPECT_FALSE(bottomIsBlank(w.bottomRulerImage()));
    // A rebuilt page opens at its start zoom: the rulers follow, the stored zoom does not.
    w.SetMapZoomAndCentre(14, 35.0, 139.0);
    w.ShowMapView(8, 35.0, 139.0);
    // ShowMapView moves only the rulers; the 14 came from SetMapZoomAndCentre, which does change
    // the stored zoom.
    EXPECT_EQ(w.state().savedZoom, 14);
    EXPECT_TRUE(bottomIsBlank(w.bottomRulerImage()));
    w.ShowMapView(10, 35.0, 139.0);
    EXPECT_FALSE(bottomIsBlank(w.bottomRulerImage()));
  }
  // The window above was destroyed without close(), so its 14 never reached the file, and this one
  // loads the original 8.
  MainWindow again(bin());
  WithoutMapPage(again);
  ShowAt(again, 1384, 830);
  again.close();
  EXPECT_TRUE(ReadStartFile().startsWith(",,8,/photos/a,/gpx/b")) << ReadStartFile().toStdString();
}

TEST_F(MainWindowTest, CtrlPressClosesTheSmallMapAndItsReleaseDoesNot) {
  MainWindow w(bin());
  WithoutMapPage(w);
  ShowAt(w, 1384, 830);
  auto* small = w.findChild<QWidget*>("TForm7");
  ASSERT_NE(small, nullptr);
  auto* edit = w.findChild<QLineEdit*>("Memo1");
  ASSERT_NE(edit, nullptr);

  small->show();
  // Sent to a text field in the main window, not to the small map, so the key has to be noticed
  // wherever the focus is.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(edit, &press);
  EXPECT_FALSE(small->isVisible());

  // A small map shown while Ctrl is down (as the panorama screen does) survives the key's release.
  small->show();
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QApplication::sendEvent(edit, &release);
  EXPECT_TRUE(small->isVisible());
  small->close();
}
