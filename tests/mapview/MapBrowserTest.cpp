// The map page in the real embedded browser: clicks, drags, zooms, the distance readout, the
// search hand-off and hostile names, with map and elevation tiles from a loopback server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cmath>
#include <functional>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/TextFile.h"
#include "mapview/MapBridge.h"
#include "mapview/MapControlPanel.h"
#include "search/SummitSearch.h"
#include "mapview/SmallMapWindow.h"
#include "support/LoopbackHttpServer.h"

namespace tnb {
namespace {

// Waits by running the Qt event loop in slices of 20 ms, because page loads, script answers and
// signals arrive through it; a plain sleep would block them. The condition is tested before the
// time, so one that already holds returns at once. A condition that waits itself, such as one
// calling Eval(), can stretch the total past timeoutMs.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > timeoutMs) return false;
    QTest::qWait(20);
  }
  return true;
}

// Encodes one plain 256 by 256 image in memory, which then serves for each map tile. A std::string
// keeps its length separately, so zero bytes in the PNG do no harm.
std::string PngTile() {
  QImage img(256, 256, QImage::Format_RGB32);
  img.fill(QColor(230, 240, 220));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toStdString();
}

// The usual web map tile numbering: columns run east from 180 degrees west, with 2^z of them. For
// longitude 138.729614 at zoom 13, 318.729614 / 360 * 8192 is about 7252.87, so the column is
// 7252.
long long TileX(double lon, int z) { return static_cast<long long>(std::floor((lon + 180.0) / 360.0 * std::ldexp(1.0, z))); }
// Rows run from north to south on the Mercator projection, so a larger latitude gives a smaller
// row. Latitude 35.36336 at zoom 13 gives about 3234.72 and so row 3234.
long long TileY(double lat, int z) {
  const double r = lat * kDegToRad;
  return static_cast<long long>(std::floor((1.0 - std::asinh(std::tan(r)) / kPi) / 2.0 * std::ldexp(1.0, z)));
}

// The tests drive the panel and its browser through real Qt events and read results from two
// sides: the panel's widgets and signals, and the page itself through Eval(). The loopback server
// supplies the tiles.
class MapBrowserTest : public ::testing::Test {
 protected:
  // Files, tiles, service addresses and the summit record are all in place before the panel is
  // created at the end.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString data = dir_.filePath("TNB_DATA");
    paths_ = AppPaths::ForDataFolder(data, dir_.path());
    for (const QString& f : {paths_.tileFolder, paths_.summitFolder, paths_.workFolder, paths_.workFolder + "leaflet"})
      QDir().mkpath(f);
    // Leaflet is copied into the work folder because the page refers to it by relative path, so
    // the script loads without a network.
    const QString dist = QStringLiteral(TNB_SOURCE_DIR "/third_party/node_modules/leaflet/dist/");
    for (const char* name : {"leaflet.js", "leaflet.css"})
      ASSERT_TRUE(QFile::copy(dist + name, paths_.workFolder + "leaflet/" + name)) << name;
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(paths_.tileFolder + "584000.bh2").open(QIODevice::WriteOnly);

    state_.mapLat = 35.36336;
    state_.mapLon = 138.729614;
    state_.mapZoom = 13;
    state_.savedZoom = 13;

    // Map tiles around the start position and elevation tiles for the points near it.
    const std::string png = PngTile();
    // Nine by nine tiles for each zoom from 12 to 16, which leaves 1024 pixels on every side of
    // the middle tile for drags in an 800 by 600 view. Zoom 10 is left out, and the test for
    // failing tiles depends on that.
    for (int z = 12; z <= 16; ++z) {
      const long long cx = TileX(state_.mapLon, z), cy = TileY(state_.mapLat, z);
      for (long long x = cx - 4; x <= cx + 4; ++x)
        for (long long y = cy - 4; y <= cy + 4; ++y)
          server_.serve(QString("/xyz/std/%1/%2/%3.png").arg(z).arg(x).arg(y).toStdString(), png, "image/png");
    }
    // An elevation tile is text with 256 rows of 256 values. They are all 1234.4, so the expected
    // readout of 1234 does not depend on the exact pixel hit.
    QString row;
    for (int i = 0; i < 256; ++i) row += (i ? "," : "") + QString("1234.4");
    QString demTile;
    for (int i = 0; i < 256; ++i) demTile += row + "\n";
    // Elevation tiles exist for zoom 14 alone, in a block of three by three around the start
    // position.
    const long long dx = TileX(state_.mapLon, 14), dy = TileY(state_.mapLat, 14);
    for (long long x = dx - 1; x <= dx + 1; ++x)
      for (long long y = dy - 1; y <= dy + 1; ++y)
        server_.serve(QString("/xyz/dem/14/%1/%2.txt").arg(x).arg(y).toStdString(), demTile.toStdString());

    // The address is taken from the running server and then written into the settings file, which
    // sends the page and the elevation lookup there.
    const QString base = QString::fromStdString(server_.baseUrl());
    QFile ini(paths_.servicesIni);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // One arg() call replaces every %1, while {z}, {x} and {y} stay as they are for the map script
    // to fill in.
    ini.write(QString("[services]\ngsi_std=%1/xyz/std/{z}/{x}/{y}.png\ngsi_ort=%1/xyz/ort/{z}/{x}/{y}.jpg\n"
                      "gsi_hillshade=%1/xyz/hs/{z}/{x}/{y}.png\nosm=%1/osm/{z}/{x}/{y}.png\n"
                      "gsi_dem=%1/xyz/dem/{z}/{x}/{y}.txt\ngsi_terms=%1/terms\nosm_licence=%1/copyright\n")
                  .arg(base)
                  .toUtf8());
    // Closing flushes the text to disk; the QFile object itself lives until the end of SetUp().
    ini.close();

    // A class-3 summit 0.2 km north of the start position (Tokyo datum).
    const GeoPos tokyo = ShiftToDataDatum(state_.mapLat, state_.mapLon);
    // One degree of latitude is taken as 111.12 km, so 0.2 km is about 0.0018 degrees.
    summitLat_ = tokyo.lat + 0.2 / 111.12;
    summitLon_ = tokyo.lon;
    // MeshCodeOf takes longitude first and latitude second, the reverse of the other position
    // calls here. The file name comes from the summit's own mesh, so moving the summit also moves
    // its record to the right file.
    const MeshCode mesh = MeshCodeOf(static_cast<float>(summitLon_), static_cast<float>(summitLat_));
    QFile summits(paths_.summitFolder + mesh.first + ".033");
    ASSERT_TRUE(summits.open(QIODevice::WriteOnly));
    // The fields are name, reading, prefecture, elevation, latitude, longitude and class. Search
    // records in the tests below have the same layout.
    summits.write(QString("三ツ峠山,ミツトウゲヤマ,山梨県,1785,%1,%2,3\r\n").arg(FormatGeneral(summitLat_), FormatGeneral(summitLon_)).toUtf8());
    summits.close();

    panel_ = std::make_unique<MapControlPanel>(state_, paths_, nullptr);
    // Messages are collected in a list, so tests can check their wording and order.
    panel_->SetMessageSink([this](const QString& m) { messages_ << m; });
    // Three seconds is well below the 15 seconds of WaitFor(), so an elevation lookup that gets no
    // answer ends before the test gives up.
    panel_->SetElevationTimeoutMs(3000);
    view_ = panel_->browser();
    // The size fixes the meaning of the pixel positions in the tests: (400, 300) is the middle of
    // the map.
    view_->resize(800, 600);
    view_->show();
  }
  // The panel is destroyed before the view, which the fixture deletes itself. Both steps also work
  // when SetUp() stopped early, as both pointers are then null.
  void TearDown() override {
    panel_.reset();
    delete view_;
  }

  // The script runs in the browser asynchronously and its answer comes back through the event
  // loop, so this waits for the callback. Without an answer in five seconds the result is an
  // invalid QVariant, which reads as false, 0 or an empty string.
  QVariant Eval(const QString& script) {
    QVariant out;
    bool done = false;
    view_->page()->runJavaScript(script, [&](const QVariant& v) {
      out = v;
      done = true;
    });
    WaitFor([&] { return done; }, 5000);
    return out;
  }
  // Reads one of the hidden inputs in which the page keeps the last click, centre or zoom.
  QString Field(const QString& id) { return Eval(QString("document.getElementById('%1').value").arg(id)).toString(); }

  void LoadPage() {
    // The spy is set up before loading starts so that an early signal is not missed.
    QSignalSpy loaded(panel_.get(), &MapControlPanel::documentComplete);
    ASSERT_TRUE(panel_->BuildAndLoadMapPage());
    ASSERT_TRUE(WaitFor([&] { return loaded.count() > 0; })) << "page did not load";
    ASSERT_TRUE(loaded.first().first().toBool());
    // A finished document does not prove that the map started. The page also has an element with
    // the id "map", so the check asks for Leaflet's own _loaded flag, which is set once the map
    // has a view.
    ASSERT_TRUE(WaitFor([&] { return Eval("typeof map !== 'undefined' && map._loaded === true").toBool(); }))
        << "the map script did not start";
    // Mouse events are sent to the focus proxy, so it has to exist before a test may click.
    ASSERT_TRUE(WaitFor([&] { return view_->focusProxy() != nullptr; }));
    QTest::qWait(200);
  }
  // The click goes to the child widget that draws the page, because the outer view does not pass
  // synthetic mouse events on to it.
  void Click(QPoint p) { QTest::mouseClick(view_->focusProxy(), Qt::LeftButton, Qt::NoModifier, p); }
  // Delivers the event at once, before returning. "button" is the one that caused the event and
  // "buttons" are those held down: a move during a drag has no cause but the left button held, and
  // a release has the left button as cause and none held.
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* target = view_->focusProxy();
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }

  test::LoopbackHttpServer server_;
  QTemporaryDir dir_;
  AppPaths paths_;
  AppState state_;
  std::unique_ptr<MapControlPanel> panel_;
  QWebEngineView* view_ = nullptr;
  QStringList messages_;
  double summitLat_ = 0, summitLon_ = 0;
};

TEST_F(MapBrowserTest, ClickDragZoomAndReadout) {
  LoadPage();
  bool tileAsked = false;
  // rfind with position 0 is a test for a prefix. A request at zoom 13 shows that the page used
  // the addresses from the settings file.
  for (const std::string& p : server_.requests()) tileAsked = tileAsked || p.rfind("/xyz/std/13/", 0) == 0;
  EXPECT_TRUE(tileAsked) << "the page asked the loopback server for no map tile";

  // A real click in the middle of the map: position, elevation and the summit standing there.
  QSignalSpy picked(panel_.get(), &MapControlPanel::pointPicked);
  Click(QPoint(400, 300));
  ASSERT_TRUE(WaitFor([&] { return picked.count() > 0; })) << "the click did not reach the program";
  // These are the full texts the page wrote; the panel must show the first 8 and 9 characters of
  // them.
  const QString lat = Field("lat"), lng = Field("lng");
  EXPECT_EQ(panel_->latitudeMemo_->text(), lat.left(8));
  EXPECT_EQ(panel_->longitudeMemo_->text(), lng.left(9));
  // One pixel at zoom 13 is about 0.00017 degrees of longitude, so the tolerance allows for
  // roughly six pixels.
  EXPECT_NEAR(lat.toDouble(), state_.mapLat, 0.001);
  EXPECT_NEAR(lng.toDouble(), state_.mapLon, 0.001);
  EXPECT_EQ(panel_->elevationEdit_->text(), "1234");
  EXPECT_EQ(panel_->pointGroup_->title(), "クリックした地点のデータ");
  // isHidden() looks at the widget's own state, so it gives an answer even when the parent window
  // is not on screen. isVisible() would be false in that case.
  EXPECT_FALSE(panel_->summitGroup_->isHidden());
  EXPECT_EQ(panel_->summitGroup_->title(), "近隣の山頂データ");
  EXPECT_EQ(panel_->summitNameLabel_->text(), "三ツ峠山");
  EXPECT_EQ(panel_->summitReadingLabel_->text(), "( ミツトウゲヤマ )");
  // The reading follows the name with a gap of 7 pixels, so its place depends on the width of the
  // name.
  EXPECT_EQ(panel_->summitReadingLabel_->x(), panel_->summitNameLabel_->x() + panel_->summitNameLabel_->width() + 7);
  EXPECT_EQ(panel_->summitElevationLabel_->text(), "標高：1785 m  《 300名山 》");
  EXPECT_EQ(state_.viewTitle, "三ツ峠山頂上からのパノラマ");

  // A second click on the same parallel is not handled again.
  QTest::qWait(400);
  const QString memo2 = panel_->longitudeMemo_->text();
  // A marker text: handling the click again would overwrite it with an elevation.
  panel_->elevationEdit_->setText("unchanged");
  // The same height in the view means the same latitude, 120 pixels further east. The page takes
  // the new longitude, but the panel keeps its old values and sends no second signal.
  Click(QPoint(520, 300));
  ASSERT_TRUE(WaitFor([&] { return Field("lng") != lng; })) << "the second click did not reach the page";
  QTest::qWait(300);
  EXPECT_EQ(Field("lat"), lat);
  EXPECT_EQ(panel_->longitudeMemo_->text(), memo2);
  EXPECT_EQ(panel_->elevationEdit_->text(), "unchanged");
  EXPECT_EQ(picked.count(), 1);

  // A drag moves only the centre.
  QTest::qWait(600);
  QSignalSpy moved(panel_.get(), &MapControlPanel::zoomOrCentreChanged);
  const double centreBefore = panel_->mapState().centreLat;
  Send(QEvent::MouseButtonPress, QPoint(400, 300), Qt::LeftButton, Qt::LeftButton);
  // Ten moves of 6 pixels right and 5 down, with a pause after each, let the page follow the
  // pointer as a drag up to the release at (460, 350).
  for (int i = 1; i <= 10; ++i) {
    Send(QEvent::MouseMove, QPoint(400 + 6 * i, 300 + 5 * i), Qt::NoButton, Qt::LeftButton);
    QTest::qWait(15);
  }
  Send(QEvent::MouseButtonRelease, QPoint(460, 350), Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(WaitFor([&] { return moved.count() > 0; })) << "the drag did not reach the program";
  EXPECT_NE(panel_->mapState().centreLat, centreBefore);
  EXPECT_GT(panel_->mapState().centreLat, centreBefore);  // dragged down: the centre moves north
  EXPECT_EQ(moved.last().at(0).toInt(), 13);
  EXPECT_EQ(panel_->longitudeMemo_->text(), memo2);
  EXPECT_EQ(picked.count(), 1);

  // A zoom reaches the rulers through the signal.
  moved.clear();
  panel_->bridge()->RunPageScript("changeZoom(14)");
  // More than one signal may arrive during a zoom, so the wait looks at the last one for zoom 14.
  ASSERT_TRUE(WaitFor([&] { return !moved.isEmpty() && moved.last().at(0).toInt() == 14; }));
  EXPECT_EQ(state_.savedZoom, 14);
  EXPECT_EQ(picked.count(), 1);

  // The pointer 20 pixels right of the centre mark.
  const QPoint mark(view_->width() / 2 - 7, view_->height() / 2);
  // The readout is updated while the event is being delivered, so no wait is needed. With no
  // button held the move does not drag the map.
  Send(QEvent::MouseMove, mark + QPoint(20, 0), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(panel_->distanceReadout_->isHidden());
  EXPECT_EQ(panel_->distanceReadout_->text(), DistanceReadoutText(20, 0, 14, panel_->mapState().centreLat));
  // At zoom 14 and about 35.4 degrees north a pixel is some 7.8 m, so 20 pixels make about 156 m.
  // Two values are accepted to leave room for rounding, and due right of the mark is 90 degrees.
  EXPECT_TRUE(panel_->distanceReadout_->text().startsWith("中心からの距離と方位： 156 m  ,  90 °") ||
              panel_->distanceReadout_->text().startsWith("中心からの距離と方位： 157 m  ,  90 °"))
      << panel_->distanceReadout_->text().toStdString();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view_->focusProxy(), &leave);
  EXPECT_TRUE(panel_->distanceReadout_->isHidden()) << panel_->distanceReadout_->text().toStdString();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

TEST_F(MapBrowserTest, ARebuiltPageKeepsTheUsersViewAndMarkers) {
  LoadPage();
  QSignalSpy picked(panel_.get(), &MapControlPanel::pointPicked);
  Click(QPoint(300, 200));
  ASSERT_TRUE(WaitFor([&] { return picked.count() == 1; }));
  // Has to be read before the search, which replaces the current point with the summit.
  const GeoPos clicked = panel_->currentPointMap();
  const QString record = QString("三ツ峠山,ミツトウゲヤマ,山梨県,1785,%1,%2,3")
                             .arg(FormatGeneral(summitLat_), FormatGeneral(summitLon_));
  panel_->ApplySearchResult(kSummitSearch, record);
  ASSERT_TRUE(WaitFor([&] { return state_.savedZoom == 15; }));
  // The current point is now the summit, kept for the check of Marker_POS after the rebuild.
  const GeoPos summit = panel_->currentPointMap();
  QSignalSpy moved(panel_.get(), &MapControlPanel::zoomOrCentreChanged);
  // Zoom 14 differs from the stored 13 and from the 15 set by the search, so the rebuilt page can
  // have it from the user's last zoom alone.
  panel_->bridge()->RunPageScript("changeZoom(14)");
  ASSERT_TRUE(WaitFor([&] { return !moved.isEmpty() && moved.last().at(0).toInt() == 14; }));
  const double centreLat = Eval("map.getCenter().lat").toDouble();

  // The summit switch rebuilds the page: it opens at the zoom and centre the user had, with the
  // clicked point's marker and the searched summit's marker where they were.
  QSignalSpy opened(panel_.get(), &MapControlPanel::pageOpened);
  QFile(paths_.famousSummits).open(QIODevice::WriteOnly);  // an empty list of famous summits
  // The box is ticked first and the handler then called directly, as it would run after a user's
  // click.
  panel_->famousSummitsCheck_->setChecked(true);
  QSignalSpy loaded(panel_.get(), &MapControlPanel::documentComplete);
  panel_->ToggleFamousSummits();
  ASSERT_TRUE(WaitFor([&] { return loaded.count() > 0; }));
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.first().at(0).toInt(), 14);
  ASSERT_TRUE(WaitFor([&] { return Eval("typeof map !== 'undefined' && map._loaded === true").toBool(); }));
  EXPECT_EQ(Eval("map.getZoom()").toInt(), 14);
  EXPECT_NEAR(Eval("map.getCenter().lat").toDouble(), centreLat, 1e-6);
  // The clicked point's marker starts out unset in a new page and is put back after loading, so
  // its arrival has to be waited for.
  ASSERT_TRUE(WaitFor([&] { return Eval("typeof marker !== 'undefined' && marker != null").toBool(); }))
      << "the clicked point's marker was not put back";
  EXPECT_NEAR(Eval("marker.getLatLng().lat").toDouble(), clicked.lat, 1e-9);
  EXPECT_NEAR(Eval("marker.getLatLng().lng").toDouble(), clicked.lon, 1e-9);
  EXPECT_NEAR(Eval("Marker_POS.getLatLng().lat").toDouble(), summit.lat, 1e-9);
  EXPECT_EQ(state_.savedZoom, 14);
  // The readout is checked again to show that the rebuilt page has not put the panel back to
  // another zoom.
  const QPoint mark(view_->width() / 2 - 7, view_->height() / 2);
  Send(QEvent::MouseMove, mark + QPoint(20, 0), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(panel_->distanceReadout_->text(), DistanceReadoutText(20, 0, 14, panel_->mapState().centreLat));
}

TEST_F(MapBrowserTest, SaysSoWhileMapTilesCannotBeFetched) {
  // No tiles are served at zoom 10: every tile fails until the map reaches a zoom that is served.
  state_.mapZoom = 10;
  // Watching starts before the page loads, because the first failures can be reported during
  // loading.
  QSignalSpy tiles(panel_.get(), &MapControlPanel::mapTilesAvailable);
  LoadPage();
  ASSERT_TRUE(WaitFor([&] { return !tiles.isEmpty(); })) << "failing tiles were not reported";
  EXPECT_FALSE(tiles.last().at(0).toBool());
  // Zoom 13 is among the served ones, so tiles arrive and the last signal has to turn to true.
  panel_->bridge()->RunPageScript("changeZoom(13)");
  ASSERT_TRUE(WaitFor([&] { return tiles.last().at(0).toBool(); })) << "arriving tiles were not reported";
}

TEST_F(MapBrowserTest, SearchedNamesAreShownAsWrittenNotAsMarkup) {
  panel_->ApplySearchResult(kSummitSearch, "<b>偽</b>山,<i>ニセ</i>,山梨県,1000,35.3,138.7,2");
  EXPECT_EQ(panel_->summitNameLabel_->text(), "<b>偽</b>山");
  // After a search the reading starts with two spaces and follows an empty gap; after a click on
  // the map it has none.
  EXPECT_EQ(panel_->summitReadingLabel_->text(), "  ( <i>ニセ</i> )");
  // text() returns the raw string even for a label that renders it as rich text, so the format is
  // checked separately. With Qt's automatic format the tags would be drawn as markup.
  for (QLabel* label : {panel_->summitNameLabel_, panel_->summitReadingLabel_, panel_->summitElevationLabel_})
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST_F(MapBrowserTest, FilesDroppedOnTheMapAreLeftToTheWindow) {
  // The widget that draws the page is available once the page is loaded, so the walk below starts
  // from the real one.
  LoadPage();
  // Qt hands a drop to the innermost widget that accepts drops: neither the view nor the widget
  // that draws the page may take it.
  EXPECT_FALSE(view_->acceptDrops());
  // Goes up from the drawing widget to the view; the loop after it covers the remaining children,
  // which need not lie on that path.
  for (QWidget* w = view_->focusProxy(); w && w != view_; w = w->parentWidget())
    EXPECT_FALSE(w->acceptDrops()) << w->metaObject()->className();
  for (QWidget* child : view_->findChildren<QWidget*>())
    EXPECT_FALSE(child->acceptDrops()) << child->metaObject()->className();
}

TEST_F(MapBrowserTest, SearchResultMovesTheMapInOrder) {
  LoadPage();
  QStringList scripts;
  // Records each script the panel sends to the page, in order.
  QObject::connect(panel_->bridge(), &MapBridge::ScriptRun, [&](const QString& s) { scripts << s; });
  const QString latText = FormatGeneral(summitLat_), lonText = FormatGeneral(summitLon_);
  const QString record = QString("三ツ峠山,ミツトウゲヤマ,山梨県,1785,%1,%2,3").arg(latText, lonText);
  panel_->ApplySearchResult(kSummitSearch, record);
  // Converted from the text and not from the stored doubles, so the test goes through the same
  // rounding as a panel that reads the record.
  const DatumShiftResult map = ShiftToMapDatum(latText.toDouble(), lonText.toDouble());
  const QString lat = FormatGeneral(map.pos.lat), lon = FormatGeneral(map.pos.lon);
  // The zoom comes first, then the pan, then the marker. The coordinates are in the map's datum
  // although the record holds the data datum.
  EXPECT_EQ(scripts, (QStringList{"changeZoom(15)", "GotoLatLng(" + lat + "," + lon + ")", "movMarker_POS(" + lat + "," + lon + ")"}));
  EXPECT_EQ(panel_->latitudeMemo_->text(), lat.left(8));
  EXPECT_EQ(panel_->longitudeMemo_->text(), lon.left(9));
  // The elevation is the one in the record; the tile server would have given 1234.
  EXPECT_EQ(panel_->elevationEdit_->text(), "1785");
  EXPECT_EQ(panel_->pointGroup_->title(), "検索した地点のデータ");
  EXPECT_EQ(panel_->summitGroup_->title(), "検索した地点のデータ");
  EXPECT_EQ(panel_->summitReadingLabel_->text(), "  ( ミツトウゲヤマ )");
  EXPECT_EQ(panel_->summitElevationLabel_->text(), "標高：1785 m  《 300名山 》");
  // The page really moved: zoom 15, centred on the summit, observer marker on it.
  ASSERT_TRUE(WaitFor([&] { return state_.savedZoom == 15; }));
  // The pan can be animated, so the centre is polled until it is within 0.0001 degrees of the
  // summit.
  ASSERT_TRUE(WaitFor([&] { return std::fabs(Eval("map.getCenter().lat").toDouble() - map.pos.lat) < 1e-4; }));
  EXPECT_NEAR(Eval("Marker_POS.getLatLng().lng").toDouble(), map.pos.lon, 1e-9);

  // A summit whose reading, prefecture and elevation are empty still moves the map and shows its box.
  scripts.clear();
  panel_->ApplySearchResult(kSummitSearch, QString("名無山,,,,%1,%2,").arg(latText, lonText));
  EXPECT_EQ(scripts, (QStringList{"changeZoom(15)", "GotoLatLng(" + lat + "," + lon + ")", "movMarker_POS(" + lat + "," + lon + ")"}));
  EXPECT_FALSE(panel_->summitGroup_->isHidden());
  EXPECT_EQ(panel_->summitNameLabel_->text(), "名無山");
  // An empty reading gives an empty label, not a pair of empty brackets.
  EXPECT_EQ(panel_->summitReadingLabel_->text(), "");
  EXPECT_EQ(panel_->elevationEdit_->text(), "");
  EXPECT_EQ(panel_->summitElevationLabel_->text(), "標高： m");
  // Without a name or a position there is nothing to show.
  scripts.clear();
  // The first record lacks the name and the second the latitude; neither may send a script.
  panel_->ApplySearchResult(kSummitSearch, QString(",ナシ,,100,%1,%2,3").arg(latText, lonText));
  panel_->ApplySearchResult(kSummitSearch, "名無山,,,100,,138.7,3");
  EXPECT_TRUE(scripts.isEmpty());

  // A municipality: zoom 16, no marker, no summit box; an empty elevation leaves Edit3 empty.
  scripts.clear();
  // A municipality record ends after the longitude, without a class.
  panel_->ApplySearchResult(kMunicipalitySearch, "甲府市,コウフシ,山梨県,,35.6621,138.5683");
  ASSERT_EQ(scripts.size(), 2);
  EXPECT_EQ(scripts[0], "changeZoom(16)");
  // Just the beginning is compared because the datum shift alters the later digits of 35.6621.
  EXPECT_TRUE(scripts[1].startsWith("GotoLatLng(35.66"));
  EXPECT_TRUE(panel_->summitGroup_->isHidden());
  EXPECT_TRUE(panel_->elevationEdit_->text().isEmpty());

  // "地図移動": messages for an empty box and outside Japan, else zoom 17 and a pan.
  scripts.clear();
  // The latitude box still holds the previous result, so one empty box is enough for the first
  // message.
  panel_->longitudeMemo_->clear();
  panel_->MoveMapToTypedPoint();
  panel_->latitudeMemo_->setText("51.5");
  panel_->longitudeMemo_->setText("-0.12");
  panel_->MoveMapToTypedPoint();
  // One message for each refused call, in the order of the calls.
  EXPECT_EQ(messages_, (QStringList{"緯度、経度を確定してください", "海外対応はしていません。"}));
  EXPECT_TRUE(scripts.isEmpty());
  panel_->latitudeMemo_->setText("35.36336");
  panel_->longitudeMemo_->setText("138.729614");
  panel_->MoveMapToTypedPoint();
  // Typed coordinates already belong to the map's datum and are passed on unshifted.
  EXPECT_EQ(scripts, (QStringList{"changeZoom(17)", "GotoLatLng(35.36336,138.729614)"}));
  // Checked without waiting: the call returns after the elevation has been filled in.
  EXPECT_EQ(panel_->elevationEdit_->text(), "1234");
}

TEST_F(MapBrowserTest, HostileSummitNameNeitherBreaksThePageNorRuns) {
  QFile list(paths_.famousSummits);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // The second name holds quotes, a closing script tag and an ampersand. If it broke out of its
  // string, the inserted script would change the document title, which is checked below.
  list.write(QString("富士山,3776,35.3606,138.7274,1\r\n"
                     "It's \"x\" </script><script>document.title='pwned'</script> & <b>,100,35.37,138.73,2\r\n")
                 .toUtf8());
  list.close();
  LoadPage();
  QLabel waiting("お待ちください");
  panel_->SetWaitingPanel(&waiting);
  panel_->famousSummitsCheck_->setChecked(true);
  // Created after the first load, so it counts the rebuild alone.
  QSignalSpy loaded(panel_.get(), &MapControlPanel::documentComplete);
  panel_->ToggleFamousSummits();
  EXPECT_TRUE(panel_->mapState().summitMarkersOn);
  EXPECT_FALSE(waiting.isHidden());  // shown while the page is rebuilt
  ASSERT_TRUE(WaitFor([&] { return loaded.count() > 0; }));
  EXPECT_TRUE(waiting.isHidden());
  // Collects the tooltips of the marker icons from the live page, joined with "|", a character
  // that neither name contains.
  const QString titles = "Array.from(document.querySelectorAll('.leaflet-marker-icon')).map(function(e){return e.title;}).join('|')";
  ASSERT_TRUE(WaitFor([&] { return Eval(titles).toString().contains("(100 m)"); })) << "the page script broke";
  EXPECT_EQ(Eval("document.title").toString(), "Tenbora");
  // The whole name has to come back unchanged: escaping protects the script but must not show in
  // the tooltip.
  EXPECT_TRUE(Eval(titles).toString().split('|').contains(
      "It's \"x\" </script><script>document.title='pwned'</script> & <b>  (100 m)"))
      << Eval(titles).toString().toStdString();
  EXPECT_TRUE(Eval(titles).toString().split('|').contains("富士山  (3776 m)"));
  // The page still reports clicks.
  QSignalSpy picked(panel_.get(), &MapControlPanel::pointPicked);
  // A click that still reaches the program shows that the rest of the page script was parsed and
  // runs.
  Click(QPoint(300, 200));
  EXPECT_TRUE(WaitFor([&] { return picked.count() > 0; }));
}

TEST_F(MapBrowserTest, ColumnControlsFollowPhotosAndTrack) {
  // The first three values are the input and the other five the expected visibility. In the last
  // row a linked photo set leaves just the clear button and its label visible, although a photo
  // list and a track are present too.
  struct Case {
    bool linked, listed, track;
    bool clear, photoSelect, photoShow, trackControls, searches;
  } cases[] = {
      {false, false, false, false, true, false, false, true},
      {false, true, false, false, true, true, false, true},
      {false, false, true, false, true, false, true, true},
      {true, true, true, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    panel_->ApplyPhotoTrackState(c.linked, c.listed, c.track);
    // Adds the three input flags to a failure message, so the failing row can be recognised.
    SCOPED_TRACE(testing::Message() << c.linked << c.listed << c.track);
    EXPECT_EQ(!panel_->clearDisplayButton_->isHidden(), c.clear);
    EXPECT_EQ(!panel_->clearDisplayLabel_->isHidden(), c.clear);
    EXPECT_EQ(!panel_->photoSelectButton_->isHidden(), c.photoSelect);
    EXPECT_EQ(!panel_->gpsFileButton_->isHidden(), c.photoSelect);
    EXPECT_EQ(!panel_->photoShowCheck_->isHidden(), c.photoShow);
    EXPECT_EQ(!panel_->photoReleaseButton_->isHidden(), c.photoShow);
    EXPECT_EQ(!panel_->trackClearButton_->isHidden(), c.trackControls);
    EXPECT_EQ(!panel_->trackShowCheck_->isHidden(), c.trackControls);
    // These four controls share one rule and are hidden while photos are linked.
    for (QWidget* w : std::initializer_list<QWidget*>{panel_->summitSearchButton_, panel_->municipalitySearchButton_, panel_->birdsEyeButton_, panel_->famousSummitsCheck_})
      EXPECT_EQ(!w->isHidden(), c.searches) << w->objectName().toStdString();
  }
}

TEST_F(MapBrowserTest, SmallMapWindowShowsItsPageAndCtrlClosesIt) {
  SmallMapWindow* small = panel_->smallMap();
  EXPECT_EQ(small->objectName(), "TForm7");
  EXPECT_EQ(small->windowTitle(), "Tenbora 参考地図");
  EXPECT_EQ(small->backButton_->text(), "指定地に戻る");
  SmallMapRequest rq;
  rq.mode = 1;
  rq.p1Lat = 35.36f;
  rq.p1Lon = 138.73f;
  // Set up before the request so that the load it starts is counted.
  QSignalSpy loaded(small->mapView_->page(), &QWebEnginePage::loadFinished);
  panel_->ShowSmallMap(rq);
  EXPECT_TRUE(QFile::exists(paths_.smallMapPage));
  EXPECT_TRUE(small->isVisible());
  EXPECT_EQ(small->pos(), QPoint(5, 5));
  ASSERT_TRUE(WaitFor([&] { return loaded.count() > 0; }));
  EXPECT_TRUE(loaded.first().first().toBool());
  // The page drew its rings: Leaflet made the circle paths.
  bool drawn = false;
  // The rings are drawn after the page has loaded, so the page is asked again until it has at
  // least 15 SVG paths. Each question waits for its own answer before the next is sent.
  ASSERT_TRUE(WaitFor([&] {
    bool done = false;
    small->mapView_->page()->runJavaScript("document.querySelectorAll('path.leaflet-interactive').length",
                                              [&](const QVariant& v) { drawn = v.toInt() >= 15; done = true; });
    WaitFor([&] { return done; }, 3000);
    return drawn;
  }));
  // Ctrl on the map screen closes the small map and opens nothing.
  panel_->CtrlKeyPressed(std::nullopt);
  EXPECT_FALSE(small->isVisible());
}

TEST_F(MapBrowserTest, RoutePlanButtonWritesTheRouteMapPageAndStartsThePlanner) {
  QStringList started;
  // Takes the place of starting a real program and records its path.
  panel_->SetProgramStarter([&](const QString& program) { started << program; });
  auto* button = panel_->findChild<QPushButton*>("Button10");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "クリックした地点付近の登山計画作成");
  button->click();
  // No point has been picked yet, so the button gives a message and starts nothing.
  EXPECT_EQ(messages_, QStringList{"地図をクリックして場所を確定してから実行してください"});
  EXPECT_TRUE(started.isEmpty());

  LoadPage();
  QSignalSpy picked(panel_.get(), &MapControlPanel::pointPicked);
  Click(QPoint(400, 300));
  ASSERT_TRUE(WaitFor([&] { return picked.count() > 0; })) << "the click did not reach the program";
  // Called directly for its return value, the path of the page just written.
  ASSERT_EQ(panel_->StartRoutePlanner(), paths_.routeMapPage);
  EXPECT_EQ(started, QStringList{paths_.routePlanner});
  bool read = false;
  const QStringList page = ReadTextLines(paths_.routeMapPage, &read);
  ASSERT_TRUE(read);
  // Read back as float because the page formats the point from single precision; a double could
  // differ in the last digits.
  const float lat = panel_->findChild<QLineEdit*>("Memo1")->text().toFloat();
  const float lon = panel_->findChild<QLineEdit*>("Memo2")->text().toFloat();
  // value() gives an empty string for a page that is too short, so the comparison fails cleanly
  // where an index would be out of range.
  EXPECT_EQ(page.value(12), QString("      var mypoint = [%1,%2];").arg(FormatGeneral(lat), FormatGeneral(lon)));

  state_.outsideJapan = 100;
  messages_.clear();
  button->click();
  EXPECT_EQ(messages_, QStringList{"海外には対応していません"});
  // Still the one start from before: outside Japan the button stops at the message.
  EXPECT_EQ(started.size(), 1);
}

}  // namespace
}  // namespace tnb
