/*
 * Builds the table of subcommands that RunCommandLine searches and that the help text prints. The
 * entries for the data commands come first, each with its run function replaced by the one the
 * caller passes in; the program's own commands follow, each tied to a function declared here and
 * defined in its own source file. The order decides how the help lists them, not which one runs,
 * since the longest matching name wins. Nothing is kept between calls: each call builds a new
 * table.
 */
#include "cli/Commands.h"

namespace tnb::cli {

// Each command lives in its own Cmd*.cpp file; add it here (data commands in DataCommandEntries.cpp).
int RunMesh(const QStringList& args);
// These declarations repeat signatures that no header shares. If a definition changes its
// parameters or namespace and the line here does not, both files still compile and the mismatch
// only shows when linking.
int RunDatum(const QStringList& args);
int RunSightline(const QStringList& args);
int RunElevation(const QStringList& args);
int RunRenderPanorama(const QStringList& args);
int RunRenderZoomup(const QStringList& args);
int RunRenderBirdseye(const QStringList& args);
int RunVisible(const QStringList& args);
int RunAlmanac(const QStringList& args);
int RunSky(const QStringList& args);
int RunAlign(const QStringList& args);
int RunKml(const QStringList& args);
int RunGpx(const QStringList& args);
int RunRoute(const QStringList& args);
int RunExif(const QStringList& args);
int RunLink(const QStringList& args);

std::vector<Command> AllCommands(const std::function<int(const QStringList& args)>& runData) {
  std::vector<Command> commands = DataCommandEntries();
  // The loop must take references, since a copy would leave run empty in the table, and calling an
  // empty std::function throws. "data build" arrives with drawsPictures set to true; resetting it
  // lets MakeApplication create the plain QCoreApplication for it here.
  for (Command& c : commands) {
    c.run = runData;
    c.drawsPictures = false;  // another program does the work
  }
  // The fields are filled by position: name, summary, options, run, drawsPictures. An entry that
  // stops after run, such as mesh, gets the default false. "visible" is marked true although it
  // prints only text, because it runs the panorama engine. The options text is only shown, never
  // parsed: what a command accepts is set by allowOnly in its own function, so a new option has to
  // be added in both places. Long texts are adjacent literals that the compiler joins, so each
  // piece needs its own space at the seam.
  const std::vector<Command> own = {
      {"mesh", "first- and second-level mesh codes of a position", "--lat L --lon L [--datum wgs84|tokyo] [--json]",
       RunMesh},
      {"datum", "shifts a position between WGS84 and the Tokyo datum", "--lat L --lon L --to tokyo|wgs84 [--json]",
       RunDatum},
      {"sightline", "azimuth, distance and elevation angle from one point to another",
       "--from-lat L --from-lon L [--eye M] --to-lat L --to-lon L [--height M] [--json]", RunSightline},
      {"elevation", "point elevation and the source that answered",
       "--lat L --lon L [--online] [--timeout-ms MS] [--data DIR] [--json]", RunElevation},
      {"render panorama", "draws the 360° panorama from a point into a JPEG or PNG picture",
       "--lat L --lon L [--elev M] [--style photo|watercolour|ink|pen] [--angle up|standard|down] [--cloud M] "
       "[--magnetic] [--summit-labels 0-4] [--place-labels 0-3] [--labels-top] [--range 10-200] [--threads N] "
       "[--seed N] [--landmark LAT,LON,HEIGHT] [--title T] [--view AZ [--width W]] [--data DIR] [--json] "
       "--out FILE.jpg|FILE.png",
       RunRenderPanorama, true},
      {"render zoomup", "draws the view through a camera lens aimed from a point into a JPEG or PNG picture",
       "--lat L --lon L [--elev M] --azimuth A [--tilt T] [--focal MM] [--distance 100|150|200] [--above M] "
       "[--cloud M] [--style photo|watercolour|ink|pen] [--size WxH] [--summit-labels 0-4] [--place-labels 0-3] "
       "[--labels-top] [--magnetic] [--seed N] [--data DIR] [--json] --out FILE.jpg|FILE.png",
       RunRenderZoomup, true},
      {"render birdseye", "draws the bird's-eye view around a point into a JPEG or PNG picture",
       "--lat L --lon L [--azimuth A] [--angle 10|20|30|40] [--range wide|default|narrow] [--size WxH] [--data DIR] "
       "[--json] --out FILE.jpg|FILE.png",
       RunRenderBirdseye, true},
      {"visible", "the summits and places a panorama from a point shows",
       "--lat L --lon L [--elev M] [--style photo|watercolour|ink|pen] [--angle up|standard|down] [--cloud M] "
       "[--magnetic] [--summit-labels 0-4] [--place-labels 0-3] [--labels-top] [--range 10-200] [--threads N] "
       "[--seed N] [--landmark LAT,LON,HEIGHT] [--data DIR] [--json]",
       RunVisible, true},
      {"kml", "the Google Earth file of a point with the names within about 10 km",
       "--lat L --lon L [--elev M] [--view AZ] [--landmark LAT,LON,HEIGHT] [--data DIR] [--json] --out FILE.kml",
       RunKml, false},
      {"almanac", "sunrise, sunset, moonrise and moonset with their azimuths, noon moon age, tide and daylight "
       "(Japan time; WGS84 position; the eye at --elev)",
       "--lat L --lon L [--elev M] --date YYYY-MM-DD [--json]", RunAlmanac, false},
      {"sky", "azimuth and apparent altitude of the sun and the moon at an instant, their semidiameters and the "
       "moon age (Japan time)",
       "--lat L --lon L [--elev M] --time \"YYYY-MM-DD HH:MM:SS\" [--json]", RunSky, false},
      {"align", "the days on which the sun or the moon rises or sets through a point of the skyline (the search "
       "starts four days before --from, default today, Japan time)",
       "--lat L --lon L [--elev M] --azimuth A --altitude H --body sun|moon [--from YYYY-MM-DD] [--json]", RunAlign,
       false},
      {"gpx", "reads a GPX track: points, segments, extent, distance, ascent and descent, start and end (Japan time)",
       "FILE.gpx [--json]", RunGpx, false},
      {"route", "legs, totals, course constant and walking time of a route through the given points "
       "(elevations from the local tiles; a point without a tile counts as 0 m)",
       "--points \"LAT,LON;LAT,LON;...\" [--data DIR] [--json]", RunRoute, false},
      {"exif", "the facts of photos from their EXIF data: position (WGS84), altitude, image direction, shooting "
       "time as the camera wrote it, camera, exposure, orientation and pixel size",
       "FILE.jpg... [--json]", RunExif, false},
      {"link", "where the photos of a folder would lie on a GPS track by their shooting times (camera in Japan time "
       "plus --offset seconds; photos up to two hours around the track; nothing is written)",
       "--gpx FILE.gpx --photos DIR [--offset S] [--json]", RunLink, false},
  };
  // Copies the entries behind the data commands, which keeps those first in the help. The name
  // texts are string literals, so the pointers in the copies stay valid after own is gone.
  commands.insert(commands.end(), own.begin(), own.end());
  return commands;
}

}  // namespace tnb::cli
