#pragma once
// Date-times of GPS tracks: the GPX time text read into days since 1899-12-30 (UTC), and the
// Japan-time text of a track time.
#include <QString>
#include <optional>

namespace tnb {

// Reads an ISO 8601 date-time as GPX writes it, "YYYY-MM-DDThh:mm:ss" with optional fractions of a
// second and an optional zone ("Z", "+hh:mm", "-hh:mm"; none means UTC). Fractions are dropped;
// a zone offset is removed, so the result is UTC. Surrounding white space is allowed.
// No value for anything else, including years outside 1..9999 and impossible dates or clocks.
std::optional<double> ParseGpxTime(QStringView text);

// A time (days since 1899-12-30) as "YYYY-MM-DD HH:MM:SS", to the nearest second.
QString FormatTrackTime(double days);

}  // namespace tnb
