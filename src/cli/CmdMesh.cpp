// tnb mesh: the regional mesh codes (first and second level) of a position.
#include "cli/CliArgs.h"
#include "cli/JsonOut.h"
#include "geo/GeoPos.h"

namespace tnb::cli {

int RunMesh(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"lat", "lon", "datum", "json", "data"});
  RejectPositional(args);
  const QString datum = args.text("datum").value_or("wgs84").toLower();
  if (datum != "wgs84" && datum != "tokyo") throw CliError(("--datum must be wgs84 or tokyo, not " + datum).toStdString());
  const GeoPos input = RequireJapanPosition(args, "lat", "lon");
  // The mesh codes name the data files, which are in the Tokyo datum.
  const GeoPos tokyo = datum == "tokyo" ? input : ShiftToDataDatum(input.lat, input.lon);
  const MeshCode code = MeshCodeOf(static_cast<float>(tokyo.lon), static_cast<float>(tokyo.lat));

  ResultPrinter out;
  out.add("datum", datum);
  out.add("tokyo_lat", tokyo.lat);
  out.add("tokyo_lon", tokyo.lon);
  out.add("first", code.first);
  out.add("second", code.second);
  out.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
