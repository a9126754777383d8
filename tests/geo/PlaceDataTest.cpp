// Summit and place-name files and the nearest-summit lookup.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

#include "geo/GeoPos.h"
#include "geo/PlaceData.h"
#include "geo/TextFile.h"

namespace tnb {
namespace {

// Each test writes small summit or place files into its own temporary folder and reads them back
// through PlaceData. The mesh code at the front of the file name (5338.033, 5338.50) links a file
// to a position, so a test that looks up a summit must write the file that its query point maps
// to. Writing comes first, then a fresh Data() object does the reading, which lets one test
// rewrite a file and ask again. The tests fix which lines count as records, how odd fields are
// read, and how far and in which file a summit is looked for.
class PlaceDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The writer fails when the folder is missing, so both folders must exist before the first
    // Write().
    QDir(dir_.path()).mkpath("03");
    QDir(dir_.path()).mkpath("50");
    // The closing slash matters: file names are appended to these strings directly.
    summits_ = dir_.path() + "/03/";
    places_ = dir_.path() + "/50/";
  }
  // A failed ASSERT leaves just this helper; the failure is recorded, but the calling test runs
  // on.
  void Write(const QString& path, const QString& text, bool cp932 = false) {
    ASSERT_TRUE(WriteTextFileAtomically(path, cp932 ? EncodeCp932(text) : text.toUtf8()));
  }
  PlaceData Data() const { return PlaceData(summits_, places_); }

  QTemporaryDir dir_;
  QString summits_, places_;
};

TEST_F(PlaceDataTest, ReadsSummitRecordsInFileOrderAndSkipsUnreadableLines) {
  // Three of the seven lines are records. The header and "12a" fail as numbers, the short line has
  // four fields, and fields after the seventh are ignored.
  Write(summits_ + "5338.033",
        "富士山,ふじさん,静岡県・山梨県,3776,35.360556,138.727778,1\r\n"
        "\r\n"
        "name,reading,prefecture,elevation,lat,lon,class\r\n"  // a header line
        "毛無山,けなしやま,,1964,35.41, 138.55 ,4\r\n"          // empty field reads 0, blanks trimmed
        "壊れた行,x,y,12a,35.4,138.5,5\r\n"
        "短い行,x,y,100\r\n"
        "天子ヶ岳,てんしがたけ,静岡県,1330,35.33,138.55,5,extra,fields\r\n",
        /*cp932=*/true);
  const QVector<PeakRecord> peaks = Data().ReadPeakFile("5338");
  ASSERT_EQ(peaks.size(), 3);
  EXPECT_EQ(peaks[0].name, "富士山");
  EXPECT_EQ(peaks[0].reading, "ふじさん");
  EXPECT_EQ(peaks[0].prefecture, "静岡県・山梨県");
  EXPECT_DOUBLE_EQ(peaks[0].elevation, 3776);
  EXPECT_DOUBLE_EQ(peaks[0].lat, 35.360556);
  EXPECT_DOUBLE_EQ(peaks[0].lon, 138.727778);
  EXPECT_EQ(peaks[0].kind, 1);
  // The raw line is kept without its CR LF.
  EXPECT_EQ(peaks[0].line, "富士山,ふじさん,静岡県・山梨県,3776,35.360556,138.727778,1");
  EXPECT_EQ(peaks[1].prefecture, "0");
  EXPECT_DOUBLE_EQ(peaks[1].lon, 138.55);
  EXPECT_EQ(peaks[2].name, "天子ヶ岳");
  EXPECT_TRUE(Data().ReadPeakFile("5339").isEmpty());  // no file: no records
}

TEST_F(PlaceDataTest, ControlCharactersAreDroppedAndAbsurdRecordsSkipped) {
  // The NUL is joined on as a QChar because inside the literal it would end the text. 1e300 parses
  // as a valid double, so those lines are dropped for their range, not their syntax; -90.5 lies
  // just past the pole.
  Write(summits_ + "5338.033",
        QString("富\t士山,ふ") + QChar(0) + "じさん,静岡県\x1b,3776,35.360556,138.727778,1\r\n"
        "緯度,x,y,100,1e300,138.5,9\r\n"
        "経度,x,y,100,35.4,-1e300,9\r\n"
        "標高,x,y,1e300,35.4,138.5,9\r\n"
        "南極,x,y,100,-90.5,138.5,9\r\n"
        "毛無山,けなしやま,,1964,35.41,138.55,4\r\n");
  const auto recs = Data().ReadPeakFile("5338");
  ASSERT_EQ(recs.size(), 2);
  EXPECT_EQ(recs[0].name, "富士山");
  EXPECT_EQ(recs[0].reading, "ふじさん");
  EXPECT_EQ(recs[0].prefecture, "静岡県");
  EXPECT_EQ(recs[1].name, "毛無山");
  Write(places_ + "5338.50", QString("河口湖\t駅,エキ,857,35.49,138.76,11\r\n駅,エキ,857,1e300,138.76,11\r\n"));
  const auto places = Data().ReadPlaceFile("5338");
  ASSERT_EQ(places.size(), 1);
  EXPECT_EQ(places[0].name, "河口湖駅");
}

TEST_F(PlaceDataTest, ReadsPlaceNamesKeepingNegativeElevations) {
  // Place lines have six fields, with no prefecture. The last line fails on its final field alone.
  Write(places_ + "5339.50",
        "東京駅,とうきょうえき,3,35.681,139.767,11\n"
        "東京湾,とうきょうわん,-5,35.5,139.8,91\n"
        "bad,x,1,2,3,kind\n");
  const QVector<PlaceNameRecord> places = Data().ReadPlaceFile("5339");
  ASSERT_EQ(places.size(), 2);
  EXPECT_EQ(places[0].kind, 11);
  EXPECT_EQ(places[1].name, "東京湾");
  EXPECT_DOUBLE_EQ(places[1].elevation, -5);
  EXPECT_EQ(places[1].kind, 91);
}

TEST_F(PlaceDataTest, ReadsPointListsInTheSummitLayout) {
  Write(summits_ + "03.03", "展望台,,0,850,35.1,138.9,80\r\n灯台,,0,20,34.9,139.1,76\r\n");
  // A point list is named by its full path, with no mesh code involved.
  const QVector<PeakRecord> list = PlaceData::ReadPeakList(summits_ + "03.03");
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].reading, "0");
  EXPECT_EQ(list[0].kind, 80);
  EXPECT_EQ(list[1].kind, 76);
  EXPECT_TRUE(PlaceData::ReadPeakList(summits_ + "150.03").isEmpty());
}

TEST_F(PlaceDataTest, NearestSummitWithinHalfAKilometreStrictly) {
  {
    // Exactly 0.5 km needs a latitude difference that the formula turns into 0.5 without
    // rounding; near the equator every small difference is representable, so one exists there.
    const auto distance = [](double dLat) { return std::sqrt(dLat * dLat + 0.0 * 0.0) * 60 * 1.852; };
    // The start is about 0.0045°. The loop then moves one representable double at a time towards a
    // product of exactly 0.5, and the assertion after it catches a search that ran out of steps.
    double d = 0.5 / (60 * 1.852);
    for (int k = 0; k < 400 && distance(d) != 0.5; ++k) d = std::nextafter(d, distance(d) < 0.5 ? 1.0 : 0.0);
    ASSERT_EQ(distance(d), 0.5);
    const QString code = MeshCodeOf(138.5f, 0.0f).first;  // "038"
    // Seventeen significant digits bring a double back unchanged from text; fewer could move the
    // summit off the exact limit.
    Write(summits_ + code + ".033", "縁の山,,,1000," + QString::number(d, 'g', 17) + ",138.5,5\n");
    EXPECT_FALSE(Data().NearestSummit(138.5, 0.0).has_value());
    EXPECT_TRUE(Data().NearestSummit(138.5, 1e-6).has_value());  // 0.1 m nearer
  }
  const double lat = 35.5, lon = 138.5;  // mesh 5338
  // 0.005° east counts as 0.556 km (no correction for latitude): outside.
  Write(summits_ + "5338.033", "東の山,,,1000,35.5,138.505,5\n");
  // With a cosine correction the distance would be about 0.45 km and the summit would be found, so
  // this pins the uncorrected formula.
  EXPECT_FALSE(Data().NearestSummit(lon, lat).has_value());

  // The nearest summit stands between two others, so taking the first or the last one in range
  // would fail.
  Write(summits_ + "5338.033",
        "遠い山,,,900,35.503,138.5,5\n"
        "その場の山,そのばのやま,山梨県,1200,35.5,138.5,3\n"
        "近い山,,,1100,35.501,138.5,5\n");
  auto hit = Data().NearestSummit(lon, lat);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->peak.name, "その場の山");
  EXPECT_EQ(hit->distanceKm, 0.0);
  EXPECT_EQ(hit->peak.kind, 3);
  EXPECT_EQ(hit->peak.line, "その場の山,そのばのやま,山梨県,1200,35.5,138.5,3");

  hit = Data().NearestSummit(lon, 35.5015);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->peak.name, "近い山");  // 0.0005° away; the other two 0.0015°
  EXPECT_NEAR(hit->distanceKm, 0.0005 * 60 * 1.852, 1e-9);
}

TEST_F(PlaceDataTest, OnlyThePointsOwnFirstLevelFileIsSearched) {
  // A summit 0.1 km north of the line 35°20′ (P 53) is not found from just south of it (P 52).
  const double line = 106.0 / 3.0;
  // Summit and query point are 0.001° apart, about 0.11 km and well within the limit, so distance
  // cannot explain the missing hit.
  Write(summits_ + "5338.033", "北の山,,,800," + QString::number(line + 0.0009, 'g', 17) + ",138.5,5\n");
  const double south = line - 0.0001;
  // Confirms that rounding to float has not carried the point over the border, which would make
  // the next checks meaningless.
  EXPECT_EQ(MeshCodeOf(138.5f, static_cast<float>(south)).first, "5238");
  EXPECT_FALSE(Data().NearestSummit(138.5, south).has_value());
  EXPECT_FALSE(Data().HasSummitFile(138.5, south));
  EXPECT_TRUE(Data().HasSummitFile(138.5, line + 0.001));
  EXPECT_TRUE(Data().NearestSummit(138.5, line + 0.0005).has_value());
}

}  // namespace
}  // namespace tnb
