// tnb sky: where the sun and the moon stand at an instant, their sizes and the moon age.
#include "cli/SkyOptions.h"

namespace tnb::cli {

int RunSky(const QStringList& argv) {
  const CliArgs args(argv, {"json"});
  args.allowOnly({"lat", "lon", "elev", "time", "json", "data"});
  RejectPositional(args);
  Ephemeris ephemeris = EphemerisFromOptions(args);
  const double t = RequireDateTime("time", args.required("time"));
  ephemeris.ComputeMoonAge(t);  // moves the observation time: the positions come after it
  const float age = ephemeris.state().moonAge;
  ephemeris.SetObservationTime(t);
  ephemeris.ComputeSun();
  ephemeris.ComputeMoon();
  const SunMoonState& s = ephemeris.state();

  ResultPrinter out;
  out.add("sun_azimuth", static_cast<double>(s.sun.azimuth));
  out.add("sun_altitude", static_cast<double>(s.sun.apparentAltitude));
  out.add("moon_azimuth", static_cast<double>(s.moon.azimuth));
  out.add("moon_altitude", static_cast<double>(s.moon.apparentAltitude));
  out.add("sun_semidiameter", s.sun.semidiameter);
  out.add("moon_semidiameter", s.moon.semidiameter);
  out.add("moon_age", static_cast<double>(age));
  out.print(args.has("json"));
  return 0;
}

}  // namespace tnb::cli
