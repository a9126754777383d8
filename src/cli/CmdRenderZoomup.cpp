// tnb render zoomup: draws the zoom-up (a camera lens aimed from a point) and writes it as a JPEG
// or PNG; --json lists the labelled objects with their picture positions.
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "cli/CmdRenderOptions.h"
#include "output/JpegOutput.h"
#include "zoomup/ZoomUpEngine.h"

namespace tnb::cli {
namespace {

constexpr int kMaxFocalMm = 5000;
constexpr int kMaxPictureSide = 8000;

// The default text takes the same path as a given one. A text that does not match leaves both
// sides 0, so the lower limit rejects it and one error covers bad form and bad range. Five digits
// at most keep toInt from overflowing: "99999x700" matches and then fails the upper limit.
QSize ReadSize(const CliArgs& args) {
  const QString text = args.text("size").value_or("1224x700");
  const QRegularExpressionMatch m = QRegularExpression(R"(^(\d{1,5})x(\d{1,5})$)").match(text);
  const int w = m.hasMatch() ? m.captured(1).toInt() : 0, h = m.hasMatch() ? m.captured(2).toInt() : 0;
  if (w < 100 || h < 100 || w > kMaxPictureSide || h > kMaxPictureSide)
    throw CliError("--size must be WxH, each side from 100 to 8000 pixels");
  return {w, h};
}

// Both ends are allowed. The fallback is returned unchecked, so a caller may pass one outside the
// range. The test is written as a negation so that NaN, which fails each comparison, is rejected
// too.
double NumberInRange(const CliArgs& args, const QString& name, double lo, double hi, double fallback) {
  const auto v = args.optionalNumber(name);
  if (!v) return fallback;
  if (!(*v >= lo && *v <= hi))
    throw CliError(QString("--%1 must lie between %2 and %3").arg(name, FormatGeneral(lo), FormatGeneral(hi)).toStdString());
  return *v;
}

}  // namespace

int RunRenderZoomup(const QStringList& argv) {
  const CliArgs args(argv, {"magnetic", "json"});
  args.allowOnly({"lat", "lon", "elev", "azimuth", "tilt", "focal", "distance", "above", "cloud", "style", "size",
                  "summit-labels", "place-labels", "labels-top", "magnetic", "seed", "data", "out", "json"});
  RejectPositional(args);
  const QString out = args.required("out");
  // The file name is checked before anything is drawn, so a wrong extension does not cost a whole
  // rendering first.
  if (PictureFormatOf(out) == PictureFormat::Unknown) throw CliError("--out must name a .jpg, .jpeg or .png file");
  const double azimuth = args.number("azimuth");
  if (!(azimuth >= 0 && azimuth < 360)) throw CliError("--azimuth must lie in [0, 360)");
  PanoramaSetup setup = ReadObserverSetup(args);

  ZoomRequest rq;
  // A reference into rq: what is set on c below is already part of the request handed to Render.
  ZoomCamera& c = rq.camera;
  c.obsLat = setup.request.observer.lat;
  c.obsLon = setup.request.observer.lon;
  c.groundElev = setup.request.observer.eyeElev;
  c.direction = static_cast<float>(azimuth);
  c.tilt = static_cast<float>(NumberInRange(args, "tilt", kMinTilt, 60, 0));
  c.focal = IntInRange(args, "focal", 1, kMaxFocalMm, 100);
  c.distance = IntInRange(args, "distance", 100, 200, 100);
  // IntInRange alone would let 120 through; this narrows the range to the three accepted values.
  if (c.distance != 100 && c.distance != 150 && c.distance != 200) throw CliError("--distance must be 100, 150 or 200");
  c.altitudeAbove = static_cast<float>(NumberInRange(args, "above", 0, 10000, 0));
  // Without --cloud the field keeps the initial value that ZoomCamera gives it.
  if (args.has("cloud")) c.cloudAlt = static_cast<float>(NumberInRange(args, "cloud", 100, 3000, 0));
  const QSize size = ReadSize(args);
  c.width = size.width();
  c.height = size.height();
  rq.drawStyle = ReadDrawStyle(args);
  rq.magnetic = args.has("magnetic");
  rq.labels.summitMode = IntInRange(args, "summit-labels", 0, 4, 2);
  rq.labels.placeMode = IntInRange(args, "place-labels", 0, 3, 2);
  rq.labels.summitsAtTop = args.has("labels-top");
  if (const auto seed = args.text("seed")) {
    bool ok = false;
    // Text that is not a number, or one too large for 64 bits, leaves ok false and ends the run.
    rq.seed = seed->toULongLong(&ok);
    if (!ok) throw CliError("--seed must be a whole number");
  } else {
    // Without --seed each run draws a new seed. The shift drops the low 16 bits, leaving a value
    // below 2^48.
    rq.seed = QRandomGenerator::global()->generate64() >> 16;
  }

  ZoomUpEngine engine(setup.paths);
  const ZoomResult r = engine.Render(rq);
  // This stands before WritePicture, so a run stopped by the clouds leaves no picture file.
  if (r.outcome == ZoomOutcome::CloudsAboveEye) throw CliError(ZoomUpEngine::CloudMessage());
  if (QString error; !WritePicture(engine.Working(), out, &error))
    throw CliError(("cannot write " + out + ": " + error).toStdString());

  // Read back from the engine after Render, because fieldOfView and eyeElev are not set in the
  // request above.
  const ZoomCamera& cam = engine.Camera();
  QJsonArray visible;
  QStringList names;
  // One pass fills both forms of the result: the array for --json and the "name (x, y)" texts for
  // the plain lines, so the two list the same points in the same order.
  for (const LabelCandidate& p : engine.Points()) {
    if (!p.visible) continue;
    QJsonObject o;
    o.insert("name", p.name);
    o.insert("x", p.x);
    o.insert("y", p.y);
    o.insert("azimuth", static_cast<double>(p.azimuth));
    o.insert("angle", static_cast<double>(p.elevAngle));
    o.insert("distance_km", static_cast<double>(p.distance));
    visible.append(o);
    names << QString("%1 (%2, %3)").arg(p.name).arg(p.x).arg(p.y);
  }
  ResultPrinter o;
  o.add("width", cam.width);
  o.add("height", cam.height);
  o.add("field of view", static_cast<double>(cam.fieldOfView));
  o.add("eye elevation m", static_cast<double>(cam.eyeElev));
  o.add("title", engine.Title());
  o.add("passes", r.passes);
  o.add("tiles drawn", r.tilesLoaded);
  o.add("tiles missing", r.tilesMissing);
  o.add("visible", visible, names.join("; "));
  o.add("time s", r.seconds);
  o.add("output", out);
  o.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
