#include <gtest/gtest.h>

#include <QImage>

#include "routeplanner/RouteProfile.h"

namespace tnb {
namespace {

constexpr int kW = 440, kH = 420;

// A route north along a meridian with the given elevations, stepping `arcMinutes` each leg.
RouteState Route(const std::vector<float>& elevations, float arcMinutes = 1) {
  RouteState route;
  for (size_t i = 0; i < elevations.size(); ++i)
    AppendRoutePoint(route, 35.0f + static_cast<float>(i) * arcMinutes / 60.0f, 138.5f, elevations[i]);
  return route;
}

QImage Picture() {
  QImage picture(kW, kH, QImage::Format_RGB32);
  picture.fill(Qt::white);
  return picture;
}

TEST(RouteProfile, ElevationGridSteps) {
  const std::pair<double, int> cases[] = {{350, 100}, {450, 100}, {600, 200}, {15, 5}, {10, 1}, {3, 1}, {0, 1},
                                          {1200, 500}, {60, 20}};
  for (const auto& [range, step] : cases) EXPECT_EQ(ElevationGridStep(range), step) << "range " << range;
}

TEST(RouteProfile, DistanceAxisLabels) {
  EXPECT_EQ(DistanceTickStep(1.5), 500);
  EXPECT_EQ(DistanceTickLabel(0, 500, 1.5), "0 m");
  EXPECT_EQ(DistanceTickLabel(1, 500, 1.5), "500");
  EXPECT_EQ(DistanceTickLabel(3, 500, 1.5), "1500");
  EXPECT_EQ(DistanceTickStep(12), 5000);
  EXPECT_EQ(DistanceTickLabel(0, 5000, 12), "0 Km");
  EXPECT_EQ(DistanceTickLabel(2, 5000, 12), "10");
  // A route of a few metres still gets a step that reaches the right edge.
  EXPECT_GE(DistanceTickStep(0.0004), 1);
}

// Columns of the tick row right of the elevation labels that are black: the distance ticks.
std::vector<int> TickColumns(const QImage& picture) {
  const ProfileFrame f = ProfileFrame::For(picture.width(), picture.height());
  std::vector<int> columns;
  for (int x = f.left; x < picture.width(); ++x)
    if (picture.pixel(x, f.bottom + 8) == qRgb(0, 0, 0)) columns.push_back(x);
  return columns;
}

TEST(RouteProfile, TicksAtTheStepsUpToTheRightEdge) {
  const ProfileFrame f = ProfileFrame::For(kW, kH);
  // 12 km (about 6.48 arc-minutes of latitude): ticks at 0, 5 and 10 km.
  RouteState route = Route({500, 900}, 12.0f / 1.852f);
  QImage picture = Picture();
  DrawRouteProfile(picture, route);
  const double total = route.totalKm;
  std::vector<int> expected;
  for (int i = 0; i < 3; ++i) expected.push_back(static_cast<int>(i * 5000.0 / 1000 / total * f.plotWidth) + 40);
  EXPECT_EQ(TickColumns(picture), expected);
}

TEST(RouteProfile, PointPositionsFillAndSky) {
  RouteState route = Route({500, 800, 600});
  QImage picture = Picture();
  DrawRouteProfile(picture, route);
  const ProfileFrame f = ProfileFrame::For(kW, kH);
  // Grid base 500, span 300: the lowest point on the bottom line, the highest on the top line.
  EXPECT_EQ(route.points[0].profileX, 40);
  EXPECT_EQ(route.points[0].profileY, f.bottom);
  EXPECT_EQ(route.points[1].profileY, f.top);
  EXPECT_EQ(route.points[2].profileX, f.plotWidth + 40);
  EXPECT_EQ(route.points[2].profileY, f.bottom - static_cast<int>(100.0 / 300 * f.plotHeight));
  // Ground below the profile line, sky above it, title in red.
  EXPECT_EQ(picture.pixel(route.points[1].profileX + 20, f.bottom - 5), qRgb(100, 150, 100));
  EXPECT_EQ(picture.pixel(route.points[2].profileX - 5, f.top + 5), qRgb(100, 200, 255));
  EXPECT_EQ(picture.pixel((kW - 45) / 2 + 2, 4), qRgb(255, 0, 0));
}

TEST(RouteProfile, WhitePointLinesOnlyBelowThirtyPoints) {
  const ProfileFrame f = ProfileFrame::For(kW, kH);
  for (int n : {29, 30}) {
    std::vector<float> elevations;
    for (int i = 0; i < n; ++i) elevations.push_back(i % 2 ? 900.0f : 500.0f);
    RouteState route = Route(elevations);
    QImage picture = Picture();
    DrawRouteProfile(picture, route);
    const RoutePoint& second = route.points[1];  // a high point: its line crosses the ground
    const QRgb below = picture.pixel(second.profileX, f.bottom - 2);
    EXPECT_EQ(below, n < 30 ? qRgb(255, 255, 255) : qRgb(100, 150, 100)) << n << " points";
  }
}

TEST(RouteProfile, FewerThanTwoPointsDrawNothing) {
  RouteState route = Route({700});
  QImage picture = Picture();
  picture.setPixel(5, 5, qRgb(1, 2, 3));
  DrawRouteProfile(picture, route);
  EXPECT_EQ(picture.pixel(5, 5), qRgb(1, 2, 3));
}

TEST(RouteProfile, NamesAreWrittenInBlueBelowTheAxis) {
  RouteState route = Route({500, 800, 600});
  route.points[1].name = QStringLiteral("山頂ー");
  QImage picture = Picture();
  DrawRouteProfile(picture, route);
  const ProfileFrame f = ProfileFrame::For(kW, kH);
  int blue = 0;
  for (int y = f.bottom + 25; y < kH; ++y)
    for (int x = route.points[1].profileX - 8; x <= route.points[1].profileX + 8; ++x)
      if (picture.pixel(x, y) == qRgb(0, 0, 255)) ++blue;
  EXPECT_GT(blue, 20);
  // The name's line runs up from the axis to the point.
  EXPECT_EQ(picture.pixel(route.points[1].profileX, f.bottom + 15), qRgb(0, 0, 255));
}

TEST(RouteProfile, HoverReadout) {
  RouteState route = Route({500, 800, 600});
  QImage picture = Picture();
  DrawRouteProfile(picture, route);
  const QSize size(kW, kH);
  EXPECT_EQ(NearestProfilePoint(route, QPoint(route.points[1].profileX + 3, 100), size), 2);
  // Outside the plot nothing is nearest.
  EXPECT_EQ(NearestProfilePoint(route, QPoint(20, 100), size), 0);
  EXPECT_EQ(NearestProfilePoint(route, QPoint(200, kH - 100), size), 0);
  EXPECT_EQ(NearestProfilePoint(route, QPoint(200, 29), size), 0);
  EXPECT_EQ(NearestProfilePoint(RouteState{}, QPoint(200, 100), size), 0);
  EXPECT_EQ(ProfileHoverText(route, 2),
            "(N0.2)  \r\n1.85 Km  標高：800 m\r\n(左クリックで地名記入）\r\n（右クリックで地図移動）");
  EXPECT_EQ(ProfileHoverBoxAt(40, 100, kW), QPoint(10, 130));
  EXPECT_EQ(ProfileHoverBoxAt(420, 100, kW), QPoint(kW - 130, 130));
}

TEST(RouteProfile, FloodFillStopsAtTheBorderColour) {
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int i = 0; i < 20; ++i) picture.setPixel(10, i, qRgb(255, 255, 0));  // a wall
  picture.setPixel(3, 3, qRgb(0, 0, 0));                                    // other colours are filled over
  FloodFillBounded(picture, 2, 2, qRgb(255, 255, 0), qRgb(100, 150, 100));
  EXPECT_EQ(picture.pixel(3, 3), qRgb(100, 150, 100));
  EXPECT_EQ(picture.pixel(9, 19), qRgb(100, 150, 100));
  EXPECT_EQ(picture.pixel(11, 0), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(10, 5), qRgb(255, 255, 0));
}

}  // namespace
}  // namespace tnb
