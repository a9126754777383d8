// The main map page, compared line by line with the page the map view must write.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "mapview/MainMapPage.h"

namespace tnb {
namespace {

// The addresses point at the loopback machine, and eight of the nine values come back word for
// word in Head(); the elevation address gsiDem is the one the page text does not contain. Changing
// a value here means changing the same text in Head().
ServiceSettings TestServices() {
  ServiceSettings s;
  s.gsiStd = "http://127.0.0.1:9/xyz/std/{z}/{x}/{y}.png";
  s.gsiOrt = "https://127.0.0.1:9/xyz/ort/{z}/{x}/{y}.jpg";
  s.gsiHillshade = "http://127.0.0.1:9/xyz/hillshademap/{z}/{x}/{y}.png";
  s.osm = "http://127.0.0.1:9/osm/{z}/{x}/{y}.png";
  s.gsiDem = "http://127.0.0.1:9/xyz/dem/{z}/{x}/{y}.txt";
  s.gsiTerms = "https://127.0.0.1:9/terms.html";
  s.osmLicence = "http://127.0.0.1:9/copyright";
  s.leafletJs = "leaflet/leaflet.js";
  s.leafletCss = "leaflet/leaflet.css";
  return s;
}

// Position and zoom are passed as text so that a test also fixes the number format: 35.25 must be
// written as "35.25", not "35.250000". Trailing spaces in these lines count, because the
// comparison is exact. The list ends inside the body of init(), and osmFirst changes just the line
// that adds the first base layer.
QStringList Head(const QString& lat, const QString& lon, const QString& zoom, bool osmFirst = false) {
  return {
      "<!DOCTYPE html>",
      "<html> ",
      "<head> ",
      "<meta charset=\"UTF-8\">",
      "<title>Tenbora</title> ",
      "<script src=\"leaflet/leaflet.js\"></script>",
      "<link rel=\"stylesheet\" href=\"leaflet/leaflet.css\"/>",
      "<style>     #mapDiv{position:absolute;top:5px;left:5px;right:5px;bottom:5px;} </style>",
      "<script>",
      "   var map;     var marker;",
      " ",
      "function init() {",
      "       map = L.map(\"mapDiv\", {",
      "              zoomControl: true,",
      "              preferCanvas: true",
      "       });",
      "       map.setView([" + lat + "," + lon + "]," + zoom + ");",
      " ",
      "      var gsiattr = \"<a href='https://127.0.0.1:9/terms.html'target='_blank'>地理院タイル</a>\";",
      "      var gsi_std = L.tileLayer('http://127.0.0.1:9/xyz/std/{z}/{x}/{y}.png',{ attribution: '地理院標準タイル ',maxZoom: 18});",
      "      var gsi_ort = L.tileLayer('https://127.0.0.1:9/xyz/ort/{z}/{x}/{y}.jpg',{attribution: '地理院タイル（電子国土基本図（オルソ画像））',maxZoom: 18});",
      "      var osm = L.tileLayer('http://127.0.0.1:9/osm/{z}/{x}/{y}.png',{attribution: \"<a href='http://127.0.0.1:9/copyright'target='_blank'>OpenStreetMap</a> contributors\" });",
      "      var gsirehillshademap = L.tileLayer('http://127.0.0.1:9/xyz/hillshademap/{z}/{x}/{y}.png', {opacity: 0.5,maxNativeZoom:16,attribution:gsiattr });",
      "      var baseMaps = {\"地理院地図標準地図\": gsi_std, \"地理院オルソ画像\": gsi_ort,  \"オープンストリートマップ\": osm};",
      "      L.control.layers(baseMaps).addTo(map);",
      osmFirst ? "      osm.addTo(map);" : "      gsi_std.addTo(map);",
      "      var overlayMaps = {         \"陰影起伏図\": gsirehillshademap       };",
      " ",
      "      map.on('click',   onMapClick);",
      "      map.on('dragend', onDragEnd);",
      "      map.on('zoomend', onZoomEnd);",
      "      camicon = L.icon({iconUrl: 'ya/icon46.png',iconSize:[32,32]});",
      "      redicon = L.icon({iconUrl: 'ya/redicon.png',iconSize:[32,49],iconAnchor:[16,50]});",
      "      Marker_CAM=L.marker([10,10],{icon:camicon,zIndexOffset: 200}).addTo(map);",
      "      Marker_POS=L.marker([10,10],{icon:redicon,zIndexOffset: 200}).addTo(map);",
  };
}

QStringList Outline() {
  return {"    L.polyline([", "      [33.3,137],", "      [37.3,137],", "      [37.3,141],",
          "      [33.3,141],", "      [33.3,137]", "    ],{color: 'red', weight: 10, opacity: 1}).addTo(map);", " "};
}

// The first "}" closes the init() that Head() opened, so whatever a test puts between the two
// lists runs while the map is being set up. The hidden inputs near the end carry clicks, drags and
// zooms from the page to the program.
QStringList Tail() {
  return {
      "}",
      "",
      "       function openPopup() {this.openPopup();}",
      "  ",
      "       function closePopup() {this.closePopup();}",
      "  ",
      "       function movMap(Lat, Lang) { ",
      "          map.panTo([Lat, Lang]);",
      "       }",
      "",
      "       function movMarker_CAM(Lat, Lang) { ",
      "          Marker_CAM.setLatLng([Lat, Lang]);",
      "       }",
      "",
      "       function movMarker_POS(Lat, Lang) { ",
      "          Marker_POS.setLatLng([Lat, Lang]);",
      "       }",
      "",
      "       function changeZoom(z){map.setZoom(z)}",
      "       function onMapClick(e) {",
      "             if (marker !=null){",
      "                 map.removeLayer(marker);",
      "             }",
      "            marker=L.marker(e.latlng).addTo(map);",
      "            map.panTo(e.latlng);",
      "            document.getElementById(\"lat\").value = e.latlng.lat.toString();",
      "            document.getElementById(\"lng\").value = e.latlng.lng.toString();",
      "            document.getElementById(\"clat\").value = e.latlng.lat.toString();",
      "            document.getElementById(\"clon\").value = e.latlng.lng.toString();",
      "    }",
      " ",
      "       function GotoLatLng(Lat, Lang) { ",
      "          map.panTo([Lat, Lang]);",
      "       }",
      "",
      "        function onDragEnd(){",
      "              document.getElementById(\"clat\").value = map.getCenter().lat.toString();",
      "              document.getElementById(\"clon\").value = map.getCenter().lng.toString();",
      "\t      }",
      "",
      "        function onZoomEnd(e){",
      "            document.getElementById(\"zoomLevel\").value = map.getZoom(e).toString();",
      "        }",
      "  </script>",
      "</head>",
      "<body onload=\"init()\">",
      "  <div id=\"mapDiv\"></div>",
      "<div id=\"map\">",
      "        <input type=\"hidden\" id=\"lat\">",
      "        <input type=\"hidden\" id=\"lng\">",
      "\t      <input type=\"hidden\" id=\"zoomLevel\">",
      "        <input type=\"hidden\" id=\"clat\">",
      "\t      <input type=\"hidden\" id=\"clon\">",
      "        <input type=\"hidden\" id=\"alt\">",
      "        <input type=\"hidden\" id=\"pnum\">",
      " </div> ",
      "</body>",
      "</html>",
      " ",
  };
}

// Converts a date and time to days since 30 December 1899 with the time as a fraction. For 3 May
// 2024, 10:15:30 the whole part is 45415 and the fraction is 36930 / 86400, about 0.4274. One
// minute is therefore 1 / 1440, which is how the track tests space their points.
double Days(int y, int m, int d, int hh = 0, int mm = 0, double ss = 0) {
  return QDate(1899, 12, 30).daysTo(QDate(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// Each test gets a fresh object and so its own folder and default state. A test changes state_,
// content_ or map_ first and then composes the page from them.
class MainMapPageTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. The stored start position lies
  // inside the box of Outline(), and its zoom of 13 is what the first page of a test is expected
  // to show.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    paths_ = AppPaths::ForDataFolder(dir_.path(), dir_.path());
    QDir().mkpath(paths_.tileFolder);
    QDir().mkpath(paths_.summitFolder);
    QDir().mkpath(paths_.workFolder);
    state_.mapLat = 35.6586;
    state_.mapLon = 139.7454;
    state_.mapZoom = 13;
  }
  // An empty file is enough, since opening it for writing creates it and the expected pages depend
  // on its presence alone. Tests that are not about the outline call this first to keep those
  // lines out of the comparison.
  void AddCentralTile() {
    QFile f(paths_.tileFolder + "584000.bh2");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Takes raw bytes so that the caller chooses the encoding, UTF-8 in one test and CP932 in
  // another. The file is flushed and closed when f goes out of scope, before the page is composed.
  void WriteFamousList(const QByteArray& text) {
    QFile f(paths_.famousSummits);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Stores the returned map state, so a second call in the same test starts from what the first
  // page left behind. A failed build is reported here but does not stop the test; the lines are
  // still returned and compared.
  QStringList Compose() {
    MainMapPageResult r = ComposeMainMapPage(state_, paths_, TestServices(), content_, map_);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    map_ = r.map;
    distances_ = r.trackDistanceTexts;
    return r.lines;
  }
  QTemporaryDir dir_;
  AppPaths paths_;
  AppState state_;
  MapState map_;
  MapPageContent content_;
  QStringList distances_;
};

// The sizes are compared first because the loop indexes both lists by the length of the expected
// one. On a mismatch both pages are printed whole and the function returns, though the calling
// test goes on. Otherwise each differing line is reported with its number, counted from 1.
void ExpectSameLines(const QStringList& expected, const QStringList& actual) {
  ASSERT_EQ(expected.size(), actual.size()) << "expected:\n" << expected.join('\n').toStdString()
                                            << "\nactual:\n" << actual.join('\n').toStdString();
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i].toStdString(), actual[i].toStdString()) << "line " << i + 1;
}

// The lone empty string between the outline and the tail is written even when there is no
// landmark. Composing also copies the stored position into the map state, which the rebuild test
// relies on.
TEST_F(MainMapPageTest, PlainPageCentresOnStoredPositionAndDrawsOutlineWithoutCentralTile) {
  ExpectSameLines(Head("35.6586", "139.7454", "13") + Outline() + QStringList{""} + Tail(), Compose());
  EXPECT_DOUBLE_EQ(map_.centreLat, 35.6586);
  EXPECT_DOUBLE_EQ(map_.centreLon, 139.7454);
  EXPECT_EQ(map_.drawnPhotoCount, 0);
}

TEST_F(MainMapPageTest, ARebuiltPageReopensWhereTheUserLeftIt) {
  AddCentralTile();
  ExpectSameLines(Head("35.6586", "139.7454", "13") + QStringList{""} + Tail(), Compose());
  EXPECT_EQ(map_.pageZoom, 13);
  // The user zoomed to 15 and dragged the map; then a rebuild (summit marks, a photo list …).
  map_.pageZoom = 15;
  // These values imitate what a drag leaves in the map state. They differ from the stored position
  // in state_, so the next page shows which of the two sources was used.
  map_.centreLat = 35.25;
  map_.centreLon = 138.5;
  ExpectSameLines(Head("35.25", "138.5", "15") + QStringList{""} + Tail(), Compose());
  EXPECT_EQ(map_.pageZoom, 15);
  EXPECT_DOUBLE_EQ(map_.centreLat, 35.25);
  // The stored start position is not where a rebuilt page opens.
  EXPECT_DOUBLE_EQ(state_.mapLat, 35.6586);
}

// Leaves the position and zoom alone and expects a single changed line, osm.addTo(map) in place of
// gsi_std.addTo(map).
TEST_F(MainMapPageTest, CentralTilePresentLeavesOutOutlineAndOutsideJapanStartsOnOsm) {
  AddCentralTile();
  state_.outsideJapan = 100;
  ExpectSameLines(Head("35.6586", "139.7454", "13", true) + QStringList{""} + Tail(), Compose());
}

// Uses BuildMainMapPage, which writes the page to disk, where Compose() only yields the lines. The
// file is read without text mode so that line ends reach the checks unchanged on every platform.
TEST_F(MainMapPageTest, FileIsUtf8WithByteOrderMarkAndCrLf) {
  AddCentralTile();
  MainMapPageResult r = BuildMainMapPage(state_, paths_, TestServices(), content_, map_);
  ASSERT_TRUE(r.ok);
  QFile f(paths_.mapPage);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The three bytes EF BB BF are the UTF-8 byte order mark. The hex escape ends at "<" because
  // that is not a hex digit; a letter from a to f in its place would be swallowed by the escape.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\r\n<html> \r\n"));
  EXPECT_TRUE(bytes.contains(QString("\"地理院地図標準地図\"").toUtf8()));
  EXPECT_TRUE(bytes.endsWith("</html>\r\n \r\n"));
  // As many CR LF pairs as lines means that the last line, a single space, is terminated too and
  // that no line contains a break of its own.
  EXPECT_EQ(bytes.count("\r\n"), r.lines.size());
}

TEST_F(MainMapPageTest, SixPointTrackCentresOnFirstPointWithoutLine) {
  AddCentralTile();
  // The points are one minute apart. 35.25 and 138.75 are exact as floats, so the expected centre
  // has no rounding digits. Six points give neither a polyline nor time markers, while the eleven
  // of the next test give both.
  for (int i = 0; i < 6; ++i) content_.track.push_back({Days(2024, 5, 3) + i / 1440.0, 35.25f + i * 0.01f, 138.75f});
  ExpectSameLines(Head("35.25", "138.75", "13") + QStringList{""} + Tail(), Compose());
  // The map state keeps the stored position; only the page opens on the track.
  EXPECT_DOUBLE_EQ(map_.centreLat, 35.6586);
}

TEST_F(MainMapPageTest, ElevenPointTrackDrawsLineFromPointTwoArrowsAndTimeMarkers) {
  AddCentralTile();
  // The times sit around the two-minute spacing of the markers. Counting from the first point, 1
  // and 1.5 are too early and 2.5 is marked; 3.9 and 4.0 are then too close, 6.0 is marked, 7.9
  // misses by a tenth of a minute and 8.0 is marked, followed by 10 and 12.
  const double minutes[] = {0, 1, 1.5, 2.5, 3.9, 4.0, 6.0, 7.9, 8.0, 10, 12};
  for (int i = 0; i < 11; ++i)
    content_.track.push_back({Days(2024, 5, 3) + minutes[i] / 1440.0, 35.5f, 138.5f + 0.01f * i});
  // Ten points are drawn for a track of eleven, because the line leaves out the first. The
  // longitudes are floats written with nine digits, so 138.51 appears as 138.509994.
  QStringList middle = {
      "    L.polyline([",
      "      [35.5,138.509994],",
      "      [35.5,138.520004],",
      "      [35.5,138.529998],",
      "      [35.5,138.539993],",
      "      [35.5,138.550003],",
      "      [35.5,138.559997],",
      "      [35.5,138.570007],",
      "      [35.5,138.580001],",
      "      [35.5,138.589996],",
      "      [35.5,138.600006]",
      "    ],{color: 'blue', weight: 5, opacity: 1}).addTo(map);",
      " ",
  };
  // There are 36 arrow icons, from 0 to 350 degrees, and one arg() call fills both places of %1.
  // The track runs due east, so its markers use icon90.
  for (int d = 0; d <= 350; d += 10)
    middle << QString("    icon%1 = L.icon({iconUrl: 'ya/ar%1.png',iconSize:[32,32]});").arg(d);
  middle << "  ";
  // The titles show a clock nine hours ahead of the track times: the track starts at midnight, and
  // the point at 2.5 minutes reads 9:02:30. Photo times in the tests below are shown without such
  // a shift.
  middle << "  var  marker1=L.marker([35.5,138.529998],{icon:icon90,title:'2024/05/03 9:02:30  2.7 Km'}).addTo(map);"
         << "  var  marker2=L.marker([35.5,138.559997],{icon:icon90,title:'2024/05/03 9:06:00  5.4 Km'}).addTo(map);"
         << "  var  marker3=L.marker([35.5,138.580001],{icon:icon90,title:'2024/05/03 9:08:00  7.2 Km'}).addTo(map);"
         << "  var  marker4=L.marker([35.5,138.589996],{icon:icon90,title:'2024/05/03 9:10:00  8.1 Km'}).addTo(map);"
         << "  var  marker5=L.marker([35.5,138.600006],{icon:icon90,title:'2024/05/03 9:12:00  9 Km'}).addTo(map);"
         << " ";
  ExpectSameLines(Head("35.5", "138.5", "13") + middle + QStringList{""} + Tail(), Compose());
  // One text per track point, marked or not, with an empty one for the start. A step of 0.01
  // degrees of longitude at 35.5 north is about 0.906 km, so ten steps give 9.06, shown as "9" and
  // not "9.0". The marker titles repeat these texts.
  const QStringList expectedDistances = {"", "0.9", "1.8", "2.7", "3.6", "4.5", "5.4", "6.3", "7.2", "8.1", "9"};
  EXPECT_EQ(distances_, expectedDistances);
}

TEST_F(MainMapPageTest, TrackHeadingJustWestOfNorthUsesArrowZero) {
  AddCentralTile();
  // Each step goes 0.01 degrees north and 0.0005 west, a heading between 357 and 358 degrees. To
  // the nearest ten that is 360, for which no icon is defined, so it has to wrap round to icon0.
  for (int i = 0; i < 12; ++i)
    content_.track.push_back({Days(2024, 5, 3) + 2.0 * i / 1440.0, 35.0f + 0.01f * i, 138.5f - 0.0005f * i});
  const QStringList lines = Compose();
  int markers = 0;
  for (const QString& l : lines)
    if (l.startsWith("  var  marker")) {
      // The count is checked after the loop as well, since a page without markers would otherwise
      // pass.
      ++markers;
      EXPECT_TRUE(l.contains("{icon:icon0,")) << l.toStdString();
    }
  EXPECT_EQ(markers, 11);  // every point from 2 on is two minutes after the last marked one
}

TEST_F(MainMapPageTest, LandmarkAtTwentyIsIgnoredAndAtTwentyAndAHalfCentresAndMarks) {
  AddCentralTile();
  state_.landmark.wgsLat = 20.0f;
  state_.landmark.wgsLon = 139.25f;
  ExpectSameLines(Head("35.6586", "139.7454", "13") + QStringList{""} + Tail(), Compose());
  // Just the latitude changes between the two pages, so it alone decides whether the landmark
  // counts. The first page has already stored the ordinary centre in map_, and the landmark still
  // takes precedence over it.
  state_.landmark.wgsLat = 20.5f;
  // The leading empty string is the same blank line that pages without a landmark have, which is
  // why no separate one is added below.
  QStringList mark = {"",
                      "     lmkicon= L.icon({iconUrl: 'ya/LMK_icon.png',iconSize:[32,50],iconAnchor:[16,50]});",
                      "     L.marker([20.5,139.25],{icon:lmkicon,title:'ランドマーク'}).addTo(map);"};
  ExpectSameLines(Head("20.5", "139.25", "13") + mark + Tail(), Compose());
}

TEST_F(MainMapPageTest, LinkedPhotosWithoutPositionAreSkippedAndNotCounted) {
  AddCentralTile();
  content_.photoFolder = "/photos/my dir/";
  // The second photo has no position. The number in a popup is the place in the whole list and the
  // total counts skipped photos too, hence "1 / 3" although one marker is drawn.
  content_.linkedPhotos = {{"a.jpg", 35.51f, 138.6f, Days(2024, 5, 3, 10, 15, 30)},
                           {"b.jpg", 0.0f, 0.0f, Days(2024, 5, 3, 11, 0, 0)},
                           {"c.jpg", 35.75f, 138.25f, Days(2024, 5, 4)}};
  QStringList photos = {
      "       L.marker([35.5099983215332,138.600006103516]).bindPopup('( 1 / 3 )<br>2024/05/03 10:15:30 <br><img src=\"/photos/my dir/a.jpg\" style=\"width:150px;\">').addTo(map).on('mouseover', openPopup).on('mouseout', closePopup).on('click',function(){ document.getElementById(\"pnum\").value =\"1\"});",
      "       L.marker([35.75,138.25]).bindPopup('( 3 / 3 )<br>2024/05/04 <br><img src=\"/photos/my dir/c.jpg\" style=\"width:150px;\">').addTo(map).on('mouseover', openPopup).on('mouseout', closePopup).on('click',function(){ document.getElementById(\"pnum\").value =\"3\"});",
  };
  // 35.75 and 138.25 are only 5 and 6 characters: that photo is skipped as well.
  photos.removeLast();
  ExpectSameLines(Head("35.6586", "139.7454", "13") + photos + QStringList{""} + Tail(), Compose());
  EXPECT_EQ(map_.drawnPhotoCount, 1);
}

TEST_F(MainMapPageTest, FolderPhotosUseExifTextsAndEscapeFileNames) {
  AddCentralTile();
  content_.photoFolder = "/photos/";
  content_.folderPhotos = {"it's <b>&\"x\".jpg", "nopos.jpg", "bad.jpg"};
  // Replaces reading real image files. The longitude of bad.jpg is ten characters long, so its
  // length would pass, but it is not a number and would put script text into the page; that photo
  // must be skipped.
  content_.exifReader = [](const QString& path) -> PhotoExifTexts {
    if (path.endsWith("nopos.jpg")) return {"0", "0", ""};
    if (path.endsWith("bad.jpg")) return {"35.1234567", "1);alert(1", "2024:05:03 10:00:00"};
    return {"35.51234", "138.61234", "2024:05:03 10:00:00"};
  };
  const QStringList lines = Compose();
  // The name stands in HTML that itself sits in a single-quoted script string. A plain apostrophe
  // would end that string, so it becomes &#39; like the other HTML characters, in the caption and
  // in the image path alike. The time is the EXIF text unchanged.
  const QString expected =
      "       L.marker([35.51234,138.61234]).bindPopup('( 1 / 3 )<br>2024:05:03 10:00:00<br>it&#39;s &lt;b&gt;&amp;&quot;x&quot;.jpg <br><img src=\"/photos/it&#39;s &lt;b&gt;&amp;&quot;x&quot;.jpg\" style=\"width:150px;\">').addTo(map).on('mouseover', openPopup).on('mouseout', closePopup).on('click',function(){ document.getElementById(\"pnum\").value =\"1\"});";
  ExpectSameLines(Head("35.6586", "139.7454", "13") + QStringList{expected} + QStringList{""} + Tail(), lines);
  EXPECT_EQ(map_.drawnPhotoCount, 1);
}

TEST_F(MainMapPageTest, FamousSummitsUseClassIconsAndKeepDraggedCentre) {
  AddCentralTile();
  // The fields are name, elevation, latitude, longitude and class. Classes 1, 2 and 3 have icons
  // of their own, while 4 and 0 share the fourth one.
  WriteFamousList(QString("富士山,3776,35.3606,138.7274,1\r\n"
                          "甲斐駒ヶ岳,2967,35.7578,138.2364,2\r\n"
                          "三ツ峠山,1785,35.5472,138.8058,3\r\n"
                          "高尾山,599,35.6251,139.2436,4\r\n"
                          "It's \"<b>\" & </script>,100,35.1,139.1,0\r\n").toUtf8());
  map_.summitMarkersOn = true;
  // A centre set before the first page is kept in place of the stored position, while the zoom
  // still comes from the stored 13.
  map_.centreLat = 35.5;
  map_.centreLon = 138.9;
  // Titles are script strings, not HTML, so they are escaped differently from photo names. "<"
  // becomes \x3C because a literal closing script tag would end the script even inside a string;
  // "&" needs no change there.
  QStringList summits = {
      "     icon100 = L.icon({iconUrl: 'ya/100mzn.png',iconSize:[33,45],iconAnchor:[16,0]});",
      "     icon200 = L.icon({iconUrl: 'ya/200mzn.png',iconSize:[33,45],iconAnchor:[16,0]});",
      "     icon300 = L.icon({iconUrl: 'ya/300mzn.png',iconSize:[33,45],iconAnchor:[16,0]});",
      "     icons=   L.icon({iconUrl: 'ya/1003zan.png',iconSize:[26,35],iconAnchor:[13,35]});",
      "",
      "     var  marker_1=L.marker([35.3606,138.7274],{icon:icon100,title:'富士山  (3776 m)'}).addTo(map);",
      "     var  marker_2=L.marker([35.7578,138.2364],{icon:icon200,title:'甲斐駒ヶ岳  (2967 m)'}).addTo(map);",
      "     var  marker_3=L.marker([35.5472,138.8058],{icon:icon300,title:'三ツ峠山  (1785 m)'}).addTo(map);",
      "     var  marker_4=L.marker([35.6251,139.2436],{icon:icons,title:'高尾山  (599 m)'}).addTo(map);",
      "     var  marker_5=L.marker([35.1,139.1],{icon:icons,title:'It\\'s \\\"\\x3Cb\\x3E\\\" & \\x3C/script\\x3E  (100 m)'}).addTo(map);",
      "",
  };
  ExpectSameLines(Head("35.5", "138.9", "13") + summits + QStringList{""} + Tail(), Compose());
  EXPECT_DOUBLE_EQ(map_.centreLat, 35.5);
}

// The list is switched on but no file was written for it. The build has to fail before the page
// file is created, so nothing half-made is left to load.
TEST_F(MainMapPageTest, MissingFamousListFailsTheBuildAndWritesNoPage) {
  map_.summitMarkersOn = true;
  MainMapPageResult r = BuildMainMapPage(state_, paths_, TestServices(), content_, map_);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_FALSE(QFile::exists(paths_.mapPage));
}

TEST_F(MainMapPageTest, Cp932FamousListIsRead) {
  AddCentralTile();
  // The same summit as in the UTF-8 list, two bytes per character. A UTF-8 character cannot begin
  // with the byte 95, so the bytes can be told apart from UTF-8.
  QByteArray sjis("\x95\x78\x8E\x6D\x8E\x52,3776,35.3606,138.7274,1\r\n");  // 富士山 in CP932
  WriteFamousList(sjis);
  map_.summitMarkersOn = true;
  const QStringList lines = Compose();
  EXPECT_TRUE(lines.contains("     var  marker_1=L.marker([35.3606,138.7274],{icon:icon100,title:'富士山  (3776 m)'}).addTo(map);"));
}

}  // namespace
}  // namespace tnb
