/*
 * Composes a Leaflet page whose overlays depend on the request's mode, then passes the lines to
 * WritePageFile. Modes 1 and 2 draw distance rings with labelled markers, and modes 2 and 3 draw a
 * red line from p1 to p2. In mode 2 the end p2 is not taken from the request but computed with
 * SphericalDestination and shifted to the map's datum. The generated script runs top to bottom, so
 * its variables must be written before the lines that use them.
 */
#include "mapview/SmallMapPage.h"

#include <cmath>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "mapview/MainMapPage.h"
#include "geo/TextEscaping.h"
#include "mapview/PageText.h"

namespace tnb {

namespace {
QString NumF(float v) { return FormatGeneral(static_cast<double>(v)); }
}  // namespace

// Solves the spherical triangle of pole, start and destination: the cosine rule gives the new
// colatitude, then the longitude difference. From latitude 35, bearing 90 and 100 km lead to about
// latitude 34.995 and 1.099 degrees further east.
void SphericalDestination(double lat, double lon, double bearing, double distanceKm,
                          double& outLat, double& outLon) {
  const double c = (90.0 - lat) * kDegToRad;
  // Distance as an angle, with one nautical mile (1.852 km) per arc minute: 100 km is 53.996
  // miles, or 0.89993 degrees.
  const double f = distanceKm / 1.852 / 60.0 * kDegToRad;
  const double b = bearing * kDegToRad;
  const double cosNew = std::cos(c) * std::cos(f) + std::sin(c) * std::sin(f) * std::cos(b);
  if (cosNew < -1.0 || cosNew > 1.0) {
    outLat = lat;
    outLon = lon;
    return;
  }
  const double newColat = std::acos(cosNew);
  outLat = 90.0 - newColat / kDegToRad;
  outLon = lon;
  // Due north or south the longitude stays. Leaving here also avoids the quotient below, which is
  // near 1 or -1 on a meridian and could be rounded past it.
  if (bearing == 0.0 || bearing == 180.0) return;
  const double arg = (std::cos(f) - std::cos(c) * std::cos(newColat)) / (std::sin(c) * std::sin(newColat));
  // Written as a negated range test so that NaN fails too, as from 0/0 at a pole. outLat already
  // holds the new latitude here and must be set back.
  if (!(arg >= -1.0 && arg <= 1.0)) {
    outLat = lat;
    outLon = lon;
    return;
  }
  const double dLon = std::acos(arg) / kDegToRad;
  // acos gives an unsigned difference, so the bearing picks the side: 180 and above is west, below
  // is east.
  outLon = bearing >= 180.0 ? lon - dLon : lon + dLon;
}

QStringList ComposeSmallMapPage(const SmallMapRequest& rq, const ServiceSettings& s) {
  float p2Lat = rq.p2Lat, p2Lon = rq.p2Lon;
  // The far end is computed in the observer's own datum and shifted afterwards, so that it matches
  // p1, which is already WGS84.
  if (rq.mode == 2) {
    double lat = 0, lon = 0;
    SphericalDestination(rq.obsDataLat, rq.obsDataLon, rq.viewBearing, 100.0, lat, lon);
    const DatumShiftResult shifted = ShiftToMapDatum(lat, lon);
    p2Lat = static_cast<float>(shifted.pos.lat);
    p2Lon = static_cast<float>(shifted.pos.lon);
  }
  const QString p1 = QStringLiteral("%1,%2").arg(NumF(rq.p1Lat), NumF(rq.p1Lon));
  const QString p2 = QStringLiteral("%1,%2").arg(NumF(p2Lat), NumF(p2Lon));
  const QString centre = rq.mode == 3 ? p2 : p1;

  QStringList out;
  out << SmallMapPageHead(s)
      << QStringLiteral("      var mypoint = [%1];").arg(centre)
      << QStringLiteral("      map.setView(mypoint,15);");
  out << TileLayerLines(s);
  out << QStringLiteral("      var baseMaps = {\"地理院地図標準地図\": gsi_std,\"地理院オルソ画像\": gsi_ort, \"オープンストリートマップ\": osm};")
      << QStringLiteral("      L.control.layers(baseMaps).addTo(map);") << QStringLiteral("      gsi_std.addTo(map);");
  const QString markerOptions = QStringLiteral(
      "       var gpsMarkerOptions = {radius: 10, fillColor: \"#ff7800\", color: \"#000000\", weight: 1, opacity: 1, fillOpacity: 0.8};");
  const QString circle = QStringLiteral("       var objP1 = L.circleMarker(P1,gpsMarkerOptions).addTo(map); ");
  out << markerOptions << QStringLiteral("       var P1 = [%1];").arg(p1) << circle;
  // The script declares P1 again, which "var" permits; the circle text reads P1, so this second
  // circle lands on p2.
  if (rq.mode == 3) out << markerOptions << QStringLiteral("       var P1 = [%1];").arg(p2) << circle;
  if (rq.mode == 1 || rq.mode == 2) {
    // The closing brace at the end of this text ends the "for" loop opened in the lines before it.
    const QString ring = QStringLiteral(
        "       L.circle(myplace, { radius: r, color: \"#5555ff\", fill: false, weight: 2 }).addTo(map); }");
    // Radii are in metres: the first loop gives 1000 to 5000, the second 10000 to 100000.
    out << QStringLiteral("   var myplace = [%1];").arg(p1) << QStringLiteral("   for (var i = 0; i < 5; i++) {")
        << QStringLiteral("       var r = i * 1000 + 1000;") << ring << QString()
        << QStringLiteral("   var myplace = [%1];").arg(p1) << QStringLiteral("   for (var i = 0; i < 10; i++) {")
        << QStringLiteral("       var r = i * 10000 + 10000;") << ring << QString();
    // Markers run due north for plain rings and along the line of sight in mode 2.
    const float markBearing = rq.mode == 1 ? 0.0f : rq.viewBearing;
    QVector<int> distances{1, 2, 3, 4, 5};
    for (int d = 10; d <= 100; d += 10) distances << d;
    for (int d : distances) {
      // One marker per ring, at 1 to 5 and 10 to 100 km. Longitude is passed before latitude here.
      const GeoPos at = DestinationPoint(markBearing, static_cast<float>(d), rq.p1Lon, rq.p1Lat);
      out << QStringLiteral("       L.marker([%1,%2],{title:\"%3 Km\"}).addTo(map);")
                 .arg(NumF(static_cast<float>(at.lat)), NumF(static_cast<float>(at.lon)), QString::number(d));
    }
  }
  if (rq.mode == 2 || rq.mode == 3) {
    out << QStringLiteral("       L.polyline([[%1],[%2]],{ \"color\" : \"red\", \"weight\": 3, \"opacity\": 0.5}).addTo(map);")
               .arg(p1, p2);
  }
  out << QStringLiteral("  }") << QStringLiteral("</script>") << QStringLiteral("</head>")
      << QStringLiteral("<body onload=\"init()\">") << QStringLiteral("    <div id=\"mapDiv\"></div>")
      << QStringLiteral("</body>") << QStringLiteral("</html>");
  return out;
}

QString BuildSmallMapPage(const SmallMapRequest& request, const ServiceSettings& services,
                          const QString& dataFolder, const QString& pagePath) {
  return WritePageFile(dataFolder, pagePath, ComposeSmallMapPage(request, services), false);
}

}  // namespace tnb
