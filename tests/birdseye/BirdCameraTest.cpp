/*
 * Checks the camera geometry of the bird's-eye view with numbers that can be worked out by hand.
 * BirdCamera::Make turns a centre, a direction, a depression angle, a focal length and a picture
 * size into an eye position; Project and GroundPointUnder then carry points from the ground to the
 * picture and back. SightLine serves as the separate measure of distances on the ground. The last
 * test hands a finished camera to BirdTileList and checks which map tiles it picks.
 */
#include <gtest/gtest.h>

#include "birdseye/BirdCamera.h"
#include "birdseye/BirdTiles.h"

namespace tnb {
namespace {

TEST(BirdCamera, EyeHeightAboveTheCentreByAngle) {
  const struct {
    int depression;
    double metres;
  } cases[] = {{10, 5289.8}, {20, 10919.1}, {30, 17320.5}, {40, 25173.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depression);
    // The eye stands 30 km from the centre, so its height is 30000 m × tan(depression): for 10°
    // that is 30000 × 0.17633 = 5289.8 m.
    EXPECT_NEAR(BirdCamera::EyeHeightAbove(c.depression), c.metres, 0.06);
    const BirdCamera cam = BirdCamera::Make(35.3f, 138.6f, 1200, 0, c.depression, kBirdFocalDefault, 1200, 900);
    EXPECT_NEAR(cam.eyeAltitude, c.metres + 1200, 0.06);
    EXPECT_EQ(cam.tilt, -c.depression);
    EXPECT_LT(cam.horizonRow, 0) << "the horizontal lies above the picture: no sky";
  }
}

TEST(BirdCamera, FieldOfViewAndScaleByFocalLength) {
  const struct {
    int focal;
    double fov, scale;
  } cases[] = {{kBirdFocalWide, 28.84, 62.41}, {kBirdFocalDefault, 20.41, 88.2}, {kBirdFocalNarrow, 13.69, 131.53}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focal);
    EXPECT_NEAR(BirdCamera::FieldOfViewOf(c.focal), c.fov, 0.005);
    EXPECT_NEAR(BirdCamera::ScaleOf(c.focal), c.scale, 0.005);
    const BirdCamera cam = BirdCamera::Make(35.3f, 138.6f, 0, 350, 30, c.focal, 1200, 900);
    // The 360 is added first because fmod keeps the sign of its argument. Around a direction of
    // 350° a field of 28.84° has its left edge at 335.58°, while the right edge wraps past north
    // to 4.42°.
    EXPECT_NEAR(cam.leftEdge, std::fmod(cam.direction - c.fov / 2 + 360, 360), 0.01);
    EXPECT_NEAR(cam.rightEdge, std::fmod(cam.direction + c.fov / 2, 360), 0.01);
  }
}

TEST(BirdCamera, EyeStandsOppositeTheDirectionAndLooksAtTheCentre) {
  for (float direction : {0.0f, 90.0f, 200.0f, 359.0f}) {
    SCOPED_TRACE(direction);
    const BirdCamera cam = BirdCamera::Make(35.3f, 138.6f, 500, direction, 30, kBirdFocalDefault, 800, 600);
    const Sight s = SightLine(cam.eyeLat, cam.eyeLon, 0, cam.centreLat, cam.centreLon, 0);
    EXPECT_NEAR(s.distance, kBirdEyeDistanceKm, 0.05);
    EXPECT_NEAR(RelativeAzimuth(cam.direction, direction), 0, 0.2);
    // The centre lies in the middle of the picture, a little lower for the earth's curvature
    // (70 m over 30 km, about 0.1°).
    const BirdCamera::Projected p = cam.Project(cam.centreLat, cam.centreLon, cam.centreElev);
    EXPECT_NEAR(p.x, 400, 1);
    // At the default focal length a degree takes 88.2 pixels, so 0.1° puts the centre about 9 rows
    // below the middle row 300.
    EXPECT_NEAR(p.y, 300 + 9, 3);
  }
}

TEST(BirdCamera, GroundPointUnderThePictureMiddleIsTheCentre) {
  const BirdCamera cam = BirdCamera::Make(35.3f, 138.6f, 800, 120, 20, kBirdFocalWide, 1000, 700);
  const auto g = cam.GroundPointUnder(500, 350);
  ASSERT_TRUE(g.has_value());
  EXPECT_LT(SightLine(static_cast<float>(g->lat), static_cast<float>(g->lon), 0, cam.centreLat, cam.centreLon, 0)
                .distance,
            0.3);
  // Lower rows are nearer the eye; rows at or above the horizontal meet no ground.
  const auto nearer = cam.GroundPointUnder(500, 650);
  ASSERT_TRUE(nearer.has_value());
  EXPECT_LT(SightLine(cam.eyeLat, cam.eyeLon, 0, static_cast<float>(nearer->lat), static_cast<float>(nearer->lon), 0)
                .distance,
            kBirdEyeDistanceKm);
  EXPECT_FALSE(cam.GroundPointUnder(500, cam.horizonRow).has_value());
}

TEST(BirdTiles, BandOfTenToHundredKilometresFarthestFirstEachOnce) {
  const BirdCamera cam = BirdCamera::Make(35.3f, 138.6f, 0, 45, 30, kBirdFocalWide, 1200, 900);
  const std::vector<BirdTile> tiles = BirdTileList(cam);
  ASSERT_GT(tiles.size(), 20u);
  std::set<QString> codes;
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_GT(tiles[i].distance, 10);
    EXPECT_LT(tiles[i].distance, 100);
    // Neighbours in the list may be equally far away. Below, insert() gives false in second for a
    // tile code that was listed before.
    if (i > 0) EXPECT_GE(tiles[i - 1].distance, tiles[i].distance);
    EXPECT_TRUE(codes.insert(tiles[i].code).second) << tiles[i].code.toStdString();
  }
  // The centre's own tile is among them (the centre lies 30 km from the eye).
  EXPECT_TRUE(codes.count(MeshCodeOf(cam.centreLon, cam.centreLat).second));
}

}  // namespace
}  // namespace tnb
