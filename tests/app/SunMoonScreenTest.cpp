// The sun and moon on the main window: the daily panel and calendar from the map's box and from
// the panorama's, the paths drawn over the panorama and centred, the Shift-click searches with
// their lists. Today is fixed so that the dates are known.
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "PanoramaWindowFixture.h"
#include "app/SunMoonController.h"
#include "app/ZoomUpController.h"
#include "astro/AlignmentListPanel.h"
#include "astro/CalendarPanel.h"
#include "astro/DailyData.h"
#include "astro/DailyPanel.h"
#include "astro/DayCount.h"
#include "render/PanoramaGeometry.h"
#include "render/PixelColour.h"
#include "render/StripWindow.h"
#include "zoomup/ZoomUpScreen.h"

namespace tnb {
namespace {

class SunMoonScreenTest : public PanoramaWindowTest {
 protected:
  // The data folder gets a sheet of moon phases (grey cells).
  static void SetUpTestSuite() {
    PanoramaWindowTest::SetUpTestSuite();
    const QString file = data->paths().moonPicture;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage sheet(5 + 91 * 7 + kMoonCellSize, 58 * 3 + kMoonCellSize, QImage::Format_RGB32);
    sheet.fill(QColor(120, 120, 120));
    ASSERT_TRUE(sheet.save(file, "JPEG"));
  }

  void SetUp() override {
    PanoramaWindowTest::SetUp();
    sunMoon = window->findChild<SunMoonController*>();
    ASSERT_NE(sunMoon, nullptr);
    sunMoon->SetMessageSink([this](const QString& m) { messages << m; });
    sunMoon->SetTodayProvider([] { return kToday; });
  }
  void TearDown() override {
    if (sunMoon) sunMoon->WaitForSearch();
    PanoramaWindowTest::TearDown();
  }
  QPushButton* DailyButton(const char* name) const {
    return sunMoon->dailyPanel()->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  // The daily data the panel should show for an observer (Tokyo datum, eye elevation).
  static DailyData Expected(double lat, double lon, float elev, double day) {
    Ephemeris e;
    e.SetObserver(static_cast<float>(lat), static_cast<float>(lon), elev);
    return ComputeDailyData(e, day);
  }
  int ScrollCentredOn(int x) const { return WrapScroll(CentredScroll(x, screen->pictureWidth()), kLabelledWidth); }
  // Pixels of the labelled strip that differ between two copies, in a band of columns.
  static int Differing(const QImage& a, const QImage& b, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kStripHeight; ++y)
      for (int x = std::max(0, x0); x <= std::min(kLabelledWidth - 1, x1); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
  // A Shift-click at a column and row of the full strip (the view is turned there first).
  void ShiftClickStrip(int column, int row, Qt::MouseButton button) {
    screen->CentreOn(static_cast<float>(column) / 25);
    int x = column - window->state().scrollX;
    if (x < 0) x += kLabelledWidth;
    SendMouse(screen->picture_, QEvent::MouseButtonPress, QPoint(x, row), button, button, Qt::ShiftModifier);
    SendMouse(screen->picture_, QEvent::MouseButtonRelease, QPoint(x, row), button, Qt::NoButton, Qt::ShiftModifier);
  }
  void OpenOnPanorama() {
    DrawObserver();
    screen->sunMoonDataCheck_->click();
    ASSERT_TRUE(sunMoon->dailyPanel()->isVisible());
  }

  static inline const double kToday = DayCountOf(2027, 1, 10);
  SunMoonController* sunMoon = nullptr;
};

TEST_F(SunMoonScreenTest, MapCalendarBoxNeedsAPointInJapanAndTakesItsTokyoPosition) {
  QCheckBox* box = column->sunMoonCalendarCheck_;
  PickPoint(35.5, 138.5, "");
  box->click();
  EXPECT_EQ(messages, QStringList{"地図をクリックして場所を特定してください。"});
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(sunMoon->dailyPanel()->isVisible());

  messages.clear();
  window->state().outsideJapan = 100;
  box->click();
  EXPECT_EQ(messages, QStringList{"国内のみに対応しています。"});
  EXPECT_TRUE(box->isChecked());  // the box stays checked, nothing is shown
  EXPECT_FALSE(sunMoon->dailyPanel()->isVisible());
  box->click();

  messages.clear();
  window->state().outsideJapan = 0;
  const double mapLat = 35.36, mapLon = 138.73;
  PickPoint(mapLat, mapLon, "2000");
  box->click();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  DailyPanel* daily = sunMoon->dailyPanel();
  ASSERT_TRUE(daily->isVisible());
  EXPECT_TRUE(sunMoon->calendarPanel()->isVisible());
  EXPECT_EQ(daily->pos(), QPoint(5, window->height() - daily->height() - 5));
  EXPECT_EQ(sunMoon->calendarPanel()->x(), daily->width() - 1);
  EXPECT_GE(window->height() - sunMoon->calendarPanel()->geometry().bottom(), 1);  // whole inside the window
  EXPECT_FALSE(DailyButton("Button25")->isVisible());  // no paths on the map
  EXPECT_EQ(daily->pickedDate(), kToday);
  const GeoPos tokyo = ShiftToDataDatum(mapLat, mapLon);
  const DailyData expected = Expected(tokyo.lat, tokyo.lon, 2000, kToday);
  EXPECT_EQ(daily->data().sunriseLine, expected.sunriseLine);
  EXPECT_EQ(daily->data().moonsetLine, expected.moonsetLine);
  EXPECT_EQ(daily->data().daylight, expected.daylight);

  // A panorama closes the map's box and its panels.
  column->panoramaButton_->click();
  controller->WaitForDrawing();
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(daily->isVisible());
  EXPECT_FALSE(sunMoon->calendarPanel()->isVisible());
}

TEST_F(SunMoonScreenTest, SunButtonsDrawThePathsOfTheViewpointAndCentreOnThem) {
  OpenOnPanorama();
  const QImage terrain = controller->engine().Labelled().copy();
  const AppState& s = window->state();
  DailyPanel* daily = sunMoon->dailyPanel();
  EXPECT_TRUE(DailyButton("Button25")->isVisible());
  EXPECT_EQ(daily->data().sunriseLine, Expected(s.obsLat, s.obsLon, s.obsElev, kToday).sunriseLine);
  EXPECT_EQ(daily->y(), window->height() - daily->height() - 10);

  DailyButton("Button25")->click();  // 日の出
  const SkyPathMarks first = sunMoon->marks();
  EXPECT_TRUE(first.sunPathDrawn);
  EXPECT_EQ(s.skyMode, 1);
  EXPECT_FLOAT_EQ(s.darkFactor, 0.5f);
  EXPECT_EQ(s.scrollX, ScrollCentredOn(first.sunriseX));
  // January: the sunrise lies south of east, between the solstices' paths.
  EXPECT_GT(first.sunriseX, 25 * 90);
  EXPECT_LT(first.sunriseX, 25 * 130);
  EXPECT_GT(Differing(terrain, controller->engine().Labelled(), first.sunriseX - 10, first.sunriseX + 200), 200);
  EXPECT_TRUE(screen->windowPicture() ==
              StripWindowPicture(controller->engine().Labelled(), s.scrollX, screen->pictureWidth(), kLabelledWidth));

  DailyButton("Button19")->click();  // 日の入
  EXPECT_EQ(s.scrollX, ScrollCentredOn(sunMoon->marks().sunsetX));
  EXPECT_GT(sunMoon->marks().sunsetX, 25 * 230);

  // A month later by hand: the paths move with the date, the view stays.
  const int scroll = s.scrollX;
  daily->findChild<QDateEdit*>("DateTimePicker1")->setDate(QDate(2027, 2, 10));
  EXPECT_TRUE(sunMoon->marks().sunPathDrawn);
  EXPECT_NE(sunMoon->marks().sunsetX, first.sunsetX);
  EXPECT_EQ(s.scrollX, scroll);

  // Unchecking gives the plain picture back and hides the panels.
  screen->sunMoonDataCheck_->click();
  EXPECT_FALSE(daily->isVisible());
  EXPECT_FALSE(sunMoon->calendarPanel()->isVisible());
  EXPECT_TRUE(controller->engine().Labelled() == terrain);
}

TEST_F(SunMoonScreenTest, MoonButtonsFollowTheDaysWithARiseAndASet) {
  OpenOnPanorama();
  DailyPanel* daily = sunMoon->dailyPanel();
  // Some day of the month has no moonrise: its button is disabled.
  bool sawMissingRise = false;
  for (int d = 0; d < 31 && !sawMissingRise; ++d) {
    daily->setPickedDate(kToday + d);
    sawMissingRise = !daily->data().hasMoonrise;
    EXPECT_EQ(DailyButton("Button26")->isEnabled(), daily->data().hasMoonrise);
  }
  EXPECT_TRUE(sawMissingRise);
  daily->setPickedDate(kToday);
  ASSERT_TRUE(daily->data().hasMoonrise && daily->data().hasMoonset);
  DailyButton("Button26")->click();  // 月の出
  EXPECT_TRUE(sunMoon->marks().moonPathDrawn);
  EXPECT_FALSE(sunMoon->marks().sunPathDrawn);
  EXPECT_EQ(window->state().skyMode, 2);
  EXPECT_EQ(window->state().scrollX, ScrollCentredOn(sunMoon->marks().moonriseX));
  DailyButton("Button20")->click();  // 月の入
  EXPECT_EQ(window->state().scrollX, ScrollCentredOn(sunMoon->marks().moonsetX));
}

TEST_F(SunMoonScreenTest, ShiftClickFindsTheSunsDaysOffTheWindowsThread) {
  OpenOnPanorama();
  const AppState& s = window->state();
  // The sunset of a day a month ahead, on the horizon row: that day is listed.
  Ephemeris e;
  e.SetObserver(s.obsLat, s.obsLon, s.obsElev);
  const double day = kToday + 30;
  e.SetObservationTime(day);
  e.FindSunRiseSet(RiseSetKind::kSet);
  const float azimuth = e.state().sunEvents[static_cast<int>(RiseSetKind::kSet)].azimuth;
  const int column = static_cast<int>(azimuth * 25), row = controller->horizonRow();
  ShiftClickStrip(column, row, Qt::LeftButton);
  EXPECT_TRUE(sunMoon->searching());  // the window goes on while the days are searched
  sunMoon->WaitForSearch();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  AlignmentListPanel* list = sunMoon->sunList();
  ASSERT_TRUE(list->isVisible());
  EXPECT_FALSE(sunMoon->moonList()->isVisible());
  ASSERT_FALSE(list->result().matches.empty());
  const AlignmentMatch& match = list->result().matches.front();
  EXPECT_NEAR(match.day, day, 2);
  EXPECT_EQ(sunMoon->dailyPanel()->pickedDate(), match.day);
  EXPECT_EQ(sunMoon->alignmentMode(), AlignmentMode::kSun);
  EXPECT_EQ(sunMoon->markedPoint(), QPoint(column, row));
  EXPECT_TRUE(sunMoon->marks().sunPathDrawn);
  // The yellow disc at the clicked point.
  EXPECT_EQ(controller->engine().Labelled().pixelColor(column, row), QColor(Qt::yellow));
  auto* widget = list->findChild<QListWidget*>("ListBox5");
  ASSERT_EQ(widget->count(), static_cast<int>(list->result().matches.size()));

  // A line of the list moves the date there and keeps the mark.
  if (list->result().matches.size() > 1) {
    emit widget->itemClicked(widget->item(1));
    EXPECT_EQ(sunMoon->dailyPanel()->pickedDate(), list->result().matches[1].day);
    EXPECT_EQ(controller->engine().Labelled().pixelColor(column, row), QColor(Qt::yellow));
  }
}

TEST_F(SunMoonScreenTest, ShiftClickWhereTheBodyNeverComesSaysSoAndClosesTheData) {
  OpenOnPanorama();
  ShiftClickStrip(20 * 25, controller->horizonRow() - 25, Qt::LeftButton);  // azimuth 20, far north
  sunMoon->WaitForSearch();
  EXPECT_EQ(messages, QStringList{"この位置に太陽は来ません"});
  EXPECT_FALSE(screen->sunMoonDataCheck_->isChecked());
  EXPECT_FALSE(sunMoon->dailyPanel()->isVisible());
  EXPECT_FALSE(sunMoon->sunList()->isVisible());
  EXPECT_EQ(sunMoon->markedPoint(), QPoint(-100, -100));
  EXPECT_EQ(sunMoon->alignmentMode(), AlignmentMode::kNone);
}

TEST_F(SunMoonScreenTest, ShiftClickWithTheRightButtonListsTheMoon) {
  OpenOnPanorama();
  const AppState& s = window->state();
  Ephemeris e;
  e.SetObserver(s.obsLat, s.obsLon, s.obsElev);
  e.SetObservationTime(kToday + 20);
  e.FindMoonRiseSet(RiseSetKind::kRise);
  const float azimuth = e.state().moonEvents[static_cast<int>(RiseSetKind::kRise)].azimuth;
  ShiftClickStrip(static_cast<int>(azimuth * 25), controller->horizonRow(), Qt::RightButton);
  sunMoon->WaitForSearch();
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
  ASSERT_TRUE(sunMoon->moonList()->isVisible());
  EXPECT_FALSE(sunMoon->moonList()->result().matches.empty());
  EXPECT_EQ(sunMoon->alignmentMode(), AlignmentMode::kMoon);
  EXPECT_TRUE(sunMoon->marks().moonPathDrawn);
}

TEST_F(SunMoonScreenTest, ShiftShowsWhatAClickPicksOnlyWithTheDataShown) {
  DrawObserver();
  QWidget* hint = screen->sunMoonHintMemo_;
  SendMouse(screen->picture_, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_FALSE(hint->isVisible());
  screen->sunMoonDataCheck_->click();
  SendMouse(screen->picture_, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->y(), screen->picture_->y() + 200 + 30);
  SendMouse(screen->picture_, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(SunMoonScreenTest, CalendarClickMovesTheDayAndDrawsThePath) {
  OpenOnPanorama();
  CalendarPanel* calendar = sunMoon->calendarPanel();
  emit calendar->dayClicked(kToday + 40, Qt::RightButton, false);
  EXPECT_EQ(sunMoon->dailyPanel()->pickedDate(), kToday + 40);
  EXPECT_TRUE(sunMoon->marks().sunPathDrawn);
  EXPECT_EQ(window->state().scrollX, ScrollCentredOn(sunMoon->marks().sunsetX));
  emit calendar->dayClicked(kToday + 41, Qt::LeftButton, true);
  EXPECT_TRUE(sunMoon->marks().moonPathDrawn);
  EXPECT_EQ(window->state().scrollX, ScrollCentredOn(sunMoon->marks().moonriseX));
}

TEST_F(SunMoonScreenTest, ZoomUpTowardsTheSunriseDrawsTheDiscsAndReadsTheTime) {
  OpenOnPanorama();
  DailyButton("Button25")->click();  // 日の出: the view is centred on the sunrise
  ZoomUpController* zoom = window->zoomUpController();
  zoom->StartFromPanorama(QPoint(screen->pictureWidth() / 2, controller->horizonRow()));
  zoom->WaitForRendering();
  ASSERT_EQ(window->state().screenMode, kCameraScreen);
  EXPECT_EQ(window->state().skyMode, 1);
  EXPECT_FLOAT_EQ(window->state().darkFactor, 0.4f);
  const ZoomCamera& cam = zoom->engine().Camera();
  Ephemeris e;
  e.SetObserver(cam.obsLat, cam.obsLon, cam.eyeElev);
  const ZoomSkyPath path = SunZoomPath(e, sunMoon->dailyPanel()->pickedDate(),
                                       {cam.leftEdge, cam.scale, cam.horizonRow, cam.direction});
  ASSERT_FALSE(path.setting);
  const SkyPathPoint& first = path.points[0];
  ASSERT_TRUE(QRect(0, 0, cam.width, cam.height).contains(first.x, first.y));
  // The disc's rim is red in the picture.
  int red = 0;
  const QImage& shown = zoom->engine().Working();
  for (int dx = -2; dx <= 2; ++dx) red += QColor(shown.pixel(first.x + dx, first.y + path.radius)) == QColor(Qt::red);
  EXPECT_GT(red, 0);

  // The pointer on the path's columns shows the sun's disc and time; off them it does not.
  ZoomUpScreen* zs = window->zoomUpScreen();
  SendMouse(zs->picture_, QEvent::MouseMove, QPoint(first.x + 1, cam.height / 3), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(zs->sunDisc_->isVisible());
  EXPECT_TRUE(zs->sunTimeLabel_->text().contains(FormatDayCount(first.time, "yyyy/MM/dd")));
  EXPECT_LT(zs->sunTimeLabel_->geometry().right(), first.x - path.radius);

  // Without the sun-and-moon data the zoom-up is drawn in daylight with no discs.
  zoom->BackToPanorama();
  screen->sunMoonDataCheck_->click();
  zoom->StartFromPanorama(QPoint(screen->pictureWidth() / 2, controller->horizonRow()));
  zoom->WaitForRendering();
  EXPECT_EQ(window->state().skyMode, 0);
  SendMouse(zs->picture_, QEvent::MouseMove, QPoint(first.x + 1, cam.height / 3), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(zs->sunDisc_->isVisible());
}

}  // namespace
}  // namespace tnb
