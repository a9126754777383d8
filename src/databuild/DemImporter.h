#pragma once
// Writes elevation tiles from elevation sources (GDAL rasters, GSI tiles).
//
// Every tile value is sampled (bilinear) at the post of its grid cell (the cell's south-west
// corner), the position at which the renderers place it; the post is a Tokyo-datum position and
// is converted to WGS84 (ShiftToMapDatum) before sampling. Where several sources cover a cell the finest one with a
// value wins. Land classes: with a land mask (1 land, 0 water), water cells become sea (digit 9)
// when their elevation is at most 0 m or unknown, or when they touch such sea cells inside the
// tile, and inland water (digit 6) otherwise. A cell that no source covers keeps the value of the
// tile already in the folder (an earlier import); without one, a cell
// without any elevation is sea where the mask says water and is filled from its neighbours
// elsewhere. Other cells get digit 0, or the class of the land-cover raster (0–8) when given.
// An import holds the data folder's lock and writes its tiles only when all of them are ready: a
// failed import leaves the folder as it was.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "databuild/ElevationSource.h"

namespace tnb::databuild {

struct DemImportOptions {
  QString outDir;  // the data folder; tiles go to outDir/01
  std::optional<WgsBox> bbox;  // only the tiles that meet this WGS84 box
  QString landMask;   // optional raster, 1 land / 0 water
  QString landCover;  // optional raster of land-class digits
};

struct DemImportReport {
  QStringList lines;
  int tiles = 0;
  int skipped = 0;  // tiles in the region without any data
};

// Imports from already opened sources (they are prepared region by region).
DemImportReport ImportElevation(const DemImportOptions& options, std::vector<std::unique_ptr<ElevationSource>> sources);
// Opens the rasters with GDAL and imports them.
DemImportReport ImportDemRasters(const DemImportOptions& options, const QStringList& rasters);

struct GsiImportOptions {
  QString url;  // address pattern with {z}/{x}/{y}
  int zoom = 14;
  int timeoutMs = 10000;
};
// Fetches the GSI elevation tiles of options.bbox (kept in 10/gsi-cache) and imports them.
DemImportReport ImportGsiTiles(const DemImportOptions& options, const GsiImportOptions& gsi);

// Parses "S,W,N,E" (decimal degrees); throws DataBuildError.
WgsBox ParseBox(const QString& text);

}  // namespace tnb::databuild
