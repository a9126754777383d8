// Summit and municipality search: filters, list lines, result texts and the dialog's flow.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "search/SearchDialog.h"
#include "search/SummitSearch.h"

namespace tnb {
namespace {

// The full-width space that pads the columns of the result list; a normal space would not match.
const QString kIdeo = QString(QChar(0x3000));
QString Ideo(int n) { return QString(n, QChar(0x3000)); }

// Writes a small summit list and a small municipality list for each test. A row holds name,
// reading, prefecture, elevation, latitude and longitude, and for summits a class number. Both the
// scan functions and the dialog take the paths of these files.
class SearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    summits_ = dir_.filePath("1308.033");
    towns_ = dir_.filePath("11.03");
    // The rows sit on the limits under test: elevations 2899, 2900, 3000 and 3001, classes 1 to 5,
    // a name of 14 characters and a last row with no class.
    Write(summits_,
          "富士山,フジサン,静岡県,3776,35.3606,138.7274,1\r\n"
          "北岳,キタダケ,山梨県,3193,35.6744,138.2386,1\r\n"
          "低山A,テイザンエー,長野県,2899,36.0,138.0,5\r\n"
          "境界山,キョウカイサン,長野県,2900,36.1,138.1,2\r\n"
          "三千山,サンゼンザン,長野県,3000,36.2,138.2,3\r\n"
          "高山B,コウザンビー,長野県,3001,36.3,138.3,4\r\n"
          "とても長い名前の山岳名称です,ナガイナマエノヤマ,岐阜県,1500,35.9,137.5,4\r\n"
          "無区分山,ムクブンサン,岐阜県,1200,35.8,137.4\r\n");
    Write(towns_,
          "甲府市,コウフシ,山梨県,,35.6621,138.5683\r\n"
          "富士吉田市,フジヨシダシ,山梨県,809,35.4875,138.8076\r\n"
          "静岡市,シズオカシ,静岡県,14,34.9756,138.3828\r\n");
  }
  // The file is opened without text mode, so the CR LF line ends reach the disk unchanged.
  static void Write(const QString& path, const char* text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(text));
  }
  // Hits are whole rows of the list; the first field is enough to tell them apart.
  QStringList Names(const SearchResult& r) {
    QStringList out;
    for (const QString& l : r.hits) out << l.section(',', 0, 0);
    return out;
  }
  QTemporaryDir dir_;
  QString summits_, towns_;
};

// A field that is present but empty reads as 0, while one the line does not reach stays an empty
// text. Six fields are given here, so index 3 is 0 and index 6 is empty. A closing comma counts as
// opening one more empty field.
TEST(SearchLine, SplitterFillsNineFieldsAndReadsEmptyAsZero) {
  const QStringList f = SplitSearchLine("甲府市, コウフシ ,山梨県,,35.66,138.56");
  ASSERT_EQ(f.size(), 9);
  EXPECT_EQ(f[1], "コウフシ");
  EXPECT_EQ(f[3], "0");
  EXPECT_EQ(f[5], "138.56");
  EXPECT_EQ(f[6], "");
  EXPECT_EQ(SplitSearchLine("a,b,")[2], "0");
}

TEST(SearchLine, SplitterDropsControlCharactersAndTakesAMillionCommasInOnePass) {
  // A tab, a null character and an escape character sit inside the fields; they vanish and the
  // text around them closes up.
  const QStringList f = SplitSearchLine(QString("北\t岳,キタ") + QChar(0) + QString("ダケ,山梨県\x1b, 3193 ,35.67,138.23,1"));
  EXPECT_EQ(f[0], "北岳");
  EXPECT_EQ(f[1], "キタダケ");
  EXPECT_EQ(f[2], "山梨県");
  EXPECT_EQ(f[3], "3193");
  // Each field used to copy the rest of the line: a line of 10^6 commas froze the dialog.
  const QStringList many = SplitSearchLine("a" + QString(1000000, QLatin1Char(',')) + "z");
  // Nine is the least number of fields, not a limit: a million commas give a million and one.
  ASSERT_EQ(many.size(), 1000001);
  EXPECT_EQ(many[0], "a");
  EXPECT_EQ(many[1], "0");
  EXPECT_EQ(many.last(), "z");
}

// Outer spaces are trimmed, and characters that are not hiragana pass through unchanged.
TEST(SearchLine, HiraganaBecomesKatakana) {
  EXPECT_EQ(ToKatakana(" ふじさん "), "フジサン");
  EXPECT_EQ(ToKatakana("きたダケ岳"), "キタダケ岳");
}

TEST_F(SearchFixture, ElevationBandsIncludeBothEndsAndTopBandRunsToFourThousand) {
  struct Case {
    const char* band;
    QStringList names;
  } cases[] = {
      {"2900m - 2999m", {"境界山", "三千山"}},
      {"2800m - 2899m", {"低山A", "境界山"}},
      {"3000m以上", {"富士山", "北岳", "三千山", "高山B"}},
  };
  for (const Case& c : cases) {
    SearchSettings s;
    s.SetBand(c.band);
    EXPECT_EQ(Names(ScanSummits(summits_, s)), c.names) << c.band;
  }
  SearchSettings s;
  s.SetBand("3000m以上");
  EXPECT_FLOAT_EQ(s.lower, 3000);
  EXPECT_FLOAT_EQ(s.upper, 4000);
}

// A class item is an upper limit on the class number: 1, then 2, then 4 for the last item, which
// leaves out class 5. A summit without a class is left out too and does not pass as class 0.
TEST_F(SearchFixture, ClassLimitsAndMissingClass) {
  struct Case {
    const char* item;
    QStringList names;
  } cases[] = {
      {"100名山", {"富士山", "北岳"}},
      {"200名山", {"富士山", "北岳", "境界山"}},
      {"1003 山以上", {"富士山", "北岳", "境界山", "三千山", "高山B", "とても長い名前の山岳名称です"}},
  };
  for (const Case& c : cases) {
    SearchSettings s;
    s.SetClass(c.item);
    EXPECT_EQ(Names(ScanSummits(summits_, s)), c.names) << c.item;
  }
}

TEST_F(SearchFixture, TextInHiraganaFindsKatakanaReadingAndPrefectureIsExact) {
  SearchSettings s;
  // The text becomes フジ and is found in the reading フジサン; the name itself is in kanji.
  s.SetText("ふじ");
  EXPECT_EQ(Names(ScanSummits(summits_, s)), QStringList{"富士山"});
  SearchSettings p;
  p.prefectureOn = true;
  p.prefecture = "岐阜県";
  EXPECT_EQ(Names(ScanSummits(summits_, p)), (QStringList{"とても長い名前の山岳名称です", "無区分山"}));
  // Part of a prefecture name is not enough, unlike the search text.
  p.prefecture = "岐阜";
  EXPECT_TRUE(ScanSummits(summits_, p).hits.isEmpty());
}

// The conditions are combined, so a summit must meet all four. The condition line names them in a
// fixed order, whatever order they were set in.
TEST_F(SearchFixture, ListLinesCountAndConditionTexts) {
  SearchSettings s;
  s.SetBand("3000m以上");
  s.prefectureOn = true;
  s.prefecture = "静岡県";
  s.SetText("富士");
  s.SetClass("100名山");
  const SearchResult r = ScanSummits(summits_, s);
  ASSERT_EQ(r.hits.size(), 1);
  EXPECT_EQ(r.hits[0], "富士山,フジサン,静岡県,3776,35.3606,138.7274,1");
  // Columns have fixed widths in characters: name 10 (3 + 7 spaces), reading 15 (4 + 11) and
  // prefecture 6 (3 + 3).
  EXPECT_EQ(r.listLines[0], "富士山" + Ideo(7) + "フジサン" + Ideo(11) + " 3776m    " + "静岡県" + Ideo(3) + "100名山");
  EXPECT_EQ(r.countText, "1 個の山が検出されました。");
  EXPECT_EQ(r.conditionText, "   （検索条件：　標高= 3000m以上   /府県= 静岡県   /文字= 富士  / 100名山以上 )");

  SearchSettings longName;
  longName.SetText("長い名前");
  const SearchResult l = ScanSummits(summits_, longName);
  ASSERT_EQ(l.hits.size(), 1);
  // A name longer than its column is cut to 10 characters, so that the reading still starts at the
  // eleventh.
  EXPECT_EQ(l.listLines[0].left(10), "とても長い名前の山岳");
  EXPECT_EQ(l.listLines[0].mid(10, 15), "ナガイナマエノヤマ" + Ideo(6));
  EXPECT_EQ(l.listLines[0].right(11), "岐阜県" + Ideo(3) + "1003山");
  // Only the list line is cut; the hit keeps the full name.
  EXPECT_TRUE(l.hits[0].startsWith("とても長い名前の山岳名称です,"));

  SearchSettings none;
  none.SetText("ない山");
  const SearchResult n = ScanSummits(summits_, none);
  // No hits gives a sentence of its own instead of a count of 0.
  EXPECT_EQ(n.countText, "条件に合致するデータはありませんでした。");
  EXPECT_EQ(n.conditionText, "   （検索条件：　   /文字= ない山 )");
}

// A list that cannot be found counts as an empty one.
TEST_F(SearchFixture, MissingListGivesEmptyResult) {
  SearchSettings s;
  s.SetText("富士");
  EXPECT_TRUE(ScanSummits(dir_.filePath("none.033"), s).hits.isEmpty());
}

TEST_F(SearchFixture, MunicipalitiesByTextAndPrefecture) {
  SearchSettings s;
  s.SetText("ふじ");
  SearchResult r = ScanMunicipalities(towns_, s);
  ASSERT_EQ(r.hits.size(), 1);
  // Town lines pad names and readings to the same widths as summit lines but show neither
  // elevation nor class.
  EXPECT_EQ(r.listLines[0], "富士吉田市" + Ideo(5) + "フジヨシダシ" + Ideo(9) + "山梨県" + Ideo(3));
  EXPECT_EQ(r.countText, "1 の市町村が検出されました。");
  SearchSettings p;
  p.prefectureOn = true;
  p.prefecture = "山梨県";
  EXPECT_EQ(ScanMunicipalities(towns_, p).hits.size(), 2);
}

// Follows one user through the dialog: searches that lack a condition, a search with one hit, then
// the choice of that hit. The steps build on each other, since the messages pile up and the ticked
// boxes stay set.
TEST_F(SearchFixture, DialogFlowMessagesAndSelection) {
  SearchDialog dialog(summits_, towns_);
  QStringList messages;
  dialog.SetMessageSink([&](const QString& m) { messages << m; });
  dialog.SetMode(1);
  dialog.Reset();
  EXPECT_EQ(dialog.windowTitle(), "山岳の検索");
  // The dialog opens small and grows to 700 by 500 once there are results to show.
  EXPECT_EQ(dialog.size(), QSize(274, 230));

  dialog.RunSearch();
  EXPECT_EQ(messages, QStringList{"いずれかの検索条件を設定してください。"});

  dialog.nameCheck_->setChecked(true);
  dialog.RunSearch();
  // Ticking the name box without typing a text gives two messages: the text is missing, the box is
  // unticked again, and then no condition is left. The first entry is skipped because it comes
  // from the search before.
  EXPECT_EQ(messages.mid(1), (QStringList{"検索すべき文字が入力されていません", "いずれかの検索条件を設定してください。"}));
  EXPECT_FALSE(dialog.nameCheck_->isChecked());

  dialog.elevationCheck_->setChecked(true);
  dialog.elevationBandCombo_->setCurrentText("3000m以上");
  dialog.prefectureCheck_->setChecked(true);
  dialog.prefectureCombo_->setCurrentText("山梨県");
  // Emptied so that the next check sees only the messages of the coming search.
  messages.clear();
  dialog.RunSearch();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(dialog.size(), QSize(700, 500));
  ASSERT_EQ(dialog.resultList_->count(), 1);
  EXPECT_EQ(dialog.countLabel_->text(), "1 個の山が検出されました。");
  EXPECT_EQ(dialog.conditionLabel_->text(), "   （検索条件：　標高= 3000m以上   /府県= 山梨県 )");

  dialog.ShowSelectionOnMap();
  // Without a selected row the dialog only reports it.
  EXPECT_EQ(messages, QStringList{"アイテムが選択されていません"});
  dialog.resultList_->setCurrentRow(0);
  EXPECT_EQ(dialog.selectedItemEdit_->text(), "北岳" + kIdeo);
  dialog.ShowSelectionOnMap();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The caller gets the row as it stands in the file, with the coordinates that the list line does
  // not show.
  EXPECT_EQ(dialog.selectedRecord(), "北岳,キタダケ,山梨県,3193,35.6744,138.2386,1");
}

// Mode 2 hides the summit conditions and moves the name box up, which makes the window 62 pixels
// lower than in mode 1.
TEST_F(SearchFixture, DialogMunicipalityModeLayout) {
  SearchDialog dialog(summits_, towns_);
  dialog.SetMode(2);
  dialog.Reset();
  EXPECT_EQ(dialog.windowTitle(), "市町村の検索");
  EXPECT_EQ(dialog.size(), QSize(274, 168));
  EXPECT_EQ(dialog.nameCheck_->text(), "市町村名");
  EXPECT_TRUE(dialog.elevationCheck_->isHidden());
  EXPECT_EQ(dialog.nameCheck_->y(), 59);
  dialog.nameCheck_->setChecked(true);
  // The typed hiragana matches the reading シズオカシ here as well.
  dialog.nameEdit_->setText("しずおか");
  dialog.RunSearch();
  ASSERT_EQ(dialog.resultList_->count(), 1);
  EXPECT_EQ(dialog.countLabel_->text(), "1 の市町村が検出されました。");
  // The condition line is for summits only, so it stays hidden even after a search.
  EXPECT_TRUE(dialog.conditionLabel_->isHidden());
}

// A label left to detect its format would take the typed tags for markup and show a bold
// character. The text alone would not reveal this, so the format is checked as well.
TEST_F(SearchFixture, TypedTextIsShownAsTypedInTheConditionLine) {
  SearchDialog dialog(summits_, towns_);
  dialog.SetMessageSink([](const QString&) {});
  dialog.SetMode(1);
  dialog.Reset();
  dialog.nameCheck_->setChecked(true);
  dialog.nameEdit_->setText("<b>岳</b>");
  dialog.RunSearch();
  EXPECT_EQ(dialog.conditionLabel_->text(), "   （検索条件：　   /文字= <b>岳</b> )");
  EXPECT_EQ(dialog.conditionLabel_->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace tnb
