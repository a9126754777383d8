/*
 * Supplies the names, summaries and options of the data commands without the functions that run
 * them. Whoever uses the list must fill in run first, as AllCommands does.
 */
#include "cli/Commands.h"

namespace tnb::cli {

// The {} in each entry is the empty run function, which throws if called. Only "data build" sets
// drawsPictures; the others keep the default false.
std::vector<Command> DataCommandEntries() {
  return {
      {"data build",
       "writes a complete data folder (demo terrain and names with --demo; --force over a folder that is not a "
       "data folder)",
       "--out DIR [--demo] [--leaflet DIR] [--force]", {}, true},
      {"data import-dem", "elevation tiles from rasters GDAL reads (SRTM .hgt, GeoTIFF …)",
       "--out DIR [--bbox S,W,N,E] [--land-mask RASTER] [--land-cover RASTER] RASTER…", {}},
      {"data import-gsi-tiles", "elevation tiles from GSI elevation tiles (text or PNG)",
       "--out DIR --bbox S,W,N,E [--zoom Z] [--url TEMPLATE] [--land-mask RASTER] [--land-cover RASTER] "
       "[--timeout-ms MS]",
       {}},
      {"data import-summits", "summit CSV: name,reading,prefecture,elevation,lat,lon,class", "--out DIR CSV", {}},
      {"data import-places", "place CSV: name,reading,elevation,lat,lon,kind", "--out DIR CSV", {}},
      {"data import-municipalities", "municipality CSV: name,reading,prefecture,elevation,lat,lon", "--out DIR CSV",
       {}},
  };
}

}  // namespace tnb::cli
