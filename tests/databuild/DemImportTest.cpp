// Elevation tiles written by the raster importer from tiny rasters made here with GDAL.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "TestFolder.h"
#include "databuild/AtomicWrite.h"
#include "databuild/DemImporter.h"
#include "databuild/TileWriter.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"

using namespace tnb;
using namespace tnb::databuild;

namespace {

// Writes a one-band Float32 GeoTIFF whose pixel (x, y) holds value(x + 0.5, y + 0.5) in pixel units.
void MakeRaster(const QString& path, int epsg, const double gt[6], int w, int h,
                const std::function<double(double, double)>& value, std::optional<double> noData = std::nullopt) {
  GDALAllRegister();
  GDALDriverH drv = GDALGetDriverByName("GTiff");
  GDALDatasetH ds = GDALCreate(drv, path.toUtf8().constData(), w, h, 1, GDT_Float32, nullptr);
  ASSERT_NE(ds, nullptr);
  double g[6];
  std::copy(gt, gt + 6, g);
  GDALSetGeoTransform(ds, g);
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(srs, epsg);
  char* wkt = nullptr;
  OSRExportToWkt(srs, &wkt);
  GDALSetProjection(ds, wkt);
  CPLFree(wkt);
  OSRDestroySpatialReference(srs);
  std::vector<float> data(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data[static_cast<size_t>(y) * w + x] = static_cast<float>(value(x + 0.5, y + 0.5));
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  if (noData) GDALSetRasterNoDataValue(band, *noData);
  ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, w, h, data.data(), w, h, GDT_Float32, 0, 0), CE_None);
  GDALClose(ds);
}

// A plane in longitude/latitude: bilinear sampling reproduces it exactly.
double Plane(double lat, double lon) { return 1000 + 4000 * (lon - 138.6) - 3000 * (lat - 35.35); }

// Expected value of tile post (k, c): the plane at the WGS84 position of the post.
double Expected(const QString& code, int k, int c, const std::function<double(double, double)>& plane = Plane) {
  const GeoPos tokyo = PostPosition(MeshOrigin(code), k, c);
  const GeoPos w = ShiftToMapDatum(tokyo.lat, tokyo.lon).pos;
  return plane(w.lat, w.lon);
}

struct Folder {
  QTemporaryDir dir;
  QString tile(const QString& code) const { return dir.path() + QStringLiteral("/01/") + code + QStringLiteral(".bh2"); }
};

}  // namespace

TEST(DemImport, TileHasTheRasterValuesAtItsPosts) {
  Folder out;
  QTemporaryDir src;
  // WGS84 raster, 1.5″ pixels, 138.55–138.80 E, 35.30–35.45 N.
  const double px = 1.5 / 3600;
  const double gt[6] = {138.55, px, 0, 35.45, 0, -px};
  const int w = static_cast<int>(std::lround(0.25 / px)), h = static_cast<int>(std::lround(0.15 / px));
  MakeRaster(src.filePath("plane.tif"), 4326, gt, w, h,
             [&](double x, double y) { return Plane(35.45 - y * px, 138.55 + x * px); });
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.36, 138.66};
  const DemImportReport r = ImportDemRasters(o, {src.filePath("plane.tif")});
  EXPECT_GE(r.tiles, 1);
  // 35.35 N 138.645 E (WGS84) lies in the Tokyo-datum mesh 533805.
  const QString code = QStringLiteral("533805");
  ASSERT_TRUE(QFileInfo::exists(out.tile(code))) << r.lines.join('\n').toStdString();
  EXPECT_EQ(QFileInfo(out.tile(code)).size(), 202 * 202 * 2);
  for (auto [k, c] : {std::pair{0, 0}, {0, 199}, {100, 57}, {199, 0}, {199, 199}, {200, 200}, {201, 201}}) {
    const auto [e, d] = test::TilePost(out.tile(code), k, c);
    EXPECT_NEAR(e, Expected(code, k, c), 0.51) << "row " << k << " column " << c;
    EXPECT_EQ(d, 0);
  }
  // The point query reads a cell's value at the cell's centre: the value of the post half a cell
  // to the south-west.
  DemStore store(out.dir.path() + QStringLiteral("/01/"), out.dir.path() + QStringLiteral("/10/"), ServiceSettings::Defaults());
  const GeoPos post = PostPosition(MeshOrigin(code), 120, 80);
  const GeoPos centre = ShiftToMapDatum(post.lat + kCellLatDeg / 2, post.lon + kCellLonDeg / 2).pos;
  EXPECT_NEAR(store.PointElevation(static_cast<float>(centre.lon), static_cast<float>(centre.lat)), Expected(code, 120, 80), 1.01);
}

TEST(DemImport, ScaledRasterValuesAreReadInMetres) {
  Folder out;
  QTemporaryDir src;
  // Stored numbers are decimetres above 100 m: metres = stored × 0.1 + 100.
  const double px = 3.0 / 3600;
  const double gt[6] = {138.55, px, 0, 35.45, 0, -px};
  const QString path = src.filePath("dm.tif");
  MakeRaster(path, 4326, gt, 300, 180, [&](double x, double y) { return (Plane(35.45 - y * px, 138.55 + x * px) - 100) * 10; });
  GDALDatasetH ds = GDALOpen(path.toUtf8().constData(), GA_Update);
  ASSERT_NE(ds, nullptr);
  GDALSetRasterScale(GDALGetRasterBand(ds, 1), 0.1);
  GDALSetRasterOffset(GDALGetRasterBand(ds, 1), 100);
  GDALClose(ds);
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.36, 138.66};
  ImportDemRasters(o, {path});
  const QString code = QStringLiteral("533805");
  for (auto [k, c] : {std::pair{0, 0}, {100, 57}, {199, 199}})
    EXPECT_NEAR(test::TilePost(out.tile(code), k, c).first, Expected(code, k, c), 0.51) << "row " << k << " column " << c;
}

TEST(DemImport, ProjectedRasterIsSampledThroughItsCoordinateSystem) {
  Folder out;
  QTemporaryDir src;
  // UTM zone 54 N, 50 m pixels around 35.35 N 138.65 E; values a plane in easting/northing.
  OGRSpatialReferenceH wgs = OSRNewSpatialReference(nullptr), utm = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(wgs, 4326);
  OSRImportFromEPSG(utm, 32654);
  OSRSetAxisMappingStrategy(wgs, OAMS_TRADITIONAL_GIS_ORDER);
  OSRSetAxisMappingStrategy(utm, OAMS_TRADITIONAL_GIS_ORDER);
  OGRCoordinateTransformationH toUtm = OCTNewCoordinateTransformation(wgs, utm);
  double e0 = 138.60, n0 = 35.42;
  OCTTransform(toUtm, 1, &e0, &n0, nullptr);
  e0 = std::floor(e0);
  n0 = std::floor(n0);
  const double gt[6] = {e0, 50, 0, n0, 0, -50};
  auto plane = [&](double e, double n) { return 500 + 0.01 * (e - e0) + 0.02 * (n0 - n); };
  MakeRaster(src.filePath("utm.tif"), 32654, gt, 240, 240, [&](double x, double y) { return plane(e0 + 50 * x, n0 - 50 * y); });
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.36, 138.66};
  ImportDemRasters(o, {src.filePath("utm.tif")});
  const QString code = QStringLiteral("533805");
  auto expectedAt = [&](double lat, double lon) {
    double x = lon, y = lat;
    OCTTransform(toUtm, 1, &x, &y, nullptr);
    return plane(x, y);
  };
  for (auto [k, c] : {std::pair{10, 10}, {100, 100}, {150, 60}}) {
    const auto [e, d] = test::TilePost(out.tile(code), k, c);
    EXPECT_NEAR(e, Expected(code, k, c, expectedAt), 0.51) << "row " << k << " column " << c;
  }
  OCTDestroyCoordinateTransformation(toUtm);
  OSRDestroySpatialReference(wgs);
  OSRDestroySpatialReference(utm);
}

TEST(DemImport, FinestRasterWinsAndNoDataIsFilledOrMadeSea) {
  Folder out;
  QTemporaryDir src;
  // A coarse raster (15″) of 700 m everywhere and a fine one (1.5″) of 300 m over the western
  // half of the mesh, with a no-data hole; a land mask marks water in the north-east corner
  // and in a lake at the mesh's centre.
  const double coarse = 15.0 / 3600, fine = 1.5 / 3600;
  const double gc[6] = {138.5, coarse, 0, 35.5, 0, -coarse};
  MakeRaster(src.filePath("coarse.tif"), 4326, gc, 96, 96, [](double, double) { return 700.0; });
  const double gf[6] = {138.60, fine, 0, 35.45, 0, -fine};
  const int fw = static_cast<int>(std::lround(0.085 / fine)), fh = static_cast<int>(std::lround(0.15 / fine));
  MakeRaster(src.filePath("fine.tif"), 4326, gf, fw, fh,
             [&](double x, double y) {
               const double lat = 35.45 - y * fine, lon = 138.60 + x * fine;
               return (std::fabs(lat - 35.38) < 0.004 && std::fabs(lon - 138.65) < 0.004) ? -32768.0 : 300.0;
             },
             -32768.0);
  const double gm[6] = {138.5, fine, 0, 35.5, 0, -fine};
  const int mw = static_cast<int>(std::lround(0.3 / fine)), mh = static_cast<int>(std::lround(0.25 / fine));
  MakeRaster(src.filePath("mask.tif"), 4326, gm, mw, mh, [&](double x, double y) {
    const double lat = 35.5 - y * fine, lon = 138.5 + x * fine;
    if (lat > 35.41 && lon > 138.73) return 0.0;                                     // sea in the corner
    if (std::hypot(lat - 35.375, (lon - 138.70) * 0.8) < 0.006) return 0.0;         // a lake
    return 1.0;
  });
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.40, 138.70};
  o.landMask = src.filePath("mask.tif");
  // The coarse raster is given first: the order on the command line does not matter.
  const DemImportReport r = ImportDemRasters(o, {src.filePath("coarse.tif"), src.filePath("fine.tif")});
  const QString code = QStringLiteral("533805");  // 35.3333–35.4167 N (Tokyo), 138.625–138.75 E
  auto postAt = [&](double wgsLat, double wgsLon) {
    const GeoPos t = ShiftToDataDatum(wgsLat, wgsLon);
    const GeoPos org = MeshOrigin(code);
    const int k = static_cast<int>((org.lat + 5.0 / 60 - t.lat) / kCellLatDeg);
    const int c = static_cast<int>((t.lon - org.lon) / kCellLonDeg);
    return test::TilePost(out.tile(code), k, c);
  };
  EXPECT_EQ(postAt(35.36, 138.63), (std::pair{300, 0})) << "the fine raster wins where it has values";
  EXPECT_EQ(postAt(35.36, 138.72), (std::pair{700, 0})) << "the coarse raster east of the fine one";
  EXPECT_EQ(postAt(35.38, 138.65), (std::pair{700, 0})) << "a hole of the fine raster takes the coarse value";
  EXPECT_EQ(postAt(35.375, 138.70), (std::pair{700, 6})) << "water above sea level is inland water";
  const auto sea = postAt(35.414, 138.745);
  EXPECT_EQ(sea.second, 6) << "the coarse raster says 700 m: inland water, not sea";
  EXPECT_GE(r.tiles, 1);
}

TEST(DemImport, NoDataIsSeaWhereTheMaskSaysWaterAndFilledElsewhere) {
  Folder out;
  QTemporaryDir src;
  const double px = 3.0 / 3600;
  const double gt[6] = {138.55, px, 0, 35.45, 0, -px};
  // 500 m land west of 138.70 E; no data east of it. The mask: water south of 35.37 N.
  MakeRaster(src.filePath("dem.tif"), 4326, gt, 300, 180,
             [&](double x, double) { return 138.55 + x * px < 138.70 ? 500.0 : -9999.0; }, -9999.0);
  MakeRaster(src.filePath("mask.tif"), 4326, gt, 300, 180, [&](double, double y) { return 35.45 - y * px < 35.37 ? 0.0 : 1.0; });
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.40, 138.74};
  o.landMask = src.filePath("mask.tif");
  ImportDemRasters(o, {src.filePath("dem.tif")});
  const QString code = QStringLiteral("533805");
  // North-east: no data on land → filled from the neighbours (500 m), land.
  EXPECT_EQ(test::TilePost(out.tile(code), 20, 190), (std::pair{500, 0}));
  // South-east: no data over water → sea.
  const auto sea = test::TilePost(out.tile(code), 190, 190);
  EXPECT_EQ(sea.second, 9);
  EXPECT_LT(sea.first, 0);
  // South-west: the raster says 500 m, but the water is one body with the sea (a coarse
  // raster's coast reads above 0 m): sea.
  EXPECT_EQ(test::TilePost(out.tile(code), 190, 10), (std::pair{-1, 9}));
}

TEST(DemImport, UnreadableRasterStopsWithItsName) {
  QTemporaryDir src;
  test::WriteAll(src.filePath("junk.tif"), "not a raster");
  DemImportOptions o;
  o.outDir = src.path();
  try {
    ImportDemRasters(o, {src.filePath("junk.tif")});
    FAIL() << "no error";
  } catch (const DataBuildError& e) {
    EXPECT_NE(std::string(e.what()).find("junk.tif"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(QFileInfo::exists(src.filePath("01")) && !QDir(src.filePath("01")).isEmpty());
}

TEST(DemImport, OnlyTheTilesOfJapanAreWritten) {
  QTemporaryDir src;
  // A raster at 0 N 0 E: no tile, a clear error.
  const double nowhere[6] = {0.0, 0.01, 0, 0.1, 0, -0.01};
  MakeRaster(src.filePath("nowhere.tif"), 4326, nowhere, 10, 10, [](double, double) { return 100.0; });
  DemImportOptions o;
  o.outDir = src.path();
  try {
    ImportDemRasters(o, {src.filePath("nowhere.tif")});
    ADD_FAILURE() << "no error for a raster outside Japan";
  } catch (const DataBuildError& e) {
    EXPECT_NE(std::string(e.what()).find("Japan"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(!QFileInfo::exists(src.filePath("01")) || QDir(src.filePath("01")).isEmpty());
  // A raster from 45.5 N to 47 N: only the six-digit meshes south of 46 N.
  const double north[6] = {141.0, 0.05, 0, 47.0, 0, -0.05};
  MakeRaster(src.filePath("north.tif"), 4326, north, 2, 30, [](double, double) { return 50.0; });
  o.bbox = WgsBox{45.5, 141.0, 47.0, 141.05};
  const DemImportReport r = ImportDemRasters(o, {src.filePath("north.tif")});
  EXPECT_GT(r.tiles, 0);
  for (const QString& f : QDir(src.filePath("01")).entryList(QDir::Files)) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}\\.bh2$")).match(f).hasMatch()) << f.toStdString();
    EXPECT_LT(MeshOrigin(f.left(6)).lat, 46.0) << f.toStdString();
  }
}

TEST(DemImport, LandCoverGivesTheClassesOfLandCells) {
  Folder out;
  QTemporaryDir src;
  const double px = 3.0 / 3600;
  const double gt[6] = {138.55, px, 0, 35.45, 0, -px};
  MakeRaster(src.filePath("dem.tif"), 4326, gt, 300, 180, [](double, double) { return 800.0; });
  // Classes: 4 west of 138.68 E, 2 east of it; a 9 (sea) in the cover is not taken for land.
  MakeRaster(src.filePath("cover.tif"), 4326, gt, 300, 180, [&](double x, double y) {
    const double lon = 138.55 + x * px, lat = 35.45 - y * px;
    if (lat < 35.35) return 9.0;
    return lon < 138.68 ? 4.0 : 2.0;
  });
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.40, 138.74};
  o.landCover = src.filePath("cover.tif");
  ImportDemRasters(o, {src.filePath("dem.tif")});
  const QString code = QStringLiteral("533805");
  EXPECT_EQ(test::TilePost(out.tile(code), 50, 20), (std::pair{800, 4}));
  EXPECT_EQ(test::TilePost(out.tile(code), 50, 180), (std::pair{800, 2}));
  EXPECT_EQ(test::TilePost(out.tile(code), 195, 100), (std::pair{800, 0}));
}

TEST(DemImport, ALaterFinerImportKeepsEarlierValuesWhereItHasNone) {
  Folder out;
  QTemporaryDir src;
  const double coarse = 15.0 / 3600, fine = 1.5 / 3600;
  const double gc[6] = {138.5, coarse, 0, 35.5, 0, -coarse};
  MakeRaster(src.filePath("coarse.tif"), 4326, gc, 96, 96, [](double, double) { return 700.0; });
  const double gf[6] = {138.60, fine, 0, 35.45, 0, -fine};
  MakeRaster(src.filePath("fine.tif"), 4326, gf, static_cast<int>(std::lround(0.085 / fine)), static_cast<int>(std::lround(0.15 / fine)),
             [](double, double) { return 300.0; });
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.40, 138.70};
  ImportDemRasters(o, {src.filePath("coarse.tif")});
  const DemImportReport r = ImportDemRasters(o, {src.filePath("fine.tif")});
  const QString code = QStringLiteral("533805");
  EXPECT_EQ(test::TilePost(out.tile(code), 100, 10), (std::pair{300, 0})) << "covered by the fine raster";
  EXPECT_EQ(test::TilePost(out.tile(code), 100, 190), (std::pair{700, 0})) << "kept from the first import, not extended from the west";
  EXPECT_TRUE(r.lines.join(' ').contains(QStringLiteral("kept from earlier tiles"))) << r.lines.join('\n').toStdString();
}

TEST(DemImport, ValuesNoTerrainHasAreNoDataAndOthersAreClamped) {
  Folder out;
  QTemporaryDir src;
  // 800 m everywhere; patches of overflowed or fill values (no data, filled from their
  // neighbours) and of plausible heights beyond what tiles hold (clamped).
  const double px = 3.0 / 3600;
  const double gt[6] = {138.55, px, 0, 35.45, 0, -px};
  const float inf = std::numeric_limits<float>::infinity();
  struct Patch {
    double lon;
    float value;
    int expected;
  } patches[] = {{138.640, 1e30f, 800}, {138.650, -1e30f, 800}, {138.660, FLT_MAX, 800}, {138.670, -FLT_MAX, 800},
                 {138.680, inf, 800},   {138.690, -inf, 800},   {138.700, std::nanf(""), 800}, {138.710, 6000.0f, 4776},
                 {138.720, -3000.0f, -1500}};
  MakeRaster(src.filePath("dem.tif"), 4326, gt, 300, 180, [&](double x, double y) {
    const double lat = 35.45 - y * px, lon = 138.55 + x * px;
    for (const Patch& p : patches)
      if (std::fabs(lon - p.lon) < 0.0025 && std::fabs(lat - 35.38) < 0.0025) return static_cast<double>(p.value);
    return 800.0;
  });
  DemImportOptions o;
  o.outDir = out.dir.path();
  o.bbox = WgsBox{35.34, 138.63, 35.40, 138.74};
  ImportDemRasters(o, {src.filePath("dem.tif")});
  const QString code = QStringLiteral("533805");
  for (const Patch& p : patches) {
    const GeoPos t = ShiftToDataDatum(35.38, p.lon), origin = MeshOrigin(code);
    const int k = static_cast<int>((origin.lat + 5.0 / 60 - t.lat) / kCellLatDeg), c = static_cast<int>((t.lon - origin.lon) / kCellLonDeg);
    EXPECT_EQ(test::TilePost(out.tile(code), k, c), (std::pair{p.expected, 0})) << "a patch of " << p.value;
  }

  // A scale that makes every value absurd: no data at all, so no tile.
  const QString scaled = src.filePath("scaled.tif");
  MakeRaster(scaled, 4326, gt, 300, 180, [](double, double) { return 500.0; });
  GDALDatasetH ds = GDALOpen(scaled.toUtf8().constData(), GA_Update);
  ASSERT_NE(ds, nullptr);
  GDALSetRasterScale(GDALGetRasterBand(ds, 1), 1e30);
  GDALClose(ds);
  Folder other;
  o.outDir = other.dir.path();
  const DemImportReport r = ImportDemRasters(o, {scaled});
  EXPECT_EQ(r.tiles, 0) << r.lines.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(other.tile(code)));
}

TEST(DemImport, AHugeRasterIsReadInBoundedMemory) {
  const QString tnb = qEnvironmentVariable("TNB_BIN_DIR") + QStringLiteral("/tnb");
  if (!QFileInfo::exists(tnb)) GTEST_SKIP() << "tnb is not built";
  // A 120 000 × 80 000 mosaic of 1 m pixels (1e-5°), sparse: only the blocks around the box hold values.
  QTemporaryDir src;
  const QString path = src.filePath("mosaic.tif");
  GDALAllRegister();
  const char* options[] = {"TILED=YES", "BLOCKXSIZE=512", "BLOCKYSIZE=512", "SPARSE_OK=TRUE", "COMPRESS=DEFLATE", "BIGTIFF=YES", nullptr};
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.toUtf8().constData(), 120000, 80000, 1, GDT_Float32,
                               const_cast<char**>(options));
  ASSERT_NE(ds, nullptr);
  const double d = 1e-5;
  double gt[6] = {138.2, d, 0, 35.8, 0, -d};
  GDALSetGeoTransform(ds, gt);
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  GDALSetRasterNoDataValue(band, -9999);
  // Values (a plane) on a 4 km square around 35.35 N 138.645 E.
  const int x0 = static_cast<int>((138.625 - gt[0]) / d), y0 = static_cast<int>((gt[3] - 35.37) / d), n = 4096;
  std::vector<float> block(static_cast<size_t>(n) * 512);
  for (int y = y0; y < y0 + n; y += 512) {
    for (int j = 0; j < 512; ++j)
      for (int i = 0; i < n; ++i) block[static_cast<size_t>(j) * n + i] = static_cast<float>(Plane(gt[3] - (y + j + 0.5) * d, gt[0] + (x0 + i + 0.5) * d));
    ASSERT_EQ(GDALRasterIO(band, GF_Write, x0, y, n, 512, block.data(), n, 512, GDT_Float32, 0, 0), CE_None);
  }
  GDALClose(ds);
  QTemporaryDir out;
  // Run the importer as a child process and read its peak memory.
  const QByteArray program = QFile::encodeName(tnb), outDir = QFile::encodeName(out.path()), raster = QFile::encodeName(path);
  const char* argv[] = {program.constData(), "data", "import-dem", "--out", outDir.constData(), "--bbox", "35.345,138.64,35.355,138.65",
                        raster.constData(), nullptr};
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execv(argv[0], const_cast<char**>(argv));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const double peakMb = usage.ru_maxrss / 1024.0;
  std::printf("import-dem of a 120000 x 80000 raster: peak memory %.0f MB\n", peakMb);
  EXPECT_LT(peakMb, 500);
  // The values are still the raster's (averaged over a few metres, which keeps a plane).
  const QString code = QStringLiteral("533805");
  EXPECT_NEAR(test::TilePost(out.path() + QStringLiteral("/01/") + code + QStringLiteral(".bh2"), 167, 37).first, Expected(code, 167, 37), 1.01);
}
