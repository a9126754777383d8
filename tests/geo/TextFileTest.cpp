// Reading data files in UTF-8 or CP932, and the all-or-nothing file write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "geo/TextFile.h"
#include "support/SmallDisk.h"

#include <sys/stat.h>

namespace tnb {
namespace {

// Checks how bytes become text and lines, which files are refused, and that a write either
// replaces a file completely or leaves it alone. CP932 input is given as hex, so it does not
// depend on the encoding of this source. Many reading tests first store their bytes with
// WriteTextFileAtomically, so a fault in the writer can show up there too. Output flags are preset
// to the opposite of the expected value, which proves that the call set them.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// A leading UTF-8 mark is removed from the text. Plain ASCII has the same bytes in both encodings,
// so it gives no hint of either.
TEST(DecodeText, Utf8WithOrWithoutMarkAndCp932WithWindowsExtensions) {
  struct {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {QString("富士山,ふじさん").toUtf8(), "富士山,ふじさん"},
      {"\xEF\xBB\xBF" + QString("富士山").toUtf8(), "富士山"},
      {"plain ascii", "plain ascii"},
      {Hex("95788e6d8e52"), "富士山"},
      {Hex("918483968a782c82e282e882aa82bd82af"), "槍ヶ岳,やりがたけ"},
      {Hex("b1b2b3"), "ｱｲｳ"},                 // half-width katakana
      {Hex("8740"), "①"},                      // NEC special characters
      {Hex("eee0") + Hex("fbfc"), "髙髙"},     // NEC-selected and IBM extensions
      {Hex("8160817c"), QString::fromUtf8("\uFF5E\uFF0D")},  // CP932 wave dash and minus, not JIS X 0208's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    EXPECT_EQ(DecodeText(c.bytes), c.text);
  }
}

TEST(DecodeText, Cp932EncodingRoundTripsAndMarksWhatItCannotHold) {
  // ① and 髙 are outside JIS X 0208, so the round trip needs the Windows extensions in both
  // directions.
  const QString text = QString::fromUtf8("北岳,きただけ,山梨県,3193,35.674,138.238,1 ①髙");
  EXPECT_EQ(DecodeText(EncodeCp932(text)), text);
  EXPECT_EQ(EncodeCp932(QString::fromUtf8("富士山")), Hex("95788e6d8e52"));
  // The emoji is two QChars but one character, and gives one question mark.
  EXPECT_EQ(EncodeCp932(QString::fromUtf8("a😀b")), QByteArray("a?b"));
}

// A line break ends a line and does not start another: "\r\n" is one empty line, an empty file has
// none, and an empty line in the middle is kept.
TEST(ReadTextLines, SplitsAtCrLfOrLfWithoutATrailingEmptyLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("lines.txt");
  struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
      {Hex("95788e6d8e520d0a8740"), {"富士山", "①"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    ASSERT_TRUE(WriteTextFileAtomically(path, c.bytes));
    bool ok = false;
    EXPECT_EQ(ReadTextLines(path, &ok), c.lines);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_TRUE(ReadTextLines(dir.filePath("missing.txt"), &ok).isEmpty());
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_TRUE(ReadTextLines(dir.path(), &ok).isEmpty());  // a folder is not a text file
  EXPECT_FALSE(ok);
}

// Choosing one encoding for the whole text would garble either the first and third lines or the
// second. The literal with \xff is split in two because the following b would otherwise be read as
// another hex digit.
TEST(DecodeText, EachLineIsDecodedOnItsOwnSoOneCp932LineSpoilsNoOther) {
  const QByteArray utf8 = QString("富士山,ふじさん\r\n").toUtf8();
  const QByteArray cp932 = Hex("918483968a78") + "\r\n";  // 槍ヶ岳
  EXPECT_EQ(DecodeText(utf8 + cp932 + utf8), QString("富士山,ふじさん\r\n槍ヶ岳\r\n富士山,ふじさん\r\n"));
  // A byte that is neither becomes U+FFFD in its own line only.
  EXPECT_EQ(DecodeText(utf8 + "a\xff" "b\n" + cp932), QString("富士山,ふじさん\r\na\uFFFDb\n槍ヶ岳\r\n"));
}

TEST(ReadTextFile, NamesTheFirstUndecodableAndTheFirstMixedLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("names.033");
  const QByteArray utf8 = QString("富士山\n").toUtf8();
  const QByteArray cp932 = Hex("95788e6d8e52") + "\n";
  struct {
    QByteArray bytes;
    // Line numbers count from 1, and 0 means that there is no such line.
    int undecodable, mixed;
  } cases[] = {
      {"ascii\n" + utf8 + utf8, 0, 0},
      {"ascii\n" + cp932 + cp932, 0, 0},
      {"\xEF\xBB\xBF" + utf8 + "ascii\n" + cp932, 0, 3},
      {cp932 + utf8 + cp932, 0, 2},
      {utf8 + "\x81\n" + "\xff\n", 2, 0},  // a cut-off CP932 character, then a byte no encoding has
      {cp932 + "x\xff\n" + utf8, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    ASSERT_TRUE(WriteTextFileAtomically(path, c.bytes));
    const TextLines t = ReadTextFile(path);
    // Undecodable or mixed lines are reported, but the file still counts as readable and keeps its
    // three lines.
    EXPECT_TRUE(t.readable);
    EXPECT_EQ(t.lines.size(), 3);
    EXPECT_EQ(t.undecodableLine, c.undecodable);
    EXPECT_EQ(t.mixedLine, c.mixed);
  }
}

TEST(ReadRegularFile, OnlyRegularFilesAndNeverMoreThanAskedFor) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo.03");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = dir.filePath("zero.bh2");
  // A link gives the test a device under an ordinary file name without the rights needed to create
  // a device node.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  bool ok = true;
  // A FIFO without a writer would block an ordinary open for ever; /dev/zero never ends.
  EXPECT_TRUE(ReadTextLines(fifo, &ok).isEmpty());
  EXPECT_FALSE(ok);
  // A plain read would return 100 zero bytes here, so the empty result shows that the kind of file
  // was refused, not its length.
  EXPECT_TRUE(ReadRegularFile(device, 100, &ok).isEmpty());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(ReadTextFile(device).readable);

  // A sparse file far larger than a data file: only the asked-for bytes are read.
  const QString sparse = dir.filePath("sparse.bh2");
  {
    QFile f(sparse);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    // Three GiB does not fit in a signed 32-bit integer, hence the qint64. The grown part reads as
    // zeros.
    ASSERT_TRUE(f.resize(qint64{3} << 30));
  }
  bool whole = true;
  const QByteArray head = ReadRegularFile(sparse, 5, &ok, &whole);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(whole);
  // The length is given because the constructor would otherwise stop at the first zero byte.
  EXPECT_EQ(head, QByteArray("abc\0\0", 5));
  EXPECT_FALSE(ReadTextFile(sparse, 1000).readable) << "a text file larger than the limit is not read";

  // Exactly at the limit: five bytes with five asked for still count as the whole file.
  ASSERT_TRUE(WriteTextFileAtomically(sparse, "12345"));
  EXPECT_EQ(ReadRegularFile(sparse, 5, &ok, &whole), QByteArray("12345"));
  EXPECT_TRUE(whole);
}

TEST(ControlCharacters, AreFoundAndDropped) {
  EXPECT_FALSE(HasControlCharacter(QString("富士山 (ふじさん)")));
  EXPECT_TRUE(HasControlCharacter(QString("A\tB")));
  EXPECT_TRUE(HasControlCharacter(QString("A") + QChar(0) + QString("B")));
  EXPECT_TRUE(HasControlCharacter(QString("\x7f")));
  // CR and LF are dropped as well, so text of several lines would run together; this suits single
  // fields.
  EXPECT_EQ(WithoutControlCharacters(QString("A\tB") + QChar(0) + QString("C\x1b\r\n")), QString("ABC"));
}

TEST(WriteTextFileAtomically, ReplacesTheWholeFileOrNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("1.03");
  // The first text is the longer one, so overwriting in place without truncating would leave its
  // tail behind.
  ASSERT_TRUE(WriteTextFileAtomically(path, "first version, long line\r\n"));
  ASSERT_TRUE(WriteTextFileAtomically(path, "second\r\n"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("second\r\n"));
  EXPECT_FALSE(WriteTextFileAtomically(dir.filePath("no/such/folder/x.txt"), "x"));
  // No temporary files are left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"1.03"}));
}

// A file that cannot be opened also gives empty bytes, so callers compare with text that is not
// empty.
QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WriteTextFileAtomically, AFullDiskIsAFailureWithItsCauseAndTheOldFileStays) {
  test::SmallDisk disk(QStringLiteral("64k"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const QString path = disk.path() + QStringLiteral("/1.03");
  // The old file must be written before fill() takes the remaining space.
  ASSERT_TRUE(WriteTextFileAtomically(path, "old\r\n"));
  disk.fill();
  // A small file fits in a write buffer: the failure shows only when it is flushed or closed.
  for (const qsizetype size : {qsizetype{10}, qsizetype{100000}}) {
    // Declared inside the loop so that a message from the first size cannot satisfy the check for
    // the second.
    QString error;
    EXPECT_FALSE(WriteTextFileAtomically(path, QByteArray(size, 'x'), &error)) << size;
    EXPECT_EQ(error, QStringLiteral("No space left on device")) << size;
    EXPECT_EQ(Contents(path), QByteArray("old\r\n"));
    // The listing also proves that the failed attempt left no temporary file on the full disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList({"1.03", "filler"}));
  }
}

TEST(WriteTextFileAtomically, ADeviceOrAFolderIsNotWrittenOver) {
  QTemporaryDir dir;
  QString error;
  // Writing to /dev/full would report a full disk; the other message shows that the target was
  // refused for its kind.
  EXPECT_FALSE(WriteTextFileAtomically(QStringLiteral("/dev/full"), "x", &error));
  EXPECT_EQ(error, QStringLiteral("not a regular file"));
  EXPECT_FALSE(WriteTextFileAtomically(dir.path(), "x", &error));
  EXPECT_TRUE(QFileInfo(dir.path()).isDir());
  // A link is written through to its file.
  ASSERT_TRUE(WriteTextFileAtomically(dir.filePath("real.txt"), "old"));
  ASSERT_TRUE(QFile::link(dir.filePath("real.txt"), dir.filePath("link.txt")));
  ASSERT_TRUE(WriteTextFileAtomically(dir.filePath("link.txt"), "new"));
  // Renaming a new file over the link itself would have turned it into a regular file and left
  // real.txt old.
  EXPECT_TRUE(QFileInfo(dir.filePath("link.txt")).isSymLink());
  EXPECT_EQ(Contents(dir.filePath("real.txt")), QByteArray("new"));
}

}  // namespace
}  // namespace tnb
