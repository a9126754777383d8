// tnb datum: shifts a position between WGS84 (maps, GPS) and the Tokyo datum (data files).
#include "cli/CliArgs.h"
#include "cli/JsonOut.h"
#include "geo/GeoPos.h"

namespace tnb::cli {

// Checks the options, shifts the position in the direction --to names and prints the result. The
// input counts as WGS84 when the target is tokyo and as Tokyo datum when the target is wgs84.
int RunDatum(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"lat", "lon", "to", "json", "data"});
  RejectPositional(args);
  // Lower case here makes "Tokyo" and "tokyo" equal below and in the printed result.
  const QString to = args.required("to").toLower();
  if (to != "tokyo" && to != "wgs84") throw CliError(("--to must be tokyo or wgs84, not " + to).toStdString());
  const GeoPos input = RequireJapanPosition(args, "lat", "lon");
  GeoPos shifted;
  if (to == "tokyo") {
    shifted = ShiftToDataDatum(input.lat, input.lon);
  } else {
    shifted = ShiftToMapDatum(input.lat, input.lon).pos;
  }

  ResultPrinter out;
  out.add("to", to);
  out.add("lat", shifted.lat);
  out.add("lon", shifted.lon);
  // Result minus input in degrees, so the given position plus the shift gives the printed one.
  out.add("shift_lat", shifted.lat - input.lat);
  out.add("shift_lon", shifted.lon - input.lon);
  out.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
