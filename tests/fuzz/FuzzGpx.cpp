// The GPX reader on any bytes: it returns, every point it keeps has a usable position, time and
// elevation, and a reading that stopped early says why.
#include <QBuffer>
#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "gps/GpxReader.h"

using namespace tnb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QBuffer buffer;
  buffer.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  buffer.open(QIODevice::ReadOnly);
  const GpxReadResult r = ReadGpxPoints(buffer);
  if (r.track.count() > kMaxTrackPoints || r.complete != r.problem.isEmpty() || r.skippedPoints < 0) __builtin_trap();
  if (r.track.segments > r.track.count() || (!r.track.empty() && r.track.segments < 1)) __builtin_trap();
  for (const TrackPoint& p : r.track.points) {
    if (!(std::fabs(p.lat) <= 90.0f) || !(std::fabs(p.lon) <= 180.0f) || !std::isfinite(p.time) ||
        !std::isfinite(p.elevation) || (!p.hasElevation && p.elevation != 0.0f))
      __builtin_trap();
  }
  return 0;
}
