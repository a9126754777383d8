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
int RunGpx(const QStringList& args);

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
      {"data build", "writes a complete data folder (demo terrain and names with --demo)",
       "--out DIR [--demo] [--leaflet DIR]", CmdDataBuild},
      {"data import-dem", "elevation tiles from rasters GDAL reads (SRTM .hgt, GeoTIFF …)",
       "--out DIR [--bbox S,W,N,E] [--land-mask RASTER] [--land-cover RASTER] RASTER…", CmdDataImportDem},
      {"data import-gsi-tiles", "elevation tiles from GSI elevation tiles (text or PNG)",
       "--out DIR --bbox S,W,N,E [--zoom Z] [--url TEMPLATE] [--land-mask RASTER] [--land-cover RASTER] "
       "[--timeout-ms MS]",
       CmdDataImportGsiTiles},
      {"data import-summits", "summit CSV: name,reading,prefecture,elevation,lat,lon,class", "--out DIR CSV",
       CmdDataImportSummits},
      {"data import-places", "place CSV: name,reading,elevation,lat,lon,kind", "--out DIR CSV", CmdDataImportPlaces},
      {"data import-municipalities", "municipality CSV: name,reading,prefecture,elevation,lat,lon", "--out DIR CSV",
       CmdDataImportMunicipalities},
      {"mesh", "first- and second-level mesh codes of a position", "--lat L --lon L [--datum wgs84|tokyo] [--json]",
       RunMesh},
      {"datum", "shifts a position between WGS84 and the Tokyo datum", "--lat L --lon L --to tokyo|wgs84 [--json]",
       RunDatum},
      {"sightline", "azimuth, distance and elevation angle from one point to another",
       "--from-lat L --from-lon L [--eye M] --to-lat L --to-lon L [--height M] [--json]", RunSightline},
      {"elevation", "point elevation and the source that answered",
       "--lat L --lon L [--online] [--timeout-ms MS] [--data DIR] [--json]", RunElevation},
      {"render panorama", "draws the 360° panorama from a point into a JPEG or PNG picture",
       "--lat L --lon L [--elev M] [--style photo|watercolour|ink|pen] [--angle up|standard|down] [--cloud M] "
       "[--magnetic] [--summit-labels 0-4] [--place-labels 0-3] [--labels-top] [--range 10-200] [--threads N] "
       "[--seed N] [--title T] [--view AZ [--width W]] [--data DIR] [--json] --out FILE.jpg|FILE.png",
       RunRenderPanorama},
      {"visible", "the summits and places a panorama from a point shows",
       "--lat L --lon L [--elev M] [--style photo|watercolour|ink|pen] [--angle up|standard|down] [--cloud M] "
       "[--magnetic] [--summit-labels 0-4] [--place-labels 0-3] [--labels-top] [--range 10-200] [--threads N] "
       "[--seed N] [--data DIR] [--json]",
       RunVisible},
      {"gpx", "reads a GPX track: points, segments, extent, distance, ascent and descent, start and end (Japan time)",
       "FILE.gpx [--json]", RunGpx},
  };
  return commands;
}

}  // namespace tnb::cli
