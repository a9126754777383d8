// The small reference map page in its three modes.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "geo/GeoPos.h"
#include "mapview/SmallMapPage.h"

namespace tnb {
namespace {

// Every address differs, so the expected page shows which setting landed in which place. The
// hillshade address is filled in too, although the page expected in mode 3 does not use it.
ServiceSettings Services() {
  ServiceSettings s;
  s.gsiStd = "http://h/std/{z}/{x}/{y}.png";
  s.gsiOrt = "https://h/ort/{z}/{x}/{y}.jpg";
  s.gsiHillshade = "http://h/hs/{z}/{x}/{y}.png";
  s.osm = "http://o/{z}/{x}/{y}.png";
  s.gsiTerms = "https://h/terms";
  s.osmLicence = "http://o/copyright";
  s.leafletJs = "leaflet/leaflet.js";
  s.leafletCss = "leaflet/leaflet.css";
  return s;
}

struct Mark {
  double lat, lon;
  int km;
};
// Reads the distance marks back out of the page in page order. The pattern is tied to both ends of
// the line, indentation included, so a marker written in another form is skipped and shows up as a
// wrong count in the callers.
std::vector<Mark> Marks(const QStringList& lines) {
  std::vector<Mark> out;
  static const QRegularExpression re(R"(^       L\.marker\(\[([-0-9.]+),([-0-9.]+)\],\{title:"(\d+) Km"\}\)\.addTo\(map\);$)");
  for (const QString& l : lines) {
    const auto m = re.match(l);
    if (m.hasMatch()) out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toInt()});
  }
  return out;
}

TEST(SmallMapPage, TwoPointModeCentresOnSummitWithTwoCirclesAndLineButNoRings) {
  SmallMapRequest rq;
  rq.mode = 3;
  // These coordinates are exact in binary, so the floats print as short decimals and the page can
  // be compared as text.
  rq.p1Lat = 35.5f;
  rq.p1Lon = 138.75f;
  rq.p2Lat = 35.25f;
  rq.p2Lon = 138.5f;
  // Both points come from the same block of script, so P1 and its options are declared twice,
  // first for p1 and then for p2; JavaScript allows a repeated var. The view is centred on p2, and
  // comparing the whole list also rules out ring or mark lines.
  const QStringList expected = {
      "<!DOCTYPE html>",
      "<html> ",
      "<head>",
      "<meta charset=\"UTF-8\">",
      "<title>Tenbora</title>",
      "<script src=\"leaflet/leaflet.js\"></script>",
      "<link rel=\"stylesheet\" href=\"leaflet/leaflet.css\"/>",
      "<style>     #mapDiv{position:absolute;top:5px;left:5px;right:5px;bottom:5px;} </style>",
      "<script>",
      "   var map;     var marker;",
      "  function init() {",
      "      map = L.map('mapDiv', { zoomControl: false });",
      "      var mypoint = [35.25,138.5];",
      "      map.setView(mypoint,15);",
      "      var gsiattr = \"<a href='https://h/terms'target='_blank'>地理院タイル</a>\";",
      "      var gsi_std = L.tileLayer('http://h/std/{z}/{x}/{y}.png',{ attribution: '地理院標準タイル ',maxZoom: 18});",
      "      var gsi_ort = L.tileLayer('https://h/ort/{z}/{x}/{y}.jpg',{attribution: '地理院タイル（電子国土基本図（オルソ画像））',maxZoom: 18});",
      "      var osm = L.tileLayer('http://o/{z}/{x}/{y}.png',{attribution: \"<a href='http://o/copyright'target='_blank'>OpenStreetMap</a> contributors\" });",
      "      var baseMaps = {\"地理院地図標準地図\": gsi_std,\"地理院オルソ画像\": gsi_ort, \"オープンストリートマップ\": osm};",
      "      L.control.layers(baseMaps).addTo(map);",
      "      gsi_std.addTo(map);",
      "       var gpsMarkerOptions = {radius: 10, fillColor: \"#ff7800\", color: \"#000000\", weight: 1, opacity: 1, fillOpacity: 0.8};",
      "       var P1 = [35.5,138.75];",
      "       var objP1 = L.circleMarker(P1,gpsMarkerOptions).addTo(map); ",
      "       var gpsMarkerOptions = {radius: 10, fillColor: \"#ff7800\", color: \"#000000\", weight: 1, opacity: 1, fillOpacity: 0.8};",
      "       var P1 = [35.25,138.5];",
      "       var objP1 = L.circleMarker(P1,gpsMarkerOptions).addTo(map); ",
      "       L.polyline([[35.5,138.75],[35.25,138.5]],{ \"color\" : \"red\", \"weight\": 3, \"opacity\": 0.5}).addTo(map);",
      "  }",
      "</script>",
      "</head>",
      "<body onload=\"init()\">",
      "    <div id=\"mapDiv\"></div>",
      "</body>",
      "</html>",
  };
  EXPECT_EQ(ComposeSmallMapPage(rq, Services()), expected);
}

TEST(SmallMapPage, RingModeDrawsRingsAndNorthMarksAtFlatOffsets) {
  SmallMapRequest rq;
  rq.mode = 1;
  rq.p1Lat = 35.0f;
  rq.p1Lon = 139.0f;
  const QStringList lines = ComposeSmallMapPage(rq, Services());
  EXPECT_TRUE(lines.contains("      var mypoint = [35,139];"));
  EXPECT_EQ(lines.count("       var r = i * 1000 + 1000;"), 1);
  EXPECT_EQ(lines.count("       var r = i * 10000 + 10000;"), 1);
  // The 1 km and the 10 km rings are drawn by separate blocks, and each declares the centre for
  // itself.
  EXPECT_EQ(lines.count("   var myplace = [35,139];"), 2);
  EXPECT_FALSE(lines.filter("L.polyline").size());
  const auto marks = Marks(lines);
  ASSERT_EQ(marks.size(), 15u);
  // Five marks from the 1 km steps and ten from the 10 km steps make the 15.
  const int kms[] = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  for (size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(marks[i].km, kms[i]);
    // One degree of latitude is taken as 111.12 km, so the 100 km mark lies 100 / 111.12 = 0.89993
    // degrees north, at 35.89993. The tolerance of 2e-5 degrees is about 2 m.
    EXPECT_NEAR(marks[i].lat, 35.0 + kms[i] / 111.12, 2e-5);
    EXPECT_NEAR(marks[i].lon, 139.0, 1e-5);
  }
  EXPECT_NEAR(marks.back().lat, 35.9, 1e-4);
}

TEST(SmallMapPage, LineOfSightEastPutsMarksDueEastAndLineEndsHundredKmAway) {
  SmallMapRequest rq;
  rq.mode = 2;
  rq.p1Lat = 35.0f;
  rq.p1Lon = 139.0f;
  rq.viewBearing = 90.0f;
  // The observer in the datum of the data, about 0.0033 degrees south and 0.0031 east of p1, which
  // is in the map's datum.
  rq.obsDataLat = 34.9967f;
  rq.obsDataLon = 139.0031f;
  const QStringList lines = ComposeSmallMapPage(rq, Services());
  const auto marks = Marks(lines);
  ASSERT_EQ(marks.size(), 15u);
  for (const Mark& m : marks) {
    EXPECT_NEAR(m.lat, 35.0, 1e-5);
    // A degree of longitude shrinks with the cosine of the latitude, so 100 km east is 0.89993 /
    // 0.81915 = 1.0986 degrees. The latitude stays put because the marks use flat offsets, unlike
    // the end of the line below.
    EXPECT_NEAR(m.lon, 139.0 + m.km / 111.12 / std::cos(35.0 * kDegToRad), 3e-5);
  }
  const QStringList line = lines.filter("L.polyline");
  ASSERT_EQ(line.size(), 1);
  static const QRegularExpression re(R"(\[\[35,139\],\[([-0-9.]+),([-0-9.]+)\]\])");
  const auto m = re.match(line[0]);
  ASSERT_TRUE(m.hasMatch()) << line[0].toStdString();
  // 100 km along the great circle from the data-datum observer, then into the map datum.
  double lat = 0, lon = 0;
  SphericalDestination(rq.obsDataLat, rq.obsDataLon, 90.0, 100.0, lat, lon);
  // A check on the expected end itself: the flat estimate is close to the great circle but not
  // equal to it, hence the wider tolerance.
  EXPECT_NEAR(lon - rq.obsDataLon, 100.0 / 111.12 / std::cos(35.0 * kDegToRad), 2e-3);
  EXPECT_LT(lat, rq.obsDataLat);  // a great circle heading east bends south
  // The line starts at p1 in the map's datum, so its end must be shifted as well. Left unshifted
  // it would be off by some 0.003 degrees, far beyond the 1e-5 allowed below.
  const DatumShiftResult end = ShiftToMapDatum(lat, lon);
  EXPECT_NEAR(m.captured(1).toDouble(), end.pos.lat, 1e-5);
  EXPECT_NEAR(m.captured(2).toDouble(), end.pos.lon, 1e-5);
}

TEST(SmallMapPage, WrittenInUtf8) {
  QTemporaryDir dir;
  SmallMapRequest rq;
  const QString path = dir.filePath("ssmap.html");
  // An empty result means that the page was written.
  ASSERT_TRUE(BuildSmallMapPage(rq, Services(), dir.path(), path).isEmpty());
  QFile f(path);
  // Opened without the Text flag, so that the \r\n line ends stay visible in the bytes.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>\r\n"));
  EXPECT_TRUE(bytes.contains("<meta charset=\"UTF-8\">\r\n"));
  EXPECT_TRUE(bytes.contains(QString("地理院オルソ画像").toUtf8()));
}

}  // namespace
}  // namespace tnb
