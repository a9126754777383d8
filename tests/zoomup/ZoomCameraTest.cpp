/*
 * Checks the numbers behind a zoom picture: the lens angle and scale, the rows of horizon, sea and
 * clouds, the split of the view into quadrant passes, and the map tiles chosen for a pass. The
 * camera's computed edges go into SplitPasses, and the start and end of a pass go on to
 * SelectZoomTiles. No picture is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geo/GeoPos.h"
#include "zoomup/ZoomCamera.h"
#include "zoomup/ZoomTiles.h"

namespace tnb {
namespace {

// Scale, edges and rows come from ComputeZoomGeometry, so a test that changes an input afterwards
// must call it again.
ZoomCamera Camera(float direction, int focal, int w = 1224, int h = 700) {
  ZoomCamera c;
  c.obsLat = 35.5f;
  c.obsLon = 138.5f;
  c.groundElev = 1000;
  c.direction = direction;
  c.focal = focal;
  c.width = w;
  c.height = h;
  ComputeZoomGeometry(c);
  return c;
}

TEST(ZoomCamera, FieldOfViewFromThe36mmFilm) {
  // The angle is twice atan(18 / focal), from half the film width: 24 mm gives 2 × atan(0.75) =
  // 73.74°.
  struct Case {
    int focal;
    double degrees;
  } cases[] = {{24, 73.7}, {100, 20.4}, {1000, 2.06}};
  for (const Case& c : cases) EXPECT_NEAR(FieldOfView(c.focal), c.degrees, 0.05) << c.focal << " mm";
  const ZoomCamera c = Camera(90, 100);
  EXPECT_NEAR(c.scale, 1224 / 20.408, 0.01);
  EXPECT_NEAR(c.leftEdge, 90 - 10.204, 0.001);
  EXPECT_NEAR(c.rightEdge, 90 + 10.204, 0.001);
  EXPECT_EQ(c.horizonRow, 350);
}

TEST(ZoomCamera, HorizonRowsAndDistances) {
  ZoomCamera c = Camera(0, 100);
  c.tilt = 2;
  c.cloudAlt = 600;
  ComputeZoomGeometry(c);
  // At about 59.98 pixels per degree, a tilt of 2° moves the horizon from row 350 to trunc(469.95)
  // = 469.
  EXPECT_EQ(c.horizonRow, static_cast<int>(std::trunc(2 * c.scale + 350)));
  // The dip in arc minutes is 1.92 times the root of the eye height in metres: 1000 m gives
  // 1.012°, a sea horizon about 112.5 km off.
  const double dip = 1.92 * std::sqrt(1000.0) / 60;
  EXPECT_NEAR(c.seaDip, dip, 1e-5);
  EXPECT_EQ(c.seaRow, static_cast<int>(std::trunc(c.seaDip * c.scale + c.horizonRow)));
  EXPECT_NEAR(c.seaDistance, std::tan(dip * 3.14159 / 180) * 6371, 0.01);
  // Only the 400 m between eye and clouds count: 1.92 × 20 / 60 = 0.64°.
  EXPECT_NEAR(c.cloudDip, 1.92 * std::sqrt(400.0) / 60, 1e-5);
  EXPECT_LT(c.cloudRow, c.seaRow);
}

TEST(ZoomCamera, EdgesWrapAcrossNorth) {
  const ZoomCamera c = Camera(0, 100);
  EXPECT_NEAR(c.leftEdge, 360 - 10.204, 0.001);
  EXPECT_NEAR(c.rightEdge, 10.204, 0.001);
}

TEST(ZoomPasses, OneQuadrantOnePass) {
  const ZoomCamera c = Camera(45, 100);
  const auto passes = SplitPasses(c);
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].quadrant, 1);
  EXPECT_EQ(passes[0].x0, 0);
  EXPECT_EQ(passes[0].x1, 1224);
}

TEST(ZoomPasses, AcrossNorthTheRightPartFirst) {
  const ZoomCamera c = Camera(0, 100);
  const auto passes = SplitPasses(c);
  ASSERT_EQ(passes.size(), 2u);
  const int xb = static_cast<int>(std::trunc(c.scale * (360 - c.leftEdge)));
  EXPECT_NEAR(xb, 612, 1);
  EXPECT_FLOAT_EQ(passes[0].start, 0);
  EXPECT_FLOAT_EQ(passes[0].end, c.rightEdge);
  EXPECT_EQ(passes[0].x0, xb);
  EXPECT_EQ(passes[0].x1, 1224);
  EXPECT_EQ(passes[0].quadrant, 1);
  EXPECT_FLOAT_EQ(passes[1].start, c.leftEdge);
  // The pass ends at 0, not 360, so its start is greater than its end.
  EXPECT_FLOAT_EQ(passes[1].end, 0);
  EXPECT_EQ(passes[1].x0, 0);
  EXPECT_EQ(passes[1].x1, xb);
  EXPECT_EQ(passes[1].quadrant, 4);
  // Across east: split at 90.
  const auto east = SplitPasses(Camera(92, 100));
  ASSERT_EQ(east.size(), 2u);
  EXPECT_FLOAT_EQ(east[0].start, 90);
  EXPECT_EQ(east[0].quadrant, 2);
  EXPECT_EQ(east[1].quadrant, 1);
}

TEST(ZoomTiles, TheSectorAcrossNorthTakesTheWesternSideOnly) {
  const ZoomCamera c = Camera(0, 100);
  const auto passes = SplitPasses(c);
  // Second pass: from the left edge (349.8°) to 0°, centred on 354.9° by the +360 rule.
  const auto tiles = SelectZoomTiles(c, passes[1].start, passes[1].end);
  ASSERT_FALSE(tiles.empty());
  for (size_t i = 1; i < tiles.size(); ++i) EXPECT_GE(tiles[i - 1].distance, tiles[i].distance);
  int west = 0;
  for (const TileListEntry& t : tiles) {
    // Half a cell of 1/12° by 1/8° leads to its centre, which may lie a little outside the sector,
    // hence the wider limits below.
    const GeoPos o = MeshOrigin(t.code);
    const Sight s = SightLine(c.obsLat, c.obsLon, c.eyeElev, static_cast<float>(o.lat + 1.0 / 24),
                              static_cast<float>(o.lon + 1.0 / 16), 0);
    if (s.distance < 15) continue;  // the cells around the observer straddle any sector
    EXPECT_TRUE(s.azimuth > 340 || s.azimuth < 5) << t.code.toStdString() << " at " << s.azimuth;
    EXPECT_LT(s.distance, 110);
    if (s.azimuth > 340) ++west;
  }
  EXPECT_GT(west, 10);
  // The observer's own cell is always drawn.
  bool own = false;
  // MeshCodeOf takes the longitude first, unlike SightLine.
  for (const TileListEntry& t : tiles) own = own || t.code == MeshCodeOf(c.obsLon, c.obsLat).second;
  EXPECT_TRUE(own);
}

TEST(ZoomTiles, SphericalDestination) {
  // 1 nautical mile per arc minute: 111.12 km north is one degree of latitude.
  const GeoPos n = SphericalDestination(35, 138, 0, 111.12);
  EXPECT_NEAR(n.lat, 36, 1e-9);
  EXPECT_DOUBLE_EQ(n.lon, 138);
  const GeoPos e = SphericalDestination(35, 138, 90, 100);
  EXPECT_GT(e.lon, 138.9);
  EXPECT_LT(e.lat, 35);  // a great circle leaving eastward bends south
  const GeoPos w = SphericalDestination(35, 138, 270, 100);
  // Bearings 90 and 270 must mirror each other about the 138° meridian.
  EXPECT_NEAR(w.lon, 138 - (e.lon - 138), 1e-9);
}

}  // namespace
}  // namespace tnb
