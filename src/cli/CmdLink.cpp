// tnb link: where the photos of a folder would be placed on a GPS track by their shooting times,
// as the link dialog places them; nothing is written.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/CliArgs.h"
#include "geo/Numeric.h"
#include "gps/GpxReader.h"
#include "photos/LinkPhotos.h"
#include "photos/PhotoInfo.h"

namespace tnb::cli {

// Loads the track, lists the photos of the folder, matches the two through LinkPhotosToTrack and
// prints where each linked photo falls. Options and folder are checked before the GPX file is
// read, and a track without points ends the run before the folder is scanned. The text and JSON
// forms both report from the same linked list.
int RunLink(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"gpx", "photos", "offset", "json"});
  if (!args.positional().isEmpty()) throw CliError(("unexpected argument: " + args.positional().first()).toStdString());
  const QString gpx = args.required("gpx");
  const QString folder = args.required("photos");
  // Starts from the default parameters; --offset changes the correction seconds and leaves the
  // zone and extra hours as they are.
  LinkParameters params;
  if (const auto offset = args.optionalNumber("offset")) {
    // The comparison with trunc refuses fractions such as 1.5. Ten days are 10 × 86400 = 864000
    // seconds, allowed in both directions, and this bound also keeps the value within an int.
    if (*offset != std::trunc(*offset) || std::fabs(*offset) > 864000)
      throw CliError("--offset must be whole seconds within ±10 days");
    params.correctionSeconds = static_cast<int>(*offset);
  }
  if (!QFileInfo(folder).isDir()) throw CliError(("no such folder: " + folder).toStdString());

  const GpxLoadResult load = LoadGpxFile(gpx);
  if (load.read.track.empty()) {
    std::fprintf(stderr, "tnb link: %s\n", load.message.toUtf8().constData());
    return 1;
  }
  // Refers into load, so load has to outlive the matching and the printing.
  const GpsTrack& track = load.read.track;
  const FolderPhotoList photos = RescanPhotoFolder(folder);
  const LinkedPhotoList linked = LinkPhotosToTrack(track, photos, params);

  QJsonArray list;
  for (const LinkedPhoto& p : linked.photos) {
    QJsonObject o;
    o.insert("file", p.name);
    o.insert("time", FormatPhotoDateTime(p.time));
    // A photo without a position gets null, so its coordinates cannot be mistaken for 0, 0.
    o.insert("latitude", p.hasPosition ? QJsonValue(static_cast<double>(p.lat)) : QJsonValue(QJsonValue::Null));
    o.insert("longitude", p.hasPosition ? QJsonValue(static_cast<double>(p.lon)) : QJsonValue(QJsonValue::Null));
    o.insert("on_track", p.onTrack);
    o.insert("track_point", p.matchedPoint);
    // Rounded to one decimal: 12.34 becomes 123.4, then 123, then 12.3. The text form shows the
    // same precision.
    o.insert("gap_minutes", std::round(p.gapMinutes * 10) / 10);
    list.append(o);
  }
  if (args.has("json")) {
    QJsonObject out;
    out.insert("gpx", gpx);
    out.insert("track_points", track.count());
    out.insert("photos", photos.count());
    out.insert("linked", linked.count());
    out.insert("on_track", linked.onTrack);
    // The limit and the parameters are printed with the result, so a reader can tell which
    // settings produced the placement.
    out.insert("max_gap_minutes", kMaxTrackGapMinutes);
    out.insert("zone_hours", params.zoneHours);
    out.insert("offset_seconds", params.correctionSeconds);
    out.insert("extra_hours", params.extraHours);
    out.insert("linked_photos", list);
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
  } else {
    std::fprintf(stdout, "track_points: %d\nphotos: %d\nlinked: %d\non_track: %d\nmax_gap_minutes: %d\n", track.count(),
                 photos.count(), linked.count(), linked.onTrack, kMaxTrackGapMinutes);
    // One line per photo after the totals; a photo off the track shows its gap in minutes, for
    // example "off track (12.3 min)".
    for (const LinkedPhoto& p : linked.photos)
      std::fprintf(stdout, "%s  %s  %s  %s\n", p.name.toUtf8().constData(), qPrintable(FormatPhotoDateTime(p.time)),
                   p.hasPosition ? qPrintable(FormatGeneral(p.lat) + "," + FormatGeneral(p.lon)) : "none",
                   p.onTrack ? "on track" : qPrintable(QStringLiteral("off track (%1 min)").arg(p.gapMinutes, 0, 'f', 1)));
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace tnb::cli
