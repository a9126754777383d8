#pragma once
// Options shared by the sun and moon commands: the observer (WGS84 on the command line, held in
// the datum of the terrain data as the program holds its viewpoint), the eye elevation as given,
// and dates and times in Japan time.
#include <QDate>
#include <QDateTime>

#include "astro/DayCount.h"
#include "astro/Ephemeris.h"
#include "cli/CliArgs.h"
#include "cli/JsonOut.h"
#include "geo/GeoPos.h"

namespace tnb::cli {

inline Ephemeris EphemerisFromOptions(const CliArgs& args) {
  const GeoPos wgs = RequireJapanPosition(args, "lat", "lon");
  const double elev = args.optionalNumber("elev").value_or(0.0);
  if (elev < 0 || elev > 10000) throw CliError("--elev must lie between 0 and 10000 metres");
  const GeoPos tokyo = ShiftToDataDatum(wgs.lat, wgs.lon);
  Ephemeris e;
  e.SetObserver(static_cast<float>(tokyo.lat), static_cast<float>(tokyo.lon), static_cast<float>(elev));
  return e;
}

// A date "YYYY-MM-DD" as days since 1899-12-30.
inline double RequireDate(const QString& option, const QString& text) {
  const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) throw CliError(("--" + option + " must be a date YYYY-MM-DD, not " + text).toStdString());
  return DayCountOf(date);
}

// A date-time "YYYY-MM-DD HH:MM:SS" (Japan time) as days since 1899-12-30.
inline double RequireDateTime(const QString& option, const QString& text) {
  const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!t.isValid())
    throw CliError(("--" + option + " must be a date and time \"YYYY-MM-DD HH:MM:SS\", not " + text).toStdString());
  const QTime time = t.time();
  return DayCountOf(t.date()) + (time.hour() * 3600 + time.minute() * 60 + time.second()) / 86400.0;
}

}  // namespace tnb::cli
