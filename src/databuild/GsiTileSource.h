#pragma once
// GSI elevation tiles (Web-Mercator tiles of 256 × 256 pixels) as an elevation source: the text
// form (256 lines of 256 comma-separated metres, "e" for no data) or the PNG form (x = 2¹⁶R + 2⁸G + B;
// 2²³ is no data, values above it are negative; units of 0.01 m). Tiles are downloaded once into
// a cache folder and read from there.
#include <QHash>
#include <QString>
#include <vector>

#include "databuild/ElevationSource.h"

namespace tnb::databuild {

// One decoded tile: 256 × 256 metres, NaN where the tile has no data ("e"), +infinity where a
// value is not finite or beyond any terrain (kMaxPlausibleElevation). Throws DataBuildError
// naming the file (and line, for the text form) when the content is not a GSI elevation tile.
std::vector<float> DecodeGsiTile(const QByteArray& bytes, const QString& fileName);

class GsiTileSource : public ElevationSource {
 public:
  GsiTileSource(QString urlTemplate, int zoom, const WgsBox& box, QString cacheFolder);

  struct FetchReport {
    int tiles = 0, downloaded = 0, cached = 0, missing = 0;
  };
  // Downloads the tiles of the box that are not in the cache yet, then decodes all of them.
  FetchReport fetch(int timeoutMs = 10000);

  QString name() const override { return url_; }
  WgsBox extent() const override { return box_; }
  double resolutionMetres() const override;
  void prepare(const WgsBox&) override {}
  SampleResult bilinear(double lat, double lon) const override;
  SampleResult nearest(double lat, double lon) const override;

 private:
  // Global pixel coordinates of a position at the zoom level (pixel centres at integer + 0.5).
  void toPixel(double lat, double lon, double& gx, double& gy) const;
  // Value at a global pixel: kind Value, Water (no data in a present tile) or Outside.
  SampleResult pixel(long long gx, long long gy) const;
  QString cachePath(long long x, long long y) const;

  QString url_;
  int zoom_;
  WgsBox box_;
  QString cacheFolder_;
  long long x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;  // tile range, inclusive
  QHash<qint64, std::vector<float>> tiles_;
};

}  // namespace tnb::databuild
