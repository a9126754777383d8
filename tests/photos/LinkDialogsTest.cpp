// The three link dialogs driven through their controls: the link dialog's summaries, defaults and
// chosen settings; the registered-link list's texts, order, deletion and choices; the edit dialog's
// checks of its numbers and the edited link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "photos/LinkDialog.h"
#include "photos/LinkEditDialog.h"
#include "photos/LinkListDialog.h"
#include "photos/PhotoInfo.h"

namespace tnb {
namespace {

// The text must parse, since the value is taken without a check. The result counts in days.
double At(const char* text) { return ParsePhotoDateTime(QString::fromUtf8(text)).value(); }

// Seven points ten minutes apart from 14:30 to 15:30 UTC: 23:30 to 00:30 of the next day in Japan.
GpsTrack NightTrack(double shiftDays = 0) {
  // Built by hand, so firstTime and lastTime have to be set from the points at the end. A shift of
  // 1.0 moves the whole track one day later.
  GpsTrack track;
  track.file = QStringLiteral("/tracks/night walk.gpx");
  for (int i = 0; i < 7; ++i) {
    TrackPoint p;
    // Times are in days, so ten minutes are 10 / 1440; the last point, i = 6, lies 60 minutes
    // after the first.
    p.time = At("2019/10/05 14:30:00") + i * 10 / 1440.0 + shiftDays;
    p.lat = 35.8f + 0.001f * i;
    p.lon = 138.9f;
    track.points << p;
  }
  track.firstTime = track.points.first().time;
  track.lastTime = track.points.last().time;
  return track;
}

// Three photos shot around midnight (Japan time), one of them with a position.
FolderPhotoList MidnightPhotos() {
  FolderPhotoList photos;
  photos.folder = QStringLiteral("/photos/2019-10-05/");
  // Each entry holds the name, the time, whether there is a position, and the position. These
  // times are Japan time while the track is in UTC: b.jpg at 00:05:30 is 15:05:30 UTC, between the
  // track's points at 15:00 and 15:10.
  photos.photos = {{"a.jpg", At("2019/10/05 23:40:00"), false, 0, 0},
                   {"b.jpg", At("2019/10/06 00:05:30"), true, 35.8f, 138.9f},
                   {"c.jpg", At("2019/10/06 00:20:00"), false, 0, 0}};
  photos.earliest = photos.photos.first().time;
  photos.latest = photos.photos.last().time;
  return photos;
}

TEST(LinkDialog, SummariesGiveTheFolderTheTrackAndTheirSpansInJapanTime) {
  EXPECT_EQ(LinkDialog::PhotoSummary(MidnightPhotos()),
            QStringLiteral("写真フォルダー:=  /photos/2019-10-05/\r\n"
                           "写真画像の点数：=  3点     (内\u3000位置情報あるもの:= 1点)\r\n"
                           "撮影日時:=\u30002019/10/05 23:40:00 ～ 2019/10/06 00:20:00"));
  // The track's times are shown nine hours on: 14:30 UTC becomes 23:30, and 15:30 becomes 00:30 of
  // the next day.
  EXPECT_EQ(LinkDialog::TrackSummary(NightTrack()),
            QStringLiteral("GPSファイル:= /tracks/night walk.gpx\r\n"
                           "GPS軌跡ポイント数:=  7\r\n"
                           "GPSデータ期間:= 2019/10/05 23:30:00 ～2019/10/06 00:30:00\r\n"
                           "（日本時間換算）"));
  LinkDialog dialog(NightTrack(), MidnightPhotos());
  EXPECT_EQ(dialog.objectName(), "TForm12");
  EXPECT_EQ(dialog.windowTitle(), "写真とGPSデータのリンク");
  EXPECT_EQ(dialog.photoSummary_->objectName(), "Memo1");
  EXPECT_EQ(dialog.trackSummary_->objectName(), "Memo4");
  // A QPlainTextEdit gives its text back with plain \n, so the summary's \r\n must be changed
  // before the two can be compared.
  EXPECT_EQ(dialog.trackSummary_->toPlainText(),
            LinkDialog::TrackSummary(NightTrack()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST(LinkDialog, StartsWithJapanTimeNoCorrectionAndOneExtraHour) {
  LinkDialog dialog(NightTrack(), MidnightPhotos());
  // One entry for each whole hour from -12 to 12, so a zone stands at its value plus 12: 0 is
  // "-12" and 24 is "12".
  ASSERT_EQ(dialog.zoneBox_->count(), 25);
  EXPECT_EQ(dialog.zoneBox_->itemText(0), "-12");
  EXPECT_EQ(dialog.zoneBox_->itemText(24), "12");
  EXPECT_EQ(dialog.zoneBox_->currentText(), "9");
  EXPECT_EQ(dialog.correctionEdit_->text(), "0");
  EXPECT_TRUE(dialog.extraHoursCheck_->isChecked());
  ASSERT_EQ(dialog.extraHoursBox_->count(), 10);
  EXPECT_EQ(dialog.extraHoursBox_->itemText(0), "1");
  EXPECT_EQ(dialog.extraHoursBox_->itemText(9), "10");
  EXPECT_EQ(dialog.extraHoursBox_->currentText(), "1");
  EXPECT_EQ(dialog.extraHoursCheck_->text(),
            "GPS時刻の前後\u3000\u3000\u3000\u3000\u3000\u3000\u3000時j間の写真を加える");
  EXPECT_EQ(dialog.showWithoutLinkButton_->toolTip(), "撮影位置は画像データで表示");
  EXPECT_EQ(dialog.linkButton_->toolTip(), "撮影位置はGPSの軌跡上に配置");

  dialog.show();
  dialog.linkButton_->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The parameters are the zone in hours, the camera's correction in seconds and the extra hours
  // before and after the track.
  EXPECT_EQ(dialog.chosen(), (LinkParameters{9, 0, 1}));
}

TEST(LinkDialog, CorrectionTakesDigitsAndOneLeadingMinusOnly) {
  LinkDialog dialog(NightTrack(), MidnightPhotos());
  dialog.correctionEdit_->clear();
  // Typed key by key because the filter acts on typing. The first minus is kept at the start; the
  // a, the second minus and the blank are dropped, which leaves -123.
  QTest::keyClicks(dialog.correctionEdit_, "-1a2-3 ");
  EXPECT_EQ(dialog.correctionEdit_->text(), "-123");
  dialog.correctionEdit_->clear();
  // Here the minus comes after a digit, so it is dropped and the digits on either side join.
  QTest::keyClicks(dialog.correctionEdit_, "4-5");
  EXPECT_EQ(dialog.correctionEdit_->text(), "45");
}

TEST(LinkDialog, LinkButtonGivesTheSettingsOfTheControls) {
  struct Case {
    QString zone;
    QString correction;
    bool extraChecked;
    QString extra;
    LinkParameters expected;
  };
  const Case cases[] = {
      {"-3", "-45", true, "4", {-3, -45, 4}},
      {"12", "3600", true, "10", {12, 3600, 10}},
      {"9", "30", false, "5", {9, 30, kNoExtraHours}},  // an unchecked box takes no extra hours
      {"0", "", true, "1", {0, 0, 1}},                   // an empty correction is none
      {"-12", "-", true, "2", {-12, 0, 2}},              // and so is a lone minus
  };
  for (const Case& c : cases) {
    LinkDialog dialog(NightTrack(), MidnightPhotos());
    // Shown first, because isVisible() is false for a dialog that was never opened and the check
    // after the click would then prove nothing.
    dialog.show();
    dialog.zoneBox_->setCurrentText(c.zone);
    dialog.correctionEdit_->setText(c.correction);
    dialog.extraHoursCheck_->setChecked(c.extraChecked);
    dialog.extraHoursBox_->setCurrentText(c.extra);
    dialog.linkButton_->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.chosen(), c.expected) << c.zone.toStdString() << " " << c.correction.toStdString();
  }
}

TEST(LinkDialog, ShowWithoutLinkChoosesNothing) {
  LinkDialog dialog(NightTrack(), MidnightPhotos());
  dialog.show();
  dialog.showWithoutLinkButton_->click();
  // This button closes the dialog as rejected, so a caller learns that no link is wanted from the
  // empty chosen().
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.chosen().has_value());
}

TEST(LinkDialog, WarnsWhenTheTrackAndThePhotosCoverDifferentHoursButStillLinks) {
  LinkDialog same(NightTrack(), MidnightPhotos());
  // isHidden() is used because the dialog is not shown: isVisible() would be false for the label
  // whether or not the warning applies.
  EXPECT_TRUE(same.overlapWarning_->isHidden());

  // The shifted track runs from 23:30 on 2019/10/06 Japan time, while the last photo was shot at
  // 00:20 that day, so the two spans share no moment.
  LinkDialog other(NightTrack(1.0), MidnightPhotos());  // the track a day later
  EXPECT_FALSE(other.overlapWarning_->isHidden());
  EXPECT_EQ(other.overlapWarning_->text(), "両者のデータ期間が異なるため リンクできません！");
  EXPECT_EQ(other.overlapWarning_->palette().color(QPalette::WindowText), QColor(Qt::red));
  // The warning does not block anything: the button stays usable and gives the same default
  // settings as without a warning.
  EXPECT_TRUE(other.linkButton_->isEnabled());
  other.show();
  other.linkButton_->click();
  EXPECT_EQ(other.chosen(), (LinkParameters{9, 0, 1}));
}

// --- The registered-link list ---

PhotoTrackLink Link(const char* date, const QString& title, const char* gpx, int linked) {
  // Builds a registered link whose date, title, track file and count vary, while the settings and
  // the registration date stay fixed for the expected texts below.
  PhotoTrackLink link;
  link.linkDate = date;
  link.title = title;
  link.gpxFile = gpx;
  // The slashes of the date become hyphens, so 2019/10/05 gives the single folder
  // /photos/2019-10-05/ and not three nested ones.
  link.photoFolder = "/photos/" + QString(date).replace(u'/', u'-') + "/";
  link.params = {9, -12, 2};
  link.linkedCount = QString::number(linked);
  link.registered = "2020/06/01";
  return link;
}

const QString kKumotori = FormatLinkLine(Link("2019/10/05", "雲取山", "/t/kumotori.gpx", 42));
// The comma in the title checks that a line is not split inside a title when it is read back.
const QString kCommaTitle = FormatLinkLine(Link("2020/05/03", "朝, 夕", "/t/asa.gpx", 7));
const QString kOld = FormatLinkLine(Link("2018/01/02", "初日の出", "/t/hatsuhi.gpx", 3));

// Stands in for the list file and the message box. The callbacks hold a pointer to the fixture, so
// they are valid only within the test that made them, and each test starts with empty records.
struct ListFixture : ::testing::Test {
  LinkListDialog::ListWriter Writer(bool succeeds) {
    return [this, succeeds](const QStringList& lines, QString* error) {
      // Recorded before the outcome is decided, so a test can also see what a failed rewrite tried
      // to save.
      written << lines;
      if (!succeeds) *error = "disk full";
      return succeeds;
    };
  }
  LinkListDialog::MessageSink Sink() {
    return [this](const QString& text) { messages << text; };
  }
  // Reads the texts from the list box itself. They are compared with shownLines() because a row in
  // the box must stand for the same row there: the buttons find their line by it.
  QStringList ListBoxTexts(const LinkListDialog& d) {
    QStringList texts;
    for (int i = 0; i < d.linkList_->count(); ++i) texts << d.linkList_->item(i)->text();
    return texts;
  }

  // The file order (neither newest nor oldest first), with one line twice.
  const QStringList fileLines = {kOld, kKumotori, kCommaTitle, kKumotori};
  // One entry for each call of the writer, so the size tells how often the file would have been
  // rewritten.
  QList<QStringList> written;
  QStringList messages;
};

TEST_F(ListFixture, ListAndDetailTexts) {
  EXPECT_EQ(LinkListDialog::ListText(kCommaTitle),
            QStringLiteral("  2020/05/03        朝, 夕\u3000\u3000\u3000\u3000\u3000\u3000/t/asa.gpx"));
  EXPECT_EQ(LinkListDialog::DetailText(kKumotori),
            QStringLiteral("データタイトル：  雲取山\r\n\r\n"
                           "GPSデータ開始年月：\u30002019/10/05\r\n"
                           "GPSファイル名：\u3000/t/kumotori.gpx\r\n"
                           "画像フォルダー名：\u3000/photos/2019-10-05/\r\n"
                           "時差= 9時間   カメラ時間誤差= -12秒  \u3000前後の時間追加= 2時間\r\n"
                           "リンク画像数= 42     登録日= 2020/06/01"));

  LinkListDialog dialog(fileLines, Writer(true), Sink());
  EXPECT_EQ(dialog.objectName(), "TForm13");
  EXPECT_EQ(dialog.windowTitle(), "GPSと画像のリンク情報");
  EXPECT_NE(dialog.findChild<QLabel*>("Label1"), nullptr);
  EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "GPSの軌跡と写真データのリンク済リスト");
  EXPECT_EQ(dialog.deleteButton_->palette().color(QPalette::ButtonText), QColor(Qt::red));
  EXPECT_TRUE(dialog.detailMemo_->toPlainText().isEmpty());
  // A current line that is not selected (the list took the focus) shows nothing: the buttons
  // act on the selection only.
  dialog.linkList_->setCurrentRow(1, QItemSelectionModel::NoUpdate);
  EXPECT_TRUE(dialog.detailMemo_->toPlainText().isEmpty());
  // With the newest first, row 1 is the first of the two Kumotori lines.
  dialog.linkList_->setCurrentRow(1);
  EXPECT_EQ(dialog.detailMemo_->toPlainText(),
            LinkListDialog::DetailText(kKumotori).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Enter shows the link rather than deleting it.
  EXPECT_TRUE(dialog.showButton_->isDefault());
  // Push buttons in a QDialog are autoDefault unless told otherwise, and such a button takes Enter
  // while it has the focus.
  EXPECT_FALSE(dialog.deleteButton_->autoDefault());
}

TEST_F(ListFixture, NewestFirstUnlessOldestIsChosen) {
  LinkListDialog dialog(fileLines, Writer(true), Sink());
  EXPECT_TRUE(dialog.newestFirstButton_->isChecked());
  EXPECT_EQ(dialog.newestFirstButton_->text(), " 新しいデータ順");
  EXPECT_EQ(dialog.oldestFirstButton_->text(), " 旧いデータ順");
  // Sorted by link date, 2020, 2019 twice and 2018, whatever the order in the file. Both copies of
  // the repeated line are shown.
  const QStringList newest = {kCommaTitle, kKumotori, kKumotori, kOld};
  EXPECT_EQ(dialog.shownLines(), newest);
  QStringList newestTexts;
  for (const QString& l : newest) newestTexts << LinkListDialog::ListText(l);
  EXPECT_EQ(ListBoxTexts(dialog), newestTexts);

  dialog.oldestFirstButton_->click();
  EXPECT_EQ(dialog.shownLines(), (QStringList{kOld, kKumotori, kKumotori, kCommaTitle}));
  EXPECT_EQ(dialog.linkList_->item(0)->text(), LinkListDialog::ListText(kOld));
  dialog.newestFirstButton_->click();
  EXPECT_EQ(dialog.shownLines(), newest);
}

TEST_F(ListFixture, DeleteRemovesEveryCopyAndRewritesTheRestInTheShownOrder) {
  LinkListDialog dialog(fileLines, Writer(true), Sink());
  // Nothing is selected yet, so the click must end in a message and leave the file alone.
  dialog.deleteButton_->click();
  EXPECT_EQ(messages, QStringList{"消去するデータを選択してから実行してください"});
  EXPECT_TRUE(written.isEmpty());

  dialog.linkList_->setCurrentRow(2);  // the second copy of the Kumotori line
  dialog.deleteButton_->click();
  ASSERT_EQ(written.size(), 1);
  // The rest is written as shown, newest first; in the file's own order kOld would have come
  // before kCommaTitle.
  EXPECT_EQ(written[0], (QStringList{kCommaTitle, kOld}));
  EXPECT_EQ(dialog.shownLines(), (QStringList{kCommaTitle, kOld}));
  EXPECT_EQ(ListBoxTexts(dialog), (QStringList{LinkListDialog::ListText(kCommaTitle), LinkListDialog::ListText(kOld)}));
  EXPECT_TRUE(dialog.detailMemo_->toPlainText().isEmpty());
  // Still only the message from the first click: a successful deletion reports nothing.
  EXPECT_EQ(messages.size(), 1);
  EXPECT_FALSE(dialog.choice().has_value());
}

TEST_F(ListFixture, AFailedRewriteIsReportedAndKeepsTheList) {
  LinkListDialog dialog(fileLines, Writer(false), Sink());
  const QStringList before = ListBoxTexts(dialog);
  dialog.linkList_->setCurrentRow(0);
  dialog.deleteButton_->click();
  ASSERT_EQ(written.size(), 1);
  // The writer was offered the list without row 0, the comma title. As it returned false, the box
  // and the shown lines must still hold all four.
  EXPECT_EQ(written[0], (QStringList{kKumotori, kKumotori, kOld}));
  EXPECT_EQ(messages, QStringList{"disk full"});
  EXPECT_EQ(ListBoxTexts(dialog), before);
  EXPECT_EQ(dialog.shownLines(), (QStringList{kCommaTitle, kKumotori, kKumotori, kOld}));
}

TEST_F(ListFixture, ShowAndEditCloseWithTheSelectedLineOnlyWhenOneIsSelected) {
  using Action = LinkListDialog::Action;
  for (Action action : {Action::kShow, Action::kEdit}) {
    LinkListDialog dialog(fileLines, Writer(true), Sink());
    dialog.show();
    QPushButton* button = action == Action::kShow ? dialog.showButton_ : dialog.editButton_;
    // The fixture's records last through both rounds of the loop, so the message of the first
    // round has to go.
    messages.clear();
    button->click();
    EXPECT_EQ(messages, QStringList{"リンクファイル名を選択してください）"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.choice().has_value());

    // The order is switched before choosing to prove that the row is looked up in the current
    // order: row 3 is kCommaTitle with the oldest first, but would be kOld with the newest first.
    dialog.oldestFirstButton_->click();
    dialog.linkList_->setCurrentRow(3);
    button->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.choice().has_value());
    EXPECT_EQ(dialog.choice()->action, action);
    EXPECT_EQ(dialog.choice()->line, kCommaTitle);
  }
  EXPECT_TRUE(written.isEmpty());
}

TEST_F(ListFixture, CancelChoosesNothing) {
  LinkListDialog dialog(fileLines, Writer(true), Sink());
  dialog.show();
  // A line is selected on purpose: even then, cancelling must not turn the selection into a
  // choice.
  dialog.linkList_->setCurrentRow(0);
  dialog.cancelButton_->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.choice().has_value());
  EXPECT_TRUE(written.isEmpty());
}

// --- Editing a registered link ---

struct EditFixture : ::testing::Test {
  LinkEditDialog::MessageSink Sink() {
    return [this](const QString& text) { messages << text; };
  }
  // Made anew for each test, and kept as the base from which the expected edited link is built.
  PhotoTrackLink link = Link("2019/10/05", "雲取山", "/t/kumotori.gpx", 42);
  QStringList messages;
};

TEST_F(EditFixture, ShowsTheLinkAndTakesDigitsWithALeadingMinusOnly) {
  LinkEditDialog dialog(link, Sink());
  EXPECT_EQ(dialog.objectName(), "TForm14");
  EXPECT_EQ(dialog.windowTitle(), "登録済みリンクデータの編集");
  EXPECT_EQ(dialog.titleEdit_->text(), "雲取山");
  EXPECT_EQ(dialog.zoneEdit_->text(), "9");
  EXPECT_EQ(dialog.correctionEdit_->text(), "-12");
  EXPECT_EQ(dialog.extraHoursEdit_->text(), "2");
  for (QLineEdit* edit : {dialog.zoneEdit_, dialog.correctionEdit_, dialog.extraHoursEdit_}) {
    edit->clear();
    // The x and the last minus are dropped. The extra hours also take a minus while typing,
    // although the range starts at 0; the range is checked only when the relink button is pressed.
    QTest::keyClicks(edit, "-1x0-");
    EXPECT_EQ(edit->text(), "-10");
  }
}

TEST_F(EditFixture, RejectsWhatIsNotAWholeNumberInRangeAndStaysOpen) {
  const QString notNumber = "数値でない文字が入力されています。半角で入力してください";
  const QString outOfRange = "時差は-12～12、前後の時間は0～10の整数で入力してください";
  struct Case {
    QString zone, correction, extra, message;
  };
  // An empty field or a lone minus is refused here, whereas the link dialog reads both as a
  // correction of 0. 99999999999 does not fit a 32-bit int and so counts as not a number rather
  // than as out of range. 13, -13, 11 and -1 each lie just outside their limits.
  const Case cases[] = {
      {"1a", "0", "1", notNumber},  {"", "0", "1", notNumber},     {"9", "-", "1", notNumber},
      {"9", "0", "", notNumber},    {"9", "99999999999", "1", notNumber},
      {"13", "0", "1", outOfRange}, {"-13", "0", "1", outOfRange}, {"9", "0", "11", outOfRange},
      {"9", "0", "-1", outOfRange},
  };
  for (const Case& c : cases) {
    LinkEditDialog dialog(link, Sink());
    dialog.show();
    messages.clear();
    // setText() goes around the typing filter, so that text such as 1a reaches the check behind
    // the button.
    dialog.zoneEdit_->setText(c.zone);
    dialog.correctionEdit_->setText(c.correction);
    dialog.extraHoursEdit_->setText(c.extra);
    dialog.relinkButton_->click();
    EXPECT_EQ(messages, QStringList{c.message}) << c.zone.toStdString() << "|" << c.extra.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.edited().has_value());
  }
}

TEST_F(EditFixture, AcceptsNumbersAndATitleWithACommaThatReadsBackWhole) {
  LinkEditDialog dialog(link, Sink());
  dialog.show();
  // The outer blanks are trimmed, while the comma and the quotes inside must survive.
  dialog.titleEdit_->setText(" 朝, \"夕\" ");
  // -12 and, for the extra hours, 0 are the lowest values allowed, so both limits count as inside
  // the range.
  dialog.zoneEdit_->setText("-12");
  dialog.correctionEdit_->setText("-30");
  dialog.extraHoursEdit_->setText("0");
  dialog.relinkButton_->click();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_TRUE(dialog.edited().has_value());
  // Starts from the original link, so the comparison also proves that the files, dates and linked
  // count are carried over untouched.
  PhotoTrackLink expected = link;
  expected.title = "朝, \"夕\"";
  expected.params = {-12, -30, 0};
  EXPECT_EQ(*dialog.edited(), expected);
  // A full trip through the stored line: a comma or quote that was not protected there would split
  // or alter the title.
  EXPECT_EQ(ParseLinkLine(FormatLinkLine(*dialog.edited())), expected);
}

TEST_F(EditFixture, AnEmptiedTitleKeepsTheOldOneAndCancelEditsNothing) {
  LinkEditDialog dialog(link, Sink());
  // Blanks alone are trimmed to nothing, which counts as no new title; the zone changed along with
  // it is still taken.
  dialog.titleEdit_->setText("  ");
  dialog.zoneEdit_->setText("8");
  dialog.relinkButton_->click();
  ASSERT_TRUE(dialog.edited().has_value());
  EXPECT_EQ(dialog.edited()->title, "雲取山");
  EXPECT_EQ(dialog.edited()->params.zoneHours, 8);

  LinkEditDialog cancelled(link, Sink());
  cancelled.show();
  cancelled.zoneEdit_->setText("3");
  cancelled.cancelButton_->click();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_FALSE(cancelled.edited().has_value());
  // Covers both dialogs: neither the kept title nor the cancelling brings up a message.
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace tnb
