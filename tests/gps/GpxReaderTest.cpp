// Reading GPX files into the track: the point rules, the XML forms that must read the same, and
// input that must end in a message or a skipped point, never in a crash or a hang.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <sys/stat.h>

#include "gps/GpxReader.h"
#include "gps/TrackTime.h"
#include "support/GpxFixture.h"

namespace tnb {
namespace {

using test::Gpx10;
using test::Gpx11;
using test::Trkpt;

// The bytes are served from memory through the overload of ReadGpxPoints that takes a device, so
// no file check comes into play. The buffer is opened here, before the reader gets it.
GpxReadResult ReadBytes(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return ReadGpxPoints(buffer);
}

// Builds UTF-16 by hand: the mark FF FE first, then two bytes for each 16-bit unit. A character
// outside the basic plane is two QChars and so becomes four bytes.
QByteArray Utf16LeWithMark(const QByteArray& utf8) {
  const QString text = QString::fromUtf8(utf8);
  QByteArray bytes("\xff\xfe");
  // The low byte goes before the high byte, as the mark announces: "<" (U+003C) becomes 3C 00.
  // Swapping the two would contradict the mark.
  for (const QChar c : text) bytes += static_cast<char>(c.unicode() & 0xff), bytes += static_cast<char>(c.unicode() >> 8);
  return bytes;
}

// The expected value of a track time: whole days since 1899-12-30 plus the part of the day. Noon
// on 1899-12-30 is 43200 / 86400 = 0.5. No zone is applied, so callers pass UTC.
double Days(int y, int mo, int d, int h, int mi, int s) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, mo, d))) + (h * 3600 + mi * 60 + s) / 86400.0;
}

// Five trkpt elements go in and four come out, because one has no time. The wpt and rtept carry
// valid positions and times, so they would raise the counts if they were taken for track points.
TEST(GpxReader, PointRulesInGpx11AndGpx10) {
  const QByteArray body =
      "<trk><name>a</name><trkseg>" + Trkpt("35.5", "138.5", "1200.5", "2019-10-05T01:23:45.123Z") +
      Trkpt("35.6", "138.6", "", "2019-10-05T01:24:45Z") +          // no ele: 0
      Trkpt("35.7", "138.7", "1300", "") +                           // no time: skipped
      "</trkseg><trkseg>" + Trkpt("35.8", "146.0", "1400", "2019-10-05T01:30:00Z") +  // outside Japan, kept
      "</trkseg></trk><trk><trkseg>" + Trkpt("35.9", "138.9", "1500", "2019-10-05T01:40:00Z") +
      "</trkseg></trk>"
      "<wpt lat=\"36\" lon=\"139\"><time>2019-10-05T01:00:00Z</time></wpt>"
      "<rte><rtept lat=\"36\" lon=\"139\"><time>2019-10-05T01:00:00Z</time></rtept></rte>";
  // The same body goes through both version wrappers and has to give identical results, so no rule
  // may depend on the GPX version.
  for (const QByteArray& doc : {Gpx11(body), Gpx10(body)}) {
    const GpxReadResult r = ReadBytes(doc);
    EXPECT_TRUE(r.complete) << r.problem.toStdString();
    ASSERT_EQ(r.track.count(), 4);
    // Segments are counted across tracks: two trkseg in the first trk and one in the second.
    EXPECT_EQ(r.track.segments, 3);
    EXPECT_EQ(r.skippedPoints, 1);
    // The point at longitude 146.0 sets this flag for the whole result and is still kept as p[2].
    EXPECT_TRUE(r.outsideJapan);
    const auto& p = r.track.points;
    EXPECT_FLOAT_EQ(p[0].lat, 35.5f);
    EXPECT_FLOAT_EQ(p[0].lon, 138.5f);
    EXPECT_FLOAT_EQ(p[0].elevation, 1200.5f);
    EXPECT_TRUE(p[0].hasElevation);
    EXPECT_DOUBLE_EQ(p[0].time, Days(2019, 10, 5, 1, 23, 45));  // fractions dropped, stored in UTC
    // Times are stored in UTC and shifted only for display: 01:23:45 plus nine hours reads
    // 10:23:45.
    EXPECT_EQ(FormatTrackTime(p[0].time + kJstOffsetDays), "2019-10-05 10:23:45");
    // An elevation of 0 is also a real height, so hasElevation is what tells a missing value from
    // sea level.
    EXPECT_EQ(p[1].elevation, 0.0f);
    EXPECT_FALSE(p[1].hasElevation);
    EXPECT_FLOAT_EQ(p[2].lon, 146.0f);
    EXPECT_FLOAT_EQ(p[3].lat, 35.9f);  // later tracks follow in file order
  }
}

// Each document describes one and the same point in a different notation, so a single set of
// expectations serves the whole table. A new row must keep latitude 35.5, longitude 138.5,
// elevation 100 and the same moment.
TEST(GpxReader, XmlFormsReadTheSame) {
  struct Case {
    const char* what;
    QByteArray doc;
  };
  // Some rows carry decoys: the commented-out trkpt would add a second point, and the time and ele
  // inside extensions would replace the real ones if nesting were ignored. In the zone row,
  // 12:04:05.5 at +09:00 is 03:04:05 UTC once the half second is dropped.
  const Case cases[] = {
      {"single quotes", Gpx11("<trk><trkseg><trkpt lat='35.5' lon='138.5'><ele>100</ele>"
                              "<time>2020-01-02T03:04:05Z</time></trkpt></trkseg></trk>")},
      {"upper-case tags and attributes",
       Gpx11("<TRK><TRKSEG><TRKPT LAT=\"35.5\" LON=\"138.5\"><ELE>100</ELE><TIME>2020-01-02T03:04:05Z</TIME></TRKPT>"
             "</TRKSEG></TRK>")},
      {"prefixed tags", "<?xml version=\"1.0\"?><g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg>"
                        "<g:trkpt lat=\"35.5\" lon=\"138.5\"><g:ele>100</g:ele><g:time>2020-01-02T03:04:05Z</g:time>"
                        "</g:trkpt></g:trkseg></g:trk></g:gpx>"},
      {"undeclared prefix", "<gpx><x:trk><x:trkseg><x:trkpt lat=\"35.5\" lon=\"138.5\"><x:ele>100</x:ele>"
                            "<x:time>2020-01-02T03:04:05Z</x:time></x:trkpt></x:trkseg></x:trk></gpx>"},
      {"CDATA and comments",
       Gpx11("<trk><trkseg><!-- <trkpt lat=\"1\" lon=\"1\"><time>2000-01-01T00:00:00Z</time></trkpt> -->"
             "<trkpt lon=\"138.5\" lat=\"35.5\"><!-- c --><ele><![CDATA[100]]></ele>"
             "<time><![CDATA[2020-01-02T03:04:05Z]]></time></trkpt></trkseg></trk>")},
      {"white space and values in extensions",
       Gpx11("<trk><trkseg><trkpt  lat = \" 35.5 \"\n lon=\"138.5\">\n  <extensions><time>1999-01-01T00:00:00Z</time>"
             "<ele>9</ele></extensions>\n  <ele> 100 </ele>\n  <time>\n2020-01-02T03:04:05Z\n</time>\n</trkpt>"
             "</trkseg></trk>")},
      {"zone offset", Gpx11("<trk><trkseg><trkpt lat=\"35.5\" lon=\"138.5\"><ele>100</ele>"
                            "<time>2020-01-02T12:04:05.5+09:00</time></trkpt></trkseg></trk>")},
      {"Shift_JIS declared, non-ASCII name",
       QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><gpx><trk><name>\x95\x78\x8e\x6d</name><trkseg>"
                  "<trkpt lat=\"35.5\" lon=\"138.5\"><ele>100</ele><time>2020-01-02T03:04:05Z</time></trkpt>"
                  "</trkseg></trk></gpx>")},
      {"UTF-16 with byte-order mark",
       Utf16LeWithMark(Gpx11("<trk><trkseg><trkpt lat=\"35.5\" lon=\"138.5\"><ele>100</ele>"
                             "<time>2020-01-02T03:04:05Z</time></trkpt></trkseg></trk>")
                           .replace("UTF-8", "UTF-16"))},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since the assertions below are the same for all rows.
    SCOPED_TRACE(c.what);
    const GpxReadResult r = ReadBytes(c.doc);
    EXPECT_TRUE(r.complete) << r.problem.toStdString();
    // Stops here on a wrong count, because the lines below index point 0.
    ASSERT_EQ(r.track.count(), 1);
    EXPECT_FLOAT_EQ(r.track.points[0].lat, 35.5f);
    EXPECT_FLOAT_EQ(r.track.points[0].lon, 138.5f);
    EXPECT_FLOAT_EQ(r.track.points[0].elevation, 100.0f);
    EXPECT_DOUBLE_EQ(r.track.points[0].time, Days(2020, 1, 2, 3, 4, 5));
  }
}

// Two kinds of trouble are kept apart. A bad value costs only its own point and the reading goes
// on, while broken XML ends the reading but keeps the points finished before it.
TEST(GpxReader, BadInputGivesAProblemOrASkippedPoint) {
  const QByteArray good = Trkpt("35.5", "138.5", "100", "2020-01-02T03:04:05Z");
  struct Case {
    const char* what;
    QByteArray doc;
    // Points expected in the track, including those read before the XML broke off.
    int points;
    // Points dropped for a bad or missing value. A point cut off by the end of the input is not
    // counted here.
    int skipped;
    // True when the document was read to its end, even if points were skipped on the way.
    bool complete;
  };
  // The latitude 900 row is incomplete because its trk and trkseg are left open, not because of
  // the value. The binary row passes its length, since its first byte is NUL and would end a C
  // string at once. A nested trkpt gives neither a point nor a skip, and text after the closing
  // root tag does not undo a complete reading.
  const Case cases[] = {
      {"empty file", "", 0, 0, false},
      {"not XML", "lat=35.5 lon=138.5 time=2020-01-02", 0, 0, false},
      {"binary", QByteArray("\x00\x01\xff\xfe<trkpt\x00", 10), 0, 0, false},
      {"truncated inside a point", Gpx11("<trk><trkseg>" + good + good).left(Gpx11("<trk><trkseg>" + good + good).size() - 30),
       1, 0, false},
      {"truncated after a point", Gpx11("<trk><trkseg>" + good).left(Gpx11("<trk><trkseg>" + good).size() - 8), 1, 0,
       false},
      {"mismatched end tag after a point", Gpx11("<trk><trkseg>" + good + "</trk>"), 1, 0, false},
      {"latitude 900", Gpx11("<trk><trkseg>" + Trkpt("900", "138.5", "1", "2020-01-02T03:04:05Z") + good), 1, 1, false},
      {"NaN and infinity", Gpx11(Trkpt("NaN", "138.5", "1", "2020-01-02T03:04:05Z") +
                                 Trkpt("35", "inf", "1", "2020-01-02T03:04:05Z") + good),
       1, 2, true},
      {"year 10000 and 30 February", Gpx11(Trkpt("35", "138", "1", "10000-01-02T03:04:05Z") +
                                           Trkpt("35", "138", "1", "2021-02-30T03:04:05Z") + good),
       1, 2, true},
      {"unreadable elevation kept as none", Gpx11(Trkpt("35.5", "138.5", "abc", "2020-01-02T03:04:05Z") +
                                                  Trkpt("35.5", "138.5", "1e30", "2020-01-02T03:04:05Z")),
       2, 0, true},
      {"comma decimal", Gpx11(Trkpt("35,5", "138.5", "1", "2020-01-02T03:04:05Z") + good), 1, 1, true},
      {"missing longitude", Gpx11("<trkpt lat=\"35\"><time>2020-01-02T03:04:05Z</time></trkpt>" + good), 1, 1, true},
      {"very long value", Gpx11(Trkpt(QByteArray(100000, '3').constData(), "138.5", "1", "2020-01-02T03:04:05Z") + good),
       1, 1, true},
      {"nested trkpt is part of the outer", Gpx11("<trkpt lat=\"35.5\" lon=\"138.5\">" + good +
                                                  "<time>2020-01-02T03:04:05Z</time></trkpt>"),
       1, 0, true},
      {"one point", Gpx11(good), 1, 0, true},
      {"after the end of the document", Gpx11(good) + "<trkpt", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GpxReadResult r = ReadBytes(c.doc);
    EXPECT_EQ(r.track.count(), c.points);
    EXPECT_EQ(r.skippedPoints, c.skipped);
    EXPECT_EQ(r.complete, c.complete) << r.problem.toStdString();
    // A problem text is present exactly when the reading is incomplete; skipped points alone leave
    // it empty.
    EXPECT_EQ(r.problem.isEmpty(), c.complete);
    // NaN, infinity and unreadable numbers must not reach the track by any route, so every point
    // kept is checked, whatever the row.
    for (const TrackPoint& p : r.track.points) {
      EXPECT_TRUE(std::isfinite(p.lat) && std::isfinite(p.lon) && std::isfinite(p.elevation));
      EXPECT_TRUE(std::isfinite(p.time));
    }
  }
}

// The long token is tried both as element text and as an attribute value, 6 MiB each. The point
// before it is kept and the one after it is never reached, hence one point. With 1 MiB of text
// both points are read.
TEST(GpxReader, AHugeTokenIsRefusedWithoutHoldingIt) {
  const QByteArray good = Trkpt("35.5", "138.5", "100", "2020-01-02T03:04:05Z");
  // The XML reader would hold a whole token in memory: one longer than 4 MB stops the reading.
  for (const QByteArray& huge : {"<desc>" + QByteArray(6 << 20, 'a') + "</desc>",
                                 "<desc a=\"" + QByteArray(6 << 20, 'a') + "\"/>"}) {
    const GpxReadResult r = ReadBytes(Gpx11(good + huge + good));
    EXPECT_EQ(r.track.count(), 1);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(r.problem.isEmpty());
  }
  // A long text below that is passed over.
  EXPECT_EQ(ReadBytes(Gpx11(good + "<desc>" + QByteArray(1 << 20, 'a') + "</desc>" + good)).track.count(), 2);
}

// A missing file counts as an empty but complete reading, while something that exists and is not a
// regular file is incomplete.
TEST(GpxReader, OnlyRegularFilesAreRead) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(ReadGpxPoints(dir.filePath("missing.gpx")).track.count(), 0);
  EXPECT_TRUE(ReadGpxPoints(dir.filePath("missing.gpx")).complete);
  const QString fifo = dir.filePath("pipe.gpx");
  // Opening a pipe for reading waits until some process opens it for writing, and none does here.
  // The kind of file therefore has to be found out before any open.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const GpxReadResult r = ReadGpxPoints(fifo);  // would block forever if opened
  EXPECT_EQ(r.track.count(), 0);
  EXPECT_FALSE(r.complete);
  EXPECT_FALSE(ReadGpxPoints(dir.path()).complete);
}

// Covers the layer above the reader, which picks the message. A message does not imply an empty
// track: the cut file returns both.
TEST(GpxLoad, ChecksTheFileThenReads) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Two points one hour apart, so the first and last time differ. The same bytes are saved as
  // walk.GPX and walk.xml, which leaves the extension as the only reason to refuse the second.
  const QByteArray two = Gpx11(Trkpt("35.5", "138.5", "1", "2020-01-02T03:04:05Z") +
                               Trkpt("35.6", "138.6", "2", "2020-01-02T04:04:05Z"));
  ASSERT_TRUE(test::WriteBytes(dir.filePath("walk.GPX"), two));
  ASSERT_TRUE(test::WriteBytes(dir.filePath("walk.xml"), two));
  ASSERT_TRUE(test::WriteBytes(dir.filePath("empty.gpx"), Gpx11("<trk><trkseg></trkseg></trk>")));
  ASSERT_TRUE(test::WriteBytes(dir.filePath("cut.gpx"), two.left(two.size() - 40)));

  const GpxLoadResult missing = LoadGpxFile(dir.filePath("none.gpx"));
  EXPECT_EQ(missing.message, QString::fromUtf8(kGpxFileMissingMessage));
  const GpxLoadResult wrong = LoadGpxFile(dir.filePath("walk.xml"));
  EXPECT_EQ(wrong.message, QString::fromUtf8(kGpxWrongExtensionMessage));
  // The refused file holds two good points, so an empty track shows that its contents were not
  // taken over.
  EXPECT_TRUE(wrong.read.track.empty());
  const GpxLoadResult empty = LoadGpxFile(dir.filePath("empty.gpx"));
  // Well-formed XML without a point still gets a message, unlike the bare reader, which would call
  // it complete.
  EXPECT_EQ(empty.message, QString::fromUtf8(kGpxNoPointsMessage));

  // The upper-case extension is accepted, so the comparison must ignore case.
  const GpxLoadResult ok = LoadGpxFile(dir.filePath("walk.GPX"));
  EXPECT_TRUE(ok.message.isEmpty());
  ASSERT_EQ(ok.read.track.count(), 2);
  EXPECT_DOUBLE_EQ(ok.read.track.firstTime, Days(2020, 1, 2, 3, 4, 5));
  EXPECT_DOUBLE_EQ(ok.read.track.lastTime, Days(2020, 1, 2, 4, 4, 5));
  // The path and folder are stored in absolute form.
  EXPECT_EQ(ok.read.track.file, QDir(dir.path()).absoluteFilePath("walk.GPX"));
  EXPECT_EQ(ok.read.track.folder, QDir(dir.path()).absolutePath());

  const GpxLoadResult cut = LoadGpxFile(dir.filePath("cut.gpx"));
  EXPECT_EQ(cut.message, QString::fromUtf8(kGpxReadStoppedMessage));
  // Cutting 40 bytes off the end damages the second point only; the first is still handed over
  // together with the message.
  EXPECT_EQ(cut.read.track.count(), 1);
}

// Offsets are subtracted to reach UTC: 10:23:45+09:00 and 00:23:45-0100 both give 01:23:45, and
// 08:00+09:00 falls on the day before at 23:00. A time without a zone is taken as UTC.
TEST(GpxTime, ReadsIsoTimesIntoUtc) {
  struct Case {
    const char* text;
    // NAN works as the marker because 0.0 is a valid result, namely midnight on 1899-12-30.
    double expected;  // NAN: no value
  };
  const Case cases[] = {
      {"2019-10-05T01:23:45.123Z", Days(2019, 10, 5, 1, 23, 45)},
      {"2019-10-05T01:23:45Z", Days(2019, 10, 5, 1, 23, 45)},
      {"2019-10-05T01:23:45", Days(2019, 10, 5, 1, 23, 45)},
      {" 2019-10-05t01:23:45z ", Days(2019, 10, 5, 1, 23, 45)},
      {"2019-10-05T10:23:45+09:00", Days(2019, 10, 5, 1, 23, 45)},
      {"2019-10-05T00:23:45-0100", Days(2019, 10, 5, 1, 23, 45)},
      {"2019-10-05T08:00:00+09:00", Days(2019, 10, 4, 23, 0, 0)},
      {"1899-12-30T00:00:00Z", 0.0},
      {"2024-02-29T00:00:00Z", Days(2024, 2, 29, 0, 0, 0)},
      {"2023-02-29T00:00:00Z", NAN},
      {"2019-10-05T24:00:00Z", NAN},
      {"2019-10-05T01:23:60Z", NAN},
      {"10000-01-01T00:00:00Z", NAN},
      {"0000-01-01T00:00:00Z", NAN},
      {"2019/10/05 01:23:45", NAN},
      {"2019-10-05", NAN},
      {"2019-10-05T01:23:45.Z", NAN},
      {"2019-10-05T01:23:45+9", NAN},
      {"2019-10-05T01:23:45Zjunk", NAN},
      {"", NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = ParseGpxTime(QString::fromLatin1(c.text));
    // NAN compares unequal to everything, itself included, so the marker has to be tested with
    // isnan.
    if (std::isnan(c.expected)) {
      EXPECT_FALSE(t.has_value());
    } else {
      ASSERT_TRUE(t.has_value());
      // The tolerance of 1e-9 day is under 0.1 ms, far below the whole seconds being compared.
      EXPECT_NEAR(*t, c.expected, 1e-9);
    }
  }
  // Formatting rounds to the nearest second and carries: 23:59:59.6 on 31 December becomes
  // midnight of the new year.
  EXPECT_EQ(FormatTrackTime(Days(2019, 12, 31, 23, 59, 59) + 0.6 / 86400), "2020-01-01 00:00:00");
  // Before the zero day the value still runs forward in time: -0.5 is noon on 1899-12-29.
  EXPECT_EQ(FormatTrackTime(-1.0 + 0.5), "1899-12-29 12:00:00");
}

}  // namespace
}  // namespace tnb
