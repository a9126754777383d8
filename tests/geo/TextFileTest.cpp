// Reading data files in UTF-8 or CP932, and the all-or-nothing file write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "geo/TextFile.h"

namespace tnb {
namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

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
  const QString text = QString::fromUtf8("北岳,きただけ,山梨県,3193,35.674,138.238,1 ①髙");
  EXPECT_EQ(DecodeText(EncodeCp932(text)), text);
  EXPECT_EQ(EncodeCp932(QString::fromUtf8("富士山")), Hex("95788e6d8e52"));
  EXPECT_EQ(EncodeCp932(QString::fromUtf8("a😀b")), QByteArray("a?b"));
}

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

TEST(WriteTextFileAtomically, ReplacesTheWholeFileOrNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("1.03");
  ASSERT_TRUE(WriteTextFileAtomically(path, "first version, long line\r\n"));
  ASSERT_TRUE(WriteTextFileAtomically(path, "second\r\n"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("second\r\n"));
  EXPECT_FALSE(WriteTextFileAtomically(dir.filePath("no/such/folder/x.txt"), "x"));
  // No temporary files are left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"1.03"}));
}

}  // namespace
}  // namespace tnb
