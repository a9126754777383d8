#include "cli/Commands.h"

namespace tnb::cli {

// Each command lives in its own Cmd*.cpp file; add it here.
int RunMesh(const QStringList& args);
int RunDatum(const QStringList& args);
int RunSightline(const QStringList& args);
int RunElevation(const QStringList& args);

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
      {"mesh", "mesh codes of a position: --lat --lon [--datum wgs84|tokyo] [--json]", RunMesh},
      {"datum", "datum shift: --lat --lon --to tokyo|wgs84 [--json]", RunDatum},
      {"sightline", "azimuth, distance, elevation angle: --from-lat --from-lon [--eye M] --to-lat --to-lon [--height M] [--json]", RunSightline},
      {"elevation", "point elevation: --lat --lon [--online] [--timeout-ms MS] [--data DIR] [--json]", RunElevation},
  };
  return commands;
}

}  // namespace tnb::cli
