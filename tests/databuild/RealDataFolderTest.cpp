// A data folder built from real public data (SRTM, the land mask, the summit and municipality
// lists of ../shared/data), checked against real facts.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "databuild/CsvImporter.h"
#include "databuild/DemImporter.h"
#include "databuild/FolderBuilder.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "geo/PlaceData.h"
#include "geo/TextFile.h"
#include "support/SharedData.h"
#include "support/TestFolder.h"

using namespace tnb;
using namespace tnb::databuild;

// Builds a complete data folder in a temporary directory and reads it back the way the program
// does. BuildDataFolder lays down the folder first, then the elevation, summit and municipality
// importers each write into the same root. DemStore and PlaceData then answer queries from it, and
// two list files are scanned as plain text. The test skips when the shared rasters or the Leaflet
// package are absent.
TEST(RealDataFolder, FujiSurugaBayAndTheSummitList) {
  TNB_SKIP_WITHOUT_SHARED_DATA("dem/N35E138.hgt");
  const QString shared = test::SharedDataFolder();
  const QString hgt = shared + "/dem/N35E138.hgt";
  if (!QFileInfo::exists(DefaultLeafletDir() + "/dist/leaflet.js")) GTEST_SKIP() << "no Leaflet package";
  QTemporaryDir tmp;
  const QString root = tmp.filePath("TNB_DATA");
  BuildOptions b;
  b.outDir = root;
  BuildDataFolder(b);

  // The tiles around Mt Fuji and the head of Suruga Bay only, to keep the test short.
  DemImportOptions o;
  o.outDir = root;
  // South, west, north, east; the box must contain both points queried below. With tiles of 5' by
  // 7.5' it is 4.8 tiles high and 1.6 wide.
  o.bbox = WgsBox{35.00, 138.55, 35.40, 138.75};
  o.landMask = shared + "/coastline/gshhg_full_landmask_3s_136.5-141E_34-37.5N.tif";
  const DemImportReport dem =
      ImportDemRasters(o, {shared + "/dem/srtm30_137.44-139.94E_34.46-36.96N.tif", hgt});
  EXPECT_GT(dem.tiles, 10) << dem.lines.join('\n').toStdString();

  // Summits as given; municipalities converted here to the importer's layout.
  ImportCsv(CsvList::Summits, root, shared + "/mountains/summits_wgs84.csv");
  QStringList muni = {CsvHeader(CsvList::Municipalities)};
  const QStringList src = ReadTextLines(shared + "/municipalities/localgovjp_localgovjp-utf8.csv");
  // Starts at 1 to pass over the source's own header line.
  for (int i = 1; i < src.size(); ++i) {
    const QStringList f = src[i].split(',');  // pid,pref,cid,city,citykana,lat,lng,…
    // The length test also guards the reads of f[5] and f[6].
    if (f.size() < 7 || f[5].isEmpty()) continue;
    muni << QStringList{f[3], f[4], f[1], QString(), f[5], f[6]}.join(',');
  }
  test::WriteAll(tmp.filePath("muni.csv"), (muni.join("\n") + "\n").toUtf8());
  const CsvImportReport m = ImportCsv(CsvList::Municipalities, root, tmp.filePath("muni.csv"));
  EXPECT_GT(m.records, 1500);

  DemStore store(root + "/01/", root + "/10/", ServiceSettings::Defaults());
  EXPECT_NEAR(store.PointElevation(138.7274f, 35.3606f), 3749, 60) << "Mt Fuji's summit";
  const int bay = store.PointElevation(138.60f, 35.02f);
  // Stops here, so that a missing value cannot pass for a depth below zero.
  ASSERT_NE(bay, kMissingElevation);
  EXPECT_LT(bay, 0) << "Suruga Bay is sea";

  // Summit lookups take data-datum degrees, unlike PointElevation above, and longitude comes first
  // there.
  const GeoPos fuji = ShiftToDataDatum(35.360833, 138.7275);
  PlaceData places(root + "/03/", root + "/50/");
  const auto near = places.NearestSummit(fuji.lon, fuji.lat);
  ASSERT_TRUE(near.has_value());
  EXPECT_EQ(near->peak.name, QStringLiteral("富士山"));
  EXPECT_EQ(near->peak.kind, 1);
  // Ten metres; unshifted WGS84 degrees would miss by roughly half a kilometre.
  EXPECT_LT(near->distanceKm, 0.01);
  EXPECT_EQ(MeshCodeOf(static_cast<float>(fuji.lon), static_cast<float>(fuji.lat)).first, QStringLiteral("5338"));
  bool inFamous = false;
  // The comma in the prefix makes the whole name field match, not just its beginning.
  for (const QString& line : ReadTextLines(root + "/03/1230.03"))
    if (line.startsWith(QStringLiteral("富士山,"))) inFamous = true;
  EXPECT_TRUE(inFamous);
  bool fujiyoshida = false;
  for (const QString& line : ReadTextLines(root + "/03/11.03"))
    if (line.startsWith(QStringLiteral("富士吉田市,"))) fujiyoshida = true;
  EXPECT_TRUE(fujiyoshida);
}
