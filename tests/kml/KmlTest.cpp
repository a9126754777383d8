/*
 * Checks which place names are gathered around a centre, and how names, a viewpoint and a GPS
 * track are turned into KML. The gathering test first fills a data folder with list files, because
 * the names are looked up there by path. KML is judged in two ways: as raw lines, where position
 * and escaping count, and parsed back with QXmlStreamReader, which yields the name texts in
 * document order. The tests share only the centre point and the helper functions, and each builds
 * its own data.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "kml/KmlWriter.h"
#include "kml/NearbyNames.h"
#include "support/DataFolder.h"
#include "support/HostileText.h"

namespace tnb {
namespace {

constexpr double kLat = 35.3, kLon = 138.7;  // the centre, Tokyo datum

// Returns whether the joined lines are well-formed. If names is given, each name text is appended
// to it with "|" after it; the string is not cleared first, so a caller that reuses it has to do
// that.
bool ParsesAsXml(const QStringList& lines, QString* names = nullptr) {
  QXmlStreamReader xml(lines.join("\r\n"));
  while (!xml.atEnd()) {
    xml.readNext();
    if (names && xml.isStartElement() && xml.name() == QLatin1String("name")) *names += xml.readElementText() + "|";
  }
  // The loop also ends on an error, so reaching the end proves nothing until this is asked.
  return !xml.hasError();
}

// The same distance is used on both sides of different limits: at 9.5 a summit is too far while a
// village is still taken. The village at 10.5 is left out as well.
TEST(NearbyNamesTest, SummitsWithinNineKmNamesWithinTenLandmarkWithinTwenty) {
  test::DataFolder data;
  const GeoPos s85 = test::Offset(kLat, kLon, 8.5, 0), s95 = test::Offset(kLat, kLon, -9.5, 0);
  data.AddSummit("近山", "チカヤマ", 1200, s85.lat, s85.lon, 1);
  data.AddSummit("遠山", "トオヤマ", 1300, s95.lat, s95.lon, 2);
  const GeoPos p95 = test::Offset(kLat, kLon, 0, 9.5), p105 = test::Offset(kLat, kLon, 0, -10.5);
  // The village list is split into files by mesh code, so each line must go into the file of its
  // own position. MeshCodeOf takes the longitude first, the reverse of Offset.
  const QString placeFile = "50/" + MeshCodeOf(p95.lon, p95.lat).first + ".50";
  data.AppendLine(placeFile, QString("東村,ひがしむら,300,%1,%2,11").arg(p95.lat, 0, 'f', 6).arg(p95.lon, 0, 'f', 6));
  data.AppendLine("50/" + MeshCodeOf(p105.lon, p105.lat).first + ".50",
                  QString("西村,にしむら,300,%1,%2,11").arg(p105.lat, 0, 'f', 6).arg(p105.lon, 0, 'f', 6));
  const GeoPos hut = test::Offset(kLat, kLon, 2, 2);
  data.AppendLine("03/03.03", QString("小屋,こや,県,2000,%1,%2,81").arg(hut.lat, 0, 'f', 6).arg(hut.lon, 0, 'f', 6));
  // The bridge shares the position of the hut and differs in its last field, 86 against 81. Its
  // absence from the result is therefore due to that field and not to distance.
  data.AppendLine("03/03.03", QString("橋,はし,県,2000,%1,%2,86").arg(hut.lat, 0, 'f', 6).arg(hut.lon, 0, 'f', 6));
  data.AppendLine("03/150.03", QString("滝,たき,県,900,%1,%2,40").arg(hut.lat, 0, 'f', 6).arg(hut.lon, 0, 'f', 6));
  Landmark lm;
  const GeoPos l15 = test::Offset(kLat, kLon, 15, 0);
  lm.tokyoLat = static_cast<float>(l15.lat);
  lm.tokyoLon = static_cast<float>(l15.lon);
  lm.groundElev = 500;
  lm.height = 100;

  const NearbyNameList names = CollectNamesAround(data.paths(), kLat, kLon, lm);
  QStringList found;
  for (const NearbyName& n : names) found << n.name;
  // The order is part of the check: summit, hut, village, waterfall, and the landmark last, which
  // the uses of back() below rely on.
  EXPECT_EQ(found, QStringList({"近山", "小屋", "東村", "滝", "ランドマーク"}));
  EXPECT_EQ(names.back().nameClass, kLandmarkClass);
  // The landmark's elevation is that of its top: ground 500 plus height 100.
  EXPECT_FLOAT_EQ(names.back().elevation, 600);
  EXPECT_EQ(names.back().reading, QStringLiteral("-"));
  EXPECT_TRUE(names[3].reading.isEmpty());  // the points of 150.03 have no reading
  // Beyond 20 km the landmark is left out.
  const GeoPos l25 = test::Offset(kLat, kLon, 25, 0);
  lm.tokyoLat = static_cast<float>(l25.lat);
  lm.tokyoLon = static_cast<float>(l25.lon);
  // The four other names remain, so a landmark out of range does not disturb the rest.
  EXPECT_EQ(CollectNamesAround(data.paths(), kLat, kLon, lm).size(), 4u);
}

TEST(NearbyNamesTest, BoxNearAMeshCornerReadsEachFileOnce) {
  // 35°20′ N, 138° E is the corner of four first-level meshes.
  EXPECT_EQ(CornerMeshCodes(35 + 20.0f / 60, 138.0f).size(), 4);
  // Latitude 35.5° lies 10′ above the 35°20′ edge and longitude 138.5° half a degree from either
  // meridian. The corners share one mesh, and its code is returned once.
  EXPECT_EQ(CornerMeshCodes(35.5f, 138.5f).size(), 1);
}

// Names are sorted into folders by class: 1 and 6 under the summits, 12 under the huts, the
// landmark under the other places. The first summit's name ends before its "&", whereas the hut
// keeps its angle brackets in escaped form.
TEST(KmlTest, FullFormLinesFoldersAndEscaping) {
  KmlRequest r;
  r.viewLat = "35.36";
  r.viewLon = "138.73";
  r.heading = "45";
  r.range = "8000";
  NearbyNameList names = {
      {QStringLiteral("A&B山"), "", 35.3f, 138.7f, 1, 3000},
      {QStringLiteral("無印山"), "", 35.31f, 138.7f, 6, 1500},
      {QStringLiteral("<小屋>"), "", 35.32f, 138.7f, 12, 2000},
      {QStringLiteral("道標"), "", 35.33f, 138.7f, 9, 100},  // classes 8–10 are not written
      {QStringLiteral("ランドマーク"), "-", 35.34f, 138.7f, kLandmarkClass, 1100},
  };
  const QString icons = "/data/10/ya/";
  const QStringList lines = FullKmlLines(r, names, {}, icons);
  const QStringList head = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<kml xmlns=\"http://earth.google.com/kml/2.0\">",
      "<Folder><name>Tenbora by Hoshiya</name><open>1</open>",
      "<LookAt>",
      "\t<longitude>138.73</longitude>",
      "\t<latitude>35.36</latitude>",
      "\t<range>8000</range>",
      "  <heading>45</heading>",
      "  <tilt>60</tilt>",
      "</LookAt>",
      "  <Folder><name>指定ポイント</name>",
      "     <Placemark>",
      "         <Style><IconStyle><Icon><href>/data/10/ya/redicon.png</href></Icon></IconStyle></Style>",
      "         <Point><coordinates>138.73,35.36,0.0</coordinates></Point>",
      "    </Placemark>",
      "  </Folder>",
      "<Folder><name>山名</name>",
      "     <Placemark>",
      "         <name>A</name>",
      "         <Style><IconStyle><Icon><href>/data/10/ya/mt100.png</href></Icon></IconStyle></Style>",
  };
  // Has to be fatal, since the lines below read the entry just after the head.
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(lines.mid(0, head.size()), head);
  // The names hold Tokyo datum positions, so the expected coordinates are shifted first. KML puts
  // longitude before latitude; cutting to 9 and 8 characters leaves five decimals on each, as 138
  // has one digit more than 35.
  const GeoPos map = ShiftToMapDatum(35.3f, 138.7f).pos;
  EXPECT_EQ(lines[head.size()], "         <Point><coordinates>" + FormatGeneral(map.lon).left(9) + "," +
                                    FormatGeneral(map.lat).left(8) + ",3000</coordinates></Point>");
  EXPECT_EQ(lines.last(), "</Folder></kml>");
  QString written;
  ASSERT_TRUE(ParsesAsXml(lines, &written));
  // The marked point has no name entry because pointName was not set, and the class 9 signpost is
  // missing altogether.
  EXPECT_EQ(written, "Tenbora by Hoshiya|指定ポイント|山名|A|無印山|山小屋など|<小屋>|その他地名|ランドマーク|");
  EXPECT_TRUE(lines.join("\n").contains("mt0.png"));
  EXPECT_TRUE(lines.join("\n").contains("&lt;小屋&gt;"));
}

// Points at 0, 4.9, 5.0, 9.9 and 10.5 minutes give two marks, at 5.0 and 10.5. Exactly five
// minutes is enough, the start gets no mark, and a mark shows its point's own time in Japan:
// 10:10:30, not 10:10:00.
TEST(KmlTest, TrackWithTimeMarksEveryFiveMinutes) {
  KmlRequest r;
  r.viewLat = "35";
  r.viewLon = "138";
  const double t0 = 46000.0 + 1.0 / 24;  // 01:00 UTC, 10:00 in Japan
  auto minutes = [&](double m) { return t0 + m / (24 * 60); };
  const std::vector<KmlTrackPoint> track = {
      {35.0f, 138.0f, t0}, {35.001f, 138.0f, minutes(4.9)}, {35.002f, 138.0f, minutes(5.0)},
      {35.003f, 138.0f, minutes(9.9)}, {35.004f, 138.0f, minutes(10.5)}};
  const QStringList lines = FullKmlLines(r, {}, track, "/ya/");
  QString written;
  ASSERT_TRUE(ParsesAsXml(lines, &written));
  EXPECT_TRUE(written.endsWith("GPS軌跡|0|時間ポイント|10:05:00|10:10:30|")) << written.toStdString();
  EXPECT_TRUE(lines.contains("138," + FormatGeneral(35.002f) + ",0.0"));  // single values widened, not cut
  // One point: the line string with one tuple and no marks.
  const QStringList one = FullKmlLines(r, {}, {track[0]}, "/ya/");
  // ParsesAsXml appends, so the names of the first document must go before the second is read.
  written.clear();
  ASSERT_TRUE(ParsesAsXml(one, &written));
  EXPECT_TRUE(written.endsWith("GPS軌跡|0|時間ポイント|"));
}

// The short form is checked through the file as written, because the byte-order mark and the CR LF
// line ends are added on the way there.
TEST(KmlTest, ShortFormAndTheWrittenFile) {
  test::DataFolder data;
  KmlRequest r;
  r.viewLat = "35.5";
  r.viewLon = "138.5";
  r.pointName = "R&D山";
  QString error;
  ASSERT_TRUE(WriteShortKml(data.paths(), r, &error)) << error.toStdString();
  QFile f(data.paths().kmlFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml"));
  EXPECT_TRUE(bytes.contains("</LookAt>\r\n"));
  // The three bytes of the mark are skipped before decoding, and the empty part after a final line
  // end is dropped. The fixed line numbers below count from the XML declaration as 0.
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  EXPECT_EQ(lines[4], "\t<latitude>35.5</latitude>");
  // No range was set in the request, so 500 is the fallback.
  EXPECT_EQ(lines[6], "\t<range>500</range>");
  EXPECT_EQ(lines[12], "         <name>R&amp;D山</name>");
  QString written;
  EXPECT_TRUE(ParsesAsXml(lines, &written));
  r.pointName.clear();
  EXPECT_FALSE(ShortKmlLines(r, "/ya/").join("").contains("<name>R"));
}

// The <name> texts of a KML document, in order; *error set when it is not well-formed XML.
QStringList KmlNames(const QByteArray& document, QString* error) {
  // Parsing starts from bytes, so the mark and the declared encoding take part. Returning a list
  // keeps the texts apart even when one contains "|", which the joined string of ParsesAsXml could
  // not.
  QXmlStreamReader xml(document);
  QStringList names;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("name"))
      names << xml.readElementText();
  *error = xml.hasError() ? xml.errorString() : QString();
  // After an error the list holds the names read up to that place, so callers look at *error
  // first.
  return names;
}

// The same awkward texts travel through three places: hut names, one long point name made of all
// of them, and an icon folder whose quotes and brackets end up in the href. Parsing back must
// return each text whole.
TEST(KmlTest, HostileNamesAndTitlesParseAndReadBackWhole) {
  NearbyNameList names;
  for (const QString& name : test::HostileNames()) names.push_back({name, "", 35.32f, 138.7f, 12, 2000});  // huts keep "&"
  KmlRequest r;
  r.viewLat = "35.36";
  r.viewLon = "138.73";
  r.pointName = test::HostileNames().join(QString());
  const QString iconFolder = "/data/it's <&> \"ya\"/";
  QString error;
  const QStringList full = KmlNames(QByteArray("\xEF\xBB\xBF") + FullKmlLines(r, names, {}, iconFolder).join("\r\n").toUtf8(), &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QStringList shortForm = KmlNames(ShortKmlLines(r, iconFolder).join("\r\n").toUtf8(), &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // What XML can hold of each name: NUL and the other control characters but tab and line breaks
  // are left out, and a CR LF reads as one line break.
  auto held = [](QString name) {
    name.remove(QChar(0)).remove(QChar(7));
    // CR LF is replaced before a lone CR. The other way round, the pair would turn into two line
    // breaks instead of one.
    return name.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  };
  // Looks for membership and not for equal lists, because the folder titles are name elements too.
  for (const QString& name : test::HostileNames()) EXPECT_TRUE(full.contains(held(name))) << name.left(60).toStdString();
  EXPECT_TRUE(shortForm.contains(held(r.pointName)));
}

}  // namespace
}  // namespace tnb
