/*
 * Checks the planner's calculations without a window: route totals, leg distances, the return
 * trip, click filtering, list texts, walking time and folder paths. Most routes are built by
 * appending points one arc-minute apart, so the expected distances are multiples of 1.852 km. The
 * return-trip test fills in points and totals by hand instead, which lets it use round distances
 * that do not match its coordinates. Descents are negative throughout, in the route totals as well
 * as in the input to the pace estimate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "routeplanner/CoursePace.h"
#include "routeplanner/PlannerPaths.h"
#include "routeplanner/RouteModel.h"

namespace tnb {
namespace {

// A route north along a meridian: one arc-minute of latitude is 1.852 km.
RouteState NorthwardRoute(std::initializer_list<float> elevations) {
  RouteState route;
  // Latitudes are floats, which near 35 are about 0.000004 degrees apart, or 0.4 m. The distance
  // checks therefore allow a metre or two.
  float lat = 35.0f;
  for (float e : elevations) {
    AppendRoutePoint(route, lat, 138.5f, e);
    lat += 1.0f / 60.0f;
  }
  return route;
}

// 500 to 800 adds 300 to the ascent and 800 to 600 adds -200 to the descent; the two are summed
// apart and do not cancel out.
TEST(RouteModel, TotalsOfAClimbAndADrop) {
  const RouteState route = NorthwardRoute({500, 800, 600});
  EXPECT_FLOAT_EQ(route.ascent, 300);
  EXPECT_FLOAT_EQ(route.descent, -200);
  EXPECT_FLOAT_EQ(route.highest, 800);
  EXPECT_FLOAT_EQ(route.lowest, 500);
  ASSERT_EQ(route.count(), 3);
  // The first point has no leg before it, so both its distances are 0.
  EXPECT_FLOAT_EQ(route.points[0].legKm, 0);
  EXPECT_FLOAT_EQ(route.points[0].cumulativeKm, 0);
  EXPECT_NEAR(route.points[1].legKm, 1.852, 1e-3);
  EXPECT_NEAR(route.points[2].cumulativeKm, 3.704, 2e-3);
  EXPECT_DOUBLE_EQ(route.totalKm, route.points[2].cumulativeKm);
}

// The lowest elevation starts high and the highest at 0, so an ordinary first point can replace
// both. Clearing must restore these values, or the old extremes would leak into the next route.
TEST(RouteModel, EmptyRouteStartsLowestAt4000AndClearRestoresIt) {
  RouteState route = NorthwardRoute({1200, 900});
  ClearRoute(route);
  EXPECT_EQ(route.count(), 0);
  EXPECT_FLOAT_EQ(route.highest, 0);
  EXPECT_FLOAT_EQ(route.lowest, 4000);
  EXPECT_FLOAT_EQ(route.ascent, 0);
  EXPECT_DOUBLE_EQ(route.totalKm, 0);
}

TEST(RouteModel, LegDistanceIsTheGreatCircleInNauticalMiles) {
  EXPECT_EQ(LegDistanceKm(35.5, 138.5, 35.5, 138.5), 0);
  // Half a degree of latitude is 30 arc-minutes, and each counts as 1.852 km: 55.56 km.
  EXPECT_NEAR(LegDistanceKm(35.0, 138.0, 35.5, 138.0), 30 * 1.852, 1e-9);
  // Two positions a hair apart must not give NaN from a cosine just above 1.
  EXPECT_FALSE(std::isnan(LegDistanceKm(35.123456789, 138.1, 35.123456789, 138.1000000001)));
}

TEST(RouteModel, ReturnTripMirrorsTheRoute) {
  RouteState route;
  const float cumulative[] = {0, 2, 5};
  for (int i = 0; i < 3; ++i) {
    RoutePoint p;
    p.lat = 35.0f + static_cast<float>(i);
    p.lon = 138.0f;
    p.elevation = 500.0f + 100.0f * static_cast<float>(i);
    p.cumulativeKm = cumulative[i];
    // Cumulative distances 0, 2 and 5 give legs of 0, 2 and 3 km.
    p.legKm = i == 0 ? 0 : cumulative[i] - cumulative[i - 1];
    p.name = QStringLiteral("P%1").arg(i + 1);
    route.points << p;
  }
  // The points bypass AppendRoutePoint, so the totals are set here. The descent stays 0 because
  // the route only climbs.
  route.totalKm = 5;
  route.ascent = 200;
  route.highest = 700;
  route.lowest = 500;

  AppendReturnTrip(route);
  // The turning point is not repeated: 3 points out and 2 back. The distances go on from 5 to 5 +
  // 3 = 8 and 8 + 2 = 10.
  ASSERT_EQ(route.count(), 5);
  const float expected[] = {0, 2, 5, 8, 10};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(route.points[i].cumulativeKm, expected[i]) << "point " << i + 1;
  EXPECT_DOUBLE_EQ(route.totalKm, 10);
  // The fourth copies the second, the fifth the first; each leg is the leg walked the other way.
  EXPECT_EQ(route.points[3].name, "P2");
  EXPECT_FLOAT_EQ(route.points[3].lat, route.points[1].lat);
  EXPECT_FLOAT_EQ(route.points[3].elevation, 600);
  EXPECT_FLOAT_EQ(route.points[3].legKm, 3);
  EXPECT_EQ(route.points[4].name, "P1");
  EXPECT_FLOAT_EQ(route.points[4].legKm, 2);
  // The totals of the route stay; the climb walked counts the way back.
  EXPECT_FLOAT_EQ(route.ascent, 200);
  EXPECT_FLOAT_EQ(route.descent, 0);
  // The climb is taken from the points themselves: 500, 600, 700, 600, 500 gives 200 up and 200
  // down.
  const RouteClimb climb = ClimbAlongRoute(route);
  EXPECT_DOUBLE_EQ(climb.ascent, 200);
  EXPECT_DOUBLE_EQ(climb.descent, -200);

  RouteState empty;
  AppendReturnTrip(empty);
  EXPECT_EQ(empty.count(), 0);
}

// Each case gives the texts shown before the click, the page's two fields, the texts expected
// afterwards and whether a point is added. Latitudes are cut, not rounded, to 7 characters and
// longitudes to 8, so 35.36019 becomes 35.3601. One changed text is enough for a new point, but
// both fields must be filled.
TEST(RouteModel, ClickTextsKeepSevenAndEightCharacters) {
  struct Case {
    const char *shownLat, *shownLon, *latField, *lngField;
    const char *latText, *lonText;
    bool append;
  } cases[] = {
      // First click.
      {"", "", "35.36012345", "138.7312345", "35.3601", "138.7312", true},
      // 20 m away, but the shortened texts agree: ignored.
      {"35.3601", "138.7312", "35.36019", "138.731249", "35.3601", "138.7312", false},
      // The longitude's eighth character differs: a new point.
      {"35.3601", "138.7312", "35.36019", "138.7313", "35.3601", "138.7313", true},
      // An empty field keeps the shown text and adds nothing.
      {"35.3601", "138.7312", "", "138.7400", "35.3601", "138.7400", false},
      {"35.3601", "138.7312", "35.5", "", "35.5", "138.7312", false},
  };
  for (const Case& c : cases) {
    const RouteClick click = ReadRouteClick(c.shownLat, c.shownLon, c.latField, c.lngField);
    EXPECT_EQ(click.latText, c.latText) << c.latField;
    EXPECT_EQ(click.lonText, c.lonText) << c.lngField;
    EXPECT_EQ(click.append, c.append) << c.latField << " " << c.lngField;
  }
}

TEST(RouteModel, DistanceTextHasTwoDecimalsAndNoLeadingZero) {
  // Rounding may carry into the whole kilometres, as 1.999 shows.
  const std::pair<double, const char*> cases[] = {{0.5, ".50"}, {12.345678, "12.35"}, {0, ".00"}, {10, "10.00"},
                                                  {0.004, ".00"}, {1.999, "2.00"}};
  for (const auto& [km, text] : cases) EXPECT_EQ(FormatRouteKm(km), text) << km;
}

TEST(RouteModel, ListLines) {
  RouteState route = NorthwardRoute({500, 800});
  route.points[0].name = QStringLiteral("登山口");
  route.points[1].name = QStringLiteral("山頂");
  // The first point shows dashes for its distances and leaves its name out even when names are
  // asked for.
  EXPECT_EQ(RouteListLine(route, 0, true), "  1\t-\t500\t-");
  EXPECT_EQ(RouteListLine(route, 1, false), "  2\t1.85\t800\t1.85");
  EXPECT_EQ(RouteListLines(route), (QStringList{"  1\t-\t500\t-", "  2\t1.85\t800\t1.85\t山頂"}));
}

// The longer of the level and vertical times counts in full and the shorter by half: 5.33 + 2.5 /
// 2 = 6.58 h. The remaining 0.583 h is 35 minutes. The terms of the course constant add up to
// 25.45, which is given as 25.
TEST(CoursePace, WalkingTimeAndCourseConstant) {
  // 10 km, 1000 m up and down: 2.5 h level, 3.33 + 2 h vertical → 5.33 + 1.25 h.
  const CoursePace pace = EstimateCoursePace(10, 1000, -1000);
  EXPECT_NEAR(pace.walkingHours, 6.5833, 1e-3);
  EXPECT_EQ(FormatWalkingTime(pace.walkingHours), "6:35");
  EXPECT_EQ(pace.courseConstant, 25);  // 11.85 + 3 + 10 + 0.6
  // A level walk: the horizontal time alone.
  EXPECT_EQ(FormatWalkingTime(EstimateCoursePace(8, 0, 0).walkingHours), "2:00");
  EXPECT_EQ(EstimateCoursePace(8, 0, 0).courseConstant, 6);  // 3.6 + 2.4
}

TEST(PlannerPaths, FoldersComeFromTheProgramFolder) {
  // The path holds a second folder named 20 near the root, so the parents must be found from the
  // end of the path. It also lacks the closing slash, which the result adds.
  const PlannerPaths p = PlannerPaths::ForProgramFolder("/opt/20/Tenbora/TNB_DATA/20");
  EXPECT_EQ(p.programFolder, "/opt/20/Tenbora/TNB_DATA/20/");
  EXPECT_EQ(p.dataFolder, "/opt/20/Tenbora/TNB_DATA/");
  EXPECT_EQ(p.baseFolder, "/opt/20/Tenbora/");
  EXPECT_EQ(p.tileFolder, "/opt/20/Tenbora/TNB_DATA/01/");
  EXPECT_EQ(p.routeMapPage, "/opt/20/Tenbora/TNB_DATA/10/smap.html");
  EXPECT_EQ(p.demCache, "/opt/20/Tenbora/TNB_DATA/20/dem10b.txt");
  EXPECT_EQ(p.userDataFolder, "/opt/20/Tenbora/マイデータ/");
}

}  // namespace
}  // namespace tnb
