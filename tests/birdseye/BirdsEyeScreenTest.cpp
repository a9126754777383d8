/*
 * Drives the bird's-eye screen without a user: the tests call its mouse and button handlers
 * directly and read back the widgets, the signals and the renderer behind it. LayOut gives the
 * screen its size before Open, and OpenAndWait lets the drawing finish before anything is checked.
 * Actions that move or turn the viewpoint start a new drawing and need WaitForRendering again,
 * while a new label mode or a written name shows in the picture at once.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "birdseye/BirdCompass.h"
#include "birdseye/BirdPicture.h"
#include "birdseye/BirdsEyeScreen.h"
#include "shell/ImageBox.h"
#include "support/DataFolder.h"

namespace tnb {
namespace {

using test::DataFolder;
using test::Offset;

constexpr double kLat = 35.30, kLon = 138.60;  // Tokyo datum

// A screen of 900 × 500 (picture 714 × 500) over flat land at 100 m with one summit before the centre.
class BirdsEyeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteTiles(kLat - 0.5, kLon - 0.6, kLat + 0.4, kLon + 0.6,
                       [](double, double) { return test::Terrain{100, 0}; });
    const GeoPos front = Offset(kLat, kLon, -1, 0);
    folder_.AddSummit("前山", "まえやま", 600, front.lat, front.lon, 1);
    screen_ = std::make_unique<BirdsEyeScreen>(folder_.paths());
    AppState state;
    ViewContent content;
    screen_->LayOut(ScreenContext{900, 500, state, content});
    screen_->angleGroup_->button(10)->setChecked(true);
  }
  void OpenAndWait(float direction = 0) {
    screen_->Open(kLat, kLon, 100, direction, false, Landmark{});
    screen_->WaitForRendering();
  }
  DataFolder folder_;
  std::unique_ptr<BirdsEyeScreen> screen_;
};

TEST_F(BirdsEyeScreenTest, OpensWithCompassTextAndThePicture) {
  QSignalSpy rendered(screen_.get(), &BirdsEyeScreen::rendered);
  OpenAndWait(90);
  EXPECT_EQ(rendered.count(), 1);
  EXPECT_EQ(screen_->picture_->image().size(), QSize(714, 500));
  EXPECT_EQ(screen_->compass_->image().size(), QSize(125, 130));
  const int d = static_cast<int>(screen_->renderer().Camera().direction);
  // The cast truncates, so a camera direction a hair under 90 reads 89. The memo text is checked
  // against the same truncated number.
  EXPECT_TRUE(d == 89 || d == 90) << d;
  EXPECT_TRUE(screen_->directionMemo_->text().endsWith(QString("⇒ %1°").arg(d)));
  EXPECT_TRUE(screen_->column_->isVisibleTo(screen_.get()));
  EXPECT_TRUE(screen_->directionPanel_->isVisibleTo(screen_.get()));
}

TEST_F(BirdsEyeScreenTest, CompassClickBelowKeepsAboveTurnsAndNorthWhenNorthDoesNothing) {
  OpenAndWait(0);
  QSignalSpy rendered(screen_.get(), &BirdsEyeScreen::rendered);
  const int c = kCompassWidth / 2;
  const float before = screen_->renderer().Camera().direction;
  screen_->CompassClicked({c, kCompassCentreRow + 40});  // below: the viewpoint stays behind
  screen_->WaitForRendering();
  EXPECT_NEAR(RelativeAzimuth(screen_->renderer().Camera().direction, before), 0, 0.2);
  screen_->CompassClicked({c, kCompassCentreRow - 40});  // above: the view turns round
  screen_->WaitForRendering();
  // A half turn can come out as +180 or −180, hence the absolute value.
  EXPECT_NEAR(std::fabs(RelativeAzimuth(screen_->renderer().Camera().direction, before)), 180, 0.3);
  // The click below counts as a drawing too, although the direction stays the same. The opening
  // drawing is not counted, because the spy was set up after it.
  EXPECT_EQ(rendered.count(), 2);
  screen_->TurnNorth();
  screen_->WaitForRendering();
  EXPECT_EQ(rendered.count(), 3);
  EXPECT_NEAR(RelativeAzimuth(screen_->renderer().Camera().direction, 0), 0, 0.2);
  screen_->TurnNorth();  // already north
  screen_->WaitForRendering();
  EXPECT_EQ(rendered.count(), 3);
}

TEST_F(BirdsEyeScreenTest, HoverShowsTheReadoutAndShiftRightClickWritesTheName) {
  OpenAndWait(0);
  ASSERT_EQ(screen_->renderer().Points().size(), 1u);
  const BirdPoint p = screen_->renderer().Points()[0];
  // The distance is counted as |dx| + |dy|: 10 + 10 = 20 is near enough to hover, 30 + 30 = 60
  // further down is not.
  screen_->PictureMoved({p.x + 10, p.y + 10}, Qt::NoButton);
  EXPECT_EQ(screen_->hoveredIndex(), 0);
  EXPECT_TRUE(screen_->readout_->isVisibleTo(screen_.get()));
  EXPECT_TRUE(screen_->readout_->text().contains("前山"));
  EXPECT_TRUE(screen_->readout_->text().contains("(100名山)"));
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the edge just below the
  // label, 32 rows above the point.
  EXPECT_EQ(screen_->readout_->geometry().bottom() + 1, p.y - 32);
  screen_->PictureMoved({p.x + 30, p.y + 30}, Qt::NoButton);  // 60 away
  EXPECT_EQ(screen_->hoveredIndex(), -1);
  EXPECT_FALSE(screen_->readout_->isVisibleTo(screen_.get()));

  // The menu of the object; "を中心とする鳥瞰図" draws again around it.
  screen_->PictureMoved({p.x, p.y}, Qt::NoButton);
  QSignalSpy actions(screen_.get(), &BirdsEyeScreen::pointActionRequested);
  // The chooser answers in place of a menu, so the right click runs through without a user.
  screen_->SetPointMenuChooser([](const BirdPoint&) { return BirdPointAction::kGoogleEarth; });
  screen_->PicturePressed({p.x, p.y}, Qt::RightButton, Qt::NoModifier);
  ASSERT_EQ(actions.count(), 1);
  const QImage before = screen_->picture_->image();
  screen_->PicturePressed({p.x, p.y}, Qt::RightButton, Qt::ShiftModifier);
  EXPECT_NE(screen_->picture_->image(), before) << "the name is written into the picture";
  // Still 1: with Shift the right click writes the name and requests no action.
  EXPECT_EQ(actions.count(), 1);
}

TEST_F(BirdsEyeScreenTest, DragMovesTheCentreSoTheGroundFollowsThePointer) {
  OpenAndWait(0);
  QSignalSpy moved(screen_.get(), &BirdsEyeScreen::centreMoved);
  // A drag of 5 pixels does nothing.
  screen_->PicturePressed({300, 300}, Qt::LeftButton, Qt::NoModifier);
  screen_->PictureReleased({305, 295}, Qt::LeftButton);
  EXPECT_EQ(moved.count(), 0);
  EXPECT_FALSE(screen_->rendering());
  // Dragging to the right and down moves the centre west and north.
  screen_->PicturePressed({300, 300}, Qt::LeftButton, Qt::NoModifier);
  screen_->PictureMoved({380, 340}, Qt::LeftButton);
  screen_->PictureReleased({380, 340}, Qt::LeftButton);
  ASSERT_EQ(moved.count(), 1);
  const double lat = moved[0][0].toDouble(), lon = moved[0][1].toDouble();
  // The view looks north, so pulling the ground 80 pixels right and 40 down brings land from the
  // west and north into the middle.
  EXPECT_LT(lon, kLon);
  EXPECT_GT(lat, kLat);
  screen_->WaitForRendering();
  // The tolerance leaves room for single precision, whose steps are about 4e-6 at this latitude.
  EXPECT_NEAR(screen_->renderer().Camera().centreLat, lat, 1e-5);
}

TEST_F(BirdsEyeScreenTest, LabelButtonsStepTheModesAndRedraw) {
  OpenAndWait(0);
  const QImage all = screen_->picture_->image();
  screen_->StepSummitMode(true);  // 3 → 0: no summit marks
  EXPECT_NE(screen_->picture_->image(), all);
  // The folder holds one summit and no place names, so without summit marks the labelled picture
  // equals the unlabelled base.
  EXPECT_EQ(screen_->picture_->image(), screen_->renderer().Base());
  screen_->StepSummitMode(false);  // back to 3
  EXPECT_EQ(screen_->picture_->image(), all);
}

TEST_F(BirdsEyeScreenTest, ExportPutsThePictureOnWhite) {
  OpenAndWait(0);
  const QImage out = screen_->ComposeExportImage();
  EXPECT_EQ(out.size(), QSize(714 + 40, 500 + 60));
  EXPECT_EQ(out.pixelColor(5, 5), QColor(Qt::white));
  // The picture starts at column 20 and row 50, which leaves 20 pixels on both sides and 10 below.
  // The formats are matched first because QImage compares as unequal when they differ.
  EXPECT_EQ(out.copy(20, 50, 714, 500), screen_->renderer().Working().convertToFormat(out.format()));
}

}  // namespace
}  // namespace tnb
