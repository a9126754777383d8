// tnb render panorama: draws the 360° panorama from a point and writes it as a JPEG or PNG.
#include <QElapsedTimer>
#include <QPainter>

#include "cli/CmdRenderOptions.h"
#include "output/JpegOutput.h"
#include "render/CanvasDraw.h"

namespace tnb::cli {

// Reads and checks the options, draws the whole panorama, picks the picture to save and prints a
// report. With --view the picture is a window of the given width around that azimuth, otherwise
// the full labelled panorama. The engine must have drawn before its picture or candidates are
// asked for, and the title is painted on just before writing.
int RunRenderPanorama(const QStringList& argv) {
  const CliArgs args(argv, {"magnetic", "labels-top", "json"});
  // A copy, since the shared set must not gain the options of this command.
  std::set<QString> allowed = PanoramaOptionNames();
  allowed.insert({"title", "view", "width", "out", "json"});
  args.allowOnly(allowed);
  RejectPositional(args);
  const QString out = args.required("out");
  if (PictureFormatOf(out) == PictureFormat::Unknown)
    throw CliError("--out must name a .jpg, .jpeg or .png file");
  std::optional<double> view = args.optionalNumber("view");
  // 1500 applies when --width is absent; the next test refuses a width without a view, where it
  // would have no effect.
  int width = IntInRange(args, "width", 100, kLabelledWidth, 1500);
  if (args.has("width") && !view) throw CliError("--width needs --view AZIMUTH");
  if (view && (*view < 0 || *view >= 360)) throw CliError("--view must lie in [0, 360)");
  PanoramaSetup setup = ReadPanoramaSetup(args);

  QElapsedTimer timer;
  // Starts after the options are read, so the printed time covers drawing, title and writing but
  // not the tile lookups for the observer.
  timer.start();
  PanoramaEngine engine(setup.paths);
  const PanoramaResult r = engine.DrawPanorama(setup.request);
  if (!r.cloudMessage.isEmpty()) std::fprintf(stderr, "%s\n", r.cloudMessage.toUtf8().constData());

  QImage picture = view ? engine.WindowAt(static_cast<float>(*view), width) : engine.Labelled();
  if (const auto title = args.text("title"); title && !title->isEmpty()) {
    // The title stands centred over the picture, 50 pixels above its bottom.
    QPainter p(&picture);
    const QFont f = LabelFont(12);
    const QString text = " " + *title + " ";
    const int w = LabelTextWidth(f, text);
    // The text is placed by its top left corner: a picture 1500 wide and a text 200 wide give x =
    // 650. The text height is subtracted so that its lower edge, not its top, stands at the 50
    // pixels. The painter ends with this block, before the picture is written.
    DrawOpaqueText(p, (picture.width() - w) / 2, picture.height() - 50 - LabelTextHeight(f), text, f, Qt::black,
                   Qt::white);
  }
  if (QString error; !WritePicture(picture, out, &error))
    throw CliError(("cannot write " + out + ": " + error).toStdString());

  int summits = 0;
  // Visible candidates of kind 9 or lower count as summits; the engine's own count is printed
  // separately as visible objects.
  for (const auto& c : engine.Candidates())
    if (c.visible && c.kind <= 9) ++summits;
  ResultPrinter o;
  o.add("observer", QString("%1, %2 (WGS84); %3, %4 (Tokyo)")
                        .arg(FormatGeneral(setup.wgs.lat), FormatGeneral(setup.wgs.lon),
                             FormatGeneral(setup.request.observer.lat), FormatGeneral(setup.request.observer.lon)));
  o.add("ground elevation m", setup.groundElev);
  o.add("eye elevation m", static_cast<double>(setup.request.observer.eyeElev));
  o.add("tiles drawn", r.tilesLoaded);
  o.add("tiles missing", r.tilesMissing);
  o.add("visible summits", summits);
  o.add("visible objects", r.visibleCount);
  o.add("declination", static_cast<double>(r.magDecl));
  // Passed as text, so the digits of a large seed stay exact.
  o.add("seed", QString::number(setup.request.seed));
  o.add("time s", static_cast<double>(timer.elapsed()) / 1000.0);
  o.add("output", out);
  o.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
