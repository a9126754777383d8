// tnb visible: the named objects that a panorama from a point shows.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CmdRenderOptions.h"

namespace tnb::cli {

int RunVisible(const QStringList& argv) {
  const CliArgs args(argv, {"magnetic", "labels-top", "json"});
  // Starts from the panorama's own option names, so an option added there is accepted here as
  // well.
  std::set<QString> allowed = PanoramaOptionNames();
  allowed.insert("json");
  args.allowOnly(allowed);
  RejectPositional(args);
  PanoramaSetup setup = ReadPanoramaSetup(args);
  // Replaces whatever seed the setup holds, so that repeated runs without --seed work from the
  // same one.
  if (!args.has("seed")) setup.request.seed = 1;
  setup.request.visibilityOnly = true;  // the summits are all it prints
  PanoramaEngine engine(setup.paths);
  const PanoramaResult r = engine.DrawPanorama(setup.request);
  // Goes to stderr to keep stdout clean for a program that reads the list; the run carries on.
  if (!r.cloudMessage.isEmpty()) std::fprintf(stderr, "%s\n", r.cloudMessage.toUtf8().constData());

  if (args.has("json")) {
    QJsonArray list;
    for (const auto& c : engine.Candidates()) {
      if (!c.visible) continue;
      QJsonObject o;
      o.insert("name", c.name);
      o.insert("reading", c.reading);
      o.insert("kind", c.kind);
      o.insert("elevation", static_cast<double>(c.elevation));
      o.insert("distance_km", static_cast<double>(c.distance));
      o.insert("azimuth", static_cast<double>(c.azimuth));
      o.insert("elevation_angle", static_cast<double>(c.elevAngle));
      o.insert("x", c.x);
      o.insert("y", c.y);
      list.append(o);
    }
    QJsonObject top;
    // Taken from the setup rather than from --elev, so it is the elevation the engine was given.
    top.insert("eye_elevation", static_cast<double>(setup.request.observer.eyeElev));
    top.insert("visible", list);
    std::fputs(QJsonDocument(top).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  std::printf("eye elevation m: %s\n", qPrintable(FormatGeneral(setup.request.observer.eyeElev)));
  // These columns must stay in step with the format in the loop below. Text output is rounded,
  // JSON is not: an elevation of 1234.6 prints as 1235 and a distance of 12.5 as 12.50.
  std::printf("name\treading\tkind\televation m\tdistance km\tazimuth\televation angle\tx\ty\n");
  for (const auto& c : engine.Candidates()) {
    if (!c.visible) continue;
    std::printf("%s\t%s\t%d\t%.0f\t%.2f\t%.3f\t%.3f\t%d\t%d\n", c.name.toUtf8().constData(),
                c.reading.toUtf8().constData(), c.kind, static_cast<double>(c.elevation), static_cast<double>(c.distance),
                static_cast<double>(c.azimuth), static_cast<double>(c.elevAngle), c.x, c.y);
  }
  return 0;
}

}  // namespace tnb::cli
