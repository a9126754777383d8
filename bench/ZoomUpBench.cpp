// Prints the wall time of 1224 × 700 zoom-ups at 100 mm and 400 mm, drawing distances 100 km and
// 200 km, from a point of a data folder (the first drawing of each lens reads the tiles cold; the
// figures are the median of the following runs).
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ProcessUsage.h"
#include "core/AppPaths.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "zoomup/ZoomUpEngine.h"

// Draws the same view with one engine for four pairs of lens and distance and prints a line of
// figures for each. Every pair gets six drawings with seeds 1 to 6; drawing 0 is left out of the
// lists, so five values remain and the median is the sorted element 5 / 2 = 2. Wall time is the
// figure the engine reports in its result, while CPU time is measured around the call for the
// whole process. The position arguments count only when all four are given (argc above 5);
// otherwise the built-in view is used, with a ground height below 0 raised to 0. The elevation
// lookup takes the WGS84 position, longitude first, whereas the camera gets the shifted position
// and the ground height plus 10 m.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tnb_zoomup_bench DATA_FOLDER [LAT LON GROUND_ELEV AZIMUTH] (WGS84)\n");
    return 2;
  }
  const QString data = QString::fromLocal8Bit(argv[1]);
  const bool given = argc > 5;
  const double lat = given ? std::atof(argv[2]) : 35.674444, lon = given ? std::atof(argv[3]) : 138.238889;
  const tnb::AppPaths paths = tnb::AppPaths::ForDataFolder(data);
  tnb::DemStore store(paths.tileFolder, paths.workFolder, tnb::ServiceSettings::Defaults());
  const double ground =
      given ? std::atof(argv[4]) : std::max(0, store.PointElevation(static_cast<float>(lon), static_cast<float>(lat)));
  const float azimuth = given ? static_cast<float>(std::atof(argv[5])) : 128.5f;
  const tnb::GeoPos tokyo = tnb::ShiftToDataDatum(lat, lon);
  std::printf("observer %.5f N %.5f E (WGS84), eye %.0f m, azimuth %.1f, data %s\n", lat, lon, ground + 10, azimuth,
              qPrintable(data));
  constexpr int kRuns = 5;
  tnb::ZoomUpEngine engine(paths);
  for (int focal : {100, 400})
    for (int distance : {100, 200}) {
      tnb::ZoomRequest rq;
      tnb::ZoomCamera& c = rq.camera;
      c.obsLat = static_cast<float>(tokyo.lat);
      c.obsLon = static_cast<float>(tokyo.lon);
      c.groundElev = static_cast<float>(ground + 10);
      c.direction = azimuth;
      c.focal = focal;
      c.distance = distance;
      c.width = 1224;
      c.height = 700;
      std::vector<double> wall, cpu;
      tnb::ZoomResult r;
      for (int i = 0; i <= kRuns; ++i) {
        rq.seed = static_cast<uint64_t>(i + 1);
        const double c0 = ProcessCpuSeconds();
        r = engine.Render(rq);
        if (i > 0) wall.push_back(r.seconds), cpu.push_back(ProcessCpuSeconds() - c0);
      }
      std::sort(wall.begin(), wall.end());
      std::sort(cpu.begin(), cpu.end());
      std::printf("%3d mm, %3d km: median %.3f s wall (min %.3f, max %.3f), %.3f s CPU | tiles %d (+%d missing), "
                  "triangles %lld, visible %d%s\n",
                  focal, distance, wall[wall.size() / 2], wall.front(), wall.back(), cpu[cpu.size() / 2],
                  r.tilesLoaded, r.tilesMissing,
                  static_cast<long long>(r.triangles), r.visibleCount,
                  focal == 100 && distance == 100 ? "   (goal: at most 0.3 s)" : "");
    }
  return 0;
}
