// tnb gpx: reads a GPX file as the GPS button does and prints what the track holds.
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/CliArgs.h"
#include "geo/Numeric.h"
#include "gps/GpsTrack.h"
#include "gps/GpxReader.h"
#include "gps/TrackTime.h"

namespace tnb::cli {

// Loads one GPX file, works out its bounds and totals and prints them as JSON or text. A partly
// read file is still reported, with a warning on stderr; just a track without points ends in exit
// code 1. Both output forms draw on the same bounds, totals and formatted times.
int RunGpx(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"json", "data"});
  if (args.positional().size() != 1) throw CliError("give exactly one GPX file");

  const GpxLoadResult load = LoadGpxFile(args.positional().first());
  // A warning and no stop: the points read so far are still worth printing.
  if (!load.read.complete) std::fprintf(stderr, "tnb gpx: %s\n", qPrintable(load.read.problem));
  // Refers into load, which must stay alive as long as track is used.
  const GpsTrack& track = load.read.track;
  if (track.empty()) {
    std::fprintf(stderr, "tnb gpx: %s\n", load.message.toUtf8().constData());
    return 1;
  }
  // Comes after the test for an empty track, so there is at least one point to measure.
  const TrackBounds bounds = ComputeTrackBounds(track, 0, 0);
  const TrackTotals totals = ComputeTrackTotals(track);
  const QString start = FormatTrackTime(bounds.startJst);
  const QString end = FormatTrackTime(bounds.endJst);

  if (args.has("json")) {
    QJsonObject box;
    box.insert("south", static_cast<double>(bounds.minLat));
    box.insert("west", static_cast<double>(bounds.minLon));
    box.insert("north", static_cast<double>(bounds.maxLat));
    box.insert("east", static_cast<double>(bounds.maxLon));
    QJsonObject out;
    out.insert("points", track.count());
    out.insert("segments", track.segments);
    out.insert("bounds", box);
    out.insert("distance_km", totals.distanceKm);
    out.insert("ascent_m", totals.ascentM);
    out.insert("descent_m", totals.descentM);
    out.insert("start", start);
    out.insert("end", end);
    out.insert("outside_japan", load.read.outsideJapan);
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
  } else {
    std::fprintf(stdout, "points: %d\nsegments: %d\n", track.count(), track.segments);
    // qPrintable points into a temporary that lives until the end of the statement, so these calls
    // must stay inside the fprintf.
    std::fprintf(stdout, "bounds: %s,%s,%s,%s (south,west,north,east)\n", qPrintable(FormatGeneral(bounds.minLat)),
                 qPrintable(FormatGeneral(bounds.minLon)), qPrintable(FormatGeneral(bounds.maxLat)),
                 qPrintable(FormatGeneral(bounds.maxLon)));
    // The text form rounds, the JSON form does not: 12.34567 km is printed here as 12.346.
    std::fprintf(stdout, "distance_km: %.3f\nascent_m: %.1f\ndescent_m: %.1f\n", totals.distanceKm, totals.ascentM,
                 totals.descentM);
    std::fprintf(stdout, "start: %s\nend: %s\noutside_japan: %s\n", qPrintable(start), qPrintable(end),
                 load.read.outsideJapan ? "true" : "false");
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace tnb::cli
