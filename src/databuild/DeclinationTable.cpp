/*
 * Builds the text lines of a magnetic declination table, one per second-level mesh cell, with the
 * declination computed at the cell's centre.
 */
#include "databuild/DeclinationTable.h"

#include <cmath>

#include "databuild/NameFiles.h"
#include "databuild/TileWriter.h"
#include "photos/MagneticDeclination.h"

namespace tnb::databuild {

QString FormatDeclination(double minutes) {
  const bool negative = minutes < 0;
  // Rounding the total before splitting keeps the minutes below 60: 59.7 becomes 60, then 1°0′,
  // not 0°60′.
  long total = std::lround(std::fabs(minutes));
  const long deg = total / 60, min = total % 60;
  return QStringLiteral("%1%2°%3′").arg(negative ? QStringLiteral("-") : QString()).arg(deg).arg(min);
}

QStringList DeclinationLines() {
  QStringList lines;
  lines.reserve(33 * 24 * 64);
  for (int p = 36; p <= 68; ++p)
    for (int u = 22; u <= 45; ++u)
      for (int q = 0; q < 8; ++q)
        for (int v = 0; v < 8; ++v) {
          // Half of a cell of 5 by 7.5 minutes moves the origin to the centre.
          const GeoPos o = SecondLevelOrigin(p, u, q, v);
          const double lat = o.lat + 2.5 / 60.0, lon = o.lon + 0.0625;
          lines << QStringLiteral("%1,%2,%3,%4")
                       .arg(QString::number(lat, 'f', 4), QString::number(lon, 'f', 4),
                            FormatDeclination(MagneticDeclinationMinutes(lat, lon)), SecondLevelCode(p, u, q, v));
        }
  return lines;
}

}  // namespace tnb::databuild
