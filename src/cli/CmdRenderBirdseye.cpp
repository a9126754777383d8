// tnb render birdseye: draws the bird's-eye view around a point and writes it as a JPEG or PNG.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "birdseye/BirdRenderer.h"
#include "cli/DataFolderOption.h"
#include "cli/JsonOut.h"
#include "output/JpegOutput.h"

namespace tnb::cli {
namespace {

// Turns the options into a BirdRequest, lets BirdsEyeRenderer draw it, writes the picture and
// reports what was drawn. The options are checked before drawing starts, so a bad value throws
// CliError and leaves no picture. The view is centred on the Tokyo datum position, while the
// ground height is looked up with the WGS84 one. Picture, camera and visible points are all read
// from the renderer after Render, so it must stay alive until the output is done. This limit
// applies to each side of the picture in SizeOption.
constexpr int kMaxSide = 8000;

// Compares text and not numbers, so "20" is found in kBirdAngles but "20.0" and "020" are refused.
// The default takes the same path and must therefore be one of the listed angles.
int AngleOption(const CliArgs& args) {
  const QString text = args.text("angle").value_or(QString::number(kBirdDefaultAngle));
  for (int a : kBirdAngles)
    if (text == QString::number(a)) return a;
  throw CliError(("unknown angle: " + text + " (10, 20, 30 or 40)").toStdString());
}

// Maps the word to a focal length for the renderer. Case counts, so "Wide" is refused.
int RangeOption(const CliArgs& args) {
  const QString text = args.text("range").value_or("default");
  if (text == "wide") return kBirdFocalWide;
  if (text == "default") return kBirdFocalDefault;
  if (text == "narrow") return kBirdFocalNarrow;
  throw CliError(("unknown range: " + text + " (wide, default or narrow)").toStdString());
}

QSize SizeOption(const CliArgs& args) {
  const QString text = args.text("size").value_or("1200x900");
  // Five digits at most keep toInt far from overflow. Text that does not match leaves both sides
  // at 0, below the minimum of 100, so one error covers bad form and bad size alike.
  const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(text);
  const int w = m.hasMatch() ? m.captured(1).toInt() : 0, h = m.hasMatch() ? m.captured(2).toInt() : 0;
  if (w < 100 || h < 100 || w > kMaxSide || h > kMaxSide)
    throw CliError(QString("--size must be WxH with each side from 100 to %1 pixels").arg(kMaxSide).toStdString());
  return {w, h};
}

}  // namespace

int RunRenderBirdseye(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"lat", "lon", "azimuth", "angle", "range", "size", "out", "json", "data"});
  RejectPositional(args);
  const QString out = args.required("out");
  // The file ending selects the picture format, so an unusable one is refused before the drawing
  // work.
  if (PictureFormatOf(out) == PictureFormat::Unknown) throw CliError("--out must name a .jpg, .jpeg or .png file");
  const GeoPos wgs = RequireJapanPosition(args, "lat", "lon");
  const double azimuth = args.optionalNumber("azimuth").value_or(0);
  // 360 is refused because it is the same direction as 0.
  if (azimuth < 0 || azimuth >= 360) throw CliError("--azimuth must lie in [0, 360)");
  BirdRequest rq;
  rq.depression = AngleOption(args);
  rq.focalLength = RangeOption(args);
  const QSize size = SizeOption(args);
  rq.width = size.width();
  rq.height = size.height();
  const AppPaths paths = ResolveDataPaths(args);
  const GeoPos tokyo = ShiftToDataDatum(wgs.lat, wgs.lon);
  // The renderer works in the datum of the data files, so the shifted position goes in here.
  rq.centreLat = static_cast<float>(tokyo.lat);
  rq.centreLon = static_cast<float>(tokyo.lon);
  // The centre's ground from the elevation tiles; sea level where there is none.
  DemStore store(paths.tileFolder, paths.workFolder, ServiceSettings::Defaults());
  // Takes the unshifted WGS84 position, longitude first; the shifted one would look up a different
  // spot.
  const int ground = store.PointElevation(static_cast<float>(wgs.lon), static_cast<float>(wgs.lat));
  // The missing marker is tested apart, so it never counts as a height. Ground below sea level is
  // raised to 0: -3 gives 0, 250 stays 250.
  rq.centreElev = static_cast<float>(ground == kMissingElevation ? 0 : std::max(0, ground));
  rq.direction = static_cast<float>(azimuth);

  BirdsEyeRenderer renderer(paths);
  const BirdResult r = renderer.Render(rq);
  // Working holds the picture once Render has run, so this must follow it.
  if (QString error; !WritePicture(renderer.Working(), out, &error))
    throw CliError(("cannot write " + out + ": " + error).toStdString());

  const BirdCamera& cam = renderer.Camera();
  // JSON is built by hand here because the visible points form an array of objects; the text form
  // below joins them into one line.
  if (args.has("json")) {
    QJsonArray visible;
    for (const BirdPoint& p : renderer.Points())
      visible.append(QJsonObject{{"name", p.name.name}, {"x", p.x}, {"y", p.y}});
    const QJsonObject o{{"size", QJsonObject{{"width", rq.width}, {"height", rq.height}}},
                        {"visible", visible},
                        {"direction", static_cast<double>(cam.direction)},
                        {"centre elevation m", static_cast<double>(rq.centreElev)},
                        {"eye altitude m", static_cast<double>(cam.eyeAltitude)},
                        {"tiles drawn", r.tilesDrawn},
                        {"tiles missing", r.tilesMissing},
                        {"time s", r.seconds},
                        {"output", out}};
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  ResultPrinter o;
  o.add("size", QString("%1x%2").arg(rq.width).arg(rq.height));
  o.add("direction", static_cast<double>(cam.direction));
  o.add("centre elevation m", static_cast<double>(rq.centreElev));
  o.add("eye altitude m", static_cast<double>(cam.eyeAltitude));
  o.add("tiles drawn", r.tilesDrawn);
  o.add("tiles missing", r.tilesMissing);
  QStringList names;
  for (const BirdPoint& p : renderer.Points()) names << QString("%1 (%2, %3)").arg(p.name.name).arg(p.x).arg(p.y);
  o.add("visible", names.join("; "));
  o.add("time s", r.seconds);
  o.add("output", out);
  // Always the text form, as the JSON case has already returned.
  o.print(false);
  return 0;
}

}  // namespace tnb::cli
