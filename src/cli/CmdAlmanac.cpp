// tnb almanac: the daily sun and moon data of a place and date (the numbers of the daily panel).
#include "astro/DailyData.h"
#include "cli/SkyOptions.h"

namespace tnb::cli {

// One ComputeDailyData call supplies all the values, and the add calls only pass them on. The
// --json switch matters just at the final print, so both output forms carry the same set of
// values.
int RunAlmanac(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"lat", "lon", "elev", "date", "json", "data"});
  RejectPositional(args);
  Ephemeris ephemeris = EphemerisFromOptions(args);
  const double day = RequireDate("date", args.required("date"));
  const DailyData d = ComputeDailyData(ephemeris, day);

  ResultPrinter out;
  out.add("sunrise", FormatIsoDateTime(d.sunrise.dateTime));
  out.add("sunset", FormatIsoDateTime(d.sunset.dateTime));
  // The moon rises roughly 50 minutes later each day, so some dates have no moonrise or no
  // moonset. The key is still added, as null, so that readers find the same keys for every date.
  if (d.hasMoonrise)
    out.add("moonrise", FormatIsoDateTime(d.moonrise.dateTime));
  else
    out.addNull("moonrise");
  if (d.hasMoonset)
    out.add("moonset", FormatIsoDateTime(d.moonset.dateTime));
  else
    out.addNull("moonset");
  out.add("sunrise_azimuth", d.sunrise.roundedAzimuth);
  out.add("sunset_azimuth", d.sunset.roundedAzimuth);
  // Tests the same flag as the time above, which keeps time and azimuth present or null together.
  if (d.hasMoonrise)
    out.add("moonrise_azimuth", d.moonrise.roundedAzimuth);
  else
    out.addNull("moonrise_azimuth");
  if (d.hasMoonset)
    out.add("moonset_azimuth", d.moonset.roundedAzimuth);
  else
    out.addNull("moonset_azimuth");
  out.add("moon_age", static_cast<double>(d.noonMoonAge));
  out.add("tide", d.tide);
  out.add("daylight", d.daylight);
  out.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
