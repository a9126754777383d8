/*
 * Samples one raster at WGS84 positions through GDAL, either as elevations or as class numbers.
 * Open works out the georeferencing, the extent and the pixel size; prepare then loads the part of
 * band 1 that covers a region, and bilinear and nearest answer from that window alone, without
 * touching the file again. Both go through toPixel to find the raster pixel, then through the
 * window's origin and step to find the stored value. prepare therefore has to finish before
 * sampling starts, and a position inside the raster but outside the window yields no data. NaN
 * marks no data throughout the window.
 */
#include "databuild/RasterSource.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <limits>

#include "databuild/AtomicWrite.h"
#include "databuild/TileWriter.h"
#include "geo/GeoPos.h"

namespace tnb::databuild {

namespace {

OGRSpatialReferenceH Wgs84() {
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(srs, 4326);
  // EPSG:4326 itself puts latitude first, so without this x and y would be swapped in the
  // transformations.
  OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);  // x = longitude, y = latitude
  return srs;
}

}  // namespace

std::unique_ptr<RasterSource> RasterSource::Open(const QString& path, Content content) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    GDALAllRegister();
    CPLSetConfigOption("CPL_LOG", "/dev/null");
    // GDAL's block cache, unless the user chose its size.
    if (!CPLGetConfigOption("GDAL_CACHEMAX", nullptr)) GDALSetCacheMax64(64LL << 20);
  });
  CPLPushErrorHandler(CPLQuietErrorHandler);
  GDALDatasetH ds = GDALOpen(path.toUtf8().constData(), GA_ReadOnly);
  CPLPopErrorHandler();
  if (!ds) throw DataBuildError(QStringLiteral("%1: not a raster that GDAL can read").arg(path));
  // The object owns the dataset from here on, so its destructor closes it when one of the checks
  // below throws.
  std::unique_ptr<RasterSource> src(new RasterSource);
  src->path_ = path;
  src->content_ = content;
  src->dataset_ = ds;
  src->width_ = GDALGetRasterXSize(ds);
  src->height_ = GDALGetRasterYSize(ds);
  if (GDALGetRasterCount(ds) < 1) throw DataBuildError(QStringLiteral("%1: the raster has no band").arg(path));
  double gt[6];
  if (GDALGetGeoTransform(ds, gt) != CE_None) throw DataBuildError(QStringLiteral("%1: the raster has no georeferencing").arg(path));
  // gt leads from pixel to raster CRS and serves only inside Open; toPixel needs the opposite
  // direction for each sample, so the inverse is kept.
  if (!GDALInvGeoTransform(gt, src->inv_)) throw DataBuildError(QStringLiteral("%1: the raster's georeferencing cannot be inverted").arg(path));
  int has = 0;
  src->noData_ = GDALGetRasterNoDataValue(GDALGetRasterBand(ds, 1), &has);
  src->hasNoData_ = has != 0;

  // The raster's CRS; none given is taken as WGS84 longitude/latitude.
  OGRSpatialReferenceH wgs = Wgs84();
  OGRSpatialReferenceH rasterSrs = nullptr;
  const char* wkt = GDALGetProjectionRef(ds);
  bool isWgs84 = true;
  if (wkt && *wkt) {
    rasterSrs = OSRNewSpatialReference(wkt);
    OSRSetAxisMappingStrategy(rasterSrs, OAMS_TRADITIONAL_GIS_ORDER);
    // Longitude/latitude on another datum does not count as WGS84 and goes through a
    // transformation like a projected CRS.
    isWgs84 = OSRIsGeographic(rasterSrs) && OSRIsSameGeogCS(rasterSrs, wgs);
  }
  OGRCoordinateTransformationH back = nullptr;
  if (!isWgs84) {
    src->toRaster_ = OCTNewCoordinateTransformation(wgs, rasterSrs);
    back = OCTNewCoordinateTransformation(rasterSrs, wgs);
    if (!src->toRaster_ || !back) {
      OSRDestroySpatialReference(wgs);
      OSRDestroySpatialReference(rasterSrs);
      throw DataBuildError(QStringLiteral("%1: the raster's coordinate system cannot be converted to WGS84").arg(path));
    }
  }
  // WGS84 extent from points along the raster's border.
  WgsBox box{90, 180, -90, -180};
  const int steps = 16;
  // Corners alone are not enough: a straight edge in a projected CRS can bulge in latitude and
  // longitude, so 17 points are taken on each side. Positions 0 and width_ or height_ are the
  // outer edges of the border pixels, not their centres.
  for (int i = 0; i <= steps; ++i)
    for (int side = 0; side < 4; ++side) {
      double px = 0, py = 0;
      const double t = static_cast<double>(i) / steps;
      switch (side) {
        case 0: px = t * src->width_; py = 0; break;
        case 1: px = t * src->width_; py = src->height_; break;
        case 2: px = 0; py = t * src->height_; break;
        default: px = src->width_; py = t * src->height_; break;
      }
      double x = gt[0] + px * gt[1] + py * gt[2];
      double y = gt[3] + px * gt[4] + py * gt[5];
      // A point that cannot be converted is left out. If that happens to them all, the box keeps
      // its inverted starting values for the check after the loop.
      if (back && !OCTTransform(back, 1, &x, &y, nullptr)) continue;
      box.west = std::min(box.west, x);
      box.east = std::max(box.east, x);
      box.south = std::min(box.south, y);
      box.north = std::max(box.north, y);
    }
  src->extent_ = box;
  if (!box.valid()) throw DataBuildError(QStringLiteral("%1: the raster's extent cannot be placed in WGS84").arg(path));
  // Pixel size in metres at the raster's middle.
  const double midLat = (box.north + box.south) / 2;
  // A degree of longitude shrinks with the cosine of the latitude, and the coarser direction
  // counts. Pixels of 1″ at 36° are about 25.0 m wide and 30.8 m high, which gives 30.8 m.
  if (isWgs84)
    src->resolution_ = std::max(std::fabs(gt[1]) * 111320.0 * std::cos(midLat * kDegToRad), std::fabs(gt[5]) * 110950.0);
  else
    src->resolution_ = std::max(std::hypot(gt[1], gt[4]), std::hypot(gt[2], gt[5])) * OSRGetLinearUnits(rasterSrs, nullptr);
  if (back) OCTDestroyCoordinateTransformation(back);
  OSRDestroySpatialReference(wgs);
  if (rasterSrs) OSRDestroySpatialReference(rasterSrs);
  return src;
}

RasterSource::~RasterSource() {
  if (toRaster_) OCTDestroyCoordinateTransformation(static_cast<OGRCoordinateTransformationH>(toRaster_));
  if (dataset_) GDALClose(static_cast<GDALDatasetH>(dataset_));
}

bool RasterSource::toPixel(double lat, double lon, double& px, double& py) const {
  double x = lon, y = lat;
  if (toRaster_) {
    // Sampling is const and may come from several threads, but a transformation object must not be
    // used by two at once.
    std::lock_guard lock(transformMutex_);
    if (!OCTTransform(static_cast<OGRCoordinateTransformationH>(toRaster_), 1, &x, &y, nullptr)) return false;
  }
  px = inv_[0] + x * inv_[1] + y * inv_[2];
  py = inv_[3] + x * inv_[4] + y * inv_[5];
  return std::isfinite(px) && std::isfinite(py);
}

void RasterSource::prepare(const WgsBox& region) {
  // Pixel window of the region, from points along its border, with a margin for the sampling.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  const int steps = 16;
  for (int i = 0; i <= steps; ++i)
    for (int j = 0; j <= steps; ++j) {
      // Only the 64 border points of the 17 × 17 grid are converted.
      if (i != 0 && i != steps && j != 0 && j != steps) continue;
      double px, py;
      const double lat = region.south + (region.north - region.south) * i / steps;
      const double lon = region.west + (region.east - region.west) * j / steps;
      if (!toPixel(lat, lon, px, py)) continue;
      minX = std::min(minX, px);
      maxX = std::max(maxX, px);
      minY = std::min(minY, py);
      maxY = std::max(maxY, py);
    }
  // Emptied first, so that a region beside the raster leaves no values of the previous region
  // behind.
  data_.clear();
  w_ = h_ = 0;
  if (minX > maxX) return;
  x0_ = std::max(0, static_cast<int>(std::floor(minX)) - 2);
  y0_ = std::max(0, static_cast<int>(std::floor(minY)) - 2);
  const int x1 = std::min(width_, static_cast<int>(std::ceil(maxX)) + 2);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(maxY)) + 2);
  if (x1 <= x0_ || y1 <= y0_) return;
  const long long w = x1 - x0_, h = y1 - y0_;
  // A window larger than the budget is read at a coarser step.
  const int step = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * h / kMaxWindowPixels)));
  // Rounded up so that a last incomplete step still gets a value. A window of 10000 × 10000 pixels
  // has step 3 and becomes 3334 × 3334 values.
  w_ = static_cast<int>((w + step - 1) / step);
  h_ = static_cast<int>((h + step - 1) / step);
  // Derived back from the rounded count, so that the values span the window exactly: 10000 / 3334
  // is 2.9994 pixels, not 3. With the nominal step, positions would drift towards the far edge.
  stepX_ = static_cast<double>(w) / w_;
  stepY_ = static_cast<double>(h) / h_;
  data_.assign(static_cast<size_t>(w_) * h_, 0.0f);
  GDALRasterBandH band = GDALGetRasterBand(static_cast<GDALDatasetH>(dataset_), 1);
  GDALRasterIOExtraArg extra;
  INIT_RASTERIO_EXTRA_ARG(extra);
  // Averaging class numbers would produce classes that are not in the raster.
  extra.eResampleAlg = content_ == Elevations ? GRIORA_Average : GRIORA_NearestNeighbour;
  CPLPushErrorHandler(CPLQuietErrorHandler);
  const CPLErr err = GDALRasterIOEx(band, GF_Read, x0_, y0_, static_cast<int>(w), static_cast<int>(h), data_.data(), w_, h_,
                                    GDT_Float32, 0, 0, &extra);
  CPLPopErrorHandler();
  if (err != CE_None) throw DataBuildError(QStringLiteral("%1: cannot read the raster's values").arg(path_));
  // Stored numbers → values: a raster may store its values scaled (for example decimetres as
  // integers with scale 0.1). No-data pixels become NaN first, so they stay no data; so do values
  // that are not finite, and elevations that no terrain has (overflowed or fill values).
  int hasScale = 0, hasOffset = 0;
  const double scale = GDALGetRasterScale(band, &hasScale), offset = GDALGetRasterOffset(band, &hasOffset);
  const bool scaled = (hasScale && scale != 1.0) || (hasOffset && offset != 0.0);
  // The values were read as 32-bit floats, so the no-data value is narrowed the same way;
  // otherwise one that a float cannot hold exactly would never match. A NaN no-data value never
  // compares equal, but fails the usable test below.
  const float noData = static_cast<float>(noData_);
  for (float& v : data_) {
    if (hasNoData_ && v == noData) {
      v = std::numeric_limits<float>::quiet_NaN();
      continue;
    }
    const double value = scaled ? v * (hasScale ? scale : 1.0) + (hasOffset ? offset : 0.0) : v;
    const bool usable = content_ == Elevations ? IsPlausibleElevation(value) : std::isfinite(value);
    v = usable ? static_cast<float>(value) : std::numeric_limits<float>::quiet_NaN();
  }
}

double RasterSource::at(int lx, int ly, bool& ok) const {
  if (lx < 0 || ly < 0 || lx >= w_ || ly >= h_) {
    ok = false;
    return 0;
  }
  const float v = data_[static_cast<size_t>(ly) * w_ + lx];
  ok = std::isfinite(v);  // no-data pixels are NaN (prepare)
  return v;
}

SampleResult RasterSource::bilinear(double lat, double lon) const {
  double px, py;
  if (!toPixel(lat, lon, px, py)) return {};
  // The far edges are included here, unlike in nearest, because the edge values continue up to
  // them.
  if (px < 0 || py < 0 || px > width_ || py > height_) return {};
  // Values belong to the centres of the window's values.
  const double fx = windowX(px) - 0.5, fy = windowY(py) - 0.5;
  // With step 1 and the window at 0, px = 10.75 gives fx = 10.25: column 10 weighs 0.75 and column
  // 11 weighs 0.25.
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  // Beyond the raster's edge the edge values continue.
  const int lastX = x0_ + stepX_ * w_ >= width_ - 0.5 ? w_ - 1 : w_, lastY = y0_ + stepY_ * h_ >= height_ - 0.5 ? h_ - 1 : h_;
  // Where the window ends inside the raster, the limits lie one value outside it (-1 or w_). at()
  // then reports nothing there, instead of an inner value being repeated as if it were the
  // raster's edge.
  const int firstX = x0_ == 0 ? 0 : -1, firstY = y0_ == 0 ? 0 : -1;
  double sum = 0, weight = 0;
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      const int x = std::clamp(ix + dx, firstX, lastX), y = std::clamp(iy + dy, firstY, lastY);
      const double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      bool ok;
      const double v = at(x, y, ok);
      if (ok && w > 0) {
        sum += w * v;
        weight += w;
      }
    }
  if (weight <= 1e-12) {
    // Exactly on a value's centre the other weights are zero; check that value alone.
    bool ok;
    const double v = at(std::clamp(static_cast<int>(std::lround(fx)), firstX, lastX), std::clamp(static_cast<int>(std::lround(fy)), firstY, lastY), ok);
    if (ok) return {SampleKind::Value, v};
    return {SampleKind::NoData, 0};
  }
  // Dividing by the weight found makes up for neighbours without data. Midway between four values
  // of which one is missing, 100, 100 and 130 give 82.5 / 0.75 = 110.
  return {SampleKind::Value, sum / weight};
}

SampleResult RasterSource::nearest(double lat, double lon) const {
  double px, py;
  if (!toPixel(lat, lon, px, py)) return {};
  if (px < 0 || py < 0 || px >= width_ || py >= height_) return {};
  bool ok;
  // No half-value shift as in bilinear, since value i covers window coordinates i to i + 1. With
  // x0_ = 100 and stepX_ = 3, px = 107.5 becomes 2.5 and picks column 2.
  const double v = at(static_cast<int>(std::floor(windowX(px))), static_cast<int>(std::floor(windowY(py))), ok);
  if (!ok) return {SampleKind::NoData, 0};
  return {SampleKind::Value, v};
}

}  // namespace tnb::databuild
