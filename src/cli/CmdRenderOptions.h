/*
 * Reads the command line into a PanoramaSetup that a drawing command can hand to the engine.
 * ReadPanoramaSetup builds on ReadObserverSetup, which settles position, data folder and ground
 * height first, then adds style, labels, range, landmark and seed. Positions come in as WGS84:
 * tile heights are looked up with them, while the request carries the Tokyo datum. Bad values
 * throw CliError, so a returned setup has passed the checks.
 */
#pragma once
// The observer and drawing options shared by "tnb render panorama", "tnb render zoomup" and "tnb visible".
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>

#include "cli/CliArgs.h"
#include "cli/DataFolderOption.h"
#include "cli/JsonOut.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "render/PanoramaEngine.h"

namespace tnb::cli {

// Keeps the observer in both datums next to the request, so a command can draw with one and report
// both.
struct PanoramaSetup {
  AppPaths paths;
  GeoPos wgs;            // observer as given
  GeoPos tokyo;          // observer in the data datum
  // The ground itself; the height of the eye is added in request.observer.eyeElev.
  double groundElev = 0; // metres
  PanoramaRequest request;
};

// The set is built once and shared, so a command with options of its own copies it and adds to the
// copy.
inline const std::set<QString>& PanoramaOptionNames() {
  static const std::set<QString> names = {"lat", "lon", "elev", "style", "angle", "cloud", "magnetic",
                                          "summit-labels", "place-labels", "labels-top", "seed", "threads",
                                          "range", "landmark", "data"};
  return names;
}

// An absent option returns the fallback without a range check, so callers must pass a sensible
// one. "12.0" is accepted as 12 and "12.5" refused; the bounds are tested before the cast, so the
// value fits an int.
inline int IntInRange(const CliArgs& args, const QString& name, int lo, int hi, int fallback) {
  const auto v = args.optionalNumber(name);
  if (!v) return fallback;
  if (*v != std::floor(*v) || *v < lo || *v > hi)
    throw CliError(QString("--%1 must be a whole number from %2 to %3").arg(name).arg(lo).arg(hi).toStdString());
  return static_cast<int>(*v);
}

// "--landmark LAT,LON,HEIGHT": a WGS84 position in Japan and a height in metres above its ground
// (the ground from the elevation tiles, 0 where there is none).
inline Landmark ReadLandmark(const QString& text, const AppPaths& paths) {
  const QStringList parts = text.split(',');
  bool okLat = false, okLon = false, okHeight = false;
  // value() gives an empty string for an index past the end, so a short list fails the test below
  // instead of reading out of range. Trimming allows spaces after the commas.
  const double lat = parts.value(0).trimmed().toDouble(&okLat);
  const double lon = parts.value(1).trimmed().toDouble(&okLon);
  const double height = parts.value(2).trimmed().toDouble(&okHeight);
  // The size test also refuses a fourth part, which the three conversions would not notice.
  if (parts.size() != 3 || !okLat || !okLon || !okHeight)
    throw CliError("--landmark must be LAT,LON,HEIGHT (WGS84 degrees, metres above the ground)");
  // CheckInJapan returns 0 for a position inside.
  if (CheckInJapan(lat, lon) != 0) throw CliError("--landmark must lie in Japan");
  if (height < 0 || height > 10000) throw CliError("--landmark height must lie between 0 and 10000 m");
  const GeoPos tokyo = ShiftToDataDatum(lat, lon);
  Landmark lm;
  lm.wgsLat = static_cast<float>(lat);
  lm.wgsLon = static_cast<float>(lon);
  lm.tokyoLat = static_cast<float>(tokyo.lat);
  lm.tokyoLon = static_cast<float>(tokyo.lon);
  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults());
  // Looked up with the WGS84 position, though the landmark also keeps its Tokyo one.
  const int ground = store.PointElevation(static_cast<float>(lon), static_cast<float>(lat));
  // Negative ground is raised to 0, and the landmark's height counts from there.
  lm.groundElev = ground == kMissingElevation ? 0.0f : static_cast<float>(std::max(0, ground));
  lm.height = static_cast<float>(height);
  return lm;
}

// The observer of a drawing: position, data folder and ground elevation (--elev, else the tiles).
inline PanoramaSetup ReadObserverSetup(const CliArgs& args) {
  PanoramaSetup s;
  s.wgs = RequireJapanPosition(args, "lat", "lon");
  s.paths = ResolveDataPaths(args);
  s.tokyo = ShiftToDataDatum(s.wgs.lat, s.wgs.lon);
  // A given --elev replaces the tile lookup, so the command works where no tile exists. It is
  // taken as it stands: -5 stays -5, while a tile height of -5 becomes 0.
  if (const auto elev = args.optionalNumber("elev")) {
    // Ground elevations in Japan lie between a few metres below sea level and 3776 m.
    if (*elev < -10 || *elev > 10000) throw CliError("--elev must lie between -10 and 10000 m");
    s.groundElev = *elev;
  } else {
    DemStore store(s.paths.tileFolder, s.paths.workFolder, ServiceSettings::Defaults());
    const int e = store.PointElevation(static_cast<float>(s.wgs.lon), static_cast<float>(s.wgs.lat));
    // A damaged tile also comes back as the missing marker, so its status is asked for separately
    // to give the user the file to look at.
    if (e == kMissingElevation) {
      const float lon = static_cast<float>(s.wgs.lon), lat = static_cast<float>(s.wgs.lat);
      if (store.TileStatusAt(lon, lat) == DemStore::TileStatus::Damaged)
        throw CliError(("the elevation tile at this position is damaged (not a regular file of a whole tile): " +
                        store.TilePathAt(lon, lat) + "; give the ground elevation with --elev")
                           .toStdString());
      throw CliError("no elevation tile at this position; give the ground elevation with --elev");
    }
    s.groundElev = std::max(0, e);
  }
  PanoramaRequest& r = s.request;
  r.observer.lat = static_cast<float>(s.tokyo.lat);
  r.observer.lon = static_cast<float>(s.tokyo.lon);
  // Ground at 120 m puts the eye at 130 m.
  r.observer.eyeElev = static_cast<float>(s.groundElev + 10);  // the eye 10 m above the ground
  return s;
}

// "--style photo|watercolour|ink|pen".
inline int ReadDrawStyle(const CliArgs& args) {
  const QString style = args.text("style").value_or("photo");
  if (style == "photo") return kStylePhoto;
  if (style == "watercolour" || style == "watercolor") return kStyleWatercolour;
  if (style == "ink") return kStyleInk;
  if (style == "pen") return kStylePen;
  throw CliError(("unknown style: " + style + " (photo, watercolour, ink or pen)").toStdString());
}

// The observer comes first because the landmark needs the resolved data folder. Options that are
// not given fall back to the defaults set here or to those of PanoramaRequest.
inline PanoramaSetup ReadPanoramaSetup(const CliArgs& args) {
  PanoramaSetup s = ReadObserverSetup(args);
  PanoramaRequest& r = s.request;
  r.drawStyle = ReadDrawStyle(args);
  const QString angle = args.text("angle").value_or("standard");
  if (angle == "up") r.angle = kAngleUp;
  else if (angle == "standard") r.angle = kAngleStandard;
  else if (angle == "down") r.angle = kAngleDown;
  else throw CliError(("unknown angle: " + angle + " (up, standard or down)").toStdString());
  // Without --cloud the request keeps its own cloud altitude.
  if (const auto cloud = args.optionalNumber("cloud")) {
    if (*cloud < 100 || *cloud > 3000) throw CliError("--cloud must lie between 100 and 3000 m");
    r.cloudAlt = static_cast<float>(*cloud);
  }
  r.magnetic = args.has("magnetic");
  r.labels.summitMode = IntInRange(args, "summit-labels", 0, 4, 2);
  r.labels.placeMode = IntInRange(args, "place-labels", 0, 3, 1);
  r.labels.summitsAtTop = args.has("labels-top");
  r.threads = IntInRange(args, "threads", 0, 64, 0);
  r.terrainRange = static_cast<float>(IntInRange(args, "range", 10, 200, 100));
  if (const auto landmark = args.text("landmark")) r.landmark = ReadLandmark(*landmark, s.paths);
  // Read as text and not through optionalNumber, because a double cannot hold every 64-bit whole
  // number exactly.
  if (const auto seed = args.text("seed")) {
    bool ok = false;
    r.seed = seed->toULongLong(&ok);
    if (!ok) throw CliError("--seed must be a whole number");
  } else {
    // The shift leaves 48 random bits, so the seed is below 281474976710656. RunRenderPanorama
    // prints it, and passing it back with --seed sets the same value again.
    r.seed = QRandomGenerator::global()->generate64() >> 16;
  }
  return s;
}

}  // namespace tnb::cli
