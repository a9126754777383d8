// The link list file: lines that read back whole (titles and paths with commas), lines written in
// the older plain form, deletion of repeated lines, the order of the list dialog, and a file that
// is never left torn, whether a write fails or the writer is killed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "geo/TextFile.h"
#include "photos/LinkPhotos.h"
#include "photos/PhotoTrackLink.h"

namespace tnb {
namespace {

PhotoTrackLink Link(const QString& title, const QString& date = "2019/10/05") {
  PhotoTrackLink link;
  link.linkDate = date;
  link.title = title;
  link.gpxFile = "/home/hiker/tracks/kumotori.gpx";
  link.photoFolder = "/home/hiker/photos/2019-10-05/";
  link.params = {9, -12, 2};
  link.linkedCount = "42";
  link.registered = "2019/10/07";
  return link;
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(LinkLine, FieldsReadBackWhole) {
  for (const QString& title : {QString("雲取山"), QString("朝, 雲取山, 夕"), QString("\"quoted\" walk"),
                               QString("  blanks  "), QString("한국어 제목")}) {
    PhotoTrackLink link = Link(title);
    link.photoFolder = "/photos/a,b/";
    const PhotoTrackLink back = ParseLinkLine(FormatLinkLine(link));
    link.title = link.title.trimmed();
    EXPECT_EQ(back, link) << FormatLinkLine(link).toStdString();
  }
  EXPECT_EQ(FormatLinkLine(Link("雲取山")),
            "2019/10/05,雲取山,/home/hiker/tracks/kumotori.gpx,/home/hiker/photos/2019-10-05/,9,-12,2,42,2019/10/07");
}

TEST(LinkLine, PlainLinesSplitAtEveryComma) {
  // A line of the plain form whose title holds a comma: the later fields shift.
  const PhotoTrackLink shifted = ParseLinkLine("2019/10/05,朝, 夕,/t.gpx,/p/,9,0,1,3,2019/10/06");
  EXPECT_EQ(shifted.title, "朝");
  EXPECT_EQ(shifted.gpxFile, "夕");
  EXPECT_EQ(shifted.photoFolder, "/t.gpx");
  // Blanks trimmed; an empty field reads "0".
  const QStringList f = SplitLinkLine(" 2019/10/05 ,, x ");
  EXPECT_EQ(f, (QStringList{"2019/10/05", "0", "x"}));
}

TEST(LinkList, DeleteRemovesEveryEqualLineAndSortsByDate) {
  const QString a = FormatLinkLine(Link("a", "2019/10/05"));
  const QString b = FormatLinkLine(Link("b", "2021/01/02"));
  const QString c = FormatLinkLine(Link("c", "2018/03/04"));
  EXPECT_EQ(RemoveLinkLine({a, b, a, c}, a), (QStringList{b, c}));
  EXPECT_EQ(SortLinkLines({a, b, c}, true), (QStringList{b, a, c}));
  EXPECT_EQ(SortLinkLines({a, b, c}, false), (QStringList{c, a, b}));
}

TEST(LinkList, AppendCreatesKeepsEarlierBytesAndReadsBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("10/linklist.csv");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("10")));
  EXPECT_FALSE(ReadLinkList(path).exists);

  ASSERT_TRUE(AppendLinkList(path, Link("雲取山")));
  const QByteArray first = Bytes(path);
  EXPECT_TRUE(first.endsWith("\r\n"));
  EXPECT_EQ(first, EncodeCp932(FormatLinkLine(Link("雲取山"))) + "\r\n");  // Japanese text in CP932

  ASSERT_TRUE(AppendLinkList(path, Link("한국어, 제목")));  // not in CP932: the line is UTF-8
  EXPECT_TRUE(Bytes(path).startsWith(first));
  const LinkListRead read = ReadLinkList(path);
  ASSERT_EQ(read.lines.size(), 2);
  EXPECT_EQ(ParseLinkLine(read.lines[0]).title, "雲取山");
  EXPECT_EQ(ParseLinkLine(read.lines[1]).title, "한국어, 제목");

  ASSERT_TRUE(WriteLinkList(path, {read.lines[1]}));
  EXPECT_EQ(ReadLinkList(path).lines, QStringList{read.lines[1]});
}

TEST(LinkList, AFailedWriteLeavesTheListAsItWas) {
  QTemporaryDir dir;
  // A folder that cannot be written into (a file stands where it should be).
  QFile blocker(dir.filePath("10"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString error;
  EXPECT_FALSE(AppendLinkList(dir.filePath("10/linklist.csv"), Link("x"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(WriteLinkList(dir.filePath("10/linklist.csv"), {"a"}));

  // A list that exists but cannot be read is not replaced by the new line alone.
  ASSERT_TRUE(QDir(dir.path()).mkpath("list.csv"));
  EXPECT_FALSE(AppendLinkList(dir.filePath("list.csv"), Link("x")));
  EXPECT_TRUE(QFileInfo(dir.filePath("list.csv")).isDir());
}

// A writer killed at random moments while it rewrites a large list again and again: the list is
// always one of the two versions, whole.
TEST(LinkList, KilledWriterLeavesTheOldOrTheNewList) {
  QTemporaryDir dir;
  const QString path = dir.filePath("linklist.csv");
  QStringList a, b;
  for (int i = 0; i < 3000; ++i) {
    a << FormatLinkLine(Link(QStringLiteral("walk %1").arg(i)));
    b << FormatLinkLine(Link(QStringLiteral("散歩 %1, 別").arg(i)));
  }
  ASSERT_TRUE(WriteLinkList(path, a));
  const QByteArray bytesA = Bytes(path);
  ASSERT_TRUE(WriteLinkList(path, b));
  const QByteArray bytesB = Bytes(path);

  std::mt19937 random(7);
  int torn = 0, rounds = 25;
  for (int round = 0; round < rounds; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) WriteLinkList(path, i % 2 ? a : b);
    }
    ::usleep(2000 + random() % 40000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const QByteArray now = Bytes(path);
    if (now != bytesA && now != bytesB) ++torn;
  }
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(ReadLinkList(path).lines.size(), 3000);
}

}  // namespace
}  // namespace tnb
