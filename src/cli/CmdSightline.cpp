// tnb sightline: azimuth, distance and elevation angle from an observer to a target.
#include "cli/CliArgs.h"
#include "cli/JsonOut.h"
#include "geo/GeoPos.h"

namespace tnb::cli {

int RunSightline(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"from-lat", "from-lon", "eye", "to-lat", "to-lon", "height", "json", "data"});
  RejectPositional(args);
  const GeoPos from = RequireJapanPosition(args, "from-lat", "from-lon");
  const GeoPos to = RequireJapanPosition(args, "to-lat", "to-lon");
  const double eye = args.optionalNumber("eye").value_or(0.0);
  const double height = args.optionalNumber("height").value_or(0.0);
  // The sight line works in the Tokyo datum, like the terrain.
  const GeoPos fromTokyo = ShiftToDataDatum(from.lat, from.lon);
  const GeoPos toTokyo = ShiftToDataDatum(to.lat, to.lon);
  const Sight s = SightLine(static_cast<float>(fromTokyo.lat), static_cast<float>(fromTokyo.lon), static_cast<float>(eye),
                            static_cast<float>(toTokyo.lat), static_cast<float>(toTokyo.lon), static_cast<float>(height));

  ResultPrinter out;
  out.add("azimuth", static_cast<double>(s.azimuth));
  out.add("distance_km", static_cast<double>(s.distance));
  out.add("elevation_angle", static_cast<double>(s.elevAngle));
  out.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
