// tnb exif: the facts of photos as the photo viewer reads them from their EXIF data.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/CliArgs.h"
#include "photos/PhotoInfo.h"

namespace tnb::cli {
namespace {

// A number field: its value, or null when the photo has none.
QJsonValue Number(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}
// An empty string counts as missing and becomes null.
QJsonValue Text(const QString& text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); }

// "YYYY/MM/DD hh:mm:ss" as "YYYY-MM-DD hh:mm:ss".
QString DashedDate(QString dateTime) {
  // Stops after two slashes, so the time part is left alone: "2024/05/06 10:11:12" becomes
  // "2024-05-06 10:11:12". An empty string stays empty, and Text then turns it into null.
  for (int i = 0, replaced = 0; i < dateTime.size() && replaced < 2; ++i)
    if (dateTime[i] == u'/') dateTime[i] = u'-', ++replaced;
  return dateTime;
}

// Inserts every key even when its value is null, so all photos give objects of the same shape.
// Width and height go in as they are and are never null.
QJsonObject Facts(const QString& file, const PhotoInfo& info) {
  QJsonObject o;
  o.insert("file", file);
  o.insert("latitude", Number(info.latitude));
  o.insert("longitude", Number(info.longitude));
  o.insert("altitude", Number(info.altitude));
  o.insert("direction", Number(info.direction));
  o.insert("direction_ref", Text(info.directionRef));
  o.insert("datetime", Text(DashedDate(info.dateTime)));
  o.insert("make", Text(info.make));
  o.insert("model", Text(info.model));
  o.insert("focal_length", Number(info.focalLength));
  o.insert("exposure", Text(info.exposure));
  o.insert("f_number", Number(info.fNumber));
  o.insert("iso", Number(info.iso));
  o.insert("orientation", Number(info.orientationText));
  o.insert("width", info.width);
  o.insert("height", info.height);
  return o;
}

// The facts as "name: value" lines, "none" for a missing value.
void PrintText(const QJsonObject& o) {
  // This list fixes the order of the lines, since QJsonObject keeps its keys sorted. A field added
  // to Facts must be added here too, or the text output leaves it out.
  for (const char* key : {"file", "latitude", "longitude", "altitude", "direction", "direction_ref", "datetime", "make",
                          "model", "focal_length", "exposure", "f_number", "iso", "orientation", "width", "height"}) {
    // A key that Facts does not set yields Undefined, not null, and would be printed as 0, so the
    // spelling must match.
    const QJsonValue v = o.value(key);
    const QString text = v.isNull() ? QStringLiteral("none")
                         : v.isString() ? v.toString()
                                        : QString::number(v.toDouble(), 'g', 12);
    std::fprintf(stdout, "%s: %s\n", key, text.toUtf8().constData());
  }
}

}  // namespace

// Reads each file in turn and collects the facts, then prints them all together. A file that fails
// is reported on stderr and skipped, so the others still get their output.
int RunExif(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"json"});
  if (args.positional().isEmpty()) throw CliError("give one or more photo files");
  QJsonArray all;
  int failed = 0;
  for (const QString& file : args.positional()) {
    const PhotoReadResult read = ReadPhotoInfo(file);
    if (!read.exists || !read.error.isEmpty()) {
      std::fprintf(stderr, "tnb exif: %s: %s\n", file.toUtf8().constData(),
                   read.exists ? read.error.toUtf8().constData() : "no such file");
      ++failed;
      continue;
    }
    all.append(Facts(file, read.info));
  }
  if (args.has("json")) {
    // One file gives a bare object, several give an array, even if just one of them could be read.
    // The form thus follows the number of arguments and not how many reads succeeded.
    const QJsonDocument doc = args.positional().size() == 1 && all.size() == 1 ? QJsonDocument(all.first().toObject())
                                                                               : QJsonDocument(all);
    // A single unreadable file prints nothing to stdout, while several unreadable ones print an
    // empty array.
    if (!all.isEmpty() || args.positional().size() > 1) {
      std::fputs(doc.toJson(QJsonDocument::Compact).constData(), stdout);
      std::fputc('\n', stdout);
    }
  } else {
    for (qsizetype i = 0; i < all.size(); ++i) {
      if (i > 0) std::fputc('\n', stdout);
      PrintText(all[i].toObject());
    }
  }
  std::fflush(stdout);
  // One failed file is enough for exit code 1, even when the facts of others were printed.
  return failed > 0 ? 1 : 0;
}

}  // namespace tnb::cli
