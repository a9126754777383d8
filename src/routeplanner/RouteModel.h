#pragma once
// The planned route: the clicked points with their elevations, leg and cumulative distances and
// names, the route totals, the return trip and the point-list lines of the side panel.
#include <QString>
#include <QStringList>
#include <QVector>

namespace tnb {

struct RoutePoint {
  float lat = 0, lon = 0;   // WGS84
  float elevation = 0;      // metres, a whole number
  float legKm = 0;          // from the previous point (0 for the first)
  float cumulativeKm = 0;   // from the first point
  QString name;             // empty until the user names the point
  int profileX = 0, profileY = 0;  // where the profile drew the point
};

inline constexpr float kRouteLowestStart = 4000;  // the lowest elevation of an empty route

struct RouteState {
  QVector<RoutePoint> points;  // point 1 is points[0]
  double totalKm = 0;          // the cumulative distance of the last point
  float ascent = 0;            // sum of the rises between consecutive points
  float descent = 0;           // sum of the drops (0 or negative)
  float highest = 0;
  float lowest = kRouteLowestStart;
  int nearest = 0;             // the point nearest to the pointer in the profile (1-based, 0 none)

  int count() const { return static_cast<int>(points.size()); }
};

void ClearRoute(RouteState& route);

// The climb and drop actually walked: the sums of the rises and drops along all points (after a
// return trip this includes the way back, which the route's own totals leave out).
struct RouteClimb {
  double ascent = 0, descent = 0;  // metres; descent 0 or negative
};
RouteClimb ClimbAlongRoute(const RouteState& route);

// Great-circle distance in km between two WGS84 positions (one arc-minute is one nautical mile);
// 0 for the same position.
double LegDistanceKm(double lat1, double lon1, double lat2, double lon2);

// Appends a point: its leg and cumulative distance, the ascent, descent, highest and lowest.
void AppendRoutePoint(RouteState& route, float lat, float lon, float elevation);

// Appends the way back over the same points: n points become 2n − 1 (none: nothing changes).
// Ascent, descent, highest and lowest stay as they were.
void AppendReturnTrip(RouteState& route);

// A distance in km with two decimals and no leading zero before the point (".50", "12.35").
QString FormatRouteKm(double km);

// The list line of point index (0-based): two blanks, number, leg, elevation, cumulative (tab
// separated; "-" for the first point's distances), then a tab and the name when withName.
// The first point's line never carries a name.
QString RouteListLine(const RouteState& route, int index, bool withName);
QStringList RouteListLines(const RouteState& route);

// What a click read from the page makes of the shown latitude and longitude texts: the first 7
// characters of the latitude and 8 of the longitude (an empty field keeps the shown text); a
// point is appended only when both fields are present and a shortened text changed.
struct RouteClick {
  QString latText, lonText;
  bool append = false;
};
RouteClick ReadRouteClick(const QString& shownLat, const QString& shownLon, const QString& latField,
                          const QString& lngField);

inline constexpr int kRouteLatTextLength = 7;
inline constexpr int kRouteLonTextLength = 8;

}  // namespace tnb
