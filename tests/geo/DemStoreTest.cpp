// Elevation tiles: the renderers' grid loader, the local point query, the online query with
// its fallbacks, the download helper and the service settings.
#include "DemStoreFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>

#include "geo/DataFolderLock.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "geo/TextFile.h"

namespace tnb {
namespace {

// ---------------------------------------------------------------------------------------------
// Local point query

TEST_F(DemStoreTest, PointElevationReadsTheGridCellAroundTheTokyoPosition) {
  // IndexValue stores row · 20 + column % 20 as the elevation and (column / 20) % 10 as the digit,
  // so a slip of one row or one column changes the result. Case (10, 37) expects 10 · 20 + 17 =
  // 217.
  ASSERT_TRUE(WriteTile(TileFile(), IndexValue));
  const DemStore store = Store();
  struct {
    double row, col;  // position in cell units from the north-west corner (0.5 = a centre)
    // The expected cell is the one whose centre lies nearest: 0.3 goes to row 0, and 199.4 stays
    // in row 199 although it is past that row's centre.
    int expectRow, expectCol;
  } cases[] = {
      {0, 0, 0, 0},          // centre of the north-west cell: file index 0
      {10, 37, 10, 37},
      {199, 199, 199, 199},  // south-east cell
      {0.3, 0.2, 0, 0},      // within the north-west cell, off its centre
      {199.4, 5, 199, 5},    // the southernmost half-cell strip, below the last cell centre
      {120, 199.45, 120, 199},  // the easternmost strip
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
    const WgsPoint p = WgsOfCellCentre(kCode, c.row, c.col);
    EXPECT_EQ(store.PointElevation(p.lon, p.lat), c.expectRow * 20 + c.expectCol % 20);
  }
}

TEST_F(DemStoreTest, StoredValuesDecodeToElevationAndDigit) {
  // w = 10·(e − 1500) + d
  struct {
    int16_t w;
    int elevation, digit, loadedE, loadedA;
  } cases[] = {
      {-15003, -1, 7, -1, 7},    // slightly below sea level, not sea
      {-16000, -100, 0, -1, 9},  // below −30 m: sea whatever the digit
      {22760, 3776, 0, 3776, 0},
      {EncodePost(-30, 3), -30, 3, -1, 3},  // −30 is not below −30
      {EncodePost(-31, 3), -31, 3, -1, 9},
      {EncodePost(0, 6), 0, 6, 0, 6},
      {-30005, -1501, 5, -1, 9},  // below −30000 (a damaged tile): still a digit 0–9
      {-32768, -1777, 2, -1, 9},
  };
  const int n = static_cast<int>(std::size(cases));
  // The special values sit side by side in row 50, from column 60 on; the other posts keep
  // IndexValue, so the tile is whole and both readers accept it.
  ASSERT_TRUE(WriteTile(TileFile(), [&](int r, int c) -> int16_t {
    return r == 50 && c >= 60 && c < 60 + n ? cases[c - 60].w : IndexValue(r, c);
  }));
  const DemStore store = Store();
  DemTile tile;
  ASSERT_TRUE(store.LoadTileGrid(TileFile(), 1, tile));
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(cases[k].w);
    // Decoding has to round down, not toward zero, to leave a digit from 0 to 9. −15003 is 10 ·
    // (−1501) + 7, hence elevation −1 and digit 7; a truncating division would give −1500 and
    // remainder −3.
    const DecodedPost d = DecodePost(cases[k].w);
    EXPECT_EQ(d.elevation, cases[k].elevation);
    EXPECT_EQ(d.digit, cases[k].digit);
    // Encoding must restore the very same 16-bit value, even at −32768 = 10 · (−1777 − 1500) + 2,
    // the lowest one an int16_t holds.
    EXPECT_EQ(EncodePost(d.elevation, d.digit), cases[k].w);
    const WgsPoint p = WgsOfCellCentre(kCode, 50, 60 + k);
    EXPECT_EQ(store.PointElevation(p.lon, p.lat), cases[k].elevation);  // negatives as they are
    // Grid indices start at 1, so at step 1 file row 50, column 60 + k becomes post (51, 61 + k).
    // The loader raises negative elevations to −1 and, below −30, also replaces the digit by 9;
    // the point query does neither.
    EXPECT_EQ(tile.e(51, 61 + k), cases[k].loadedE);
    EXPECT_EQ(tile.a(51, 61 + k), cases[k].loadedA);
  }
}

TEST_F(DemStoreTest, MissingShortOrUnreadableTilesCountAsNoTile) {
  const DemStore store = Store();
  const WgsPoint p = WgsOfCellCentre(kCode, 100, 100);
  EXPECT_EQ(store.PointElevation(p.lon, p.lat), kMissingElevation);  // no file
  // One row short of what the renderers read.
  ASSERT_TRUE(WriteTile(TileFile(), IndexValue, 200));
  // Row 100 is present in this file, yet the point has no elevation: a tile counts as a whole or
  // not at all, so both readers agree on which tiles exist.
  EXPECT_EQ(store.PointElevation(p.lon, p.lat), kMissingElevation);
  // Text where a tile should be.
  ASSERT_TRUE(WriteTextFileAtomically(TileFile(), "not an elevation tile\r\n"));
  EXPECT_EQ(store.PointElevation(p.lon, p.lat), kMissingElevation);
  // A folder with the tile's name.
  QFile::remove(TileFile());
  // A directory can exist under the tile's name, so a check for existence alone would not tell it
  // from a tile.
  QDir().mkpath(TileFile());
  EXPECT_EQ(store.PointElevation(p.lon, p.lat), kMissingElevation);
  // Outside the mesh system: the code is not six digits.
  EXPECT_EQ(store.PointElevation(10.0f, 5.0f), kMissingElevation);
  // A NaN latitude fails ordinary comparisons, so it must end as a missing elevation and not as
  // some arbitrary cell.
  EXPECT_EQ(store.PointElevation(139.7f, std::nanf("")), kMissingElevation);
}

TEST_F(DemStoreTest, FifoDeviceOrHugeSparseFileNamedLikeATileIsADamagedTileAndNothingHangs) {
  const DemStore store = Store();
  const WgsPoint p = WgsOfCellCentre(kCode, 100, 100);
  EXPECT_EQ(store.TileStatusAt(p.lon, p.lat), DemStore::TileStatus::Missing);
  DemTile tile;
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never reaches
  // an end. The third entry is a dangling link: its target is absent, but the name is taken, so
  // the status is Damaged and not Missing. An ASSERT in these lambdas leaves only the lambda, not
  // the test.
  const std::function<void()> makers[] = {
      [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(TileFile()).constData(), 0600), 0); },
      [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), TileFile())); },
      [&] { ASSERT_TRUE(QFile::link(dir_.path() + "/nowhere.bh2", TileFile())); },
  };
  for (const auto& make : makers) {
    // Removes the link or FIFO of the round before, not a link's target; otherwise mkfifo and link
    // would fail on the existing name.
    QFile::remove(TileFile());
    make();
    EXPECT_EQ(store.PointElevation(p.lon, p.lat), kMissingElevation);
    EXPECT_FALSE(store.LoadTileGrid(TileFile(), 1, tile));
    // The loader fills the grid with water even when it returns false, so a caller may draw the
    // tile without looking at the result.
    EXPECT_EQ(tile.a(1, 1), 9) << "drawn as water";
    EXPECT_EQ(store.TileStatusAt(p.lon, p.lat), DemStore::TileStatus::Damaged);
  }
  // A whole tile followed by gigabytes of holes: only the tile's own bytes are read.
  QFile::remove(TileFile());
  ASSERT_TRUE(WriteTile(TileFile(), IndexValue));
  {
    QFile f(TileFile());
    // ReadWrite keeps the tile's bytes, whereas WriteOnly alone would truncate them before the
    // resize.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The qint64 is needed because 3 · 2^30 = 3221225472 does not fit a 32-bit int. The added
    // space is a hole, so the test hardly uses any disk.
    ASSERT_TRUE(f.resize(qint64{3} << 30));
  }
  EXPECT_EQ(store.PointElevation(p.lon, p.lat), 100 * 20 + 100 % 20);
  EXPECT_TRUE(store.LoadTileGrid(TileFile(), 8, tile));
  EXPECT_EQ(store.TileStatusAt(p.lon, p.lat), DemStore::TileStatus::Present);
}

TEST_F(DemStoreTest, TilePathNamesTheFileBySecondLevelCode) {
  EXPECT_EQ(Store().TilePath("533946"), tileFolder_ + "533946.bh2");
  // The folder is passed without a trailing slash here and must still give the same path as the
  // fixture's store.
  EXPECT_EQ(DemStore(dir_.path() + "/01", workFolder_, {}).TilePath("533946"), tileFolder_ + "533946.bh2");
  EXPECT_EQ(Store().CacheFile(), workFolder_ + "dem10b.txt");
}

// ---------------------------------------------------------------------------------------------
// Grid loader

TEST_F(DemStoreTest, LoadTileGridSamplesEveryStepthPostIncludingTheSouthAndEastEdgeRows) {
  // Column 201 holds a value that must never appear.
  ASSERT_TRUE(WriteTile(TileFile(), [](int r, int c) -> int16_t { return c == 201 ? EncodePost(4500, 1) : IndexValue(r, c); }));
  const DemStore store = Store();
  struct {
    // n is 200 / step + 1, because both row 0 and row 200 are sampled: step 8 gives 25 + 1 = 26
    // posts a side.
    int step, n;
  } cases[] = {{1, 201}, {2, 101}, {4, 51}, {8, 26}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    DemTile tile;
    ASSERT_TRUE(store.LoadTileGrid(TileFile(), c.step, tile));
    ASSERT_EQ(tile.n, c.n);
    // Counting gives one failure per step instead of up to 40401 messages at step 1, where the
    // grid is 201 by 201.
    int mismatches = 0;
    for (int i = 1; i <= c.n; ++i)
      for (int j = 1; j <= c.n; ++j) {
        // At step 8 the last index, 26, maps to (26 − 1) · 8 = 200, so the edge post is hit
        // exactly and column 201 is never touched.
        const int row = (i - 1) * c.step, col = (j - 1) * c.step;
        mismatches += tile.e(i, j) != row * 20 + col % 20;
        // The elevation repeats after 20 columns; the digit tells those groups apart, so together
        // they identify columns 0 to 199. Column 200 looks like column 0 again, but its neighbour
        // 201 holds 4500.
        mismatches += tile.a(i, j) != (col / 20) % 10;
      }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(tile.e(c.n, c.n), 200 * 20 + 0);  // row 200, column 200
    EXPECT_EQ(tile.e(c.n, 1), 200 * 20);
  }
}

TEST_F(DemStoreTest, LoadTileGridFillsAMissingOrShortTileAsFlatWater) {
  const DemStore store = Store();
  DemTile tile;
  // The grid starts with values that are not water, so the checks below prove that the loader
  // overwrites old content and does not merely leave a fresh grid alone.
  tile.E.fill(1234);
  tile.A.fill(1);
  EXPECT_FALSE(store.LoadTileGrid(TileFile(), 4, tile));  // no file
  // The size follows the step even when loading fails (200 / 4 + 1 = 51), so callers can walk the
  // grid the same way in both cases.
  EXPECT_EQ(tile.n, 51);
  for (int i = 1; i <= 51; ++i)
    for (int j = 1; j <= 51; ++j) {
      ASSERT_EQ(tile.e(i, j), 0);
      ASSERT_EQ(tile.a(i, j), 9);
    }
  ASSERT_TRUE(WriteTile(TileFile(), IndexValue, 200));  // a row short
  EXPECT_FALSE(store.LoadTileGrid(TileFile(), 1, tile));
  EXPECT_EQ(tile.n, 201);
  EXPECT_EQ(tile.e(201, 201), 0);
  EXPECT_EQ(tile.a(201, 201), 9);
  ASSERT_TRUE(WriteTile(TileFile(), IndexValue));
  // The tile is whole now, so only the step can be the reason for the refusal; 200 is not a
  // multiple of 3, and the edge posts could not be reached. Loading the same file at step 8
  // confirms it.
  EXPECT_FALSE(store.LoadTileGrid(TileFile(), 3, tile));  // not a sampling step
  EXPECT_TRUE(store.LoadTileGrid(TileFile(), 8, tile));
}

// ---------------------------------------------------------------------------------------------
// Online query


TEST_F(OnlineElevationTest, TakesTheValueAtThePointsPixelFromTheServedTile) {
  server_.serve(TilePathOnServer(), TileWithTarget("3776.4"));
  const DemStore::OnlineResult r = Query(point_);
  EXPECT_EQ(r.elevation, 3776);
  EXPECT_TRUE(r.fromService);
  // One query costs one request, and its path carries the tile numbers worked out from the
  // position.
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0], TilePathOnServer());
  // Halves round to even.
  server_.serve(TilePathOnServer(), TileWithTarget("12.5"));
  EXPECT_EQ(Query(point_).elevation, 12);
  server_.serve(TilePathOnServer(), TileWithTarget("-3.5"));
  // Together with 12.5 → 12 this rules out rounding halves up or away from zero: −3.5 goes to the
  // even −4, not to −3.
  EXPECT_EQ(Query(point_).elevation, -4);
  // The ends of the plausible range are elevations still.
  server_.serve(TilePathOnServer(), TileWithTarget("10000"));
  EXPECT_EQ(Query(point_).elevation, 10000);
  server_.serve(TilePathOnServer(), TileWithTarget("-500"));
  EXPECT_EQ(Query(point_).elevation, -500);
}

TEST_F(OnlineElevationTest, PixelRowPicksTheLineAndPixelColumnTheValue) {
  struct {
    double fx, fy;
    long long line, col;
  } cases[] = {
      {10.7, 20.7, 21, 11},    // rounding to the nearest pixel
      {10.2, 20.2, 20, 10},
      {0.2, 0.2, 1, 0},        // pixel row 0 reads line 1; column 0 is the text before the first ","
      {0.2, 1.2, 1, 0},
      {254.7, 255.3, 255, 255},  // the last value of a line has no "," after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fx << ", " << c.fy);
    const WgsPoint p = PositionAtPixel(pixel_.tx, pixel_.ty, c.fx, c.fy);
    const TilePixel got = PixelOf(p.lon, p.lat);
    // The position must still lie in the tile served below; if it had slipped into a neighbour,
    // the server would answer 404 and the test would check the fallback instead.
    ASSERT_EQ(got.tx, pixel_.tx);
    ASSERT_EQ(got.ty, pixel_.ty);
    // Each value names its column, and whether it lies on the expected line (1000 + column) or
    // not (5000 + column): all plausible elevations.
    server_.serve(TilePathOnServer(), TextTile([&](int l, int col) { return std::to_string((l == c.line ? 1000 : 5000) + col); }));
    const DemStore::OnlineResult r = Query(p);
    EXPECT_TRUE(r.fromService);
    EXPECT_EQ(r.elevation, 1000 + c.col);
  }
}

TEST_F(OnlineElevationTest, NoDataZeroAndMalformedValuesFallBackToTheLocalTile) {
  struct {
    const char* name;
    std::string tile;
  } cases[] = {
      {"no data", TileWithTarget("e")},
      {"zero", TileWithTarget("0")},
      {"empty value", TileWithTarget("")},
      {"not a number", TileWithTarget("abc")},
      {"beyond any elevation", TileWithTarget("-9999999")},
      {"above the highest summit by far", TileWithTarget("10000.5")},
      {"below the lowest land", TileWithTarget("-500.5")},
      {"beyond the integers", TileWithTarget("1e30")},
      {"short lines", [] { std::string t; for (int l = 0; l < 256; ++l) t += "50,50,50\n"; return t; }()},
      {"too few lines", "1,2,3\n4,5,6\n"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.serve(TilePathOnServer(), c.tile);
    const DemStore::OnlineResult r = Query(point_);
    EXPECT_FALSE(r.fromService);
    EXPECT_EQ(r.elevation, kLocal);
  }
}

TEST_F(OnlineElevationTest, WhileABuildHoldsTheDataFolderTheLocalTileAnswersWithoutADownload) {
  server_.serve(TilePathOnServer(), TileWithTarget("3776"));
  {
    // The lock lives in its own block, so its destructor frees the folder before the last query,
    // which must then reach the service again.
    DataFolderLock build;
    ASSERT_TRUE(build.acquire(dir_.path(), 0, nullptr));
    const DemStore::OnlineResult r = Query(point_);
    EXPECT_FALSE(r.fromService);
    EXPECT_EQ(r.elevation, kLocal);
    // The answer alone would not prove this: the server must not have been asked at all.
    EXPECT_TRUE(server_.requests().empty());
  }
  EXPECT_TRUE(Query(point_).fromService);
}

TEST_F(OnlineElevationTest, SeaOnTheServiceFallsBackToTheLocalSeaElevation) {
  // The local tile is sea with a stored elevation of −3. The fallback returns that value as it is,
  // not the −1 that the grid loader would make of it.
  ASSERT_TRUE(WriteTile(TileFile(), [](int, int) { return EncodePost(-3, 9); }));
  server_.serve(TilePathOnServer(), TileWithTarget("e"));
  const DemStore::OnlineResult r = Query(point_);
  EXPECT_FALSE(r.fromService);
  EXPECT_EQ(r.elevation, -3);
  // No local tile either: −1999.
  QFile::remove(TileFile());
  EXPECT_EQ(Query(point_).elevation, kMissingElevation);
}

TEST_F(OnlineElevationTest, PositionsOffTheGlobeAskNoServerAndHaveNoElevation) {
  server_.serve(TilePathOnServer(), TileWithTarget("3776"));
  const float inf = std::numeric_limits<float>::infinity();
  // Huge, infinite and NaN values have no defined conversion to an integer tile number, so they
  // must be caught first. Latitude 95 and longitude 200 are ordinary numbers but lie outside ±90
  // and ±180.
  const WgsPoint cases[] = {{1e30f, 35.0f}, {139.0f, 1e30f}, {139.0f, -1e30f}, {inf, 35.0f}, {139.0f, -inf},
                            {std::nanf(""), std::nanf("")}, {139.0f, 95.0f}, {200.0f, 35.0f}};
  for (const WgsPoint& p : cases) {
    SCOPED_TRACE(testing::Message() << p.lon << ", " << p.lat);
    EXPECT_EQ(Store().PointElevation(p.lon, p.lat), kMissingElevation);
    const DemStore::OnlineResult r = Query(p);
    EXPECT_FALSE(r.fromService);
    EXPECT_EQ(r.elevation, kMissingElevation);
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(OnlineElevationTest, PixelColumn256AtTheEasternEdgeHasNoValue) {
  server_.serve(TilePathOnServer(), TextTile([](int, int) { return std::string("777"); }));
  const WgsPoint p = PositionAtPixel(pixel_.tx, pixel_.ty, 255.8, 100.5);
  const TilePixel got = PixelOf(p.lon, p.lat);
  ASSERT_EQ(got.tx, pixel_.tx);
  // The tile number comes from the position itself but the pixel from rounding, so 255.8 stays in
  // this tile and still becomes pixel 256. A line holds only columns 0 to 255.
  ASSERT_EQ(got.px, 256);
  const DemStore::OnlineResult r = Query(p);
  EXPECT_FALSE(r.fromService);
  // All pixels of the served tile hold 777, so a read that ran on into the next line would give
  // itself away.
  EXPECT_NE(r.elevation, 777);
  // The fallback is looked up at p and not compared with kLocal, since p is another point than
  // point_.
  EXPECT_EQ(r.elevation, Store().PointElevation(p.lon, p.lat));
}

TEST_F(OnlineElevationTest, MissingTileHangingServerOrStaleCacheGiveTheLocalValue) {
  // 404: no file is written.
  DemStore::OnlineResult r = Query(point_);
  EXPECT_FALSE(r.fromService);
  EXPECT_EQ(r.elevation, kLocal);
  // A cache file left by an earlier run is not taken for the download.
  ASSERT_TRUE(WriteTextFileAtomically(Store().CacheFile(), QByteArray::fromStdString(TileWithTarget("999"))));
  // The server still answers 404 here, so 999 could only come from the old cache file.
  r = Query(point_);
  EXPECT_FALSE(r.fromService);
  EXPECT_EQ(r.elevation, kLocal);
  // A server that never answers: given up after the timeout.
  server_.hang(TilePathOnServer());
  r = Query(point_, 800);
  EXPECT_FALSE(r.fromService);
  EXPECT_EQ(r.elevation, kLocal);
  // Nobody listening at all.
  services_.gsiDem = "http://127.0.0.1:1/xyz/dem/{z}/{x}/{y}.txt";
  r = Query(point_);
  EXPECT_FALSE(r.fromService);
  EXPECT_EQ(r.elevation, kLocal);
}

TEST_F(DemStoreTest, FetchToFileWritesOnlySuccessfulAnswers) {
  test::LoopbackHttpServer server;
  const QString base = QString::fromStdString(server.baseUrl());
  server.serve("/ok.txt", "1,2,3\r\n");
  // This answer has a body, which must not end up in the file: the status decides, not the
  // presence of content.
  server.serve("/gone.txt", "moved away", "text/plain", 410);
  server.hang("/slow.txt");
  const QString file = workFolder_ + "fetched.txt";
  FetchToFile(base + "/ok.txt", file, 3000);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The bytes are stored unchanged, with the CR LF line end intact.
  EXPECT_EQ(f.readAll(), QByteArray("1,2,3\r\n"));
  f.close();
  for (const char* path : {"/missing.txt", "/gone.txt", "/slow.txt"}) {
    SCOPED_TRACE(path);
    // Without this the file from the successful download, or from an earlier round, could hide
    // what the current call did.
    QFile::remove(file);
    FetchToFile(base + path, file, 700);
    EXPECT_FALSE(QFileInfo::exists(file));
  }
  FetchToFile("not a url at all", file, 700);
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(DemStoreTest, AnAnswerLargerThanAnyTileIsAbortedAndLeavesNoFile) {
  test::LoopbackHttpServer server;
  const QString base = QString::fromStdString(server.baseUrl());
  // One byte over the limit is refused, while exactly kMaxDownloadBytes, served below, is still
  // accepted.
  server.serve("/huge.txt", std::string(static_cast<size_t>(kMaxDownloadBytes) + 1, '7'));
  server.serve("/largest.txt", std::string(static_cast<size_t>(kMaxDownloadBytes), '7'));
  const QString file = workFolder_ + "fetched.txt";
  ASSERT_TRUE(WriteTextFileAtomically(file, "an earlier download\r\n"));
  FetchToFile(base + "/huge.txt", file, 20000);
  EXPECT_FALSE(QFileInfo::exists(file));
  // QDir::Hidden lists dot files too, so a temporary file under a hidden name would also be found.
  EXPECT_TRUE(QDir(workFolder_).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no partial file stays";
  FetchToFile(base + "/largest.txt", file, 20000);
  EXPECT_EQ(QFileInfo(file).size(), kMaxDownloadBytes);
  // A smaller limit of the caller's own.
  server.serve("/tile.txt", std::string(2000, '1'));
  // The 2000 bytes exceed the limit of 1000 passed here, and the large file from the previous
  // download has to disappear as well.
  FetchToFile(base + "/tile.txt", file, 5000, 1000);
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(DemStoreTest, AFailedDownloadLeavesNoFileEvenWhereOneWasBefore) {
  test::LoopbackHttpServer server;
  const QString base = QString::fromStdString(server.baseUrl());
  server.hang("/slow.txt");
  const QString file = workFolder_ + "fetched.txt";
  // Three kinds of failure: an error status, a timeout and a refused connection. The old file is
  // written anew for each, so no round profits from the one before.
  for (const QString& url : {base + "/missing.txt", base + "/slow.txt", QString("http://127.0.0.1:1/x.txt")}) {
    SCOPED_TRACE(url.toStdString());
    ASSERT_TRUE(WriteTextFileAtomically(file, "an earlier download\r\n"));
    FetchToFile(url, file, 700);
    EXPECT_FALSE(QFileInfo::exists(file)) << "an old file must not pass for this download";
  }
}

TEST_F(DemStoreTest, ServiceSettingsReadTheServicesSectionAndKeepDefaultsForMissingKeys) {
  const ServiceSettings defaults = ServiceSettings::Defaults();
  EXPECT_EQ(defaults.gsiDem, "https://cyberjapandata.gsi.go.jp/xyz/dem/{z}/{x}/{y}.txt");
  EXPECT_EQ(defaults.osm, "http://tile.openstreetmap.jp/{z}/{x}/{y}.png");
  EXPECT_EQ(defaults.leafletJs, "leaflet/leaflet.js");
  // No file: defaults.
  EXPECT_EQ(ServiceSettings::Load(workFolder_).gsiStd, defaults.gsiStd);
  ASSERT_TRUE(WriteTextFileAtomically(workFolder_ + "services.ini",
                                      "; local test servers\r\n"
                                      "[other]\r\n"
                                      "gsi_std=http://wrong.example/{z}/{x}/{y}.png\r\n"
                                      "[services]\r\n"
                                      "gsi_dem = http://127.0.0.1:8080/dem/{z}/{x}/{y}.txt?a=1,b=2\r\n"
                                      "osm=http://127.0.0.1:8081/{z}/{x}/{y}.png\r\n"
                                      "unknown_key=x\r\n"));
  const ServiceSettings s = ServiceSettings::Load(workFolder_);
  // Blanks around the first "=" are dropped, but the later "=" and the "," belong to the address.
  // A reader that splits values at commas would cut it short.
  EXPECT_EQ(s.gsiDem, "http://127.0.0.1:8080/dem/{z}/{x}/{y}.txt?a=1,b=2");
  EXPECT_EQ(s.osm, "http://127.0.0.1:8081/{z}/{x}/{y}.png");
  // The file does contain a gsi_std, but under [other], so it must not be taken.
  EXPECT_EQ(s.gsiStd, defaults.gsiStd);
  EXPECT_EQ(s.gsiTerms, defaults.gsiTerms);
  EXPECT_EQ(FillTileAddress(s.gsiDem, 14, 14552, 6451), "http://127.0.0.1:8080/dem/14/14552/6451.txt?a=1,b=2");
}

TEST_F(DemStoreTest, ServiceAddressesOfOtherSchemesThanHttpAndFileKeepTheirDefaults) {
  ASSERT_TRUE(WriteTextFileAtomically(workFolder_ + "services.ini",
                                      "[services]\r\n"
                                      "gsi_terms=javascript:alert(1)\r\n"
                                      "osm_licence=JavaScript:alert(2)\r\n"
                                      "leaflet_js=data:text/javascript,alert(3)\r\n"
                                      "leaflet_css=../shared/leaflet.css\r\n"
                                      "gsi_std=HTTPS://127.0.0.1:8082/{z}/{x}/{y}.png\r\n"
                                      "gsi_ort=file:///srv/ort/{z}/{x}/{y}.jpg\r\n"));
  // The decision is made key by key: the refused addresses keep their defaults while the others
  // from the same file apply. The scheme is compared without regard to case, so "JavaScript:" is
  // refused and "HTTPS:" accepted as written. A relative path has no scheme and passes.
  const ServiceSettings s = ServiceSettings::Load(workFolder_);
  const ServiceSettings defaults = ServiceSettings::Defaults();
  EXPECT_EQ(s.gsiTerms, defaults.gsiTerms);
  EXPECT_EQ(s.osmLicence, defaults.osmLicence);
  EXPECT_EQ(s.leafletJs, defaults.leafletJs);
  EXPECT_EQ(s.leafletCss, "../shared/leaflet.css");
  EXPECT_EQ(s.gsiStd, "HTTPS://127.0.0.1:8082/{z}/{x}/{y}.png");
  EXPECT_EQ(s.gsiOrt, "file:///srv/ort/{z}/{x}/{y}.jpg");
}

}  // namespace
}  // namespace tnb
