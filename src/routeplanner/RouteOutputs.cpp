/*
 * Composes the route's CSV table and its Leaflet map page as lists of lines, then writes each in
 * one go. The Compose functions only build text; the Write functions add the encoding, the file
 * and the error message. WriteRoutePage first rewrites the Leaflet addresses, because relative
 * ones would not resolve from the folder the page is saved in. Point names pass through CsvField
 * or JsStringText, depending on the output they go into.
 */
#include "routeplanner/RouteOutputs.h"

#include <QFileInfo>
#include <QUrl>

#include "geo/Numeric.h"
#include "geo/TextEscaping.h"
#include "geo/TextFile.h"
#include "mapview/MainMapPage.h"
#include "mapview/PageText.h"

namespace tnb {

namespace {
QString NumF(float v) { return FormatGeneral(static_cast<double>(v)); }
QString Rounded(double v) { return QString::number(RoundHalfEven(v)); }
}  // namespace

QStringList ComposeRouteCsv(const RouteState& route, const QString& title) {
  QStringList out;
  // After a return trip the distance covers both ways, while the ascent and descent totals still
  // leave out the way back.
  out << CsvField(title) << QString() << QStringLiteral("総距離,") + FormatRouteKm(route.totalKm) + QStringLiteral("Km")
      << QStringLiteral("総高低差,%1m,(上り累計),%2m,(下り累計),%3m")
             .arg(Rounded(static_cast<double>(route.highest) - route.lowest), Rounded(route.ascent), Rounded(route.descent))
      << QString() << QStringLiteral("No.,緯度,経度,標高(m),累計距離(km),地名");
  for (int i = 0; i < route.count(); ++i) {
    const RoutePoint& p = route.points[i];
    out << QStringList{QString::number(i + 1), NumF(p.lat), NumF(p.lon), Rounded(p.elevation), NumF(p.cumulativeKm),
                       CsvField(p.name)}
               .join(QLatin1Char(','));
  }
  return out;
}

QString WriteRouteCsv(const RouteState& route, const QString& path) {
  // The title is the file name up to its last dot, so "a.b.csv" gives "a.b".
  const QStringList lines = ComposeRouteCsv(route, QFileInfo(path).completeBaseName());
  QString error;
  if (!WriteTextFileAtomically(path, EncodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), &error))
    return error.isEmpty() ? QStringLiteral("ファイルを書き込めません: %1").arg(path) : error;
  return {};
}

QString AddressFromAnywhere(const QString& address, const QString& workFolder) {
  if (address.contains(QLatin1String("://"))) return address;
  // The work folder must end with "/", as the two parts are simply joined: "/d/10/" and "lib/x.js"
  // give "/d/10/lib/x.js".
  const QString file = address.startsWith(QLatin1Char('/')) ? address : workFolder + address;
  // Full encoding turns blanks and Japanese folder names into percent escapes, so the URL is plain
  // ASCII inside the HTML.
  return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

QString RouteMarkerDistance(float cumulativeKm) {
  // The text is cut to five characters, not rounded: 12.3456 shows as "12.34 Km". Below 1 km the
  // metres are rounded, so 0.9996 shows as "1000 m".
  if (cumulativeKm >= 1) return NumF(cumulativeKm).left(5) + QStringLiteral(" Km");
  return Rounded(static_cast<double>(cumulativeKm) * 1000) + QStringLiteral(" m");
}

QStringList ComposeRoutePage(const RouteState& route, const ServiceSettings& s) {
  QStringList out;
  // value(0) yields a default point for an empty route, so the page is still complete and centres
  // on 0, 0.
  const RoutePoint first = route.points.value(0);
  out << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html> ") << QStringLiteral("<head>")
      << QStringLiteral("<meta charset=\"UTF-8\">") << QStringLiteral("<title>Tenbora</title>")
      << QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"/>").arg(HtmlText(s.leafletCss))
      << QStringLiteral("<script src=\"%1\"></script>").arg(HtmlText(s.leafletJs))
      << QStringLiteral("<style>     #mapDiv{position:absolute;top:5px;left:5px;right:5px;bottom:5px;} </style>")
      << QStringLiteral("<script>") << QStringLiteral("   var map;     var marker;")
      << QStringLiteral("  function init() {")
      << QStringLiteral("      map = L.map('mapDiv', { zoomControl: false });")
      << QStringLiteral("      var mypoint = [%1,%2];").arg(NumF(first.lat), NumF(first.lon))
      << QStringLiteral("      map.setView(mypoint,15);");
  // These lines have to come before baseMaps, which refers to the layer variables gsi_std, gsi_ort
  // and osm.
  out << TileLayerLines(s);
  out << QStringLiteral("      var baseMaps = {\"地理院地図標準地図\": gsi_std,\"地理院オルソ画像\": gsi_ort, \"オープンストリートマップ\": osm};")
      << QStringLiteral("      L.control.layers(baseMaps).addTo(map);") << QStringLiteral("      gsi_std.addTo(map);")
      << QString();
  const int n = route.count();
  // A single point gets neither a line nor a marker; the map is only centred on it.
  if (n >= 2) {
    out << QStringLiteral("    L.polyline([");
    for (int i = 0; i < n; ++i) {
      const RoutePoint& p = route.points[i];
      out << QStringLiteral("      [%1,%2]").arg(NumF(p.lat), NumF(p.lon)) + (i + 1 < n ? QStringLiteral(",") : QString());
    }
    out << QStringLiteral("    ],{color: 'blue', weight: 5, opacity: 1}).addTo(map);") << QStringLiteral(" ");
    for (int i = 0; i < n; ++i) {
      const RoutePoint& p = route.points[i];
      const QString name = p.name.isEmpty() ? QString() : QStringLiteral("  ") + JsStringText(p.name);
      // All six values go into one arg() call, which replaces the placeholders in a single pass,
      // so a "%1" inside a point's name stays as typed.
      out << QStringLiteral("  var  marker%1=L.marker([%2,%3],{title:'No.%1   行程: %4    標高: %5 m%6'}).addTo(map);")
                 .arg(QString::number(i + 1), NumF(p.lat), NumF(p.lon), RouteMarkerDistance(p.cumulativeKm),
                      Rounded(p.elevation), name);
    }
    out << QStringLiteral(" ");
  }
  // The script stands in the head, before mapDiv exists; calling init() from onload makes sure the
  // element is there when L.map looks for it.
  out << QStringLiteral("}") << QStringLiteral("</script>") << QStringLiteral("</head>")
      << QStringLiteral("<body onload=\"init()\">") << QStringLiteral("    <div id=\"mapDiv\"></div>")
      << QStringLiteral("</body>") << QStringLiteral("</html>");
  return out;
}

QString WriteRoutePage(const RouteState& route, const ServiceSettings& services, const QString& workFolder,
                       const QString& path) {
  // Works on a copy, so the caller's settings keep their own Leaflet addresses.
  ServiceSettings reachable = services;
  reachable.leafletJs = AddressFromAnywhere(services.leafletJs, workFolder);
  reachable.leafletCss = AddressFromAnywhere(services.leafletCss, workFolder);
  // The route page goes to the user's own folder, outside the data folder and its lock.
  QString error;
  if (!WriteTextFileAtomically(path, PageFileBytes(ComposeRoutePage(route, reachable), false), &error))
    return QStringLiteral("ファイルを書き込めません: %1 (%2)").arg(path, error);
  return QString();
}

}  // namespace tnb
