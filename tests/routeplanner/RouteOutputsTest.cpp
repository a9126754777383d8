/*
 * Checks what the planner writes: the route as a CSV table, the route as a Leaflet page, and the
 * map page on which points are clicked. The Compose functions return lines of text, so most tests
 * compare lines without touching the disk. The Write and Build functions put such lines into a
 * file and return an error text that is empty on success. Small routes along one meridian supply
 * the data, with points one arc-minute, or 1.852 km, apart.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "geo/TextFile.h"
#include "mapview/RouteMapPage.h"
#include "routeplanner/RouteOutputs.h"

namespace tnb {
namespace {

// Latitudes are stored as floats, so the second point is 35.0166664123535 when printed with 15
// digits, the value the expected texts below contain.
RouteState Route(const std::vector<float>& elevations) {
  RouteState route;
  for (size_t i = 0; i < elevations.size(); ++i)
    AppendRoutePoint(route, 35.0f + static_cast<float>(i) / 60.0f, 138.5f, elevations[i]);
  return route;
}

TEST(RouteCsv, LinesOfAClimbAndADrop) {
  RouteState route = Route({500, 800, 600});
  route.points[1].name = QStringLiteral("山頂");
  const QStringList lines = ComposeRouteCsv(route, QStringLiteral("高低図"));
  // Six heading lines come before the points, so point 1 is at index 6.
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], "高低図");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "総距離,3.70Km");
  // The elevation difference is highest minus lowest, 800 - 500, while the other two figures are
  // the summed climbs and drops.
  EXPECT_EQ(lines[3], "総高低差,300m,(上り累計),300m,(下り累計),-200m");
  EXPECT_EQ(lines[5], "No.,緯度,経度,標高(m),累計距離(km),地名");
  // Whole numbers carry no decimals, and an unnamed point keeps its last comma so that the column
  // count stays the same.
  EXPECT_EQ(lines[6], "1,35,138.5,500,0,");
  EXPECT_TRUE(lines[7].startsWith("2,35.0166664123535,138.5,800,1.85")) << lines[7].toStdString();
  EXPECT_TRUE(lines[7].endsWith(",山頂"));
}

// A text with a comma or quote is wrapped in quotes and its inner quotes are doubled, as CSV
// readers expect. The title follows the same rule.
TEST(RouteCsv, NamesWithCommasOrQuotesStayInTheirColumn) {
  RouteState route = Route({500, 800});
  route.points[1].name = QStringLiteral("北岳,間ノ岳 \"縦走\"");
  const QStringList lines = ComposeRouteCsv(route, QStringLiteral("a,b"));
  EXPECT_EQ(lines[0], "\"a,b\"");
  EXPECT_TRUE(lines[7].endsWith(",\"北岳,間ノ岳 \"\"縦走\"\"\"")) << lines[7].toStdString();
  // The first five columns hold exactly four commas, so the commas of the name come only after
  // them.
  EXPECT_EQ(lines[7].section(QLatin1Char(','), 0, 4).count(QLatin1Char(',')), 4);
}

TEST(RouteCsv, FileIsCp932WithCrLf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("高低図.csv"));
  ASSERT_TRUE(WriteRouteCsv(Route({500, 800, 600}), path).isEmpty());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The bytes are compared after encoding, which checks the character set and the line ends
  // together.
  EXPECT_TRUE(bytes.startsWith(EncodeCp932(QStringLiteral("高低図\r\n\r\n総距離,3.70Km\r\n"))));
  EXPECT_TRUE(bytes.contains(EncodeCp932(QStringLiteral("総高低差,300m,(上り累計),300m,(下り累計),-200m\r\n"))));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // A folder that cannot be written gives the error.
  EXPECT_FALSE(WriteRouteCsv(Route({1}), dir.filePath("missing/高低図.csv")).isEmpty());
}

// A line needs two points. With one, the page is only centred on it.
TEST(RoutePage, OnePointHasNeitherLineNorMarkers) {
  const QStringList lines = ComposeRoutePage(Route({700}), ServiceSettings::Defaults());
  const QString page = lines.join('\n');
  EXPECT_FALSE(page.contains("L.polyline"));
  EXPECT_FALSE(page.contains("L.marker"));
  EXPECT_TRUE(page.contains("      var mypoint = [35,138.5];"));
  const qsizetype added = lines.indexOf("      gsi_std.addTo(map);");
  ASSERT_GT(added, 0);
  // Right after the base layer come a blank line and the closing brace, so nothing was inserted
  // between them.
  EXPECT_EQ(lines[added + 1], "");
  EXPECT_EQ(lines[added + 2], "}");
  // The style sheet comes before the script.
  EXPECT_LT(lines.indexOf("<link rel=\"stylesheet\" href=\"leaflet/leaflet.css\"/>"),
            lines.indexOf("<script src=\"leaflet/leaflet.js\"></script>"));
}

TEST(RoutePage, MarkersCarryDistanceElevationAndEscapedName) {
  RouteState route = Route({500, 800});
  // The quote would end the script's string and the closing tag would end the script element. The
  // name is therefore written with a backslash before the quote and with \x3C and \x3E for the
  // angle brackets.
  route.points[1].name = QStringLiteral("O'Neil</script>");
  const QStringList lines = ComposeRoutePage(route, ServiceSettings::Defaults());
  EXPECT_TRUE(lines.contains("    L.polyline(["));
  EXPECT_TRUE(lines.contains("      [35,138.5],"));
  EXPECT_TRUE(lines.contains("      [35.0166664123535,138.5]"));
  EXPECT_TRUE(lines.contains("  var  marker1=L.marker([35,138.5],{title:'No.1   行程: 0 m    標高: 500 m'}).addTo(map);"));
  const QString second = lines.filter("marker2").value(0);
  EXPECT_TRUE(second.contains("行程: 1.85")) << second.toStdString();
  EXPECT_TRUE(second.contains(" Km    標高: 800 m  O\\'Neil\\x3C/script\\x3E'}")) << second.toStdString();
  // Below one kilometre the distance is in metres. Above it, 12.345 shows as 12.34, not 12.35.
  EXPECT_EQ(RouteMarkerDistance(0.85f), "850 m");
  EXPECT_EQ(RouteMarkerDistance(12.345f), "12.34 Km");
}

TEST(RoutePage, LeafletIsReachedFromTheUserFolder) {
  // The saved page lies in another folder than Leaflet, where a relative address would lead
  // nowhere. Relative addresses become file addresses, and web addresses stay as they are.
  EXPECT_EQ(AddressFromAnywhere("leaflet/leaflet.js", "/opt/Tenbora/TNB_DATA/10/"),
            "file:///opt/Tenbora/TNB_DATA/10/leaflet/leaflet.js");
  EXPECT_EQ(AddressFromAnywhere("https://unpkg.com/leaflet@1.3.0/dist/leaflet.js", "/x/"),
            "https://unpkg.com/leaflet@1.3.0/dist/leaflet.js");
  QTemporaryDir dir;
  const QString path = dir.filePath("行程図.html");
  // The Leaflet folder need not exist here, since only its address is written into the page.
  ASSERT_TRUE(WriteRoutePage(Route({500, 800}), ServiceSettings::Defaults(), "/opt/Tenbora/TNB_DATA/10/", path).isEmpty());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("<script src=\"file:///opt/Tenbora/TNB_DATA/10/leaflet/leaflet.js\"></script>\r\n"));
  EXPECT_TRUE(bytes.contains("<meta charset=\"UTF-8\">"));
}

TEST(RouteMapPage, StartPointAndClickHandler) {
  const QStringList lines = ComposeRouteMapPage(35.6586f, 139.7454f, ServiceSettings::Defaults());
  EXPECT_EQ(lines.size(), 49);
  // The start point passes through a float, so 35.6586 appears as 35.6585998535156.
  EXPECT_EQ(lines[12], "      var mypoint = [35.6585998535156,139.745407104492];");
  EXPECT_TRUE(lines.contains("      taicon = L.icon({iconUrl: 'ya/ta.png',iconSize:[32,32],iconAnchor:[16,16]});"));
  // The click handler leaves the longitude in a page field as text.
  EXPECT_TRUE(lines.contains("        \tdocument.getElementById(\"lng\").value = e.latlng.lng.toString();"));
  EXPECT_EQ(lines.last(), "</html>");
  QTemporaryDir dir;
  EXPECT_TRUE(BuildRouteMapPage(35.6586f, 139.7454f, ServiceSettings::Defaults(), dir.path(), dir.filePath("smap.html")).isEmpty());
  // The target folder is not created, so a path through an absent folder returns an error.
  EXPECT_FALSE(BuildRouteMapPage(35.6586f, 139.7454f, ServiceSettings::Defaults(), dir.path(), dir.filePath("no/smap.html")).isEmpty());
}

}  // namespace
}  // namespace tnb
