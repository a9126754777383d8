#pragma once
// A source of elevations or classes sampled at WGS84 positions: a GDAL raster or a mosaic of
// GSI elevation tiles. prepare() loads what the region needs; sample() is then thread-safe.
#include <QString>
#include <algorithm>

namespace tnb::databuild {

struct WgsBox {
  double south = 0, west = 0, north = 0, east = 0;
  bool valid() const { return north > south && east > west; }
  WgsBox intersect(const WgsBox& o) const {
    return {std::max(south, o.south), std::max(west, o.west), std::min(north, o.north), std::min(east, o.east)};
  }
  WgsBox unite(const WgsBox& o) const {
    if (!valid()) return o;
    if (!o.valid()) return *this;
    return {std::min(south, o.south), std::min(west, o.west), std::max(north, o.north), std::max(east, o.east)};
  }
  WgsBox grown(double deg) const { return {south - deg, west - deg, north + deg, east + deg}; }
};

enum class SampleKind {
  Outside,  // the source does not cover the position
  NoData,   // covered, but the source has no value there
  Water,    // the source says explicitly that there is no land (GSI "e")
  Value,
};

struct SampleResult {
  SampleKind kind = SampleKind::Outside;
  double value = 0;
};

class ElevationSource {
 public:
  virtual ~ElevationSource() = default;
  virtual QString name() const = 0;
  virtual WgsBox extent() const = 0;
  virtual double resolutionMetres() const = 0;
  // Loads the part of the source that covers region (WGS84); throws DataBuildError.
  virtual void prepare(const WgsBox& region) = 0;
  virtual SampleResult bilinear(double lat, double lon) const = 0;
  virtual SampleResult nearest(double lat, double lon) const = 0;
};

}  // namespace tnb::databuild
