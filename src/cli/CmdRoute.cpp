// tnb route: the legs, totals, course constant and walking time of a route through given points,
// with the elevations from the local tiles (as the route planner adds clicked points).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

#include "cli/CliArgs.h"
#include "cli/DataFolderOption.h"
#include "cli/JsonOut.h"
#include "geo/DemStore.h"
#include "geo/Numeric.h"
#include "routeplanner/CoursePace.h"
#include "routeplanner/RouteModel.h"

namespace tnb::cli {

namespace {

// "LAT,LON;LAT,LON;…" (WGS84) → positions; throws on anything else.
QVector<GeoPos> ParsePoints(const QString& text) {
  QVector<GeoPos> points;
  // Empty items are dropped, so a trailing semicolon does no harm: "35.3,138.7;" gives one point.
  for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList parts = item.split(QLatin1Char(','));
    bool latOk = false, lonOk = false;
    // With any count of parts other than two, both flags stay false. "35.3" and "35.3,138.7,100"
    // therefore end in the same error as text that is not a number.
    const double lat = parts.size() == 2 ? parts[0].trimmed().toDouble(&latOk) : 0;
    const double lon = parts.size() == 2 ? parts[1].trimmed().toDouble(&lonOk) : 0;
    if (!latOk || !lonOk) throw CliError(("--points: not a LAT,LON pair: " + item).toStdString());
    if (CheckInJapan(lat, lon) != 0)
      throw CliError(("--points: " + item + " lies outside Japan (latitude 10 to 46, longitude 120 to 149)").toStdString());
    points << GeoPos{lat, lon};
  }
  // Reached with no points when the text is empty or holds only semicolons. The caller can rely on
  // at least one point.
  if (points.isEmpty()) throw CliError("--points: give at least one LAT,LON pair");
  return points;
}

}  // namespace

int RunRoute(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"points", "json", "data"});
  RejectPositional(args);
  // The points are parsed before the data folder is looked up, so a mistake in them is reported
  // even where no folder exists.
  const QVector<GeoPos> points = ParsePoints(args.required("points"));
  const AppPaths paths = ResolveDataPaths(args);
  const DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Load(paths.workFolder));

  // Starts empty and is built up by AppendRoutePoint, one call for each point in the order given.
  // The totals and extremes are read only after the loop, when the last point is in.
  RouteState route;
  for (const GeoPos& p : points) {
    // Mind the argument order below: PointElevation takes the longitude first, AppendRoutePoint
    // the latitude. Both are floats, so the compiler would not notice a swap. The max raises any
    // negative elevation to 0.
    const float lat = static_cast<float>(p.lat), lon = static_cast<float>(p.lon);
    // A point without a tile counts as 0 m, as in the route planner.
    AppendRoutePoint(route, lat, lon, static_cast<float>(std::max(store.PointElevation(lon, lat), 0)));
  }
  const CoursePace pace = EstimateCoursePace(route.totalKm, route.ascent, route.descent);
  const double highest = route.highest, lowest = route.lowest;

  if (args.has("json")) {
    QJsonArray legs;
    // The list has one entry for each point, not one for each stretch between points, so two
    // points give two entries.
    for (const RoutePoint& p : route.points) {
      QJsonObject leg;
      leg.insert("distance_km", static_cast<double>(p.legKm));
      leg.insert("cumulative_km", static_cast<double>(p.cumulativeKm));
      leg.insert("elevation_m", static_cast<double>(p.elevation));
      legs.append(leg);
    }
    QJsonObject out;
    out.insert("legs", legs);
    out.insert("total_km", route.totalKm);
    out.insert("ascent_m", static_cast<double>(route.ascent));
    out.insert("descent_m", static_cast<double>(route.descent));
    out.insert("highest_m", highest);
    out.insert("lowest_m", lowest);
    out.insert("course_constant", pace.courseConstant);
    out.insert("walking_time", FormatWalkingTime(pace.walkingHours));
    // Compact form keeps the whole object on one line, and toJson adds no line end to it, hence
    // the fputc. The numbers go out as stored, while the text branch passes them through
    // FormatRouteKm and FormatGeneral.
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
  } else {
    for (int i = 0; i < route.count(); ++i) {
      const RoutePoint& p = route.points[i];
      std::fprintf(stdout, "point %d: leg_km %s, cumulative_km %s, elevation_m %s\n", i + 1,
                   qPrintable(FormatRouteKm(p.legKm)), qPrintable(FormatRouteKm(p.cumulativeKm)),
                   qPrintable(FormatGeneral(p.elevation)));
    }
    std::fprintf(stdout, "total_km: %s\nascent_m: %s\ndescent_m: %s\nhighest_m: %s\nlowest_m: %s\n",
                 qPrintable(FormatRouteKm(route.totalKm)), qPrintable(FormatGeneral(route.ascent)),
                 qPrintable(FormatGeneral(route.descent)), qPrintable(FormatGeneral(highest)),
                 qPrintable(FormatGeneral(lowest)));
    std::fprintf(stdout, "course_constant: %d\nwalking_time: %s\n", pace.courseConstant,
                 qPrintable(FormatWalkingTime(pace.walkingHours)));
  }
  std::fflush(stdout);
  // Not the final word on the exit status: CheckedOutput tests stdout after this returns and turns
  // the 0 into 1 if a write failed.
  return 0;
}

}  // namespace tnb::cli
