#include "cli/Commands.h"

namespace tnb::cli {

// Each command lives in its own Cmd*.cpp file; add it here.
int CmdDataBuild(const QStringList& args);
int CmdDataImportDem(const QStringList& args);
int CmdDataImportGsiTiles(const QStringList& args);
int CmdDataImportSummits(const QStringList& args);
int CmdDataImportPlaces(const QStringList& args);
int CmdDataImportMunicipalities(const QStringList& args);
int RunMesh(const QStringList& args);
int RunDatum(const QStringList& args);
int RunSightline(const QStringList& args);
int RunElevation(const QStringList& args);
int RunRenderPanorama(const QStringList& args);
int RunVisible(const QStringList& args);

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
      {"data build", "data folder: --out DIR [--demo] [--leaflet DIR] [--force]", CmdDataBuild},
      {"data import-dem", "elevation tiles from rasters: --out DIR [--bbox S,W,N,E] [--land-mask R] [--land-cover R] RASTER…", CmdDataImportDem},
      {"data import-gsi-tiles", "elevation tiles from GSI tiles: --out DIR --bbox S,W,N,E [--zoom Z] [--url TEMPLATE] [--land-mask R]", CmdDataImportGsiTiles},
      {"data import-summits", "summit CSV (name,reading,prefecture,elevation,lat,lon,class): --out DIR CSV", CmdDataImportSummits},
      {"data import-places", "place CSV (name,reading,elevation,lat,lon,kind): --out DIR CSV", CmdDataImportPlaces},
      {"data import-municipalities", "municipality CSV (name,reading,prefecture,elevation,lat,lon): --out DIR CSV", CmdDataImportMunicipalities},
      {"mesh", "mesh codes of a position: --lat --lon [--datum wgs84|tokyo] [--json]", RunMesh},
      {"datum", "datum shift: --lat --lon --to tokyo|wgs84 [--json]", RunDatum},
      {"sightline", "azimuth, distance, elevation angle: --from-lat --from-lon [--eye M] --to-lat --to-lon [--height M] [--json]", RunSightline},
      {"elevation", "point elevation: --lat --lon [--online] [--timeout-ms MS] [--data DIR] [--json]", RunElevation},
      {"render panorama", "360° panorama JPEG: --lat --lon [--elev M] [--style photo|watercolour|ink|pen] [--angle up|standard|down] [--cloud M] [--magnetic] [--summit-labels 0-4] [--place-labels 0-3] [--labels-top] [--title T] [--seed N] [--view AZ --width W] --out FILE.jpg", RunRenderPanorama},
      {"visible", "visible summits and places of a panorama: --lat --lon [--elev M] [--json]", RunVisible},
  };
  return commands;
}

}  // namespace tnb::cli
