// Reference values from astronomy-engine for the ephemeris comparison test.
// Reads a JSON array of requests on standard input and writes a JSON array of answers.
//   {"kind":"position","lat","lon","elev","utc"}      -> sun and moon: topocentric azimuth and
//       altitude without refraction, and the sun's distance in astronomical units
//   {"kind":"event","body":"sun"|"moon","direction":1|-1,"lat","lon","elev","utc","depression",
//    "limbAtOneAu"} -> the first instant within a day after "utc" at which the body's centre
//       passes the altitude -(depression + limbAtOneAu / sun distance), or null
// Times are milliseconds since 1970-01-01 UTC. The package is found through NODE_PATH.
'use strict';
const Astronomy = require('astronomy-engine');

function horizontal(body, time, observer) {
  const eq = Astronomy.Equator(body, time, observer, true, true);
  const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec, null);
  return { azimuth: hor.azimuth, altitude: hor.altitude, distance: eq.dist };
}

function answer(req) {
  const observer = new Astronomy.Observer(req.lat, req.lon, req.elev);
  const time = Astronomy.MakeTime(new Date(req.utc));
  if (req.kind === 'position') {
    const sun = horizontal(Astronomy.Body.Sun, time, observer);
    const moon = horizontal(Astronomy.Body.Moon, time, observer);
    return { sun, moon };
  }
  const body = req.body === 'sun' ? Astronomy.Body.Sun : Astronomy.Body.Moon;
  const noon = Astronomy.MakeTime(new Date(req.utc + 12 * 3600 * 1000));
  const distance = req.body === 'sun' ? horizontal(body, noon, observer).distance : 1;
  const altitude = -(req.depression + req.limbAtOneAu / distance);
  const found = Astronomy.SearchAltitude(body, observer, req.direction, time, 1, altitude);
  if (!found) return { utc: null };
  const at = horizontal(body, found, observer);
  return { utc: found.date.getTime(), azimuth: at.azimuth };
}

let input = '';
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
  const requests = JSON.parse(input);
  process.stdout.write(JSON.stringify(requests.map(answer)));
});
