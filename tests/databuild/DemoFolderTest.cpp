// The default data folder: complete, consistent with its own terrain, deterministic.
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/TestFolder.h"
#include "databuild/CsvImporter.h"
#include "databuild/DemoNames.h"
#include "databuild/DemoTerrain.h"
#include "databuild/FolderBuilder.h"
#include "databuild/TileWriter.h"
#include "geo/DemStore.h"
#include "geo/FieldSplitter.h"
#include "geo/GeoPos.h"
#include "geo/PlaceData.h"
#include "geo/TextFile.h"

using namespace tnb;
using namespace tnb::databuild;

namespace {

// The first two tests below ask this before they build a folder, so a machine without the Leaflet
// package reports them as skipped, not failed. The path is under the package's own dist folder,
// while a built folder holds the script as 10/leaflet/leaflet.js.
bool HaveLeaflet() { return QFileInfo::exists(DefaultLeafletDir() + QStringLiteral("/dist/leaflet.js")); }

}  // namespace

// One build serves all the checks: the files are looked at first, then the tiles are read back
// through DemStore and ReadTile and the name lists through PlaceData, so terrain and names are
// tested against each other. The last part generates terrain again without the folder and compares
// bytes.
TEST(DemoFolder, CompleteAndConsistentWithItsTerrain) {
  if (!HaveLeaflet()) GTEST_SKIP() << "no Leaflet package at " << DefaultLeafletDir().toStdString();
  QTemporaryDir tmp;
  const QString root = tmp.filePath("TNB_DATA");
  BuildOptions o;
  o.outDir = root;
  o.demo = true;
  const BuildReport report = BuildDataFolder(o);
  // First-level meshes 51 to 54 by 37 to 39 make 4 × 3, and each splits into 8 × 8 second-level
  // meshes with a tile apiece: 768 tiles.
  EXPECT_EQ(report.tiles, 4 * 3 * 64);
  // The pattern is searched beside the output folder, not inside it. The count is taken as a truth
  // value, so only zero matches pass.
  EXPECT_FALSE(QDir(tmp.path()).entryList({"TNB_DATA.tmp-*"}, QDir::AllEntries).size()) << "temporary folder left behind";

  // Every file the programs open.
  for (const char* f : {"03/1307.03", "03/1308.033", "03/1230.03", "03/03.03", "03/150.03", "03/11.03", "10/11.10",
                        "10/12.10", "10/13.10", "10/services.ini", "10/leaflet/leaflet.js", "10/leaflet/leaflet.css",
                        "10/leaflet/images/marker-icon.png", "10/ya/redicon.png", "10/ya/ar350.png", "10/ya/ta.png",
                        "help/tnb_help.html"})
    EXPECT_TRUE(QFileInfo(root + "/" + f).size() > 0) << f;
  EXPECT_TRUE(QFileInfo(root + "/20").isDir());
  const QString ini = QString::fromUtf8(test::ReadAll(root + "/10/services.ini"));
  EXPECT_TRUE(ini.startsWith("[services]"));
  EXPECT_TRUE(ini.contains("leaflet_js=leaflet/leaflet.js"));
  EXPECT_TRUE(QString::fromUtf8(test::ReadAll(root + "/help/tnb_help.html")).contains(QStringLiteral("パノラマ")));

  // Terrain all round a 100 km panorama from the middle of the block.
  DemStore store(root + "/01/", root + "/10/", ServiceSettings::Defaults());
  // Eight directions, 0° to 315°. The circle has to stay inside the generated block, so shrinking
  // the block or moving its centre can break this check.
  for (int az = 0; az < 360; az += 45) {
    const GeoPos p = DestinationPoint(static_cast<float>(az), 100.0f, 138.7f, 35.3f);
    EXPECT_NE(store.PointElevation(static_cast<float>(p.lon), static_cast<float>(p.lat)), kMissingElevation) << "azimuth " << az;
  }
  // The volcano near the map's start position, sea to the south, every land class present.
  const int volcano = store.PointElevation(138.7305f, 35.3630f);
  EXPECT_GT(volcano, 3400);
  EXPECT_LE(volcano, 3790);
  EXPECT_LT(store.PointElevation(138.6f, 34.5f), 0);
  std::set<int> digits;
  int over3000 = 0;
  QDirIterator tiles(root + "/01", {"*.bh2"}, QDir::Files);
  while (tiles.hasNext()) {
    TileValues t;
    ASSERT_TRUE(ReadTile(tiles.next(), t));
    // Every third post in each direction gives 67 × 67 samples per tile. Rows and columns 200 and
    // 201, which the tile also holds, are not sampled here.
    for (int k = 0; k < 200; k += 3)
      for (int c = 0; c < 200; c += 3) {
        const DecodedPost p = DecodePost(t.at(k, c));
        digits.insert(p.digit);
        ASSERT_GE(p.elevation, -1500);
        ASSERT_LE(p.elevation, 4776);
        // The last digit is taken from the raw stored value, not from the decoded post. Adding
        // 30000 keeps the remainder from going negative for raw values down to -30000 and, being a
        // multiple of ten, does not otherwise change it: a raw -21 gives 29979, remainder 9, and
        // is not counted.
        if (p.elevation > 3000 && (t.at(k, c) + 30000) % 10 != 9) ++over3000;
      }
  }
  for (int d : {1, 2, 3, 4, 5, 6, 8, 9}) EXPECT_TRUE(digits.count(d)) << "land class " << d;
  // Only one post in nine is sampled, so 100 hits stand for roughly 900 posts in the tiles.
  EXPECT_GT(over3000, 100) << "ranges above 3000 m";

  // Summits: a file for every first-level mesh, classes 1–9, each on a local maximum of its tile.
  PlaceData names(root + "/03/", root + "/50/");
  // These sets gather over all twelve meshes, so a class or kind may come from a single mesh and
  // still satisfy the checks after the loops.
  std::set<int> classes, kinds;
  std::map<QString, TileValues> tileCache;
  int summits = 0;
  for (int p = 51; p <= 54; ++p)
    for (int u = 37; u <= 39; ++u) {
      const QString code = QStringLiteral("%1%2").arg(p).arg(u);
      EXPECT_TRUE(QFileInfo::exists(root + "/03/" + code + ".033")) << code.toStdString();
      EXPECT_TRUE(QFileInfo::exists(root + "/50/" + code + ".50")) << code.toStdString();
      for (const auto& s : names.ReadPeakFile(code)) {
        ++summits;
        classes.insert(s.kind);
        EXPECT_TRUE(s.name.startsWith(QStringLiteral("デモ"))) << s.name.toStdString();
        // A summit must lie in the mesh whose file lists it, or a lookup by mesh would miss it.
        EXPECT_EQ(MeshCodeOf(static_cast<float>(s.lon), static_cast<float>(s.lat)).first, code);
        const auto w = ShiftToMapDatum(s.lat, s.lon).pos;
        // The lists hold Tokyo-datum positions while the point query takes WGS84, so the position
        // is shifted first; unshifted it would hit ground some hundreds of metres away. The
        // heights must then agree to the metre.
        EXPECT_EQ(store.PointElevation(static_cast<float>(w.lon), static_cast<float>(w.lat)), static_cast<int>(s.elevation))
            << s.name.toStdString();
        // Nothing higher within about 300 m (the neighbouring posts of the same tile).
        const GeoPos t{s.lat, s.lon};
        const QString tileCode = SecondMeshCodeOfPoint(t.lon, t.lat);
        // Many summits share a tile, so each tile is read once and kept by its code.
        if (!tileCache.count(tileCode)) ReadTile(root + "/01/" + tileCode + ".bh2", tileCache[tileCode]);
        const GeoPos org = MeshOrigin(tileCode);
        // Rows count southward from the north edge, which is 5 minutes above the mesh origin in
        // the south-west; columns count eastward. With 200 rows to 5 minutes a cell is 1.5″ high,
        // so a summit 36″ south of the edge falls in row 24.
        const int k0 = static_cast<int>((org.lat + 5.0 / 60 - t.lat) / kCellLatDeg);
        const int c0 = static_cast<int>((t.lon - org.lon) / kCellLonDeg);
        // The window is up to 13 × 13 posts and is cut off at the tile's border, so a summit near
        // an edge is compared with fewer neighbours.
        for (int k = std::max(0, k0 - 6); k <= std::min(201, k0 + 6); ++k)
          for (int c = std::max(0, c0 - 6); c <= std::min(201, c0 + 6); ++c)
            EXPECT_LE(DecodePost(tileCache[tileCode].at(k, c)).elevation, s.elevation) << s.name.toStdString();
      }
      for (const auto& pl : names.ReadPlaceFile(code)) {
        kinds.insert(pl.kind);
        EXPECT_TRUE(pl.name.startsWith(QStringLiteral("デモ")));
        EXPECT_TRUE(pl.reading.startsWith(QStringLiteral("デモ")));
      }
    }
  // The summits found in the mesh files, the builder's own count and the entries of 1308.033 must
  // all be the same number, so none may be lost or written twice in just one place.
  EXPECT_EQ(summits, report.summits);
  for (int c = 1; c <= 9; ++c) EXPECT_TRUE(classes.count(c)) << "class " << c;
  for (int k : {11, 12, 15, 20, 22, 25, 26, 31, 70, 76, 80, 81, 82, 83, 84, 85, 91, 92, 93, 94, 95, 99})
    EXPECT_TRUE(kinds.count(k)) << "kind " << k;
  EXPECT_EQ(PlaceData::ReadPeakList(root + "/03/1308.033").size(), summits);
  EXPECT_FALSE(PlaceData::ReadPeakList(root + "/03/03.03").isEmpty());
  EXPECT_FALSE(PlaceData::ReadPeakList(root + "/03/150.03").isEmpty());
  EXPECT_FALSE(ReadTextLines(root + "/03/11.03").isEmpty());
  for (const QString& line : ReadTextLines(root + "/03/1230.03")) EXPECT_LE(FieldSplitter(line).at(5).toInt(), 4);

  // Deterministic: the same terrain from a one-mesh block gives the same tile bytes.
  DemoBlock one;
  // Both bounds are inclusive, so equal values select the single mesh 5338. Its terrain must match
  // the full block's, which means the generator may not let heights depend on the block's extent.
  one.pSouth = one.pNorth = 53;
  one.uWest = one.uEast = 38;
  const DemoGrid g = GenerateDemoTerrain(one);
  TileValues t;
  for (int k = 0; k < kTileSide; ++k)
    for (int c = 0; c < kTileSide; ++c) {
      // The grid is stored row by row across the whole block. The offsets lead to the first post
      // of tile 533835: mesh 53 and 38, then row 3 and column 5 within it. Widening to size_t
      // first keeps the product from overflowing int.
      const size_t i = static_cast<size_t>(g.tileRow0(53, 3) + k) * g.cols + (g.tileCol0(38, 5) + c);
      t.at(k, c) = EncodeClamped(g.elevation[i], g.digit[i]);
    }
  EXPECT_EQ(t.bytes(), test::ReadAll(root + "/01/533835.bh2"));
}

TEST(DemoFolder, BuildWithoutTerrainIsTheSameEveryTimeAndKeepsUserFiles) {
  if (!HaveLeaflet()) GTEST_SKIP() << "no Leaflet package at " << DefaultLeafletDir().toStdString();
  QTemporaryDir tmp;
  BuildOptions o;
  o.outDir = tmp.filePath("a");
  BuildDataFolder(o);
  // A second build over an existing folder replaces what it writes and keeps the rest.
  o.outDir = tmp.filePath("b");
  // Both files are planted before the build, so that folder b already exists with foreign content
  // when the builder reaches it, while folder a starts from nothing.
  test::WriteAll(tmp.filePath("b/10/1.03"), "35.1,138.1,12,,\r\n");
  test::WriteAll(tmp.filePath("b/20/tbr_map"), "program");
  BuildDataFolder(o);
  EXPECT_EQ(test::ReadAll(tmp.filePath("b/10/1.03")), QByteArray("35.1,138.1,12,,\r\n"));
  EXPECT_EQ(test::ReadAll(tmp.filePath("b/20/tbr_map")), QByteArray("program"));
  // The walk covers folder a only, so the two planted files in b are not expected to have a
  // counterpart.
  QDirIterator it(tmp.filePath("a"), QDir::Files, QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    const QString rel = QDir(tmp.filePath("a")).relativeFilePath(it.next());
    EXPECT_EQ(test::Sha1(tmp.filePath("a/") + rel), test::Sha1(tmp.filePath("b/") + rel)) << rel.toStdString();
    ++files;
  }
  // Without a minimum, an empty folder a would pass the comparison loop unnoticed.
  EXPECT_GT(files, 60);
  // No terrain and no names, but the lists exist for the importers.
  EXPECT_TRUE(QDir(tmp.filePath("a/01")).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(tmp.filePath("a/03/1308.033")));
  EXPECT_GT(QFileInfo(tmp.filePath("a/03/1307.03")).size(), 1000000);
}

// The order matters: build, import, remember the bytes, build again. The importers work on a
// folder that has already been built, and the second build must leave their lists byte for byte as
// they were.
TEST(DemoFolder, RebuildingAFolderKeepsTheListsImportedIntoIt) {
  QTemporaryDir tmp;
  BuildOptions o;
  o.outDir = tmp.filePath("TNB_DATA");
  BuildDataFolder(o);
  test::WriteAll(tmp.filePath("s.csv"),
                 "name,reading,prefecture,elevation,lat,lon,class\n富士山,ふじさん,山梨県,3776,35.360833,138.7275,1\n");
  test::WriteAll(tmp.filePath("m.csv"), "name,reading,prefecture,elevation,lat,lon\n富士吉田市,ふじよしだし,山梨県,,35.487,138.808\n");
  ImportCsv(CsvList::Summits, o.outDir, tmp.filePath("s.csv"));
  ImportCsv(CsvList::Municipalities, o.outDir, tmp.filePath("m.csv"));
  const QStringList lists = {"1308.033", "1230.03", "11.03"};
  std::map<QString, QByteArray> before;
  for (const QString& name : lists) {
    before[name] = test::ReadAll(o.outDir + "/03/" + name);
    // An empty list would compare equal to an emptied one afterwards, so the test stops here if an
    // import left nothing.
    ASSERT_FALSE(before[name].isEmpty()) << name.toStdString();
  }
  // Rebuilding (new pictures, help page …) must not empty the lists the importers filled.
  BuildDataFolder(o);
  for (const QString& name : lists) EXPECT_EQ(test::ReadAll(o.outDir + "/03/" + name), before[name]) << name.toStdString();
  EXPECT_TRUE(QFileInfo::exists(o.outDir + "/03/150.03"));
}

// Both name sets come from the same grid, so a difference can only arise in GenerateDemoNames
// itself.
TEST(DemoFolder, NamesAreTheSameOnEveryRun) {
  DemoBlock one;
  one.pSouth = one.pNorth = 53;
  one.uWest = one.uEast = 38;
  const DemoGrid g = GenerateDemoTerrain(one);
  const DemoNames a = GenerateDemoNames(g), b = GenerateDemoNames(g);
  ASSERT_FALSE(a.summits.isEmpty());
  // The loop indexes b with positions from a, so unequal lengths must end the test before it.
  ASSERT_EQ(a.summits.size(), b.summits.size());
  for (int i = 0; i < a.summits.size(); ++i) {
    EXPECT_EQ(a.summits[i].name, b.summits[i].name);
    EXPECT_EQ(a.summits[i].lat, b.summits[i].lat);
    EXPECT_EQ(a.summits[i].kind, b.summits[i].kind);
  }
  ASSERT_EQ(a.places.size(), b.places.size());
  for (int i = 0; i < a.places.size(); ++i) {
    EXPECT_EQ(a.places[i].name, b.places[i].name);
    EXPECT_EQ(a.places[i].lon, b.places[i].lon);
  }
  // The highest summit of the volcano's mesh is the volcano.
  EXPECT_EQ(a.summits.first().name, QStringLiteral("デモ富士"));
  EXPECT_GT(a.summits.first().elevation, 3600);
}
