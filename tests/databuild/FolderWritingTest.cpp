// How the builder and the importers change a data folder: all files of a change or none, one
// writer at a time, leftovers of killed writers removed, a full or read-only disk named as such.
#include <sys/stat.h>

#include <QDateTime>
#include <QDirIterator>
#include <QSysInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

#include "support/SmallDisk.h"
#include "support/TestFolder.h"
#include "databuild/AtomicWrite.h"
#include "databuild/CsvImporter.h"
#include "databuild/DemImporter.h"
#include "databuild/FolderBuilder.h"
#include "geo/DataFolderLock.h"

using namespace tnb;
using namespace tnb::databuild;

namespace {


// Runs the writers of a data folder against temporary directories and checks the folder as a
// whole. A test plants files with test::WriteAll, runs a staged write, an import or a build, then
// compares test::FolderSnapshot, a map from relative path to contents, so one comparison finds a
// changed, missing or extra file. TemporariesUnder filters such a snapshot by IsTemporaryName.
// Refusals are expected as DataBuildError with a telling part of the message, and a failure
// recorded right after the call catches a call that returns normally.
QStringList TemporariesUnder(const QString& folder) {
  QStringList found;
  for (const auto& [rel, bytes] : test::FolderSnapshot(folder))
    if (IsTemporaryName(rel)) found << rel;
  return found;
}

// A summit list of n records named prefix1 … prefixN, spread over a few first-level meshes.
QByteArray SummitCsv(const QString& prefix, int n) {
  QByteArray out = "name,reading,prefecture,elevation,lat,lon,class\n";
  // The moduli 97 and 89 share no factor, so a position comes back only after 97 × 89 = 8633
  // records, and the lists here, up to 3000 long, hold none twice. Record i = 100, for example, is
  // number 101, 600 m high, at 35.0 + 3 × 0.01 = 35.03 N and 138.0 + 11 × 0.02 = 138.22 E.
  for (int i = 0; i < n; ++i)
    out += QStringLiteral("%1%2,,,%3,%4,%5,9\n").arg(prefix).arg(i + 1).arg(500 + i).arg(35.0 + (i % 97) * 0.01).arg(138.0 + (i % 89) * 0.02).toUtf8();
  return out;
}

}  // namespace

TEST(StagedFiles, NothingChangesBeforeCommitAndAnAbandonedChangeLeavesNoTrace) {
  QTemporaryDir dir;
  test::WriteAll(dir.filePath("03/a.033"), "old a");
  {
    // The block ends this object's life without a commit, so its destructor has to remove the two
    // temporaries.
    StagedFiles files;
    files.stage(dir.filePath("03/a.033"), "new a");
    files.stage(dir.filePath("03/b.033"), "new b");
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(test::ReadAll(dir.filePath("03/a.033")), QByteArray("old a"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("03/b.033")));
    // Staged contents are already on disk here, one temporary per target.
    EXPECT_EQ(TemporariesUnder(dir.path()).size(), 2);
  }  // not committed
  EXPECT_EQ(test::FolderSnapshot(dir.path()), (std::map<QString, QByteArray>{{"03/a.033", "old a"}}));

  StagedFiles files;
  files.stage(dir.filePath("03/a.033"), "first");
  files.stage(dir.filePath("03/a.033"), "second");  // the later contents win
  files.stage(dir.filePath("03/b.033"), "new b");
  files.commit();
  EXPECT_EQ(test::FolderSnapshot(dir.path()), (std::map<QString, QByteArray>{{"03/a.033", "second"}, {"03/b.033", "new b"}}));
}

TEST(StagedFiles, TemporariesAreRecognisedAndRemovedByName) {
  // The accepted names end in .tmp- and exactly six letters or digits. The refused ones lack the
  // suffix or just miss its form: one character, seven characters, or six with a hyphen among
  // them.
  for (const auto& [name, temporary] : std::initializer_list<std::pair<const char*, bool>>{
           {"533805.bh2.tmp-Ab3xZ9", true}, {"TNB_DATA.tmp-a1b2c3", true}, {"533805.bh2", false},
           {"notes.tmp-1", false}, {"x.tmp-abcdefg", false}, {"x.tmp-abc-ef", false}})
    EXPECT_EQ(IsTemporaryName(QString::fromLatin1(name)), temporary) << name;
  QTemporaryDir dir;
  test::WriteAll(dir.filePath("01/533805.bh2.tmp-Ab3xZ9"), "torn");
  test::WriteAll(dir.filePath("01/533805.bh2"), "tile");
  test::WriteAll(dir.filePath("10/notes.tmp-1"), "user");
  EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 1);
  EXPECT_EQ(test::FolderSnapshot(dir.path()), (std::map<QString, QByteArray>{{"01/533805.bh2", "tile"}, {"10/notes.tmp-1", "user"}}));
}

TEST(DataFolderLock, ASecondWriterIsRefusedWithAClearMessageAndALockOfAnEndedProcessIsTakenOver) {
  QTemporaryDir dir;
  DataFolderLock held;
  QString error;
  ASSERT_TRUE(held.acquire(dir.path(), 0, &error)) << error.toStdString();
  try {
    // The lock above is held to the end of the test, so this process itself is the running owner
    // that the second attempt meets. LockForWriting reports the refusal by throwing, where acquire
    // returns false.
    LockForWriting(dir.path(), 100);
    ADD_FAILURE() << "a second writer got the lock";
  } catch (const DataBuildError& e) {
    EXPECT_NE(std::string(e.what()).find("another program"), std::string::npos) << e.what();
  }
  // The lock of a process that has ended (a killed importer) does not keep the folder.
  DataFolderLock released;
  QTemporaryDir other;
  QProcess ended;
  ended.start(QStringLiteral("true"));
  ASSERT_TRUE(ended.waitForStarted(5000));
  // The pid has to be read before waitForFinished, as QProcess gives 0 once the process has ended.
  // That wait also reaps the child, so the pid no longer belongs to it, not even as a zombie.
  const qint64 endedPid = ended.processId();
  ASSERT_TRUE(ended.waitForFinished(5000));
  // The lock names its owner by pid, program and host. The host must be this machine's, because a
  // pid from elsewhere can't be looked up here.
  test::WriteAll(other.filePath(DataFolderLock::kFileName),
                 QByteArray::number(endedPid) + "\ntnb\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  EXPECT_TRUE(released.acquire(other.path(), 1000, &error)) << error.toStdString();
  // A writer killed while creating its lock leaves one that names no process: a fresh one is
  // respected (its writer may be about to fill it in), an old one is taken over.
  QTemporaryDir unnamed;
  const QString lockPath = unnamed.filePath(DataFolderLock::kFileName);
  test::WriteAll(lockPath, QByteArray());
  DataFolderLock third;
  EXPECT_FALSE(third.acquire(unnamed.path(), 100, &error));
  QFile lockFile(lockPath);
  ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
  // Setting the modification time back a minute makes the lock old without a wait. setFileTime
  // needs the file open, hence the open above.
  ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  lockFile.close();
  EXPECT_TRUE(third.acquire(unnamed.path(), 100, &error)) << error.toStdString();
}

TEST(CsvImport, TwoImportsAtOnceKeepEveryRecord) {
  if (!QFileInfo::exists(qEnvironmentVariable("TNB_BIN_DIR") + QStringLiteral("/tnb"))) GTEST_SKIP() << "tnb is not built";
  // A long national list makes each import read and rewrite it for a while, so that the two overlap.
  QByteArray national;
  for (int i = 0; i < 30000; ++i)
    national += QStringLiteral("既存%1,,,%2,%3,%4,9\r\n").arg(i).arg(100 + i % 3000).arg(34.0 + (i % 997) * 0.001, 0, 'f', 6).arg(137.0 + (i % 991) * 0.001, 0, 'f', 6).toUtf8();
  for (int round = 0; round < 3; ++round) {
    QTemporaryDir dir;
    test::WriteAll(dir.filePath("data/03/1308.033"), national);
    test::WriteAll(dir.filePath("a.csv"), SummitCsv(QStringLiteral("甲"), 400));
    // Both lists have the same elevations and positions row by row. Only the name prefix tells 甲1
    // from 乙1, and the two must stay separate records.
    test::WriteAll(dir.filePath("b.csv"), SummitCsv(QStringLiteral("乙"), 400));
    QProcess a, b;
    const QString tnb = qEnvironmentVariable("TNB_BIN_DIR") + QStringLiteral("/tnb");
    a.start(tnb, {"data", "import-summits", "--out", dir.filePath("data"), dir.filePath("a.csv")});
    b.start(tnb, {"data", "import-summits", "--out", dir.filePath("data"), dir.filePath("b.csv")});
    ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    // 30000 + 400 + 400 = 30800. If one import wrote back a list it had read before the other's
    // change, 400 records would be lost and the count would be 30400.
    EXPECT_EQ(test::ReadAll(dir.filePath("data/03/1308.033")).count("\r\n"), 30800) << "round " << round;
  }
}

TEST(CsvImport, AFullDiskStopsTheImportWithItsCauseAndLeavesTheFolderAsItWas) {
  test::SmallDisk disk(QStringLiteral("192k"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const QString data = disk.path() + QStringLiteral("/data");
  QDir().mkpath(data);
  test::WriteAll(data + QStringLiteral("/03/1308.033"), "既存,,,100,35.000000,138.000000,9\r\n");
  QTemporaryDir src;  // the list itself is on an ordinary disk
  test::WriteAll(src.filePath("s.csv"), SummitCsv(QStringLiteral("山"), 3000));
  const auto before = test::FolderSnapshot(data);
  try {
    ImportCsv(CsvList::Summits, data, src.filePath("s.csv"));
    FAIL() << "the import did not notice the full disk";
  } catch (const DataBuildError& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("no space left on device"), 0, Qt::CaseInsensitive), -1) << e.what();
  }
  // The old list must be unchanged byte for byte, and whatever was written before the disk filled
  // up must be gone.
  EXPECT_EQ(test::FolderSnapshot(data), before);
}

TEST(GsiTileImport, AReadOnlyFolderIsSaidToBeReadOnly) {
  test::SmallDisk disk(QStringLiteral("1m"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const QString data = disk.path() + QStringLiteral("/data");
  test::WriteAll(data + QStringLiteral("/10/services.ini"), "[services]\r\n");
  ASSERT_TRUE(disk.makeReadOnly());
  DemImportOptions o;
  o.outDir = data;
  o.bbox = WgsBox{35.34, 138.63, 35.36, 138.66};
  GsiImportOptions gsi;
  // No server is started for this address, so the test also shows that the folder's state is what
  // gets reported, not a failed download.
  gsi.url = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.txt");
  try {
    ImportGsiTiles(o, gsi);
    FAIL() << "no error";
  } catch (const DataBuildError& e) {
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
  }
}

TEST(FolderBuilder, AFolderThatIsNotADataFolderIsRefusedUnlessForced) {
  QTemporaryDir dir;
  test::WriteAll(dir.filePath("mine/notes.txt"), "my notes");
  // A data folder has a subfolder 10 as well, so one familiar name must not be enough to pass.
  test::WriteAll(dir.filePath("mine/10/1.03"), "mine");
  BuildOptions o;
  o.outDir = dir.filePath("mine");
  try {
    BuildDataFolder(o);
    FAIL() << "a folder of other files was written into";
  } catch (const DataBuildError& e) {
    EXPECT_NE(std::string(e.what()).find("--force"), std::string::npos) << e.what();
  }
  EXPECT_EQ(test::FolderSnapshot(dir.filePath("mine")), (std::map<QString, QByteArray>{{"notes.txt", "my notes"}, {"10/1.03", "mine"}}));
  // Looks beside the target too: a half-built folder with a temporary name would show up here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"mine"});
  // Forcing builds into the folder but leaves notes.txt alone. With such a file still there, the
  // folder does not count as a data folder further down, although the build has completed.
  o.force = true;
  BuildDataFolder(o);
  EXPECT_EQ(test::ReadAll(dir.filePath("mine/notes.txt")), QByteArray("my notes"));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("mine/03/1307.03")));
  // An empty folder, and one with only a data folder's entries (an installed route planner), are built without asking.
  EXPECT_TRUE(IsDataFolderOrEmpty(dir.filePath("mine")) == false);
  test::WriteAll(dir.filePath("planner/20/tbr_map"), "program");
  QDir().mkpath(dir.filePath("empty"));
  EXPECT_TRUE(IsDataFolderOrEmpty(dir.filePath("planner")));
  EXPECT_TRUE(IsDataFolderOrEmpty(dir.filePath("empty")));
}

TEST(FolderBuilder, ARebuildKeepsEditedSettingsAndRemovesWhatKilledBuildsLeft) {
  QTemporaryDir dir;
  BuildOptions o;
  o.outDir = dir.filePath("TNB_DATA");
  BuildDataFolder(o);
  const QByteArray edited = "[services]\r\ngsi_dem=http://127.0.0.1:8080/dem/{z}/{x}/{y}.txt\r\n";
  test::WriteAll(dir.filePath("TNB_DATA/10/services.ini"), edited);
  // What killed builds and imports left: a whole folder beside the target, a temporary inside it.
  test::WriteAll(dir.filePath("TNB_DATA.tmp-Xy12Ab/10/11.10"), "half");
  test::WriteAll(dir.filePath("TNB_DATA/03/1308.033.tmp-q1W2e3"), "half");
  // The same form of name with another stem: beside the target, only leftovers that carry its own
  // name may go.
  test::WriteAll(dir.filePath("OTHER.tmp-Xy12Ab/keep"), "another folder's");
  const BuildReport r = BuildDataFolder(o);
  EXPECT_EQ(test::ReadAll(dir.filePath("TNB_DATA/10/services.ini")), edited);
  EXPECT_TRUE(r.lines.join('\n').contains(QStringLiteral("services.ini kept"))) << r.lines.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("TNB_DATA.tmp-Xy12Ab")));
  EXPECT_TRUE(TemporariesUnder(dir.filePath("TNB_DATA")).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("OTHER.tmp-Xy12Ab/keep")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("TNB_DATA/") + DataFolderLock::kFileName)) << "the lock is released";
}

TEST(FolderBuilder, TheLeafletCopyTakesRegularFilesOnly) {
  QTemporaryDir dir;
  const QString dist = dir.filePath("leaflet/dist/");
  test::WriteAll(dist + "leaflet.js", "var L = {};");
  test::WriteAll(dist + "leaflet.css", ".leaflet-pane {}");
  test::WriteAll(dist + "images/marker-icon.png", "png");
  test::WriteAll(dir.filePath("private.txt"), "not for the data folder");
  ASSERT_TRUE(QFile::link(dir.filePath("private.txt"), dist + "images/linked.png"));
  // Opening a FIFO for reading blocks until a writer comes, so a copy that tried it would hang the
  // build instead of failing.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dist + "images/fifo.png").constData(), 0644), 0);
  BuildOptions o;
  o.outDir = dir.filePath("TNB_DATA");
  o.leafletDir = dir.filePath("leaflet");
  BuildDataFolder(o);
  // Among the images, the link and the FIFO are passed over without an error. For leaflet.js
  // below, a link stops the build.
  EXPECT_EQ(QDir(dir.filePath("TNB_DATA/10/leaflet/images")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"marker-icon.png"});
  EXPECT_EQ(test::ReadAll(dir.filePath("TNB_DATA/10/leaflet/leaflet.js")), QByteArray("var L = {};"));

  // The script itself a link (to a device, a FIFO or a file): the build stops and names it, and
  // the folder built before stays as it was.
  const auto before = test::FolderSnapshot(dir.filePath("TNB_DATA"));
  // Each target would do harm in its own way if followed: /dev/zero never ends, the FIFO blocks,
  // and private.txt is a regular file, so a check that looks through the link would accept it.
  const QString linkTargets[] = {QStringLiteral("/dev/zero"), dist + "images/fifo.png", dir.filePath("private.txt")};
  for (const QString& target : linkTargets) {
    // QFile::link fails if the name exists, so the script, or the link from the round before, is
    // removed first.
    QFile::remove(dist + "leaflet.js");
    ASSERT_TRUE(QFile::link(target, dist + "leaflet.js"));
    try {
      BuildDataFolder(o);
      ADD_FAILURE() << "a link to " << target.toStdString() << " was copied";
    } catch (const DataBuildError& e) {
      EXPECT_NE(std::string(e.what()).find("leaflet.js: not a regular file"), std::string::npos) << e.what();
    }
    EXPECT_EQ(test::FolderSnapshot(dir.filePath("TNB_DATA")), before) << target.toStdString();
  }
}
