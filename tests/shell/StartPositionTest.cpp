/*
 * Checks how the last map position, zoom and folders are kept between runs in one comma-separated
 * line: latitude, longitude, zoom, photo folder, GPX folder. LoadStartPosition fills an AppState
 * from the file or falls back to defaults, CheckStartPosition then tests the position against the
 * permitted area, and SaveStartPosition writes the line back. The tests put exact bytes into a
 * file, load or save, and compare state or bytes. Later ones cover what a save must keep: the old
 * file stays whole until the new one replaces it, and a held data folder lock stops the save.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include "geo/DataFolderLock.h"
#include "shell/StartPosition.h"

#include <sys/stat.h>

using namespace tnb;

namespace {

// Gives each test its own temporary folder, removed with the fixture, so the position file does
// not exist until the test writes it.
class StartPositionTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath("1.03"); }
  // Replaces the whole file, so loops can call it again. The file is closed when f goes out of
  // scope, before the caller loads it. A failed ASSERT leaves only this helper, not the calling
  // test.
  void WriteBytes(const QByteArray& bytes) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  void WriteLine(const QString& line) { WriteBytes((line + "\r\n").toUtf8()); }
  // Gives an empty array for a missing file as well as for an empty one.
  QByteArray ReadBytes() {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A state whose fields all differ from what loading can give, to see that loading sets each one.
  static AppState Dirty() {
    AppState s;
    s.mapLat = -1; s.mapLon = -1; s.mapZoom = 99; s.savedZoom = 99;
    s.photoFolder = "old photo"; s.gpxFolder = "old gpx";
    return s;
  }
  // These defaults differ slightly from the pair 35.363, 138.73 used for low latitudes, and the
  // exact comparison tells the two apart. savedZoom is not compared.
  static void ExpectDefaults(const AppState& s) {
    EXPECT_DOUBLE_EQ(s.mapLat, 35.36336);
    EXPECT_DOUBLE_EQ(s.mapLon, 138.729614);
    EXPECT_EQ(s.mapZoom, 12);
    EXPECT_TRUE(s.photoFolder.isEmpty());
    EXPECT_TRUE(s.gpxFolder.isEmpty());
  }
};

// A line of exactly n characters: "36.1,139.2,13,<a…>,/g".
QString LineOfLength(int n) {
  // Head and tail take 14 + 3 = 17 characters and the photo folder fills the rest: 13 letters for
  // 30, 14 for 31. n must be at least 17.
  const QString head = "36.1,139.2,13,";
  const QString tail = ",/g";
  return head + QString(n - head.size() - tail.size(), QLatin1Char('a')) + tail;
}

}  // namespace

TEST_F(StartPositionTest, MissingFileGivesDefaults) {
  AppState s = Dirty();
  LoadStartPosition(s, path());
  ExpectDefaults(s);
}

TEST_F(StartPositionTest, LineOf30CharactersIsIgnoredAnd31IsRead) {
  const QString l30 = LineOfLength(30), l31 = LineOfLength(31);
  ASSERT_EQ(l30.size(), 30);
  ASSERT_EQ(l31.size(), 31);
  // The limit counts characters without the line ending: this line takes 32 bytes with its CR and
  // LF and is still ignored.
  WriteLine(l30);
  AppState s = Dirty();
  LoadStartPosition(s, path());
  ExpectDefaults(s);

  WriteLine(l31);
  s = Dirty();
  LoadStartPosition(s, path());
  EXPECT_DOUBLE_EQ(s.mapLat, 36.1);
  EXPECT_DOUBLE_EQ(s.mapLon, 139.2);
  EXPECT_EQ(s.mapZoom, 13);
  EXPECT_EQ(s.savedZoom, 13);
  EXPECT_EQ(s.photoFolder, QString(31 - 17, QLatin1Char('a')));
  EXPECT_EQ(s.gpxFolder, "/g");
}

TEST_F(StartPositionTest, OnlyTheFirstLineCountsAndLfEndingsAreRead) {
  // The second line would be valid by itself, so zoom 15 or folder /y would show that the wrong
  // line was read.
  WriteBytes("36.5,138.5,11,/photos/dir,/gpx/dir\n35.0,139.0,15,/x,/y\n");
  AppState s = Dirty();
  LoadStartPosition(s, path());
  EXPECT_DOUBLE_EQ(s.mapLat, 36.5);
  EXPECT_EQ(s.mapZoom, 11);
  EXPECT_EQ(s.gpxFolder, "/gpx/dir");
}

TEST_F(StartPositionTest, LatitudeRulesOfLoadingAndChecking) {
  // The state is compared twice, after loading and after checking, since the two steps have
  // different rules. The folders in the lines also keep them above 30 characters; shorter lines
  // would be ignored before any latitude rule applied.
  struct Case { const char* line; double loadLat, loadLon; double checkLat, checkLon; int checkZoom; };
  const Case cases[] = {
      // below 25 at loading: the low-latitude pair, which then passes the check
      {"20,140.5,14,/photos/folder/x,/gpx", 35.363, 138.73, 35.363, 138.73, 14},
      // 50 passes loading but fails the check: the defaults with zoom 12
      {"50,140.5,14,/photos/folder/x,/gpx", 50, 140.5, 35.36336, 138.729614, 12},
      // longitude out of range fails the check
      {"36,150.5,14,/photos/folder/x,/gpx", 36, 150.5, 35.36336, 138.729614, 12},
      // bounds are inclusive
      {"45.7,146,14,/photos/folder/x,/gpx", 45.7, 146, 45.7, 146, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteLine(QString::fromUtf8(c.line));
    AppState s = Dirty();
    LoadStartPosition(s, path());
    EXPECT_DOUBLE_EQ(s.mapLat, c.loadLat);
    EXPECT_DOUBLE_EQ(s.mapLon, c.loadLon);
    // A failed check replaces position and zoom together: 50, 140.5, 14 becomes the default
    // position with zoom 12. The low-latitude replacement at loading keeps the stored zoom 14.
    CheckStartPosition(s);
    EXPECT_DOUBLE_EQ(s.mapLat, c.checkLat);
    EXPECT_DOUBLE_EQ(s.mapLon, c.checkLon);
    EXPECT_EQ(s.mapZoom, c.checkZoom);
  }
}

TEST_F(StartPositionTest, ZoomIsRaisedForTheMapButWrittenBackAsStored) {
  struct Case { int stored; int mapZoom; const char* writtenZoom; };
  // The map gets at least zoom 10, while savedZoom keeps the stored number for writing. A stored 8
  // shows as 10 and is written as 8; 3 and 4 are written as 15, and 5 is the lowest here written
  // unchanged.
  const Case cases[] = {{8, 10, "8"}, {3, 10, "15"}, {4, 10, "15"}, {5, 10, "5"}, {10, 10, "10"}, {16, 16, "16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteLine(QString("35.5,139.25,%1,/photos/folder,/gpx/folder").arg(c.stored));
    AppState s = Dirty();
    LoadStartPosition(s, path());
    EXPECT_EQ(s.mapZoom, c.mapZoom);
    EXPECT_EQ(s.savedZoom, c.stored);
    // Latitude and longitude are written from the texts passed in, not from mapLat and mapLon;
    // zoom and folders come from the state.
    ASSERT_TRUE(SaveStartPosition(s, "35.5", "139.25", dir.path(), path()));
    EXPECT_EQ(ReadBytes(), QByteArray("35.5,139.25,") + c.writtenZoom + ",/photos/folder,/gpx/folder\r\n");
  }
}

TEST_F(StartPositionTest, NoPickedPointWritesTwoLeadingCommasAndNextStartIsTheDefaultPosition) {
  AppState s;
  s.savedZoom = 13;
  ASSERT_TRUE(SaveStartPosition(s, "", "", dir.path(), path()));
  // Empty fields keep their commas, so the line still has five fields. At 6 characters it is too
  // short to be read, and the next start shows zoom 12, not the saved 13.
  EXPECT_EQ(ReadBytes(), QByteArray(",,13,,\r\n"));
  AppState next = Dirty();
  LoadStartPosition(next, path());  // a short line: the defaults
  CheckStartPosition(next);
  ExpectDefaults(next);

  // With long folder names the line is read: the empty latitude reads as 0, below 25.
  s.photoFolder = "/home/user/pictures/mountains";
  // The line now has 35 characters, enough to be read.
  ASSERT_TRUE(SaveStartPosition(s, "", "", dir.path(), path()));
  EXPECT_TRUE(ReadBytes().startsWith(",,13,/home/user/pictures/mountains,"));
  next = Dirty();
  LoadStartPosition(next, path());
  CheckStartPosition(next);
  EXPECT_DOUBLE_EQ(next.mapLat, 35.363);
  EXPECT_DOUBLE_EQ(next.mapLon, 138.73);
  EXPECT_EQ(next.photoFolder, "/home/user/pictures/mountains");
}

TEST_F(StartPositionTest, GarbageFieldsGiveTheDefaults) {
  // One bad field discards the whole line, folders included. Qt's number parsing accepts nan and
  // inf, so a successful conversion is not enough; zoom must be a whole number, and 300 and -3 are
  // refused although 3 is accepted elsewhere.
  const char* lines[] = {
      "abc,139.25,12,/photos/folder,/gpx/folder",
      "35.5,east,12,/photos/folder,/gpx/folder",
      "35.5,139.25,twelve,/photos/folder,/gpx/folder",
      "35.5,139.25,12.5,/photos/folder,/gpx/folder",
      "35.5,139.25,300,/photos/folder,/gpx/folder",
      "35.5,139.25,-3,/photos/folder,/gpx/folder",
      "nan,139.25,12,/photos/folder,/gpx/folder",
      "35.5,inf,12,/photos/folder,/gpx/folder",
      "\xE5\xB1\xB1\xE9\xA0\x82,\xE6\x9D\xB1,12,/photos/folder/long,/gpx",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    WriteLine(QString::fromUtf8(line));
    AppState s = Dirty();
    LoadStartPosition(s, path());
    ExpectDefaults(s);
  }
}

TEST_F(StartPositionTest, BinaryGarbageFileGivesTheDefaults) {
  QByteArray junk;
  // 37 is odd, so the first 256 steps give every byte value once, among them zero bytes, commas
  // and line ends.
  for (int i = 0; i < 400; ++i) junk.append(static_cast<char>((i * 37 + 11) % 256));
  WriteBytes(junk);
  AppState s = Dirty();
  LoadStartPosition(s, path());
  CheckStartPosition(s);
  // Only ranges are compared here: the result must be a usable position and zoom, whatever the
  // bytes were taken for.
  EXPECT_GE(s.mapLat, 10);
  EXPECT_LE(s.mapLat, 45.7);
  EXPECT_GE(s.mapZoom, 10);
}

TEST_F(StartPositionTest, AFifoOrADeviceNamedLikeTheFileGivesTheDefaultsWithoutWaiting) {
  // Opening a FIFO without a writer for reading waits for ever (the window stayed on its splash).
  ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
  AppState s = Dirty();
  LoadStartPosition(s, path());
  ExpectDefaults(s);
  // QFile::link does not replace an existing name, so the FIFO has to go first.
  QFile::remove(path());
  // /dev/zero never ends and holds no line break, so reading up to one would not finish. The name
  // is a link, so the kind of file must be judged by its target.
  ASSERT_TRUE(QFile::link("/dev/zero", path()));
  s = Dirty();
  LoadStartPosition(s, path());
  ExpectDefaults(s);
}

TEST_F(StartPositionTest, JapaneseFoldersRoundTripAndCp932FilesAreRead) {
  AppState s;
  s.savedZoom = 14;
  s.photoFolder = QString::fromUtf8("/home/山田/写真/");
  s.gpxFolder = QString::fromUtf8("/home/山田/GPS ログ/");
  ASSERT_TRUE(SaveStartPosition(s, "35.36", "138.72", dir.path(), path()));
  AppState back = Dirty();
  LoadStartPosition(back, path());
  EXPECT_EQ(back.photoFolder, s.photoFolder);
  EXPECT_EQ(back.gpxFolder, s.gpxFolder);
  EXPECT_EQ(back.savedZoom, 14);

  // An older file in CP932: 写真 is 8E CA 90 5E.
  WriteBytes(QByteArray("35.5,139.25,12,/mnt/data/\x8E\xCA\x90\x5E,/mnt/gpx\r\n"));
  back = Dirty();
  // The byte 8E cannot start a UTF-8 character, so these bytes are not valid UTF-8 and have to be
  // read as CP932.
  LoadStartPosition(back, path());
  EXPECT_EQ(back.photoFolder, QString::fromUtf8("/mnt/data/写真"));
}

TEST_F(StartPositionTest, TextsThatWouldBreakTheLineAreWrittenEmpty) {
  AppState s;
  s.savedZoom = 12;
  s.photoFolder = "/photos/a,b";
  s.gpxFolder = "/gpx\nnext";
  // A comma inside a field would shift all later fields and a line break would cut the line. Only
  // the offending fields are emptied; longitude and zoom stay.
  EXPECT_EQ(StartPositionLine(s, "35,5", "139.2"), QString(",139.2,12,,"));
  s.photoFolder = "/photos/ok";
  s.gpxFolder = "/gpx/ok";
  EXPECT_EQ(StartPositionLine(s, "35.5", "139.2"), QString("35.5,139.2,12,/photos/ok,/gpx/ok"));
}

TEST_F(StartPositionTest, SavingReplacesTheWholeFileAndAFailedSaveChangesNothing) {
  // Far longer than the new line, so remains of the old content would show if the file were
  // written over without being cut.
  WriteBytes(QByteArray(200, 'x') + "\r\nsecond line\r\n");
  AppState s;
  s.savedZoom = 12;
  ASSERT_TRUE(SaveStartPosition(s, "35.5", "139.25", dir.path(), path()));
  EXPECT_EQ(ReadBytes(), QByteArray("35.5,139.25,12,,\r\n"));

  // A folder that does not exist: nothing is written, nothing reported as success.
  EXPECT_FALSE(SaveStartPosition(s, "35.5", "139.25", dir.path(), dir.filePath("missing/1.03")));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/1.03")));
}

TEST_F(StartPositionTest, AFailedSaveLeavesTheOldFileWhole) {
  AppState s;
  s.savedZoom = 12;
  // A folder that cannot be written: the old file stays whole (needs a user that permissions bind).
  const QString lockedDir = dir.filePath("locked");
  QDir().mkpath(lockedDir);
  const QString lockedFile = lockedDir + "/1.03";
  {
    QFile f(lockedFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("36.0,138.0,13,/old/photos,/old/gpx\r\n");
  }
  // Write permission is taken from the folder, not from the file. The file could still be written
  // in place, so a refused save shows that saving needs to create a file beside it.
  QFile::setPermissions(lockedDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile probe(lockedDir + "/probe");
  // Tried out rather than derived from the user id: root can write here in spite of the
  // permissions.
  const bool permissionsBind = !probe.open(QIODevice::WriteOnly);
  if (!permissionsBind) probe.remove();
  if (permissionsBind) {
    // The data folder passed is still the writable temporary one; only the folder of the target
    // file is closed.
    EXPECT_FALSE(SaveStartPosition(s, "35.5", "139.25", dir.path(), lockedFile));
    QFile f(lockedFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("36.0,138.0,13,/old/photos,/old/gpx\r\n"));
  }
  // Given back so that the temporary folder can be deleted. This must come before GTEST_SKIP,
  // which returns from the test.
  QFile::setPermissions(lockedDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (!permissionsBind) GTEST_SKIP() << "running with permissions that do not bind (root): read-only folder case not checked";
}

TEST_F(StartPositionTest, SavingWritesANewFileBesideTheOldOneAndSwapsThemAtTheEnd) {
  // A reader that opened the old file keeps reading the old line whole while the new one is
  // written and after it is in place: the old file is never cut short or written over, so a
  // crash part-way through leaves it as it was. (Unlike the read-only folder case, this holds
  // for every user, root included.)
  const QByteArray old = "36.0,138.0,13,/old/photos,/old/gpx\r\n";
  WriteBytes(old);
  QFile reader(path());
  ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
  AppState s;
  s.savedZoom = 14;
  ASSERT_TRUE(SaveStartPosition(s, "35.5", "139.25", dir.path(), path()));
  // Nothing was read before the save, so these bytes come from the old file itself, which stays
  // readable through the open handle after its name has passed to the new one.
  EXPECT_EQ(reader.readAll(), old);
  EXPECT_EQ(ReadBytes(), QByteArray("35.5,139.25,14,,\r\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"1.03"}) << "no temporary file is left behind";
}

TEST_F(StartPositionTest, SavingWaitsForTheDataFolderAndLeavesItAloneWhileABuildHoldsIt) {
  const QByteArray old = "36.0,138.0,13,/old/photos,/old/gpx\r\n";
  WriteBytes(old);
  AppState s;
  s.savedZoom = 14;
  {
    DataFolderLock build;
    // Holder and saver are in the same process here, so the lock has to exclude a second taker
    // within one process too.
    ASSERT_TRUE(build.acquire(dir.path(), 0, nullptr));
    // The lock is not released until the block ends, so the save has to give up and return false
    // instead of waiting on.
    EXPECT_FALSE(SaveStartPosition(s, "35.5", "139.25", dir.path(), path()));
    EXPECT_EQ(ReadBytes(), old);
  }
  // Leaving the block destroyed the lock object and freed the folder, so the same call now
  // succeeds.
  EXPECT_TRUE(SaveStartPosition(s, "35.5", "139.25", dir.path(), path()));
  EXPECT_EQ(ReadBytes(), QByteArray("35.5,139.25,14,,\r\n"));
}
