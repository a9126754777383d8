// Prints the wall and CPU time of 1200 × 900 bird's-eye views at each range (70, 100, 150 mm) and
// the default angle, with all threads and with one thread: the median of several drawings.
// Usage: tnb_birdseye_bench DATA_FOLDER LAT LON [RUNS]   (WGS84 centre; its ground from the tiles)
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ProcessUsage.h"
#include "birdseye/BirdRenderer.h"
#include "geo/DemStore.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // labels are written with the platform's fonts
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER LAT LON [RUNS]\n", argv[0]);
    return 2;
  }
  QString folder = QString::fromLocal8Bit(argv[1]);
  if (!folder.endsWith('/')) folder += '/';
  const double lat = std::atof(argv[2]), lon = std::atof(argv[3]);
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  const tnb::AppPaths paths = tnb::AppPaths::ForDataFolder(folder);
  const tnb::GeoPos tokyo = tnb::ShiftToDataDatum(lat, lon);
  tnb::DemStore store(paths.tileFolder, paths.workFolder, tnb::ServiceSettings::Defaults());
  const int ground = store.PointElevation(static_cast<float>(lon), static_cast<float>(lat));
  tnb::BirdRequest rq;
  rq.centreLat = static_cast<float>(tokyo.lat);
  rq.centreLon = static_cast<float>(tokyo.lon);
  rq.centreElev = static_cast<float>(std::max(0, ground));
  rq.width = 1200;
  rq.height = 900;
  std::printf("bird's-eye 1200 x 900 around %.4f N %.4f E (ground %d m), angle 30°, median of %d\n", lat, lon,
              std::max(0, ground), runs);
  tnb::BirdsEyeRenderer renderer(paths);
  for (int threads : {0, 1})
    for (int focal : {tnb::kBirdFocalWide, tnb::kBirdFocalDefault, tnb::kBirdFocalNarrow}) {
      rq.focalLength = focal;
      rq.threads = threads;
      std::vector<double> wall, cpu;
      tnb::BirdResult r;
      for (int i = 0; i < runs; ++i) {
        const double c0 = ProcessCpuSeconds();
        r = renderer.Render(rq);
        cpu.push_back(ProcessCpuSeconds() - c0);
        wall.push_back(r.seconds);
      }
      std::printf("%3d mm, %s: wall %.3f s, CPU %.3f s | tiles %d listed, %d drawn, %d missing, %d beside the "
                  "picture | triangles %lld | visible %zu\n",
                  focal, threads == 1 ? "1 thread  " : "all threads", Median(wall), Median(cpu), r.tilesListed,
                  r.tilesDrawn, r.tilesMissing, r.tilesOutside, static_cast<long long>(r.triangles),
                  renderer.Points().size());
    }
  return 0;
}
