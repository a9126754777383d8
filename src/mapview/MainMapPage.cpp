/*
 * Composes the main map's HTML page line by line and writes it into the data folder.
 * BuildMainMapPage removes the old page, has ComposeMainMapPage assemble the lines and saves them.
 * Most of the page is one script function, init(), which AppendPageHead opens and
 * AppendPageScriptsAndFields closes, so everything appended between them runs when the page loads.
 * The caller's MapState is only read; the changed copy comes back in the result. Texts are escaped
 * for the place they land in, HTML first and then the script string around it.
 */
#include "mapview/MainMapPage.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "geo/DataFolderLock.h"
#include "geo/FieldSplitter.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/TextFile.h"
#include "geo/TextEscaping.h"
#include "mapview/PageText.h"

namespace tnb {

namespace {

QString Num(double v) { return FormatGeneral(v); }
QString NumF(float v) { return FormatGeneral(static_cast<double>(v)); }

// Reads a data file's lines (UTF-8 or CP932).
bool ReadDataLines(const QString& path, QStringList& lines, QString& error) {
  bool ok = false;
  lines = ReadTextLines(path, &ok);
  if (!ok) error = QStringLiteral("ファイルを開けません: %1").arg(path);
  return ok;
}

QString ArrowIconsLine(int d) {
  return QStringLiteral("    icon%1 = L.icon({iconUrl: 'ya/ar%1.png',iconSize:[32,32]});").arg(d);
}

// Whole minutes between two date-times, as the time-marker rule counts them.
long long WholeMinutesBetween(double a, double b) {
  // Rounding to milliseconds first keeps a gap of exactly two minutes, computed as 119999.9996 ms,
  // from counting as one. The absolute value makes the order of the two times irrelevant.
  const long long ms = std::llround(std::fabs(a - b) * 86400000.0);
  return ms / 60000;
}

// The values are held as texts, ready to be put into the setView call.
struct InitialView {
  QString lat, lon, zoom;
};

// Where the page opens. A page shown before reopens where the user left it; a first page opens at the
// start position (or at the map centre while the summit markers are on). A loaded track opens at its
// first point and a landmark at the landmark.
InitialView ChooseInitialView(const AppState& state, const MapPageContent& content, const MapState& before,
                              MapState& after) {
  InitialView v;
  // A stored zoom above 0 doubles as the sign that the page was shown before.
  const bool shownBefore = before.pageZoom > 0;
  if (shownBefore || before.summitMarkersOn) {
    v.lat = Num(before.centreLat);
    v.lon = Num(before.centreLon);
  } else {
    // Only this branch stores a new centre in the state. The track and landmark positions chosen
    // further down change the view of this page but leave the stored centre alone.
    v.lat = Num(state.mapLat);
    v.lon = Num(state.mapLon);
    after.centreLat = state.mapLat;
    after.centreLon = state.mapLon;
  }
  after.pageZoom = shownBefore ? before.pageZoom : state.mapZoom;
  v.zoom = QString::number(after.pageZoom);
  const auto& track = content.track;
  // The later test wins: with a track of six or more points and a landmark both present, the page
  // opens at the landmark.
  if (track.size() >= 6) {
    v.lat = NumF(track[0].lat);
    v.lon = NumF(track[0].lon);
  }
  // A latitude above 20 is the test for a landmark being set.
  if (state.landmark.wgsLat > 20) {
    v.lat = NumF(state.landmark.wgsLat);
    v.lon = NumF(state.landmark.wgsLon);
  }
  return v;
}

// The page head up to the camera and position markers: Leaflet, the initial view, the tile layers
// and the map's event handlers.
void AppendPageHead(QStringList& out, const ServiceSettings& services, const InitialView& view, bool outsideJapan) {
  // Leaves init() open on return, and the marker, line and icon statements of the following
  // helpers rely on that. The event handlers named here are function declarations further down in
  // the same script, which JavaScript makes available before their place in the text.
  const QString& cLat = view.lat;
  const QString& cLon = view.lon;
  const QString& zoom = view.zoom;
  out << QStringLiteral("<!DOCTYPE html>")
      << QStringLiteral("<html> ")
      << QStringLiteral("<head> ")
      << QStringLiteral("<meta charset=\"UTF-8\">")
      << QStringLiteral("<title>Tenbora</title> ")
      << QStringLiteral("<script src=\"%1\"></script>").arg(HtmlText(services.leafletJs))
      << QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"/>").arg(HtmlText(services.leafletCss))
      << QStringLiteral("<style>     #mapDiv{position:absolute;top:5px;left:5px;right:5px;bottom:5px;} </style>")
      << QStringLiteral("<script>")
      << QStringLiteral("   var map;     var marker;")
      << QStringLiteral(" ")
      << QStringLiteral("function init() {")
      << QStringLiteral("       map = L.map(\"mapDiv\", {")
      << QStringLiteral("              zoomControl: true,")
      << QStringLiteral("              preferCanvas: true")
      << QStringLiteral("       });")
      << QStringLiteral("       map.setView([%1,%2],%3);").arg(cLat, cLon, zoom)
      << QStringLiteral(" ");
  // Must come before the next lines: they use gsiattr, gsi_std, gsi_ort and osm, which are
  // declared here.
  out << TileLayerLines(services);
  // The base layer shown first is OpenStreetMap outside Japan and the standard GSI map otherwise.
  // The camera and position markers start at the placeholder [10,10] and stay there until
  // movMarker_CAM and movMarker_POS move them.
  out << QStringLiteral("      var gsirehillshademap = L.tileLayer('%1', {opacity: 0.5,maxNativeZoom:16,attribution:gsiattr });")
             .arg(JsStringText(services.gsiHillshade))
      << QStringLiteral("      var baseMaps = {\"地理院地図標準地図\": gsi_std, \"地理院オルソ画像\": gsi_ort,  \"オープンストリートマップ\": osm};")
      << QStringLiteral("      L.control.layers(baseMaps).addTo(map);")
      << (outsideJapan ? QStringLiteral("      osm.addTo(map);") : QStringLiteral("      gsi_std.addTo(map);"))
      << QStringLiteral("      var overlayMaps = {         \"陰影起伏図\": gsirehillshademap       };")
      << QStringLiteral(" ")
      << QStringLiteral("      map.on('click',   onMapClick);")
      << QStringLiteral("      map.on('dragend', onDragEnd);")
      << QStringLiteral("      map.on('zoomend', onZoomEnd);")
      << QStringLiteral("      camicon = L.icon({iconUrl: 'ya/icon46.png',iconSize:[32,32]});")
      << QStringLiteral("      redicon = L.icon({iconUrl: 'ya/redicon.png',iconSize:[32,49],iconAnchor:[16,50]});")
      << QStringLiteral("      Marker_CAM=L.marker([10,10],{icon:camicon,zIndexOffset: 200}).addTo(map);")
      << QStringLiteral("      Marker_POS=L.marker([10,10],{icon:redicon,zIndexOffset: 200}).addTo(map);");
}

// The photo markers (linked photos, else the listed folder's photos with a position); returns how
// many were drawn.
int AppendPhotoMarkers(QStringList& out, const MapPageContent& content) {
  int drawn = 0;
  // A click stores the photo's number, counted from 1, in the hidden field pnum, where the program
  // can read it. Here %1 is filled for each photo.
  const QString markerTail = QStringLiteral(
      "').addTo(map).on('mouseover', openPopup).on('mouseout', closePopup).on('click',function(){ document.getElementById(\"pnum\").value =\"%1\"});");
  auto imageTag = [&](const QString& fileName) {
    // The layers are escaped from the inside out: the path as a URL, the URL as an HTML attribute,
    // and the HTML as part of a script string. Another order would damage one of them.
    const QString path = PathAsUrlText(ToSlashPath(content.photoFolder + fileName));
    return QStringLiteral("<img src=\"%1\" style=\"width:150px;\">").arg(JsStringText(HtmlText(path)));
  };
  if (!content.linkedPhotos.isEmpty()) {
    const int count = static_cast<int>(content.linkedPhotos.size());
    for (int k = 1; k <= count; ++k) {
      const LinkedPhotoEntry& p = content.linkedPhotos[k - 1];
      const QString lat = NumF(p.lat), lon = NumF(p.lon);
      // A text of seven characters or fewer counts as no position: "0" and "35.1234" are skipped,
      // "35.12345" passes. The number k still advances, so the "( k / count )" label shows the
      // place in the whole list, and the returned total can be smaller than count.
      if (lat.size() <= 7 || lon.size() <= 7) continue;
      ++drawn;
      // The multi-argument arg fills all places in one pass, so a percent sign inside one text is
      // not taken for another placeholder. The image tag is added after that for the same reason,
      // since URL paths may contain sequences such as %20.
      out << QStringLiteral("       L.marker([%1,%2]).bindPopup('( %3 / %4 )<br>%5 <br>")
                     .arg(lat, lon, QString::number(k), QString::number(count),
                          JsStringText(HtmlText(FormatPageDateTime(p.shotTime)))) +
                 imageTag(p.fileName) + markerTail.arg(k);
    }
  } else if (!content.folderPhotos.isEmpty()) {
    const int count = static_cast<int>(content.folderPhotos.size());
    for (int k = 1; k <= count; ++k) {
      const QString& file = content.folderPhotos[k - 1];
      // Without a reader these "0" texts remain, and the length test then skips the photo.
      PhotoExifTexts exif{QStringLiteral("0"), QStringLiteral("0"), QString()};
      if (content.exifReader) exif = content.exifReader(content.photoFolder + file);
      // Positions come from the photo files: only plain numbers reach the script.
      if (exif.lat.size() <= 7 || exif.lon.size() <= 7) continue;
      if (!IsPlainNumber(exif.lat) || !IsPlainNumber(exif.lon)) continue;
      ++drawn;
      out << QStringLiteral("       L.marker([%1,%2]).bindPopup('( %3 / %4 )<br>%5<br>%6 <br>")
                     .arg(exif.lat, exif.lon, QString::number(k), QString::number(count),
                          JsStringText(HtmlText(exif.dateTime)), JsStringText(HtmlText(file))) +
                 imageTag(file) + markerTail.arg(k);
    }
  }
  return drawn;
}

// The region outline, drawn when the central elevation tile is missing.
void AppendRegionOutline(QStringList& out, const AppPaths& paths) {
  if (!QFileInfo::exists(paths.tileFolder + QStringLiteral("584000.bh2"))) {
    // The first corner is repeated at the end because a Leaflet polyline does not close itself.
    out << QStringLiteral("    L.polyline([") << QStringLiteral("      [33.3,137],")
        << QStringLiteral("      [37.3,137],") << QStringLiteral("      [37.3,141],")
        << QStringLiteral("      [33.3,141],") << QStringLiteral("      [33.3,137]")
        << QStringLiteral("    ],{color: 'red', weight: 10, opacity: 1}).addTo(map);")
        << QStringLiteral(" ");
  }
}

// The famous summits of 1230.03 with their class icons. False (and why) when the list cannot be read.
bool AppendFamousSummits(QStringList& out, const AppPaths& paths, QString& error) {
  QStringList list;
  // Nothing has been appended yet when this fails, so the list is left as it was.
  if (!ReadDataLines(paths.famousSummits, list, error)) return false;
  out << QStringLiteral("     icon100 = L.icon({iconUrl: 'ya/100mzn.png',iconSize:[33,45],iconAnchor:[16,0]});")
      << QStringLiteral("     icon200 = L.icon({iconUrl: 'ya/200mzn.png',iconSize:[33,45],iconAnchor:[16,0]});")
      << QStringLiteral("     icon300 = L.icon({iconUrl: 'ya/300mzn.png',iconSize:[33,45],iconAnchor:[16,0]});")
      << QStringLiteral("     icons=   L.icon({iconUrl: 'ya/1003zan.png',iconSize:[26,35],iconAnchor:[13,35]});")
      << QString();
  // Counts each line of the file and goes into the variable name marker_m, which keeps the names
  // distinct within the script.
  int m = 0;
  for (const QString& line : list) {
    ++m;
    const SplitFields f = FieldSplitter(line);
    // A field that is not a number converts to 0 and so gets the general icon, like every class
    // other than 1, 2 and 3.
    const int cls = f.at(5).toInt();
    const QString icon = cls == 1 ? QStringLiteral("icon100")
                         : cls == 2 ? QStringLiteral("icon200")
                         : cls == 3 ? QStringLiteral("icon300")
                                    : QStringLiteral("icons");
    // The position is copied unchanged when it is a number; anything else cannot reach the script.
    const QString lat = IsPlainNumber(f.at(3)) ? f.at(3) : QStringLiteral("0");
    // A bad coordinate becomes 0, so the statement stays valid script and the rest of init() still
    // runs.
    const QString lon = IsPlainNumber(f.at(4)) ? f.at(4) : QStringLiteral("0");
    out << QStringLiteral("     var  marker_%1=L.marker([%2,%3],{icon:%4,title:'%5  (%6 m)'}).addTo(map);")
               .arg(QString::number(m), lat, lon, icon, JsStringText(f.at(1)), JsStringText(f.at(2)));
  }
  out << QString();
  return true;
}

// The GPS track: the line, the arrow icons and a time marker every two minutes or more; returns the
// cumulative distance text of every point (empty for tracks of ten points or fewer).
QStringList AppendTrack(QStringList& out, const QVector<MapTrackPoint>& track) {
  const int n = static_cast<int>(track.size());
  QStringList distances;
  // Shorter tracks get no line, no icons and no distances; the caller receives an empty list, not
  // a list of empty texts.
  if (n <= 10) return distances;
  // One entry for each point keeps the list index equal to the track index. The first entry stays
  // empty, as no leg leads to that point.
  for (int i = 0; i < n; ++i) distances << QString();
  // Nine characters for latitude and ten for longitude leave six decimals each in Japan: 35.360555
  // and 138.727456. The digits beyond are cut, not rounded.
  auto cut9 = [](float v) { return NumF(v).left(9); };
  auto cut10 = [](float v) { return NumF(v).left(10); };
  out << QStringLiteral("    L.polyline([");
  for (int i = 2; i <= n; ++i) {
    QString line = QStringLiteral("      [%1,%2]").arg(cut9(track[i - 1].lat), cut10(track[i - 1].lon));
    if (i < n) line += QLatin1Char(',');
    out << line;
  }
  out << QStringLiteral("    ],{color: 'blue', weight: 5, opacity: 1}).addTo(map);") << QStringLiteral(" ");
  // Declares icon0 to icon350 in steps of 10. The marker statements below refer to these names, so
  // the arrow value must be one of these 36.
  for (int d = 0; d <= 350; d += 10) out << ArrowIconsLine(d);
  out << QStringLiteral("  ");
  float cumulative = 0;
  int markers = 0;
  double lastMarked = track[0].timeUtc;
  // Here i counts from 1: b is point i and a the point before it. Distances are summed for each
  // step, including those that get no marker.
  for (int i = 2; i <= n; ++i) {
    // The direction is taken towards a point ten further on, which evens out the jitter between
    // neighbouring fixes. Near the end it falls back to the point itself: with 30 points, i = 20
    // looks at 30 and i = 21 at 21.
    const int j = (i + 10 > n) ? i : i + 10;
    const MapTrackPoint& a = track[i - 2];
    const MapTrackPoint& b = track[i - 1];
    const MapTrackPoint& ahead = track[j - 1];
    const float bearing = SightLine(a.lat, a.lon, 0, ahead.lat, ahead.lon, 0).azimuth;
    const float leg = SightLine(a.lat, a.lon, 0, b.lat, b.lon, 0).distance;
    cumulative += leg;
    // Rounds to a tenth of a kilometre for display: 12.34 gives 123.4, then 123, then 12.3. The
    // running sum itself keeps its precision, so rounding errors do not add up.
    const QString distText = Num(0.1 * static_cast<double>(RoundHalfEven(10.0 * static_cast<double>(cumulative))));
    distances[i - 1] = distText;
    // Rounds the bearing to the nearest ten degrees: 47 gives 52 / 10, cut to 5, so 50, while 44
    // gives 40. A bearing of 356 gives 360, which has no icon and is therefore turned into 0.
    int arrow = static_cast<int>(std::trunc((static_cast<double>(bearing) + 5.0) / 10.0)) * 10;
    if (arrow == 360) arrow = 0;
    // The gap counts from the last marked point, at first from the start of the track. With a fix
    // every 50 seconds the markers fall on every third point, 150 seconds apart.
    if (WholeMinutesBetween(b.timeUtc, lastMarked) >= 2) {
      ++markers;
      // The title shows Japan time: 0.375 of a day is the nine hours added to UTC.
      out << QStringLiteral("  var  marker%1=L.marker([%2,%3],{icon:icon%4,title:'%5  %6 Km'}).addTo(map);")
                 .arg(QString::number(markers), cut9(b.lat), cut10(b.lon), QString::number(arrow),
                      FormatPageDateTime(b.timeUtc + 0.375), distText);
      lastMarked = b.timeUtc;
    }
  }
  out << QStringLiteral(" ");
  return distances;
}

// The landmark's marker.
void AppendLandmark(QStringList& out, const Landmark& landmark) {
  // Drawing also needs a latitude below 75, a limit that ChooseInitialView does not apply.
  if (landmark.wgsLat > 20 && landmark.wgsLat < 75) {
    out << QStringLiteral("     lmkicon= L.icon({iconUrl: 'ya/LMK_icon.png',iconSize:[32,50],iconAnchor:[16,50]});")
        << QStringLiteral("     L.marker([%1,%2],{icon:lmkicon,title:'ランドマーク'}).addTo(map);")
               .arg(NumF(landmark.wgsLat), NumF(landmark.wgsLon));
  }
}

// The page's script functions and its hidden fields, through which program and page talk.
void AppendPageScriptsAndFields(QStringList& out) {
  // The first brace closes init(), so every statement meant to run at load must be appended before
  // this call. The page reports through its hidden fields: a click fills lat and lng, a click or
  // the end of a drag fills clat and clon, and a zoom fills zoomLevel. A click writes the centre
  // itself because panTo raises no dragend event. It also removes the previous click marker, so
  // one at most is on the map.
  out << QStringLiteral("}") << QString()
      << QStringLiteral("       function openPopup() {this.openPopup();}") << QStringLiteral("  ")
      << QStringLiteral("       function closePopup() {this.closePopup();}") << QStringLiteral("  ")
      << QStringLiteral("       function movMap(Lat, Lang) { ") << QStringLiteral("          map.panTo([Lat, Lang]);")
      << QStringLiteral("       }") << QString()
      << QStringLiteral("       function movMarker_CAM(Lat, Lang) { ")
      << QStringLiteral("          Marker_CAM.setLatLng([Lat, Lang]);") << QStringLiteral("       }") << QString()
      << QStringLiteral("       function movMarker_POS(Lat, Lang) { ")
      << QStringLiteral("          Marker_POS.setLatLng([Lat, Lang]);") << QStringLiteral("       }") << QString()
      << QStringLiteral("       function changeZoom(z){map.setZoom(z)}")
      << QStringLiteral("       function onMapClick(e) {")
      << QStringLiteral("             if (marker !=null){")
      << QStringLiteral("                 map.removeLayer(marker);")
      << QStringLiteral("             }")
      << QStringLiteral("            marker=L.marker(e.latlng).addTo(map);")
      << QStringLiteral("            map.panTo(e.latlng);")
      << QStringLiteral("            document.getElementById(\"lat\").value = e.latlng.lat.toString();")
      << QStringLiteral("            document.getElementById(\"lng\").value = e.latlng.lng.toString();")
      << QStringLiteral("            document.getElementById(\"clat\").value = e.latlng.lat.toString();")
      << QStringLiteral("            document.getElementById(\"clon\").value = e.latlng.lng.toString();")
      << QStringLiteral("    }") << QStringLiteral(" ")
      << QStringLiteral("       function GotoLatLng(Lat, Lang) { ") << QStringLiteral("          map.panTo([Lat, Lang]);")
      << QStringLiteral("       }") << QString()
      << QStringLiteral("        function onDragEnd(){")
      << QStringLiteral("              document.getElementById(\"clat\").value = map.getCenter().lat.toString();")
      << QStringLiteral("              document.getElementById(\"clon\").value = map.getCenter().lng.toString();")
      << QStringLiteral("\t      }") << QString()
      << QStringLiteral("        function onZoomEnd(e){")
      << QStringLiteral("            document.getElementById(\"zoomLevel\").value = map.getZoom(e).toString();")
      << QStringLiteral("        }")
      << QStringLiteral("  </script>")
      << QStringLiteral("</head>")
      << QStringLiteral("<body onload=\"init()\">")
      << QStringLiteral("  <div id=\"mapDiv\"></div>")
      << QStringLiteral("<div id=\"map\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"lat\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"lng\">")
      << QStringLiteral("\t      <input type=\"hidden\" id=\"zoomLevel\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"clat\">")
      << QStringLiteral("\t      <input type=\"hidden\" id=\"clon\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"alt\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"pnum\">")
      << QStringLiteral(" </div> ")
      << QStringLiteral("</body>")
      << QStringLiteral("</html>")
      << QStringLiteral(" ");
}

}  // namespace

// Touches no page file itself; it reads the tile folder and the summit list and returns the lines.
// The order of the helpers is fixed by the script: the head opens init(), the middle parts add to
// it, and the closing part ends it.
MainMapPageResult ComposeMainMapPage(const AppState& state, const AppPaths& paths,
                                     const ServiceSettings& services, const MapPageContent& content,
                                     const MapState& before) {
  MainMapPageResult r;
  r.map = before;
  QStringList& out = r.lines;
  // Besides giving the opening view, ChooseInitialView updates r.map, which started as a copy of
  // the earlier state.
  AppendPageHead(out, services, ChooseInitialView(state, content, before, r.map), state.outsideJapan != 0);
  r.map.drawnPhotoCount = AppendPhotoMarkers(out, content);
  AppendRegionOutline(out, paths);
  if (before.summitMarkersOn && !AppendFamousSummits(out, paths, r.error)) {
    r.ok = false;
    // The lines are incomplete at this point and init() is still open, so a result with ok false
    // must not be written as a page.
    return r;
  }
  r.trackDistanceTexts = AppendTrack(out, content.track);
  out << QString();
  AppendLandmark(out, state.landmark);
  AppendPageScriptsAndFields(out);
  return r;
}

// Declares four script variables, with gsiattr first. They are plain statements, so they belong
// inside a function such as init() and need Leaflet to be loaded.
QStringList TileLayerLines(const ServiceSettings& s) {
  // The attribution links are HTML that Leaflet shows: HTML text inside a script string.
  const auto link = [](const QString& address) { return JsStringText(HtmlText(address)); };
  return {QStringLiteral("      var gsiattr = \"<a href='%1'target='_blank'>地理院タイル</a>\";").arg(link(s.gsiTerms)),
          QStringLiteral("      var gsi_std = L.tileLayer('%1',{ attribution: '地理院標準タイル ',maxZoom: 18});")
              .arg(JsStringText(s.gsiStd)),
          QStringLiteral("      var gsi_ort = L.tileLayer('%1',{attribution: '地理院タイル（電子国土基本図（オルソ画像））',maxZoom: 18});")
              .arg(JsStringText(s.gsiOrt)),
          QStringLiteral("      var osm = L.tileLayer('%1',{attribution: \"<a href='%2'target='_blank'>OpenStreetMap</a> contributors\" });")
              .arg(JsStringText(s.osm), link(s.osmLicence))};
}

// Stops right after the map is created, with init(), the script and the head still open. The
// caller has to set the view, add layers and close all three.
QStringList SmallMapPageHead(const ServiceSettings& s) {
  QStringList out;
  out << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html> ") << QStringLiteral("<head>")
      << QStringLiteral("<meta charset=\"UTF-8\">") << QStringLiteral("<title>Tenbora</title>")
      << QStringLiteral("<script src=\"%1\"></script>").arg(HtmlText(s.leafletJs))
      << QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"/>").arg(HtmlText(s.leafletCss))
      << QStringLiteral("<style>     #mapDiv{position:absolute;top:5px;left:5px;right:5px;bottom:5px;} </style>")
      << QStringLiteral("<script>") << QStringLiteral("   var map;     var marker;")
      << QStringLiteral("  function init() {")
      << QStringLiteral("      map = L.map('mapDiv', { zoomControl: false });");
  return out;
}

// Each line ends with CR LF, the last one included. An empty list gives just the byte-order mark,
// or no bytes when that is turned off.
QByteArray PageFileBytes(const QStringList& lines, bool byteOrderMark) {
  QByteArray bytes;
  if (byteOrderMark) bytes += "\xEF\xBB\xBF";
  for (const QString& line : lines) {
    bytes += line.toUtf8();
    bytes += "\r\n";
  }
  return bytes;
}

// An empty return text means success; otherwise it is the message for the user, with the path and
// the reason.
QString WritePageFile(const QString& dataFolder, const QString& path, const QStringList& lines, bool byteOrderMark) {
  QString error;
  if (!WriteDataFolderFile(dataFolder, path, PageFileBytes(lines, byteOrderMark), &error))
    return QStringLiteral("ファイルを書き込めません: %1 (%2)").arg(path, error);
  return QString();
}

MainMapPageResult BuildMainMapPage(const AppState& state, const AppPaths& paths,
                                   const ServiceSettings& services, const MapPageContent& content,
                                   const MapState& before) {
  {
    // The page of an earlier call is gone even when this one cannot be written.
    DataFolderLock lock;
    // If the lock cannot be had within the wait, the old page stays and the build goes on. The
    // surrounding block ends the lock's life before WritePageFile runs, which writes under the
    // data folder's lock itself.
    if (lock.acquire(paths.dataFolder, DataFolderLock::kProgramWaitMs, nullptr)) QFile::remove(paths.mapPage);
  }
  MainMapPageResult r = ComposeMainMapPage(state, paths, services, content, before);
  // When the summit list cannot be read, nothing is written, and the page removed above stays
  // absent.
  if (!r.ok) return r;
  const QString err = WritePageFile(paths.dataFolder, paths.mapPage, r.lines, true);
  if (!err.isEmpty()) {
    // The composed lines and the new map state stay in the result even when the write fails, so
    // callers have to check ok before using them.
    r.ok = false;
    r.error = err;
  }
  return r;
}

}  // namespace tnb
