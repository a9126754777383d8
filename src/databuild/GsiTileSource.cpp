/*
 * Turns web-map elevation tiles into a terrain source that can be sampled at any position of a
 * box. The constructor checks the box and works out which tiles it touches. fetch() must run next,
 * because it alone fills tiles_, from the cache folder or by download; before that, samples find
 * nothing. bilinear() and nearest() convert a position to global pixel coordinates and read single
 * pixels through pixel(), which picks the tile and translates the stored sentinels into sample
 * kinds.
 */
#include "databuild/GsiTileSource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <limits>

#include "databuild/AtomicWrite.h"
#include "databuild/TileWriter.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"

namespace tnb::databuild {

namespace {

// The two sentinels must stay distinct: pixel() reports NaN as Water and infinity as NoData. NaN
// compares unequal to everything, so it has to be tested with std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();               // "e": no land
constexpr float kUnusable = std::numeric_limits<float>::infinity();           // a value no terrain has

// A decoded value, or kUnusable for values that are not finite or beyond any terrain.
float Usable(double metres) { return IsPlausibleElevation(metres) ? static_cast<float>(metres) : kUnusable; }

// Web-Mercator row as a fraction of the world's height, growing southwards: latitude 0 gives s =
// 0, log(1) = 0 and so 0.5. The logarithm diverges at the poles, which is why the constructor
// limits the latitude first.
double MercatorY(double lat) {
  const double s = std::sin(lat * kDegToRad);
  return (1.0 - std::log((1 + s) / (1 - s)) / (2 * kPi)) / 2.0;  // 0 at the top, 1 at the bottom
}

// x takes the upper 32 bits and y the lower 32. The mask keeps the sign bits of a negative y, as
// met just above the top row of tiles, from overwriting x.
qint64 Key(long long x, long long y) { return (static_cast<qint64>(x) << 32) | static_cast<qint64>(y & 0xffffffff); }

}  // namespace

// The PNG signature chooses the image form; all other content is parsed as text. The array starts
// out as NaN, so pixels the loops skip remain "no data" without being written.
std::vector<float> DecodeGsiTile(const QByteArray& bytes, const QString& fileName) {
  std::vector<float> out(256 * 256, kNaN);
  if (bytes.startsWith("\x89PNG")) {
    QImage img;
    if (!img.loadFromData(bytes, "PNG") || img.width() != 256 || img.height() != 256)
      throw DataBuildError(QStringLiteral("%1: not a 256 x 256 PNG elevation tile").arg(fileName));
    // The fixed format lets each scan line be read as QRgb values, alpha included, whatever form
    // the PNG had.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < 256; ++x) {
        // Fully transparent pixels stay NaN, just like those holding the reserved value 2^23.
        if (qAlpha(line[x]) == 0) continue;
        const long v = (static_cast<long>(qRed(line[x])) << 16) | (qGreen(line[x]) << 8) | qBlue(line[x]);
        if (v == (1L << 23)) continue;
        // The 24 bits are a two's-complement number of centimetres. R, G, B = 1, 134, 160 gives
        // 100000 and so 1000 m; 255, 255, 156 gives 16777116 - 16777216 = -100 and so -1 m.
        out[y * 256 + x] = Usable((v < (1L << 23) ? v : v - (1L << 24)) * 0.01);
      }
    }
    return out;
  }
  const QList<QByteArray> lines = bytes.split('\n');
  int row = 0;
  // i counts lines of the file and row counts the data rows, so blank lines are passed over while
  // error messages still name the real line. Reading stops after 256 rows.
  for (int i = 0; i < lines.size() && row < 256; ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    const QList<QByteArray> values = line.split(',');
    // The count is exact: a trailing comma would make 257 values and be refused.
    if (values.size() != 256)
      throw DataBuildError(QStringLiteral("%1:%2: %3 values, a GSI elevation tile has 256 a line").arg(fileName).arg(i + 1).arg(values.size()));
    for (int x = 0; x < 256; ++x) {
      const QByteArray v = values[x].trimmed();
      if (v == "e") continue;
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok) throw DataBuildError(QStringLiteral("%1:%2: not a number: %3").arg(fileName).arg(i + 1).arg(QString::fromUtf8(v.left(20))));
      out[row * 256 + x] = Usable(d);
    }
    ++row;
  }
  if (row != 256) throw DataBuildError(QStringLiteral("%1:%2: %3 lines, a GSI elevation tile has 256").arg(fileName).arg(lines.size()).arg(row));
  return out;
}

GsiTileSource::GsiTileSource(QString urlTemplate, int zoom, const WgsBox& box, QString cacheFolder)
    : url_(std::move(urlTemplate)), zoom_(zoom), box_(box), cacheFolder_(std::move(cacheFolder)) {
  if (zoom_ < 0 || zoom_ > 18) throw DataBuildError(QStringLiteral("zoom must be 0 to 18: %1").arg(zoom_));
  // The tiles cover latitudes up to ±85.05° and longitudes ±180°; beyond them the tile numbers are
  // infinite and the tile count below would overflow.
  constexpr double kMaxTileLat = 85.05112878;
  if (!box_.valid() || box_.south < -kMaxTileLat || box_.north > kMaxTileLat || box_.west < -180.0 || box_.east > 180.0)
    throw DataBuildError(QStringLiteral("the box %1,%2,%3,%4 is not within the tiled world (latitude ±85.05, longitude ±180)")
                             .arg(box_.south)
                             .arg(box_.west)
                             .arg(box_.north)
                             .arg(box_.east));
  // 2^zoom is the number of tiles along each axis.
  const double n = std::ldexp(1.0, zoom_);
  // Longitude 138 at zoom 10 gives 318 / 360 * 1024 = 904.5 and so tile 904.
  x0_ = static_cast<long long>(std::floor((box_.west + 180.0) / 360.0 * n));
  x1_ = static_cast<long long>(std::floor((box_.east + 180.0) / 360.0 * n));
  // Rows count from the north, so the northern edge gives the first row and the southern edge the
  // last.
  y0_ = static_cast<long long>(std::floor(MercatorY(box_.north) * n));
  y1_ = static_cast<long long>(std::floor(MercatorY(box_.south) * n));
  // Both ends of the ranges are inclusive, hence the + 1. The limit bounds the downloads and also
  // the memory, since each decoded tile holds 65536 floats (256 KiB) in tiles_.
  if ((x1_ - x0_ + 1) * (y1_ - y0_ + 1) > 20000)
    throw DataBuildError(QStringLiteral("the box needs %1 tiles at zoom %2; choose a smaller box or zoom")
                             .arg((x1_ - x0_ + 1) * (y1_ - y0_ + 1))
                             .arg(zoom_));
}

QString GsiTileSource::cachePath(long long x, long long y) const {
  // One cache sub-folder per address pattern, so tiles of different servers never mix.
  const QString server = QString::fromLatin1(QCryptographicHash::hash(url_.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
  return QStringLiteral("%1/%2/%3/%4/%5.tile").arg(cacheFolder_, server).arg(zoom_).arg(x).arg(y);
}

// Visits the tile range row by row. On return, tiles equals cached + downloaded + missing. A
// missing tile is no error: it is left out of tiles_, and pixel() then answers Outside there. A
// tile that does not decode ends the whole run with an exception, but tiles cached before it
// remain for the next run.
GsiTileSource::FetchReport GsiTileSource::fetch(int timeoutMs) {
  FetchReport r;
  // Downloads go into the cache: a folder that cannot be written is said as such, not taken for
  // tiles that are not available.
  if (!QDir().mkpath(cacheFolder_) || !QFileInfo(cacheFolder_).isWritable())
    throw DataBuildError(QStringLiteral("%1: the folder is read-only; the tiles cannot be kept").arg(cacheFolder_));
  for (long long y = y0_; y <= y1_; ++y)
    for (long long x = x0_; x <= x1_; ++x) {
      ++r.tiles;
      const QString path = cachePath(x, y);
      if (QFileInfo::exists(path)) {
        ++r.cached;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) throw DataBuildError(QStringLiteral("%1: cannot read").arg(path));
        // The cache holds the bytes as served, so a cached tile goes through the same decoding and
        // checks as a new one.
        tiles_.insert(Key(x, y), DecodeGsiTile(f.readAll(), path));
        continue;
      }
      QDir().mkpath(QFileInfo(path).absolutePath());
      // A failed download (no tile over the sea, a dead server) leaves no file.
      const QString part = path + QStringLiteral(".part");
      const QString address = FillTileAddress(url_, zoom_, x, y);
      FetchToFile(address, part, timeoutMs);
      if (!QFileInfo::exists(part)) {
        ++r.missing;
        continue;
      }
      QFile f(part);
      if (!f.open(QIODevice::ReadOnly)) throw DataBuildError(QStringLiteral("%1: cannot read").arg(part));
      const QByteArray bytes = f.readAll();
      // Closed before the rename or removal below, which Windows refuses for an open file.
      f.close();
      // Only a tile that decodes goes into the cache: an error page served as a tile is not kept.
      try {
        tiles_.insert(Key(x, y), DecodeGsiTile(bytes, address));
      } catch (const DataBuildError&) {
        QFile::remove(part);
        throw;
      }
      // Only this rename gives a tile its final name, so a broken-off download is not taken for a
      // cached tile. If it fails, the part file is dropped and the run goes on with the tile
      // already decoded in memory; a later run has to download it again.
      if (!QFile::rename(part, path)) QFile::remove(part);
      ++r.downloaded;
    }
  return r;
}

// Ground width of one pixel at the middle latitude of the box: the equator's length times
// cos(latitude), divided by the pixels around the world. At latitude 36 and zoom 14 this is about
// 7.7 m.
double GsiTileSource::resolutionMetres() const {
  const double lat = (box_.north + box_.south) / 2;
  return 2 * kPi * 6378137.0 * std::cos(lat * kDegToRad) / (256.0 * std::ldexp(1.0, zoom_));
}

void GsiTileSource::toPixel(double lat, double lon, double& gx, double& gy) const {
  const double n = 256.0 * std::ldexp(1.0, zoom_);
  gx = (lon + 180.0) / 360.0 * n;
  gy = MercatorY(lat) * n;
}

// Shifting by 8 divides by 256 to find the tile, and the low 8 bits are the place inside it: gx =
// 1000 is column 232 of tile 3. A stored infinity comes back as NoData, which bilinear() counts as
// covered but as neither a value nor water.
SampleResult GsiTileSource::pixel(long long gx, long long gy) const {
  const long long tx = gx >> 8, ty = gy >> 8;
  auto it = tiles_.constFind(Key(tx, ty));
  if (it == tiles_.constEnd()) return {};
  const float v = (*it)[static_cast<size_t>((gy & 255) * 256 + (gx & 255))];
  if (std::isnan(v)) return {SampleKind::Water, 0};
  if (std::isinf(v)) return {SampleKind::NoData, 0};
  return {SampleKind::Value, v};
}

// Positions outside the box are Outside even where the tiles reach further than the box does.
SampleResult GsiTileSource::bilinear(double lat, double lon) const {
  if (lat < box_.south || lat > box_.north || lon < box_.west || lon > box_.east) return {};
  double gx, gy;
  toPixel(lat, lon, gx, gy);
  // Pixel centres lie at integer + 0.5, so the half is taken off before choosing the left and
  // upper neighbours. gx = 100.25 gives fx = 99.75: pixel 99 weighs 0.25 and pixel 100 weighs
  // 0.75.
  const double fx = gx - 0.5, fy = gy - 0.5;
  const long long ix = static_cast<long long>(std::floor(fx)), iy = static_cast<long long>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  double sum = 0, weight = 0;
  bool water = false, covered = false;
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      const double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      const SampleResult p = pixel(ix + dx, iy + dy);
      if (p.kind != SampleKind::Outside) covered = true;
      if (p.kind == SampleKind::Value && w > 0) {
        // Only neighbours with a value enter the sum; dividing by their total weight below keeps
        // gaps from pulling the height towards zero.
        sum += w * p.value;
        weight += w;
      } else if (p.kind == SampleKind::Water && w >= 0.25) {
        water = true;
      }
    }
  // Settles shorelines by weight. Values weighing 0.2 in total lose to a water pixel weighing 0.5,
  // but the same 0.2 is enough when no water pixel reaches 0.25.
  if (weight > 0.25 || (weight > 0 && !water)) return {SampleKind::Value, sum / weight};
  if (water) return {SampleKind::Water, 0};
  // Reached when the neighbours gave neither a usable value nor enough water, for example when
  // they are NoData. The pixel under the position then decides.
  return covered ? nearest(lat, lon) : SampleResult{};
}

// floor() picks the pixel that contains the position, so no half-pixel shift is needed here. The
// box is not tested, so positions beside it can still get an answer from a tile that overlaps its
// edge.
SampleResult GsiTileSource::nearest(double lat, double lon) const {
  double gx, gy;
  toPixel(lat, lon, gx, gy);
  return pixel(static_cast<long long>(std::floor(gx)), static_cast<long long>(std::floor(gy)));
}

}  // namespace tnb::databuild
