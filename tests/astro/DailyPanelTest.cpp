// The daily sun and moon panel: its lines, the moon picture cell, the disabled moon buttons and
// the refresh without a moon picture.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "astro/DailyPanel.h"
#include "astro/DayCount.h"
#include "support/TestApplication.h"

namespace tnb {
namespace {

// A phase sheet whose every cell is filled with a colour that names its age.
QString WriteMoonSheet(const QTemporaryDir& dir) {
  // The black ground, 5 + 91 * 8 = 733 by 58 * 4 + 1 = 233 pixels, stays visible wherever no cell
  // is painted, so a picture cut outside a cell has no red in it.
  QImage sheet(5 + 91 * 8, 58 * 4 + 1, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  QPainter painter(&sheet);
  // Red carries the age, eight steps per cell: age 14 gives red 112. QColor takes 0 to 255, so the
  // coding holds for at most 32 cells.
  for (int age = 0; age < kMoonCellCount; ++age)
    painter.fillRect(QRect(MoonCellOrigin(age), QSize(kMoonCellSize, kMoonCellSize)), QColor(age * 8, 100, 200));
  // Painting has to be finished before the image is saved.
  painter.end();
  const QString path = dir.filePath("13.10");
  // The suffix of "13.10" names no image format, so JPEG is given explicitly; quality 100 keeps
  // the reds close to their exact values. EXPECT is used because ASSERT cannot return from a
  // function that has a result.
  EXPECT_TRUE(sheet.save(path, "JPEG", 100));
  return path;
}

// The ephemeris and the directory are members, so both outlive the panel that each test body
// creates.
class DailyPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs an application object before the first widget is constructed.
    test::App();
    ephemeris_.SetObserver(35.68f, 139.77f, 0);
  }
  // Finds a descendant by both type and object name. A wrong name or a changed widget class gives
  // null, which is reported with the name.
  template <typename T>
  static T* Child(const DailyPanel& panel, const char* name) {
    T* w = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  Ephemeris ephemeris_;
  QTemporaryDir dir_;
};

// On 2024-01-04 the moon does not rise before midnight, so the moonrise line shows dashes and
// Button26 is disabled, while the moonset button stays enabled.
TEST_F(DailyPanelTest, ShowsTheDayAndDisablesTheMissingMoonrise) {
  DailyPanel panel(ephemeris_, WriteMoonSheet(dir_));
  EXPECT_EQ(panel.objectName(), "pnlmoonage");
  panel.setPickedDate(DayCountOf(2024, 1, 4));
  EXPECT_EQ(Child<QLabel>(panel, "Label15")->text(), QString::fromUtf8("月の出： -----"));
  EXPECT_FALSE(Child<QPushButton>(panel, "Button26")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(panel, "Button20")->isEnabled());
  // The prefix accepts any sunrise from 06:50 to 06:59.
  EXPECT_TRUE(Child<QLabel>(panel, "Label13")->text().startsWith(QString::fromUtf8("日の出：06:5")));
  // Comparing with data() checks that the computed text reaches the label, not the value itself.
  EXPECT_EQ(Child<QLabel>(panel, "Label11")->text(), panel.data().moonAgeText);
  EXPECT_EQ(Child<QLabel>(panel, "Label38")->text(), panel.data().daylightText);

  // The picture is the sheet's cell of the noon age.
  const QImage picture = Child<QLabel>(panel, "Image5")->pixmap().toImage();
  ASSERT_EQ(picture.size(), QSize(60, 60));
  // Neighbouring cells differ by 8 in red, so a tolerance of 6 absorbs JPEG loss but rejects the
  // next cell's colour. Cell 22, for example, accepts 170 to 182.
  EXPECT_NEAR(qRed(picture.pixel(30, 30)), panel.data().moonCell * 8, 6);

  // Another day through the date picker: the moon rises that day.
  Child<QDateEdit>(panel, "DateTimePicker1")->setDate(QDate(2024, 6, 21));
  // Only the date editor was changed, so this also shows that the panel refreshes itself without
  // setPickedDate().
  EXPECT_TRUE(Child<QPushButton>(panel, "Button26")->isEnabled());
  EXPECT_EQ(Child<QLabel>(panel, "Label38")->text(), QString::fromUtf8("日照時間\r\n14:34"));
}

TEST_F(DailyPanelTest, ButtonsSignalAndTodayReturnsToToday) {
  DailyPanel panel(ephemeris_, WriteMoonSheet(dir_));
  // click() does nothing on a disabled button, so the picked day must have a moonset for Button20
  // to signal.
  panel.setPickedDate(DayCountOf(2024, 6, 21));
  QSignalSpy sunrise(&panel, &DailyPanel::sunriseRequested), moonset(&panel, &DailyPanel::moonsetRequested),
      close(&panel, &DailyPanel::closeRequested);
  Child<QPushButton>(panel, "Button25")->click();
  Child<QPushButton>(panel, "Button20")->click();
  Child<QPushButton>(panel, "Panel3")->click();
  EXPECT_EQ(sunrise.count(), 1);
  EXPECT_EQ(moonset.count(), 1);
  EXPECT_EQ(close.count(), 1);
  Child<QPushButton>(panel, "Button27")->click();
  // Today is the date in Japan, UTC plus 32400 seconds, whatever the machine's time zone: 20:00
  // UTC on the 4th is already the 5th. Adjacent dates are 1 apart and fail the 0.5 limit.
  EXPECT_NEAR(panel.pickedDate(), DayCountOf(QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date()), 0.5);
}

// The upper lines are written before the picture is needed; the failure then ends the update,
// returns false and signals once. The spy is attached after construction, so it counts only the
// explicit call.
TEST_F(DailyPanelTest, AMissingMoonPictureLeavesTheLowerLinesUnwritten) {
  DailyPanel panel(ephemeris_, dir_.filePath("no-such-13.10"));
  QSignalSpy unreadable(&panel, &DailyPanel::moonPictureUnreadable);
  EXPECT_FALSE(panel.UpdateDailyPanel());
  EXPECT_EQ(unreadable.count(), 1);
  EXPECT_FALSE(Child<QLabel>(panel, "Label13")->text().isEmpty());
  EXPECT_FALSE(Child<QLabel>(panel, "Label16")->text().isEmpty());
  EXPECT_TRUE(Child<QLabel>(panel, "Label11")->text().isEmpty());
  EXPECT_TRUE(Child<QLabel>(panel, "Label38")->text().isEmpty());
}

}  // namespace
}  // namespace tnb

#include <QListWidget>

#include "astro/AlignmentListPanel.h"

namespace tnb {
namespace {

TEST(AlignmentListPanelTest, ListsTheLinesAndSignalsTheClickedMatch) {
  test::App();
  AlignmentListPanel panel(SkyBody::kMoon);
  EXPECT_EQ(panel.objectName(), "pnlMOON");
  AlignmentResult result;
  for (int i = 0; i < 3; ++i) {
    AlignmentMatch m;
    // Days 30 apart make each match recognisable: the third falls on 2024-09-19.
    m.day = DayCountOf(2024, 7, 21) + 30 * i;
    m.crossingTime = 0.8;
    m.miss = 0.1f * static_cast<float>(i);
    m.moonAge = 14.2f;
    result.matches.push_back(m);
    // Lines and matches are appended together, so row i of the list belongs to matches[i].
    result.lines.append(MoonAlignmentLine(m));
  }
  panel.setResult(result);
  auto* list = panel.findChild<QListWidget*>("ListBox4");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), result.lines[1]);
  QSignalSpy clicked(&panel, &AlignmentListPanel::matchClicked);
  // Emitting the list's own signal replaces a mouse click, so the list need not be shown or laid
  // out.
  emit list->itemClicked(list->item(2));
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].value<AlignmentMatch>().day, result.matches[2].day);

  AlignmentListPanel sun(SkyBody::kSun);
  EXPECT_EQ(sun.objectName(), "pnlSUN");
  EXPECT_NE(sun.findChild<QListWidget*>("ListBox5"), nullptr);
}

}  // namespace
}  // namespace tnb

#include "astro/CalendarPanel.h"
#include "astro/CalendarDrawing.h"

namespace tnb {
namespace {

TEST(CalendarPanelTest, PointingShowsThePopupAndClickingSignalsTheDay) {
  test::App();
  QTemporaryDir dir;
  Ephemeris e;
  e.SetObserver(35.68f, 139.77f, 0);
  CalendarPanel panel(e);
  EXPECT_FALSE(panel.DrawSunMoonCalendar(DayCountOf(2024, 1, 1), dir.filePath("missing")));
  ASSERT_TRUE(panel.DrawSunMoonCalendar(DayCountOf(2024, 1, 1), WriteMoonSheet(dir)));
  auto* popup = panel.findChild<QFrame*>("Panel19");
  ASSERT_NE(popup, nullptr);

  // Cells are 18 pixels square: x is 35 + 18 * day, y is 30 + 18 * (month - 1), and the extra 8
  // lands inside the cell. January 4 gives (115, 38).
  panel.PointAt(18 * 4 + 35 + 8, 30 + 8);  // 2024-01-04
  EXPECT_EQ(panel.pointedDate(), DayCountOf(2024, 1, 4));
  EXPECT_FALSE(popup->isHidden());
  EXPECT_GT(popup->y(), 30 + 8);  // below the cell

  panel.PointAt(18 * 20 + 35 + 8, 30 + 18 * 11 + 8);  // 2024-12-20, the bottom drawn row: above the cell
  EXPECT_EQ(panel.pointedDate(), DayCountOf(2024, 12, 20));
  EXPECT_LT(popup->y() + popup->height(), 30 + 18 * 11);

  QSignalSpy clicked(&panel, &CalendarPanel::dayClicked);
  // ClickAt() takes no position: it reports the date left by the last PointAt(), and the flag
  // comes back as the third signal argument.
  panel.ClickAt(Qt::RightButton, true);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked[0][0].toDouble(), DayCountOf(2024, 12, 20));
  EXPECT_EQ(clicked[0][2].toBool(), true);

  panel.PointAt(18 * 30 + 35 + 8, 30 + 18 + 8);  // 2024-02-30 is no day
  EXPECT_EQ(panel.pointedDate(), 0);
  EXPECT_TRUE(popup->isHidden());
  // With no pointed date a click emits nothing, so the count stays at 1.
  panel.ClickAt(Qt::LeftButton, false);
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace tnb
