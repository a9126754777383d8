/*
 * Builds a Leaflet page as a list of text lines and passes it to WritePageFile. The lines come in
 * script order: the shared head, the start point and view, the tile layers, the click handler,
 * then the body with its hidden fields. The closing brace, script and head tags written here end
 * blocks that the shared head must leave open. In the page, clicks drive onMapClick, and the
 * fields "lat", "lng", "clat" and "clon" carry the last position out.
 */
#include "mapview/RouteMapPage.h"

#include "geo/Numeric.h"
#include "mapview/MainMapPage.h"
#include "geo/TextEscaping.h"
#include "mapview/PageText.h"

namespace tnb {

QStringList ComposeRouteMapPage(float startLat, float startLon, const ServiceSettings& s) {
  QStringList out;
  // The two-argument arg() fills %1 and %2 in one pass. The same coordinates become both the
  // script's start point and the centre at zoom 15.
  out << SmallMapPageHead(s)
      << QStringLiteral("      var mypoint = [%1,%2];")
             .arg(FormatGeneral(static_cast<double>(startLat)), FormatGeneral(static_cast<double>(startLon)))
      << QStringLiteral("      map.setView(mypoint,15);");
  // The layer control below refers to gsi_std, gsi_ort and osm, so these names must exist in the
  // script before it.
  out << TileLayerLines(s);
  // taicon and pline are assigned without "var", because onMapClick stands outside the function
  // that sets them and must still reach them. With bubblingMouseEvents off, a click on the blue
  // line itself does not reach the map and so adds no point.
  out << QStringLiteral("      var baseMaps = {\"地理院地図標準地図\": gsi_std,\"地理院オルソ画像\": gsi_ort, \"オープンストリートマップ\": osm};")
      << QStringLiteral("      L.control.layers(baseMaps).addTo(map);") << QStringLiteral("      gsi_std.addTo(map);")
      << QStringLiteral("      taicon = L.icon({iconUrl: 'ya/ta.png',iconSize:[32,32],iconAnchor:[16,16]});")
      << QStringLiteral("      map.on('click', onMapClick);")
      << QStringLiteral("      pline = L.polyline([],{color:'blue',weight:5,bubblingMouseEvents:false}).addTo(map);")
      << QStringLiteral("  }") << QStringLiteral("       function onMapClick(e) {")
      << QStringLiteral("        \tmarker=L.marker(e.latlng,{icon:taicon}).addTo(map);")
      << QStringLiteral("          pline.addLatLng(e.latlng);")
      << QStringLiteral("        \tdocument.getElementById(\"lat\").value = e.latlng.lat.toString();")
      << QStringLiteral("        \tdocument.getElementById(\"lng\").value = e.latlng.lng.toString();")
      << QStringLiteral("        \tdocument.getElementById(\"clat\").value = e.latlng.lat.toString();")
      << QStringLiteral("        \tdocument.getElementById(\"clon\").value = e.latlng.lng.toString();")
      << QStringLiteral("       }") << QStringLiteral("       function GotoLatLng(Lat, Lang) {")
      << QStringLiteral("          map.panTo(new L.LatLng(Lat, Lang));") << QStringLiteral("       }")
      << QStringLiteral("</script>") << QStringLiteral("</head>") << QStringLiteral("<body onload=\"init()\">")
      << QStringLiteral("    <div id=\"mapDiv\"></div>") << QStringLiteral("        <input type=\"hidden\" id=\"lat\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"lng\">")
      << QStringLiteral("\t<input type=\"hidden\" id=\"zoomLevel\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"clat\">")
      << QStringLiteral("\t<input type=\"hidden\" id=\"clon\">")
      << QStringLiteral("        <input type=\"hidden\" id=\"alt\">") << QStringLiteral("    </div> ")
      << QStringLiteral("</body>") << QStringLiteral("</html>");
  return out;
}

// Composing finishes in memory before WritePageFile is called, and its result is returned
// unchanged.
QString BuildRouteMapPage(float startLat, float startLon, const ServiceSettings& services, const QString& dataFolder,
                          const QString& pagePath) {
  return WritePageFile(dataFolder, pagePath, ComposeRouteMapPage(startLat, startLon, services), false);
}

}  // namespace tnb
