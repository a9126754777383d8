// tnb elevation: the elevation of a point from the local tiles, or from the online elevation
// tiles with the local tiles as fallback.
#include <QFileInfo>

#include "cli/CliArgs.h"
#include "cli/DataFolderOption.h"
#include "cli/JsonOut.h"
#include "geo/DemStore.h"

namespace tnb::cli {

// Checks the options, sets up a DemStore on the data folder and asks it for the height at the
// position. With --online the store also tells whether the answer came from the service, which
// decides the source printed beside the elevation.
int RunElevation(const QStringList& argv) {
  const CliArgs args(argv, {"json", "online"});
  args.allowOnly({"lat", "lon", "online", "timeout-ms", "json", "data"});
  RejectPositional(args);
  const GeoPos pos = RequireJapanPosition(args, "lat", "lon");
  // Fractions are cut by the cast further down: 1500.7 becomes 1500.
  const double timeout = args.optionalNumber("timeout-ms").value_or(5000);
  if (timeout < 1 || timeout > 600000) throw CliError("--timeout-ms must lie between 1 and 600000");
  const AppPaths paths = ResolveDataPaths(args);

  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Load(paths.workFolder), paths.dataFolder);
  store.SetFetchTimeoutMs(static_cast<int>(timeout));
  // The store takes longitude before latitude, the reverse of the options.
  const float lat = static_cast<float>(pos.lat), lon = static_cast<float>(pos.lon);
  int elevation = 0;
  bool fromService = false;
  if (args.has("online")) {
    // The work folder must exist for an online lookup; a local one goes ahead without this test.
    if (!QFileInfo(paths.workFolder).isDir()) throw CliError(("no work folder at " + paths.workFolder).toStdString());
    const DemStore::OnlineResult r = store.OnlineElevation(lon, lat);
    elevation = r.elevation;
    fromService = r.fromService;
  } else {
    elevation = store.PointElevation(lon, lat);
  }
  // The service flag is tested first, so "none" can appear just for a local answer that equals the
  // missing marker.
  const QString source = fromService ? "online tile" : elevation == kMissingElevation ? "none" : "local tile";

  ResultPrinter out;
  out.add("elevation", elevation);
  out.add("source", source);
  out.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
