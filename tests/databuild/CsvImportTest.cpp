// The summit, place and municipality CSV importers.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "databuild/AtomicWrite.h"
#include "databuild/CsvImporter.h"
#include "geo/FieldSplitter.h"
#include "geo/GeoPos.h"
#include "geo/PlaceData.h"
#include "geo/TextFile.h"
#include "support/TestFolder.h"

using namespace tnb;
using namespace tnb::databuild;

namespace {

using test::kSummits;

// Imports small CSV texts into temporary data folders and reads the resulting name files back,
// through PlaceData where the layout allows and as raw lines or bytes elsewhere. Positions enter
// as WGS84 and are stored in the data datum, apart from the famous list, which keeps them as
// given. Importing into a folder that already has names merges the two, so several tests import a
// first CSV, alter or add something, and import a second. For refused input, the tests check that
// the message names the file and line, and that no name file was created or changed.
QString PathIn(const QTemporaryDir& d, const char* rel) { return d.path() + QLatin1Char('/') + QLatin1String(rel); }

// Imports the text as a CSV into an empty folder and expects a refusal naming the file, the line
// ("...:N:") and the reason, with nothing written; returns the message.
QString ExpectRefused(CsvList list, const QByteArray& text, const QString& where, const QString& why) {
  // A fresh folder for each call, so the later check that 03 does not exist cannot be upset by an
  // earlier case. The CSV lies beside it, not inside it.
  QTemporaryDir data;
  const QString csv = data.path() + QStringLiteral("/in.csv");
  test::WriteAll(csv, text);
  QString msg;
  try {
    ImportCsv(list, data.path(), csv);
    // Reached only if the import accepted the text. The message then stays empty, and the test
    // still goes on to check the folder.
    ADD_FAILURE() << "no error for " << why.toStdString();
  } catch (const DataBuildError& e) {
    msg = QString::fromUtf8(e.what());
    // The message has to open with the full path followed directly by the line, such as
    // "/in.csv:5:", so the reason cannot stand in front of the place.
    EXPECT_TRUE(msg.startsWith(csv + where)) << msg.toStdString();
    EXPECT_TRUE(msg.contains(why)) << msg.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(data.path() + QStringLiteral("/03"))) << "nothing written for " << why.toStdString();
  return msg;
}

}  // namespace

TEST(CsvImport, SummitsGoToTheirMeshFilesTheNationalAndTheFamousLists) {
  QTemporaryDir data;
  test::WriteAll(PathIn(data, "s.csv"), kSummits);
  const CsvImportReport r = ImportCsv(CsvList::Summits, data.path(), PathIn(data, "s.csv"));
  EXPECT_EQ(r.records, 3);
  // Tokyo-datum positions; each summit in the file of its own first-level mesh.
  const GeoPos fujiTokyo = ShiftToDataDatum(35.360833, 138.7275);
  // MeshCodeOf takes longitude first and returns the first-level mesh as the first of a pair.
  // Latitude 35.36 × 1.5 = 53.04 gives 53, and longitude 138.73 − 100 = 38.73 gives 38, together
  // 5338.
  const QString mesh = MeshCodeOf(static_cast<float>(fujiTokyo.lon), static_cast<float>(fujiTokyo.lat)).first;
  EXPECT_EQ(mesh, QStringLiteral("5338"));
  PlaceData places(data.path() + QStringLiteral("/03/"), data.path() + QStringLiteral("/50/"));
  const auto fuji = places.ReadPeakFile(mesh);
  ASSERT_EQ(fuji.size(), 2);  // 富士山 and 毛無山
  EXPECT_EQ(fuji[0].name, QStringLiteral("富士山"));
  EXPECT_EQ(fuji[0].reading, QStringLiteral("フジサン")) << "hiragana readings are stored in katakana";
  EXPECT_EQ(fuji[0].prefecture, QStringLiteral("山梨県"));
  EXPECT_EQ(fuji[0].kind, 1);
  EXPECT_DOUBLE_EQ(fuji[0].elevation, 3776);
  // The stored position is compared with the shifted one. The two datums lie hundreds of metres
  // apart, so a tolerance of 1e-6 degrees would expose a missing or doubled shift.
  EXPECT_NEAR(fuji[0].lat, fujiTokyo.lat, 1e-6);
  EXPECT_NEAR(fuji[0].lon, fujiTokyo.lon, 1e-6);
  EXPECT_EQ(places.ReadPeakFile(QStringLiteral("5239")).size(), 1);  // 大室山, quoted name
  // The national list holds the summits of the whole import, whichever mesh they fall in: two from
  // 5338 and one from 5239.
  EXPECT_EQ(PlaceData::ReadPeakList(data.path() + QStringLiteral("/03/1308.033")).size(), 3);
  // The famous list: classes 1–4 only, WGS84 positions, fields name, elevation, lat, lon, class.
  const QStringList famous = ReadTextLines(data.path() + QStringLiteral("/03/1230.03"));
  // Two of the three summits are in classes 1–4; the remaining one is left out of this list.
  ASSERT_EQ(famous.size(), 2);
  // The fields are read from index 1 here, unlike the zero-based split used for the
  // municipalities.
  const SplitFields f = FieldSplitter(famous[0]);
  EXPECT_EQ(f.at(1), QStringLiteral("富士山"));
  EXPECT_EQ(f.at(2), QStringLiteral("3776"));
  // These are the CSV's own numbers, unshifted, unlike those in the mesh file.
  EXPECT_NEAR(f.at(3).toDouble(), 35.360833, 1e-6);
  EXPECT_NEAR(f.at(4).toDouble(), 138.7275, 1e-6);
  EXPECT_EQ(f.at(5), QStringLiteral("1"));
}

TEST(CsvImport, ReimportReplacesSameNameAndPositionAndKeepsTheRest) {
  QTemporaryDir data;
  test::WriteAll(PathIn(data, "a.csv"), kSummits);
  ImportCsv(CsvList::Summits, data.path(), PathIn(data, "a.csv"));
  // 富士山 again at the same position with a new elevation; a new summit nearby.
  test::WriteAll(PathIn(data, "b.csv"),
                 "name,reading,prefecture,elevation,lat,lon,class\n"
                 "富士山,フジサン,静岡県,3775.5,35.360833,138.7275,1\n"
                 "宝永山,ホウエイザン,静岡県,2693,35.3486,138.7161,5\n");
  const CsvImportReport r = ImportCsv(CsvList::Summits, data.path(), PathIn(data, "b.csv"));
  // Only 富士山 matches in both name and position. Its new prefecture and elevation do not stop it
  // from counting as the same summit.
  EXPECT_EQ(r.replaced, 1);
  PlaceData places(data.path() + QStringLiteral("/03/"), data.path() + QStringLiteral("/50/"));
  const auto recs = places.ReadPeakFile(QStringLiteral("5338"));
  QStringList names;
  for (const auto& p : recs) names << p.name;
  // The replaced record does not keep its place: the old line is dropped and the CSV's records
  // follow the ones that were kept, so 富士山 now comes after 毛無山.
  EXPECT_EQ(names, (QStringList{"毛無山", "富士山", "宝永山"}));
  EXPECT_EQ(recs[1].prefecture, QStringLiteral("静岡県"));
  EXPECT_DOUBLE_EQ(recs[1].elevation, 3775.5);
  // Three summits before, one replaced and one added: 3 − 1 + 2 = 4.
  EXPECT_EQ(PlaceData::ReadPeakList(data.path() + QStringLiteral("/03/1308.033")).size(), 4);
  // Still two: 富士山 is replaced here as well, and 宝永山 has class 5, which is outside the famous
  // classes.
  EXPECT_EQ(ReadTextLines(data.path() + QStringLiteral("/03/1230.03")).size(), 2);
}

TEST(CsvImport, PlacesAndMunicipalitiesInTheirLayouts) {
  QTemporaryDir data;
  test::WriteAll(PathIn(data, "p.csv"),
                 "name,reading,elevation,lat,lon,kind\n"
                 "河口湖駅,かわぐちこえき,857,35.4983,138.7689,11\n"
                 "富士山頂上浅間大社奥宮,ふじさんちょうじょう,3710,35.3628,138.7310,12\n");
  ImportCsv(CsvList::Places, data.path(), PathIn(data, "p.csv"));
  PlaceData places(data.path() + QStringLiteral("/03/"), data.path() + QStringLiteral("/50/"));
  // Both kinds end up in the one place file of the mesh, in CSV order.
  const auto recs = places.ReadPlaceFile(QStringLiteral("5338"));
  ASSERT_EQ(recs.size(), 2);
  EXPECT_EQ(recs[0].reading, QStringLiteral("カワグチコエキ"));
  EXPECT_EQ(recs[0].kind, 11);
  EXPECT_EQ(recs[1].kind, 12);
  EXPECT_DOUBLE_EQ(recs[1].elevation, 3710);

  // CP932 input; an empty elevation stays empty.
  QByteArray cp932 = EncodeCp932(QStringLiteral("name,reading,prefecture,elevation,lat,lon\r\n富士吉田市,ふじよしだし,山梨県,,35.4875,138.8078\r\n"));
  test::WriteAll(PathIn(data, "m.csv"), cp932);
  ImportCsv(CsvList::Municipalities, data.path(), PathIn(data, "m.csv"));
  const QStringList lines = ReadTextLines(data.path() + QStringLiteral("/03/11.03"));
  ASSERT_EQ(lines.size(), 1);
  // The municipality file is plain comma-separated text without quoting. This is why a comma
  // inside a name has to be refused, as the table of bad input checks: it would push the later
  // fields along by one.
  const QStringList f = lines[0].split(QLatin1Char(','));
  ASSERT_EQ(f.size(), 6);
  EXPECT_EQ(f[0], QStringLiteral("富士吉田市"));
  EXPECT_EQ(f[1], QStringLiteral("フジヨシダシ"));
  EXPECT_EQ(f[2], QStringLiteral("山梨県"));
  // An unknown elevation has to stay an empty field; writing 0 would turn it into a height at sea
  // level.
  EXPECT_EQ(f[3], QString());
  const GeoPos t = ShiftToDataDatum(35.4875, 138.8078);
  EXPECT_NEAR(f[4].toDouble(), t.lat, 1e-6);
  EXPECT_NEAR(f[5].toDouble(), t.lon, 1e-6);
}

TEST(CsvImport, BadInputStopsWithFileAndLineAndWritesNothing) {
  struct Case {
    CsvList list;
    QByteArray text;
    QString where;  // expected "<file>:<line>:"
    QString why;
  } cases[] = {
      {CsvList::Summits, "name,reading,elevation,lat,lon,class\n", ":1:", "first line"},
      {CsvList::Summits, QByteArray(kSummits) + "北岳,キタダケ,山梨県,3193,35.67,abc,1\n", ":5:", "longitude"},
      {CsvList::Summits, QByteArray(kSummits).replace(",1\n", ",0\n"), ":2:", "class"},
      {CsvList::Summits, "name,reading,prefecture,elevation,lat,lon,class\n\n北岳,キタダケ,山梨県,3193,35.67,138.23\n", ":3:", "fields"},
      {CsvList::Summits, "name,reading,prefecture,elevation,lat,lon,class\n北岳,キタダケ,山梨県,3193,138.23,35.67,1\n", ":2:", "Japan"},
      {CsvList::Places, "name,reading,elevation,lat,lon,kind\n駅,エキ,10,35.5,138.7,100\n", ":2:", "kind"},
      {CsvList::Places, "name,reading,elevation,lat,lon,kind\n,エキ,10,35.5,138.7,11\n", ":2:", "name"},
      {CsvList::Municipalities, "name,reading,prefecture,elevation,lat,lon\n\"市,町\",シ,県,,35.5,138.7\n", ":2:", "comma"},
  };
  for (const auto& c : cases) {
    const QString msg = ExpectRefused(c.list, c.text, c.where, c.why);
    // The message must fit on one line, since the command line prints failures that way.
    EXPECT_FALSE(msg.contains(QLatin1Char('\n')));
  }
}

TEST(CsvImport, MixedEncodingsUndecodableTextAndControlCharactersAreRefusedWithTheirLine) {
  // Valid CP932 whose Japanese bytes are not valid UTF-8. Put next to UTF-8 lines, it makes a file
  // that no single encoding can decode.
  const QByteArray cp932Line = EncodeCp932(QStringLiteral("北岳,きただけ,山梨県,3193,35.674,138.238,1\n"));
  // The expected line is the first one that breaks with what came before: the CP932 line after
  // UTF-8 text, or the UTF-8 line after CP932 text. Where two lines are undecodable, the earlier
  // one is named. The zero byte is appended as a char because a string literal would end there.
  struct Case {
    CsvList list;
    QByteArray text;
    QString where;
    QString why;
  } cases[] = {
      // UTF-8 but for one CP932 line: the CP932 line is named.
      {CsvList::Summits, QByteArray(kSummits) + cp932Line, ":5:", "mixed"},
      // CP932 first, then a UTF-8 line.
      {CsvList::Summits, "name,reading,prefecture,elevation,lat,lon,class\n" + cp932Line +
                             QStringLiteral("富士山,ふじさん,山梨県,3776,35.360833,138.7275,1\n").toUtf8(), ":3:", "mixed"},
      // A line that is neither (a CP932 lead byte at the end of the line).
      {CsvList::Summits, QByteArray(kSummits) + "\x96\x6b\x81,x,y,100,35.5,138.5,9\n" + "a,\x81\n", ":5:", "neither UTF-8 nor CP932"},
      {CsvList::Summits, "name,reading,prefecture,elevation,lat,lon,class\nA\tB,x,y,100,35.5,138.5,9\n", ":2:", "control character"},
      {CsvList::Places, QByteArray("name,reading,elevation,lat,lon,kind\n駅,エ") + '\0' + "キ,10,35.5,138.7,11\n", ":2:", "control character"},
      {CsvList::Municipalities, "name,reading,prefecture,elevation,lat,lon\n市,シ,\x1b[31m県,,35.5,138.7\n", ":2:", "control character"},
  };
  for (const auto& c : cases) ExpectRefused(c.list, c.text, c.where, c.why);
}

TEST(CsvImport, ANameFileWithOneCp932LineKeepsEveryNameWhenRewritten) {
  QTemporaryDir data;
  test::WriteAll(PathIn(data, "a.csv"), kSummits);
  ImportCsv(CsvList::Summits, data.path(), PathIn(data, "a.csv"));
  const QString meshFile = PathIn(data, "03/5338.033");
  // Someone appended a line in CP932 to the UTF-8 file.
  QByteArray bytes = test::ReadAll(meshFile);
  // Appended as raw bytes, so the file now holds two encodings, which a reader that picks one
  // encoding for the whole file would garble.
  bytes += EncodeCp932(QStringLiteral("竜ヶ岳,リュウガタケ,山梨県,1485,35.4366,138.5975,9\r\n"));
  test::WriteAll(meshFile, bytes);
  test::WriteAll(PathIn(data, "b.csv"), "name,reading,prefecture,elevation,lat,lon,class\n"
                                         "宝永山,ホウエイザン,静岡県,2693,35.3486,138.7161,5\n");
  // 宝永山 lies in the same mesh 5338, so this import has to read the mixed file and write it out
  // again.
  ImportCsv(CsvList::Summits, data.path(), PathIn(data, "b.csv"));
  PlaceData places(PathIn(data, "03"), PathIn(data, "50"));
  QStringList names;
  for (const auto& p : places.ReadPeakFile(QStringLiteral("5338"))) names << p.name;
  EXPECT_EQ(names, (QStringList{"富士山", "毛無山", "竜ヶ岳", "宝永山"}));
  const QByteArray rewritten = test::ReadAll(meshFile);
  // These three bytes are U+FFFD in UTF-8, the mark a decoder leaves where it could not read the
  // input. Finding it would mean a name had been lost in the rewrite.
  EXPECT_FALSE(rewritten.contains("\xEF\xBF\xBD")) << "no replacement characters";
  EXPECT_TRUE(rewritten.contains(QStringLiteral("竜ヶ岳").toUtf8())) << "the file is UTF-8 throughout now";
}

TEST(CsvImport, ANameFileThatDoesNotDecodeIsNotRewrittenAndTheImportStops) {
  QTemporaryDir data;
  test::WriteAll(PathIn(data, "a.csv"), kSummits);
  ImportCsv(CsvList::Summits, data.path(), PathIn(data, "a.csv"));
  const QString meshFile = PathIn(data, "03/5338.033");
  QByteArray bytes = test::ReadAll(meshFile);
  bytes += "\x96\x6b\xff,x,y,1,35.43,138.59,9\r\n";  // 0xFF is neither UTF-8 nor CP932
  test::WriteAll(meshFile, bytes);
  // Taken before the second import, to show later that a different file of the same import stayed
  // as it was too.
  const QByteArray national = test::Sha1(PathIn(data, "03/1308.033"));
  test::WriteAll(PathIn(data, "b.csv"), "name,reading,prefecture,elevation,lat,lon,class\n"
                                         "宝永山,ホウエイザン,静岡県,2693,35.3486,138.7161,5\n");
  try {
    ImportCsv(CsvList::Summits, data.path(), PathIn(data, "b.csv"));
    ADD_FAILURE() << "a name file that does not decode was rewritten";
  } catch (const DataBuildError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(meshFile + QStringLiteral(":3: neither UTF-8 nor CP932"))) << e.what();
  }
  EXPECT_EQ(test::ReadAll(meshFile), bytes);
  // The mesh file and the national list belong to one import, so existing files have to be read
  // and checked before the first of them is replaced. Writing one at a time as they are read could
  // leave the two in disagreement.
  EXPECT_EQ(test::Sha1(PathIn(data, "03/1308.033")), national) << "no file of the import was written";
}

TEST(CsvImport, AMissingDataFolderStopsTheImportAndIsNotCreated) {
  QTemporaryDir tmp;
  test::WriteAll(PathIn(tmp, "s.csv"), kSummits);
  const QString typo = PathIn(tmp, "TNB_DATX");
  for (CsvList list : {CsvList::Summits, CsvList::Places, CsvList::Municipalities}) {
    try {
      // The summit CSV is passed for the other lists too, although its header does not suit them.
      // The folder must therefore be checked before the CSV's contents, or the message would be
      // about the first line.
      ImportCsv(list, typo, PathIn(tmp, "s.csv"));
      ADD_FAILURE() << "no error for a missing data folder";
    } catch (const DataBuildError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(typo + QStringLiteral(": no such data folder"))) << e.what();
    }
    // Creating the folder would hide a mistyped path and put the names where nobody looks for
    // them.
    EXPECT_FALSE(QFileInfo::exists(typo));
  }
}

TEST(CsvImport, HiraganaBecomesKatakana) {
  EXPECT_EQ(HiraganaToKatakana(QStringLiteral("ふじさん")), QStringLiteral("フジサン"));
  // Covers a small kana, the voiced ゔ and the iteration mark ゝ. Each lies 0x60 below its katakana
  // partner in Unicode, for example U+3094 and U+30F4.
  EXPECT_EQ(HiraganaToKatakana(QStringLiteral("ぢゃゔゝ")), QStringLiteral("ヂャヴヽ"));
  // Text that is already katakana, kanji or ASCII has to come through unchanged.
  EXPECT_EQ(HiraganaToKatakana(QStringLiteral("キタ岳 abc")), QStringLiteral("キタ岳 abc"));
}
