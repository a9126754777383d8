#pragma once
// A raster opened through GDAL (SRTM .hgt, GeoTIFF, anything GDAL reads) in WGS84 or any CRS
// that GDAL can transform. Only the window that covers the prepared region is held in memory, and
// at most kMaxWindowPixels of it: a window of a finer raster (a 1 m mosaic) is read at a coarser
// step, averaged for elevations and by nearest pixel for classes, so that memory stays bounded
// whatever the raster's size. Values that are not finite, and elevations beyond
// kMaxPlausibleElevation, are no data.
#include <memory>
#include <mutex>
#include <vector>

#include "databuild/ElevationSource.h"

namespace tnb::databuild {

class RasterSource : public ElevationSource {
 public:
  enum Content { Elevations, Classes };
  static constexpr long long kMaxWindowPixels = 16LL << 20;  // 64 MB of values

  // Opens the raster and reads its georeferencing; throws DataBuildError naming the file.
  static std::unique_ptr<RasterSource> Open(const QString& path, Content content);
  ~RasterSource() override;

  QString name() const override { return path_; }
  WgsBox extent() const override { return extent_; }
  double resolutionMetres() const override { return resolution_; }
  void prepare(const WgsBox& region) override;
  SampleResult bilinear(double lat, double lon) const override;
  SampleResult nearest(double lat, double lon) const override;

 private:
  RasterSource() = default;
  // WGS84 → fractional pixel coordinates (pixel centres at integer + 0.5).
  bool toPixel(double lat, double lon, double& px, double& py) const;
  // Raster pixel coordinates → coordinates in the loaded window's values.
  double windowX(double px) const { return (px - x0_) / stepX_; }
  double windowY(double py) const { return (py - y0_) / stepY_; }
  // Value (lx, ly) of the loaded window; ok is false outside it and for no data.
  double at(int lx, int ly, bool& ok) const;

  QString path_;
  void* dataset_ = nullptr;  // GDALDatasetH
  void* toRaster_ = nullptr;   // OGRCoordinateTransformationH, WGS84 → raster CRS; null when the raster is WGS84 lon/lat
  mutable std::mutex transformMutex_;
  double inv_[6] = {0, 1, 0, 0, 0, 1};  // raster CRS → pixel
  int width_ = 0, height_ = 0;
  bool hasNoData_ = false;
  double noData_ = 0;
  WgsBox extent_;
  double resolution_ = 0;
  Content content_ = Elevations;
  // The loaded window: raster pixels from (x0_, y0_), w_ × h_ values of stepX_ × stepY_ pixels each.
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  double stepX_ = 1, stepY_ = 1;
  std::vector<float> data_;
};

}  // namespace tnb::databuild
