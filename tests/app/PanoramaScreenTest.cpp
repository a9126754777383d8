// The panorama screen in the main window: starting from the map column, drawing off the window's
// thread, scrolling, the options, the label menu's jump. A small synthetic data folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

#include "app/MainWindow.h"
#include "app/BirdsEyeController.h"
#include "app/PanoramaController.h"
#include "app/ZoomUpController.h"
#include "birdseye/BirdPicture.h"
#include "birdseye/BirdsEyeScreen.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "mapview/MapControlPanel.h"
#include "mapview/SmallMapWindow.h"
#include "render/PanoramaGeometry.h"
#include "render/PanoramaScreen.h"
#include "render/PanoramaTitleDialog.h"
#include "support/DataFolder.h"
#include "shell/ImageBox.h"
#include "support/TestApplication.h"
#include "zoomup/ZoomUpScreen.h"

#include "PanoramaWindowFixture.h"

namespace tnb {
namespace {

using PanoramaScreenTest = PanoramaWindowTest;


// Two refusals in a row, neither of which may reach the title dialog. The first pick has
// coordinates but an empty elevation field, which counts as no confirmed point. The second has an
// elevation, so only its position outside Japan can be the reason. Comparing the whole message
// list also proves that each click reports exactly once.
TEST_F(PanoramaScreenTest, PanoramaButtonNeedsAPickedPointInJapan) {
  PickPoint(35.5, 138.5, "");
  column->panoramaButton_->click();
  PickPoint(40, 116, "50");
  column->panoramaButton_->click();
  EXPECT_EQ(messages, QStringList({"地図をクリックして場所を確定してください", "海外対応はしていません。"}));
  EXPECT_EQ(titleAsked, 0);
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  EXPECT_FALSE(controller->drawing());
}

// The fixture's asker stands in for the dialog and answers with 1000 m of ground, whatever was
// proposed. The proposal comes from the column's elevation field (5), while the eye comes from the
// answer: 1000 + 10 = 1010.
TEST_F(PanoramaScreenTest, TitleDialogSetsTheEyeTenMetresAboveTheGround) {
  PickObserver();
  column->panoramaButton_->click();
  EXPECT_EQ(proposedTitle, QStringLiteral("5m地点からのパノラマ"));
  EXPECT_EQ(proposedElevation, QStringLiteral("5"));
  EXPECT_FLOAT_EQ(window->state().obsElev, 1010);
  // The pick was typed in the map datum and the state holds the data datum, so this checks the
  // shift back. A tolerance of 1e-4 degrees of latitude is about 11 m and absorbs the rounding of
  // the text fields.
  EXPECT_NEAR(window->state().obsLat, kLat, 1e-4);
  EXPECT_NEAR(window->state().obsLon, kLon, 1e-4);
  EXPECT_EQ(window->state().viewTitle, QStringLiteral("テスト"));
  EXPECT_EQ(window->state().screenMode, kPanoramaScreen);
  // Drawn on a worker: the window is still handling events and a second request is ignored.
  EXPECT_TRUE(controller->drawing());
  // A second click during the drawing must return before the title is asked for, so the counter
  // stays at 1.
  column->panoramaButton_->click();
  EXPECT_EQ(titleAsked, 1);
  controller->WaitForDrawing();
  EXPECT_TRUE(screen->ready());
  EXPECT_TRUE(screen->northIndicator_->isVisible());
  // The direction box shows the centre azimuth with its fraction cut off, not rounded, hence the
  // cast.
  EXPECT_EQ(screen->directionEdit_->text().toInt(), static_cast<int>(screen->visibleAzimuths().centre));
}

TEST_F(PanoramaScreenTest, CancelledTitleDialogChangesNothing) {
  // An empty answer is how the asker reports a cancelled dialog. The 123 is a marker: a write to
  // the eye height before the answer is checked would replace it.
  titleAnswer.reset();
  window->state().obsElev = 123;
  PickObserver();
  column->panoramaButton_->click();
  // Shows that the dialog really was reached, so the unchanged state below comes from the cancel
  // and not from an earlier refusal.
  EXPECT_EQ(titleAsked, 1);
  EXPECT_FLOAT_EQ(window->state().obsElev, 123);
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  EXPECT_FALSE(controller->drawing());
}

TEST(PanoramaTitleDialogTest, DrawsOnlyWithATitleAndTakesOnlyNumbers) {
  // This is a plain TEST without the fixture, whose suite setup otherwise creates the application.
  // Widgets need it to exist before the dialog is built.
  test::App();
  PanoramaTitleDialog dialog(QString(), QStringLiteral("1000"));
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  dialog.drawButton_->click();
  EXPECT_EQ(accepted.count(), 0);  // no title
  dialog.titleEdit_->setText(QStringLiteral("山"));
  dialog.elevationEdit_->clear();
  // Real key events are needed here, because setText bypasses the input checks of a line edit.
  // From "-1a2.5x" the letters are dropped one by one and "-12.5" remains, which also shows that
  // ground below sea level can be entered.
  QTest::keyClicks(dialog.elevationEdit_, "-1a2.5x");
  EXPECT_EQ(dialog.elevationEdit_->text(), QStringLiteral("-12.5"));
  dialog.drawButton_->click();
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_FLOAT_EQ(dialog.result().groundElevation, -12.5f);
}

// Checks dragging first and the seam of the strip second. The strip is a full circle of 9000
// columns, 25 to the degree, so a window that runs past column 8999 has to go on at column 0.
TEST_F(PanoramaScreenTest, DragTurnsTheViewAndWindowWrapsAtTheEnd) {
  DrawObserver();
  AppState& s = window->state();
  QWidget* picture = screen->picture_;
  s.scrollX = 3000;
  screen->ShowWindow();
  SendMouse(picture, QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(picture, QEvent::MouseMove, {450, 300}, Qt::NoButton, Qt::LeftButton);
  SendMouse(picture, QEvent::MouseMove, {400, 300}, Qt::NoButton, Qt::LeftButton);
  // Moving the pointer left by 500 - 400 = 100 pixels turns the view right by as many columns,
  // 3000 + 100. The fling speed is the last step alone (450 to 400 gives 50), not the whole
  // distance.
  EXPECT_EQ(s.scrollX, 3100);
  EXPECT_EQ(screen->flingV(), 50);
  SendMouse(picture, QEvent::MouseButtonRelease, {400, 300}, Qt::LeftButton, Qt::NoButton);
  screen->ClearPanorama();  // keeps the fling from moving on while the rest is checked
  // Clearing dropped the picture along with the fling, so the engine's strip is handed over again.
  // The screen takes a non-const image, hence the cast.
  screen->ShowPanorama(&const_cast<QImage&>(controller->engine().Labelled()), &controller->engine().Candidates());

  // A 1500-pixel window at 8000 shows 8000–8999, then 0–499.
  window->resize(1500 + 160, 830);
  // The resize has to be processed before the width is read. 160 pixels of the window's width do
  // not belong to the picture, so 1660 leaves 1500.
  QCoreApplication::processEvents();
  ASSERT_EQ(screen->pictureWidth(), 1500);
  s.scrollX = 8000;
  screen->ShowWindow();
  const QImage& strip = controller->engine().Labelled();
  const QImage& shown = screen->windowPicture();
  // The columns sit at both ends of the window and on both sides of the seam, where an error of
  // one column would show: window column 999 is strip column 8999 and window column 1000 is strip
  // column 0. Three rows guard against a match by chance.
  for (int row : {100, 400, 690}) {
    EXPECT_EQ(shown.pixel(0, row), strip.pixel(8000, row));
    EXPECT_EQ(shown.pixel(999, row), strip.pixel(8999, row));
    EXPECT_EQ(shown.pixel(1000, row), strip.pixel(0, row));
    EXPECT_EQ(shown.pixel(1499, row), strip.pixel(499, row));
  }
}

TEST_F(PanoramaScreenTest, FlingKeepsTheReleaseSpeedOnlyWhenFastEnough) {
  DrawObserver();
  AppState& s = window->state();
  s.scrollX = 1000;
  // With the same second argument, a first argument of 2 is too slow to start a fling and 12 is
  // enough.
  screen->ReleaseWithFling(2, 4);
  EXPECT_FALSE(screen->flinging());
  screen->ReleaseWithFling(12, 4);
  EXPECT_TRUE(screen->flinging());
  // ShowWindow both draws and advances a running fling, here by 30 columns a call. No events are
  // processed between these calls, so a timer cannot slip in an extra step and the exact positions
  // 1030 and 1060 can be expected.
  screen->ShowWindow();  // one tick
  EXPECT_EQ(s.scrollX, 1030);
  screen->ShowWindow();
  EXPECT_EQ(s.scrollX, 1060);
  // A click stops it.
  SendMouse(screen->picture_, QEvent::MouseButtonPress, {10, 300}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(screen->flinging());
}

TEST_F(PanoramaScreenTest, DirectionDiscTurnsTheView) {
  DrawObserver();
  QWidget* disc = screen->directionDisc_;
  // Five pixels inside the lower edge, straight below the centre, must read as south. The second
  // point, level with the centre on the right, must read as east. Together they fix north at the
  // top and a clockwise sense.
  const QPoint below(disc->width() / 2, disc->height() - 5);
  SendMouse(disc, QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(screen->directionEdit_->text(), QStringLiteral("180"));
  const QPoint right(disc->width() - 5, disc->height() / 2);
  SendMouse(disc, QEvent::MouseButtonPress, right, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(screen->directionEdit_->text(), QStringLiteral("90"));
}

TEST_F(PanoramaScreenTest, OptionsRedrawKeepingTheDirection) {
  DrawObserver();
  screen->CentreOn(123);
  // The spy's count runs through the whole test, so each step states the total so far. A step that
  // must not redraw is shown by an unchanged number.
  QSignalSpy redraw(screen, &PanoramaScreen::redrawRequested);
  screen->wideAngleRadio_->click();  // 20 → 25
  EXPECT_EQ(redraw.count(), 1);
  EXPECT_NEAR(window->state().viewAzimuth, 123, 0.1);
  // The request is read only once the worker has finished. The direction box must then be back at
  // exactly 123, although the strip behind it was drawn anew.
  controller->WaitForDrawing();
  EXPECT_EQ(controller->engine().LastRequest().angle, kAngleUp);
  EXPECT_EQ(screen->directionEdit_->text(), QStringLiteral("123"));
  screen->wideAngleRadio_->click();  // already 25: nothing
  EXPECT_EQ(redraw.count(), 1);
  screen->inkStyleRadio_->click();
  EXPECT_EQ(redraw.count(), 2);
  controller->WaitForDrawing();
  EXPECT_EQ(controller->engine().LastRequest().drawStyle, kStyleInk);
  screen->magneticCheck_->click();
  EXPECT_EQ(redraw.count(), 3);
  controller->WaitForDrawing();
  EXPECT_TRUE(controller->engine().LastRequest().magnetic);
  EXPECT_EQ(screen->directionEdit_->text(), QStringLiteral("123"));
  // The sea of clouds above the eye (1010 m) is refused without drawing.
  screen->cloudAltitudeCombo_->setCurrentText(QStringLiteral("1500"));
  screen->cloudSeaCheck_->click();
  // Neither choosing the altitude while the box is off nor the refused click may ask for a
  // drawing, so the count stays at 3. The box also has to untick itself, or it would claim clouds
  // that the picture does not have.
  EXPECT_EQ(redraw.count(), 3);
  EXPECT_FALSE(screen->cloudSeaCheck_->isChecked());
  EXPECT_EQ(messages.last(), QStringLiteral("現在地の高度より雲海高度が高いため描画できません"));
  // 500 m lies below the eye at 1010 m, so the same click is now accepted. The total of 4 shows
  // that the new altitude and the tick together cost one drawing.
  screen->cloudAltitudeCombo_->setCurrentText(QStringLiteral("500"));
  screen->cloudSeaCheck_->click();
  EXPECT_EQ(redraw.count(), 4);
  controller->WaitForDrawing();
  EXPECT_FLOAT_EQ(controller->engine().LastRequest().cloudAlt, 500);
}

TEST_F(PanoramaScreenTest, HoverShowsTheObjectAndTheLabelMenuJumpsThere) {
  titleAnswer->groundElevation = 5;  // the eye at 15 m: the southern summit stands above the band
  DrawObserver();
  const int southIndex = CandidateNamed(QStringLiteral("南山"));
  ASSERT_GE(southIndex, 0);
  // A copy, not a reference: the jump below starts another drawing in the same engine, and the
  // later checks need the values of this one.
  const LabelCandidate target = controller->engine().Candidates()[southIndex];
  ASSERT_TRUE(target.visible);
  ASSERT_LT(target.y, kStripHeight - 25);
  // Hover just beside it.
  screen->CentreOn(target.azimuth);
  // Mouse positions are window columns, so the scroll offset is taken off the strip column.
  // Centring first puts the summit, due south near column 4500, in the middle of the window and
  // far from the seam, where this subtraction would not hold.
  const int wx = target.x - window->state().scrollX;
  SendMouse(screen->picture_, QEvent::MouseMove, {wx + 3, target.y + 2}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(screen->hoveredIndex(), southIndex);
  EXPECT_TRUE(screen->infoLabel_->isVisible());
  EXPECT_TRUE(screen->infoLabel_->text().contains(QStringLiteral("南山")));

  // The right click opens the menu; the jump draws from the object and the map follows.
  int asked = 0;
  // The chooser replaces the menu and answers at once, so the right click returns with the jump
  // already started. The counter shows that it was asked exactly once.
  controller->SetLabelChooser([&](const LabelCandidate& object) {
    ++asked;
    EXPECT_EQ(object.name, QStringLiteral("南山"));
    return LabelChoice::kPanorama;
  });
  SendMouse(screen->picture_, QEvent::MouseButtonPress, {wx + 3, target.y + 2}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(controller->drawing());
  EXPECT_FLOAT_EQ(window->state().obsLat, target.lat);
  EXPECT_FLOAT_EQ(window->state().obsLon, target.lon);
  // The jump takes over the object's elevation value as it stands. The 10 m that the title
  // dialog's ground height receives are not added to it.
  EXPECT_FLOAT_EQ(window->state().obsElev, target.elevation);
  EXPECT_EQ(window->state().viewTitle, QStringLiteral("南山 (300m) からのパノラマ"));
  // Candidates are in the data datum and the column's fields in the map datum, so the position is
  // shifted before comparing. Eight characters of latitude and nine of longitude both leave five
  // decimals, as in 35.01234 and 138.81234.
  const GeoPos map = ShiftToMapDatum(target.lat, target.lon).pos;
  EXPECT_EQ(column->latitudeMemo_->text(), FormatGeneral(map.lat).left(8));
  EXPECT_EQ(column->longitudeMemo_->text(), FormatGeneral(map.lon).left(9));
  EXPECT_EQ(column->summitGroup_->title(), QStringLiteral("ジャンプした地点のデータ"));
  ASSERT_TRUE(column->nearestSummit());
  EXPECT_EQ(column->nearestSummit()->peak.name, QStringLiteral("南山"));
  controller->WaitForDrawing();
  EXPECT_TRUE(screen->ready());
}

TEST_F(PanoramaScreenTest, ClosingTheWindowWhileDrawingStopsTheDrawing) {
  PickObserver();
  column->panoramaButton_->click();
  // Without a drawing under way the destruction below would prove nothing, so the test stops here
  // if the worker is not running.
  ASSERT_TRUE(controller->drawing());
  window.reset();  // must neither hang nor touch the panels after they are gone
  // The controller went away with the window. TearDown waits on this pointer unless it is null, so
  // leaving it set would make it call into a destroyed object.
  controller = nullptr;
  SUCCEED();
}

TEST_F(PanoramaScreenTest, BackToTheMapClearsThePanorama) {
  DrawObserver();
  // Leaving must reset both the screen's own readiness and the flag in the shared state.
  screen->backToMapButton_->click();
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  EXPECT_FALSE(screen->ready());
  EXPECT_FALSE(window->state().panoramaReady);
}

TEST_F(PanoramaScreenTest, LandmarkFromThePickedPoint) {
  int askedHeight = 0;
  // The asker captures this string by reference, so assigning to it later changes the next answer
  // without installing a new asker.
  QString answer = QStringLiteral("abc");
  controller->SetLandmarkHeightAsker([&]() -> std::optional<QString> {
    ++askedHeight;
    return answer;
  });
  // With the latitude missing the request ends before the height is asked for, which the counter
  // of 0 confirms.
  column->latitudeMemo_->clear();
  controller->SetLandmark();
  EXPECT_EQ(messages.value(0), QStringLiteral("ランドマークの緯度、経度を指定してください"));
  EXPECT_EQ(askedHeight, 0);
  PickPoint(35.5, 138.6, "800");
  controller->SetLandmark();
  EXPECT_EQ(messages.value(1), QStringLiteral("数値以外の文字が入力されたので1000ｍで描画します"));
  // A reference into the window's state, so the checks after the second SetLandmark and after
  // ClearLandmark see the new values.
  const Landmark& lm = window->state().landmark;
  EXPECT_FLOAT_EQ(lm.height, 1000);
  EXPECT_FLOAT_EQ(lm.groundElev, 800);
  // The point is kept in both datums: the typed latitude as it is, and the shifted one for use
  // with the terrain data.
  EXPECT_FLOAT_EQ(lm.wgsLat, 35.5f);
  EXPECT_NEAR(lm.tokyoLat, ShiftToDataDatum(35.5, 138.6).lat, 1e-5);
  answer = QStringLiteral("250");
  controller->SetLandmark();
  EXPECT_FLOAT_EQ(lm.height, 250);
  controller->ClearLandmark();
  EXPECT_FALSE(lm.isSet());
  EXPECT_FLOAT_EQ(lm.wgsLat, 0);
}

// The names of a KML file, in order, when it parses as XML; empty otherwise.
QStringList KmlNames(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&f);
  QStringList names;
  // atEnd also becomes true on a parse error, so a malformed file ends the loop instead of hanging
  // it.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("name"))
      names << xml.readElementText();
  // Names read before an error are thrown away, so a caller looking for a name also checks that
  // the file is well formed.
  return xml.hasError() ? QStringList() : names;
}

TEST_F(PanoramaScreenTest, GoogleEarthFromThePanoramaAndFromALabel) {
  titleAnswer->groundElevation = 5;
  DrawObserver();
  QStringList opened;
  controller->SetFileOpener([&](const QString& path) { opened << path; });
  // The chosen direction has to come back as the heading in the file, 200 below.
  screen->CentreOn(200);
  screen->googleEarthButton_->click();
  const QString kml = window->paths().kmlFile;
  ASSERT_EQ(opened, QStringList{kml});
  QStringList names = KmlNames(kml);
  EXPECT_TRUE(names.contains(QStringLiteral("南山")));
  EXPECT_TRUE(names.contains(QStringLiteral("東山")));
  QFile f(kml);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("\t<range>8000</range>\r\n"));
  EXPECT_TRUE(text.contains("  <heading>200</heading>\r\n"));
  // Both exports write to the same path. The file is closed here so that the same object can open
  // it again and read what the label menu wrote.
  f.close();

  // The label menu: centred on the object, 1 km away, facing it from the observer.
  const int east = CandidateNamed(QStringLiteral("東山"));
  ASSERT_GE(east, 0);
  controller->SetLabelChooser([](const LabelCandidate&) { return LabelChoice::kGoogleEarth; });
  controller->OpenLabelMenu(east);
  ASSERT_EQ(opened.size(), 2);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString label = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(label.contains("\t<range>1000</range>"));
  // The heading is the object's own azimuth, near 90 for the eastern cone, and no longer the 200
  // of the view. It is compared as text, so it is formatted by the same function.
  EXPECT_TRUE(label.contains("  <heading>" + FormatGeneral(controller->engine().Candidates()[east].azimuth) + "</heading>"));
  EXPECT_FALSE(controller->drawing());
}

TEST_F(PanoramaScreenTest, MapColumnGoogleEarthNeedsAPointAndWritesTheFullFileWhereSummitsAre) {
  QStringList opened;
  // The map column has its own opener and message sink, separate from those the fixture or a test
  // sets on the panorama controller.
  column->SetFileOpener([&](const QString& path) { opened << path; });
  column->SetMessageSink([this](const QString& m) { messages << m; });
  column->latitudeMemo_->clear();
  column->googleEarthButton_->click();
  EXPECT_EQ(messages.value(0), QStringLiteral("地図をクリックして場所を確定してから実行してください"));
  EXPECT_TRUE(opened.isEmpty());
  PickObserver();
  column->googleEarthButton_->click();
  ASSERT_EQ(opened.size(), 1);
  const QStringList names = KmlNames(opened[0]);
  EXPECT_TRUE(names.contains(QStringLiteral("南山")));  // the full form with the names around
  EXPECT_TRUE(names.contains(QStringLiteral("山名")));
}

TEST_F(PanoramaScreenTest, SavedPictureSizesPerLayout) {
  DrawObserver();
  QStringList written;
  SaveJpegActions actions;
  actions.chooseFile = [&](QWidget*, const QString& folder, const QString& name) {
    EXPECT_EQ(folder, window->paths().userDataFolder);
    EXPECT_EQ(name, QStringLiteral("テスト.jpg"));
    // The number of files opened so far makes the names unique: out0, out1, out2. It grows because
    // each successful save ends with openFile.
    return root.path() + QString("/out%1.jpg").arg(written.size());
  };
  actions.openFile = [&](const QString& path) { written << path; };
  // A write error becomes a test failure that carries its text.
  actions.reportError = [](QWidget*, const QString&, const QString& error) { ADD_FAILURE() << error.toStdString(); };
  controller->SetSaveActions(actions);
  // One row is the whole strip of 9000 columns plus 150, and the shown window adds the same 150 to
  // its picture width. That width depends on the window, so it is read from the screen.
  const struct {
    PanoramaExportLayout layout;
    QSize size;
  } cases[] = {{PanoramaExportLayout::kThreeRows, {3275, 2260}},
               {PanoramaExportLayout::kOneRow, {9150, 820}},
               {PanoramaExportLayout::kShownWindow, {screen->pictureWidth() + 150, 820}}};
  for (const auto& c : cases) {
    controller->SetExportLayoutAsker([&](PanoramaExportLayout) { return c.layout; });
    const QString path = controller->SavePanoramaImage();
    ASSERT_FALSE(path.isEmpty());
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), c.size);
  }
  EXPECT_EQ(written.size(), 3);
  // A cancelled layout dialog saves nothing.
  controller->SetExportLayoutAsker([](PanoramaExportLayout) { return std::nullopt; });
  // An empty path is the sign that nothing was saved, and the unchanged count confirms that no
  // file was opened either.
  EXPECT_TRUE(controller->SavePanoramaImage().isEmpty());
  EXPECT_EQ(written.size(), 3);
}

TEST_F(PanoramaScreenTest, CtrlClickWritesTheNameIntoTheStrip) {
  titleAnswer->groundElevation = 5;
  DrawObserver();
  const int south = CandidateNamed(QStringLiteral("南山"));
  ASSERT_GE(south, 0);
  const LabelCandidate target = controller->engine().Candidates()[south];
  screen->CentreOn(target.azimuth);
  const int wx = target.x - window->state().scrollX;
  // Counts pure yellow pixels in a box 17 columns wide, from 120 to 51 rows above the summit,
  // where the name is to appear. The strip is fetched anew on each call, so the second count sees
  // the changed picture. The upper limit is held at row 0 for a summit near the top.
  auto yellowAbove = [&] {
    const QImage& strip = controller->engine().Labelled();
    int n = 0;
    for (int y = std::max(0, target.y - 120); y < target.y - 50; ++y)
      for (int x = target.x - 8; x <= target.x + 8; ++x) n += strip.pixel(x, y) == qRgb(255, 255, 0);
    return n;
  };
  // The box may hold yellow already, so only the increase is judged.
  const int before = yellowAbove();
  SendMouse(screen->picture_, QEvent::MouseMove, {wx, target.y + 5}, Qt::NoButton, Qt::NoButton);
  // The Ctrl click is sent to the same spot, so the object must be known as hovered there first.
  ASSERT_EQ(screen->hoveredIndex(), south);
  SendMouse(screen->picture_, QEvent::MouseButtonPress, {wx, target.y + 5}, Qt::LeftButton, Qt::LeftButton,
            Qt::ControlModifier);
  EXPECT_GT(yellowAbove(), before + 50);
  // The name has to show in the window at once, not only in the strip. Row 52 above the summit
  // lies inside the box counted above.
  EXPECT_EQ(screen->windowPicture().pixel(wx, target.y - 52), controller->engine().Labelled().pixel(target.x, target.y - 52));
}

// The help memo jumps out of the pointer's way: to the left edge from the right side and back.
TEST_F(PanoramaScreenTest, HelpMemoDodgesThePointer) {
  DrawObserver();
  QPlainTextEdit* memo = screen->helpMemo_;
  ASSERT_TRUE(memo->isVisible());
  // The resting place on the right: five pixels short of the control column.
  const int rightSide = screen->width() - screen->controlColumn_->width() - memo->width() - 5;
  // The memo must start well clear of the left edge, otherwise the jump there could not be told
  // from staying put.
  ASSERT_GT(memo->x(), memo->width() + 200);
  const int top = memo->y();
  // A text edit receives its mouse events on the viewport, not on the frame. The position is local
  // to the memo, so the same (20, 20) hits it again after it has moved.
  SendMouse(memo->viewport(), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(memo->pos(), QPoint(5, top));
  SendMouse(memo->viewport(), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(memo->pos(), QPoint(rightSide, top));
  // Unchecked short HINT hides it.
  screen->shortHintCheck_->click();
  EXPECT_FALSE(memo->isVisible());
}

// While a panorama is drawn the window shows the parts finished so far, facing viewAzimuth;
// once the panorama is shown, late parts change nothing.
TEST_F(PanoramaScreenTest, FinishedPartsAppearWhileDrawing) {
  AppState& s = window->state();
  s.screenMode = kPanoramaScreen;
  window->SetScreenMode(kPanoramaScreen);
  // 90 degrees × 25 columns = 2250, which is also where the second quarter of the strip begins.
  // The edge of that quarter therefore falls in the middle of the window.
  s.viewAzimuth = 90;  // window centred on column 2250
  screen->BeginDrawing(QStringLiteral("途中"));
  QImage background(kLabelledWidth, kStripHeight, QImage::Format_RGB32);
  background.fill(Qt::blue);
  screen->ShowDrawingPart(background, 0);
  const int w = screen->pictureWidth();
  ASSERT_GT(w, 100);
  EXPECT_EQ(screen->windowPicture().pixelColor(w / 2, 100), QColor(Qt::blue));
  QImage quarter(kQuadrantWidth, kStripHeight, QImage::Format_RGB32);
  quarter.fill(Qt::green);
  screen->ShowDrawingPart(quarter, kQuadrantWidth);  // columns 2250..4499: the right half of the window
  // Two columns left of the middle is strip column 2248, still background, and two to the right is
  // 2252, inside the new quarter. The margin keeps rounding of the centre out of the result.
  EXPECT_EQ(screen->windowPicture().pixelColor(w / 2 - 2, 100), QColor(Qt::blue));
  EXPECT_EQ(screen->windowPicture().pixelColor(w / 2 + 2, 100), QColor(Qt::green));

  // After a real drawing, a late part changes nothing.
  DrawObserver();
  // QImage copies share their pixels until one is written to, so this snapshot keeps the old
  // picture even if the screen draws into its own.
  const QImage shown = screen->windowPicture();
  screen->ShowDrawingPart(background, 0);
  EXPECT_TRUE(screen->windowPicture() == shown);
}

}  // namespace
}  // namespace tnb

namespace tnb {
namespace {

TEST_F(PanoramaScreenTest, BirdsEyeFromTheMapButtonSaveAndBack) {
  BirdsEyeController* birds = window->birdsEyeController();
  // The bird's-eye controller reports through its own sink. Sending it to the same list allows the
  // same check of text, order and number as for the panorama button.
  birds->SetMessageSink([this](const QString& m) { messages << m; });
  BirdsEyeScreen* bs = window->birdsEyeScreen();
  PickPoint(35.5, 138.5, "");
  column->birdsEyeButton_->click();
  PickPoint(40, 116, "50");
  column->birdsEyeButton_->click();
  EXPECT_EQ(messages, QStringList({"地図をクリックして場所を確定してから実行してください", "海外対応はしていません。"}));
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  EXPECT_FALSE(bs->rendering());

  PickObserver();
  column->birdsEyeButton_->click();
  EXPECT_EQ(window->state().screenMode, kBirdsEyeScreen);
  ASSERT_TRUE(bs->rendering());
  bs->WaitForRendering();
  ASSERT_TRUE(bs->hasView());
  // The picture is rendered at the size of the widget that shows it, and the widget takes the
  // window's width less 186 pixels.
  EXPECT_EQ(bs->renderer().Working().size(), bs->picture_->size());
  EXPECT_EQ(bs->picture_->width(), window->width() - 186);
  EXPECT_NEAR(bs->renderer().Camera().centreLat, kLat, 1e-4);
  EXPECT_NEAR(RelativeAzimuth(bs->renderer().Camera().direction, 0), 0, 0.2);
  // isVisibleTo asks about the button relative to its screen, so the result does not depend on
  // whether the screen itself is showing.
  EXPECT_FALSE(bs->backToPanoramaButton_->isVisibleTo(bs)) << "no panorama yet";

  QString proposed;
  SaveJpegActions actions;
  actions.chooseFile = [&](QWidget*, const QString&, const QString& name) {
    proposed = name;
    // An empty name stands for a cancelled file dialog. SaveImage must then return an empty path,
    // and the name it proposed has been recorded on the way.
    return QString();  // cancelled
  };
  birds->SetSaveActions(actions);
  EXPECT_TRUE(birds->SaveImage().isEmpty());
  EXPECT_EQ(proposed, QString("鳥瞰図.jpg"));

  bs->backToMapButton_->click();
  EXPECT_EQ(window->state().screenMode, kMapScreen);
  EXPECT_FALSE(bs->hasView());
}

TEST_F(PanoramaScreenTest, LabelMenuOpensTheBirdsEyeOnTheObjectAndLeadsBack) {
  DrawObserver();
  const int i = CandidateNamed("東山");
  ASSERT_GE(i, 0);
  controller->SetLabelChooser([](const LabelCandidate&) { return LabelChoice::kBirdsEye; });
  controller->OpenLabelMenu(i);
  EXPECT_EQ(window->state().screenMode, kBirdsEyeScreen);
  BirdsEyeScreen* bs = window->birdsEyeScreen();
  bs->WaitForRendering();
  const LabelCandidate& east = controller->engine().Candidates()[static_cast<size_t>(i)];
  EXPECT_NEAR(bs->renderer().Camera().centreLat, east.lat, 1e-5);
  // The view looks along the line from the observer to the object: strip column ÷ 25 gives the
  // azimuth, so about 2250 gives 90.
  EXPECT_NEAR(RelativeAzimuth(bs->renderer().Camera().direction, east.x / 25.0f), 0, 0.3);
  EXPECT_EQ(bs->renderer().Camera().tilt, -30);
  // The counterpart of the start from the map: here a panorama exists, so the way back to it is
  // offered.
  ASSERT_TRUE(bs->backToPanoramaButton_->isVisibleTo(bs));
  bs->backToPanoramaButton_->click();
  EXPECT_EQ(window->state().screenMode, kPanoramaScreen);
}

TEST_F(PanoramaScreenTest, CameraScreenRulerCtrlMapAndBirdsEyeOfTheObserver) {
  DrawObserver();
  ZoomUpController* zoom = window->zoomUpController();
  zoom->StartFromPanorama(QPoint(screen->pictureWidth() / 2, screen->picture_->height() / 2));
  zoom->WaitForRendering();
  ASSERT_EQ(window->state().screenMode, kCameraScreen);
  ZoomUpScreen* zs = window->zoomUpScreen();
  // Copied because the values are still needed after the bird's-eye view has been opened from this
  // screen.
  const ZoomCamera cam = zoom->engine().Camera();
  ASSERT_FALSE(zoom->engine().Working().isNull());

  // Ctrl with the pointer on the ruler: the small map with the bearing under the pointer.
  const int x = cam.width / 4;
  SendMouse(zs->picture_, QEvent::MouseMove, QPoint(x, cam.height - 5), Qt::NoButton, Qt::NoButton);
  const float bearing = zs->rulerAzimuth();
  // The ruler is linear: pixels ÷ scale gives degrees from the left edge, to which the azimuth of
  // that edge is added. The bearing must match this at a quarter of the width.
  EXPECT_NEAR(RelativeAzimuth(bearing, x / cam.scale + cam.leftEdge), 0, 0.01);
  // The key event goes straight to the picture, so the test does not depend on which widget has
  // the keyboard focus.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(zs->picture_, &press);
  EXPECT_EQ(column->smallMap()->lastRequest().mode, 2);
  EXPECT_FLOAT_EQ(column->smallMap()->lastRequest().viewBearing, bearing);
  EXPECT_TRUE(zs->rulerHint_->text().startsWith("Ctrlボタンで"));
  // While that map is open the ruler's hint asks to close it first.
  SendMouse(zs->picture_, QEvent::MouseMove, QPoint(x + 1, cam.height - 5), Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(column->smallMap()->isVisible());
  EXPECT_EQ(zs->rulerHint_->text(), "表示されている地図を閉じてから新地図表示");
  // The small map is closed again so that the remaining steps start without it.
  column->smallMap()->close();
  // Off the ruler there is no bearing.
  SendMouse(zs->picture_, QEvent::MouseMove, QPoint(x, cam.height / 2), Qt::NoButton, Qt::NoButton);
  // A negative azimuth means that the pointer is not on the ruler, since a bearing read there is
  // not below zero.
  EXPECT_LT(zs->rulerAzimuth(), 0);

  // 現在地付近の鳥瞰図: the observer at the eye's height, facing north, at 30°; back to the zoom-up.
  zs->birdsEyeButton_->click();
  ASSERT_EQ(window->state().screenMode, kBirdsEyeScreen);
  BirdsEyeScreen* bs = window->birdsEyeScreen();
  bs->WaitForRendering();
  EXPECT_NEAR(bs->renderer().Camera().centreLat, cam.obsLat, 1e-5);
  EXPECT_NEAR(bs->renderer().Camera().centreLon, cam.obsLon, 1e-5);
  EXPECT_EQ(bs->renderer().Camera().direction, 0);
  EXPECT_EQ(bs->renderer().Camera().tilt, -30);
  ASSERT_TRUE(bs->backToZoomButton_->isVisibleTo(bs));
  bs->backToZoomButton_->click();
  EXPECT_EQ(window->state().screenMode, kCameraScreen);
  EXPECT_FALSE(zoom->engine().Working().isNull()) << "the zoom-up is kept for the way back";
}

}  // namespace
}  // namespace tnb
