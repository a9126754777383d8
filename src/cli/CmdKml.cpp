// tnb kml: the Google Earth file of a point, as the panorama screen's Google Earth button writes it.
#include "cli/CmdRenderOptions.h"
#include "kml/KmlWriter.h"

namespace tnb::cli {

int RunKml(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"lat", "lon", "elev", "view", "landmark", "data", "json", "out"});
  RejectPositional(args);
  const QString out = args.required("out");
  if (!out.endsWith(QLatin1String(".kml"), Qt::CaseInsensitive)) throw CliError("--out must name a .kml file");
  const GeoPos wgs = RequireJapanPosition(args, "lat", "lon");
  // The elevation does not change the file (Google Earth places the view on its own terrain).
  if (const auto elev = args.optionalNumber("elev"); elev && (*elev < -10 || *elev > 10000))
    throw CliError("--elev must lie between -10 and 10000 m");
  const double view = args.optionalNumber("view").value_or(0);
  if (view < 0 || view >= 360) throw CliError("--view must lie in [0, 360)");
  const AppPaths paths = ResolveDataPaths(args);
  const Landmark landmark = args.has("landmark") ? ReadLandmark(*args.text("landmark"), paths) : Landmark{};
  const GeoPos tokyo = ShiftToDataDatum(wgs.lat, wgs.lon);
  KmlRequest request;
  request.viewLat = FormatGeneral(wgs.lat);
  request.viewLon = FormatGeneral(wgs.lon);
  request.heading = FormatGeneral(view);
  request.range = QStringLiteral("8000");
  const NearbyNameList names =
      CollectNamesAround(paths, static_cast<float>(tokyo.lat), static_cast<float>(tokyo.lon), landmark);
  if (QString error; !WriteKmlFile(out, FullKmlLines(request, names, {}, KmlIconFolder(paths)), &error))
    throw CliError(("cannot write " + out + ": " + error).toStdString());
  ResultPrinter o;
  o.add("place", QString("%1, %2 (WGS84)").arg(FormatGeneral(wgs.lat), FormatGeneral(wgs.lon)));
  o.add("names", static_cast<int>(names.size()));
  o.add("output", out);
  o.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
