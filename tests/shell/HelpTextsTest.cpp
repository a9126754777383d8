/*
 * Checks the line structure and wording of help texts and hints. One table gives the line count
 * and the outer lines of seven texts; a few inner lines of two of them are then compared by index,
 * which the count check before it makes safe to do.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "shell/HelpTexts.h"

using namespace tnb;

TEST(HelpTexts, LinesAreJoinedWithLineBreaksAndBlankLinesKept) {
  struct Case { QString text; int lines; const char* first; const char* last; };
  const Case cases[] = {
      {ZoomUpHelpText(), 12, "", "■  ご希望の描画領域で右クリックすると詳細描画を開始します。"},
      {SunMoonHintText(), 1, "左クリックで太陽、右クリックで月の位置を指定します", "左クリックで太陽、右クリックで月の位置を指定します"},
      {GpsButtonHint(), 3, "GPXデータから地図に軌跡を描画", "撮影位置を地図上に描画"},
      {LandmarkButtonHint(), 4, "地図をクリックして目印の位置を指定し", "（右クリックでランドマーク消去）"},
      {PanoramaHelpText(), 19, "・ 山名、地名が表示中に右クリックして下記を選択", " ・画面下部の方位スケールにマウス移動⇒Ctrlで方位線入り地図表示"},
      {CameraHelpText(), 13, "・左ボタンでドラッグして表示範囲を上下左右移動", " ・画面下部の方位スケールにマウス移動⇒Ctrlで方位線入り地図表示"},
      {BirdsEyeHelpText(), 13, "・画面をドラッグして表示領域を移動", "・「ｸﾞｰｸﾞﾙｱｰｽ」ボタンで同ソフトを起動"},
  };
  for (const Case& c : cases) {
    // split keeps empty parts, so a text that begins with a line break, as ZoomUpHelpText does,
    // gets an empty first line that counts towards its 12.
    const QStringList lines = c.text.split('\n');
    SCOPED_TRACE(c.first);
    EXPECT_FALSE(c.text.contains('\r'));
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.first(), QString::fromUtf8(c.first));
    EXPECT_EQ(lines.last(), QString::fromUtf8(c.last));
  }
  // Blank lines and leading blanks are part of the texts.
  const QStringList zoom = ZoomUpHelpText().split('\n');
  EXPECT_EQ(zoom[2], QString::fromUtf8("         （指定領域詳細描画モード）"));
  EXPECT_TRUE(zoom[3].isEmpty());
  const QStringList birds = BirdsEyeHelpText().split('\n');
  EXPECT_TRUE(birds[10].isEmpty());
  EXPECT_EQ(birds[11], QString::fromUtf8("・ 山名が表示中に「Ctrl」を押すと山名を書き込み"));
}
