// tnb align: the days on which the sun or the moon rises or sets through a point of the skyline.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "astro/Alignment.h"
#include "cli/SkyOptions.h"

namespace tnb::cli {

// Validates the options, runs one search and prints the matches as JSON or as text. Finding no
// alignment is a normal result with status 0; bad input leaves by CliError instead.
int RunAlign(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"lat", "lon", "elev", "azimuth", "altitude", "body", "from", "json", "data"});
  RejectPositional(args);
  Ephemeris ephemeris = EphemerisFromOptions(args);
  AlignmentTarget target;
  const double azimuth = args.number("azimuth");
  const double altitude = args.number("altitude");
  if (!(azimuth >= 0 && azimuth < 360)) throw CliError("--azimuth must lie in [0, 360)");
  if (!(altitude > -10 && altitude < 90)) throw CliError("--altitude must lie between -10 and 90 degrees");
  target.azimuth = static_cast<float>(azimuth);
  target.altitude = static_cast<float>(altitude);
  // Lower-casing first lets "Sun" and "MOON" through; the error message then shows the lower-cased
  // word.
  const QString bodyName = args.required("body").toLower();
  if (bodyName != "sun" && bodyName != "moon") throw CliError(("--body must be sun or moon, not " + bodyName).toStdString());
  const SkyBody body = bodyName == "sun" ? SkyBody::kSun : SkyBody::kMoon;
  // Without --from the search starts at the current day in Japan, so the same command can give
  // different results on different days.
  const auto from = args.text("from");
  const double fromDay = from ? RequireDate("from", *from) : TodayInJapan();

  const AlignmentResult result = FindAlignment(ephemeris, body, target, fromDay);
  // JSON is chosen before the test for an empty result, so a search without matches prints "[]"
  // and not the sentence meant for people.
  if (args.has("json")) {
    QJsonArray list;
    for (const AlignmentMatch& m : result.matches) {
      QJsonObject o;
      o.insert("date", DateOfDayCount(m.day).toString(QStringLiteral("yyyy-MM-dd")));
      o.insert("time", FormatHourMinute(m.crossingTime));
      // The azimuth is that of the match, not the one asked for: a target of 120 with a miss of
      // 0.5 gives 120.5. The altitude is the requested one in every entry.
      o.insert("azimuth", static_cast<double>(target.azimuth + m.miss));
      o.insert("altitude", static_cast<double>(target.altitude));
      // Sun entries lack this key altogether; it is not written as null.
      if (body == SkyBody::kMoon) o.insert("moon_age", static_cast<double>(m.moonAge));
      list.append(o);
    }
    std::fputs(QJsonDocument(list).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
  } else if (result.matches.empty()) {
    std::fprintf(stdout, "%s\n", body == SkyBody::kSun ? kSunNeverThereMessage : kMoonNeverThereMessage);
  } else {
    std::fprintf(stdout, "%s\n", body == SkyBody::kSun ? kSunAlignmentTitle : kMoonAlignmentTitle);
    if (body == SkyBody::kMoon) std::fprintf(stdout, "%s\n", kMoonShapeLegend);
    for (const QString& line : result.lines) std::fprintf(stdout, "%s\n", line.toUtf8().constData());
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace tnb::cli
