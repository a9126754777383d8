#pragma once
// A raster opened through GDAL (SRTM .hgt, GeoTIFF, anything GDAL reads) in WGS84 or any CRS
// that GDAL can transform. Only the window that covers the prepared region is held in memory.
#include <memory>
#include <mutex>
#include <vector>

#include "databuild/ElevationSource.h"

namespace tnb::databuild {

class RasterSource : public ElevationSource {
 public:
  // Opens the raster and reads its georeferencing; throws DataBuildError naming the file.
  static std::unique_ptr<RasterSource> Open(const QString& path);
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
  double at(int x, int y, bool& ok) const;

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
  // The loaded window.
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  std::vector<float> data_;
};

}  // namespace tnb::databuild
