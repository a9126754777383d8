// Prints the wall time, the split by phase and the peak memory of full panoramas drawn from
// the middle of a data folder: terrain 100 km, summits 200 km, 25 px/°, photo style, with all
// threads and with one thread, for the visibility alone, then the total for terrain ranges 50,
// 100, 150 and 200 km.
#include <QGuiApplication>

#include <cstdio>

#include "ProcessUsage.h"
#include "geo/GeoPos.h"
#include "render/PanoramaEngine.h"
#include "core/AppPaths.h"

namespace {

// One drawing and its CPU time (all threads of the process).
tnb::PanoramaResult Draw(tnb::PanoramaEngine& engine, const tnb::PanoramaRequest& rq, double& cpu) {
  const double c0 = ProcessCpuSeconds();
  tnb::PanoramaResult r = engine.DrawPanorama(rq);
  cpu = ProcessCpuSeconds() - c0;
  return r;
}

void Print(const char* what, const tnb::PanoramaResult& r, double cpu) {
  const auto& t = r.timings;
  std::printf("%-28s wall %6.3f s | background %.3f  loading %.3f  projection %.3f  shading %.3f  filling %.3f  labels %.3f"
              " (terrain phases: thread seconds) | tiles %d (+%d missing), triangles %lld, visible %d\n",
              what, t.total, t.background, t.loading, t.projection, t.shading, t.filling, t.labels, r.tilesLoaded,
              r.tilesMissing, static_cast<long long>(r.triangles), r.visibleCount);
  // CPU time does not grow while another process holds the core: the serial CPU time plus the
  // busiest drawing thread tells the wall time on otherwise idle cores.
  double busiest = 0, sum = 0;
  std::printf("%-28s cpu %6.3f s | threads' CPU s:", "", cpu);
  for (double c : t.workerCpu) {
    std::printf(" %.3f", c);
    busiest = std::max(busiest, c);
    sum += c;
  }
  std::printf(" | on idle cores: %.3f s wall\n", cpu - sum + busiest);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tnb_panorama_bench DATA_FOLDER [LAT LON GROUND_ELEV] (WGS84)\n");
    return 2;
  }
  QString data = QString::fromLocal8Bit(argv[1]);
  if (!data.endsWith('/')) data += '/';
  const double lat = argc > 4 ? std::atof(argv[2]) : 35.33, lon = argc > 4 ? std::atof(argv[3]) : 138.6;
  const tnb::AppPaths paths = tnb::AppPaths::ForDataFolder(data);
  tnb::DemStore store(paths.tileFolder, paths.workFolder, tnb::ServiceSettings::Defaults());
  const double ground = argc > 4 ? std::atof(argv[4]) : std::max(0, store.PointElevation(static_cast<float>(lon), static_cast<float>(lat)));
  const tnb::GeoPos tokyo = tnb::ShiftToDataDatum(lat, lon);

  tnb::PanoramaRequest rq;
  rq.observer = {static_cast<float>(tokyo.lat), static_cast<float>(tokyo.lon), static_cast<float>(ground + 10)};
  rq.drawStyle = tnb::kStylePhoto;
  rq.seed = 42;
  rq.terrainRange = 100;
  rq.peakRange = 200;
  std::printf("observer %.5f N %.5f E (WGS84), eye %.0f m, data %s\n", lat, lon, ground + 10, qPrintable(data));

  tnb::PanoramaEngine engine(paths);
  engine.DrawPanorama(rq);  // warm-up: file cache, fonts
  double best = 1e9, cpu = 0;
  for (int i = 0; i < 3; ++i) {
    const tnb::PanoramaResult r = Draw(engine, rq, cpu);
    best = std::min(best, r.timings.total);
    Print(i == 0 ? "100 km, all threads" : "100 km, all threads (again)", r, cpu);
  }
  std::printf("best of 3, all threads: %.3f s\n", best);
  rq.threads = 1;
  double bestOne = 1e9;
  for (int i = 0; i < 2; ++i) {
    const tnb::PanoramaResult r = Draw(engine, rq, cpu);
    bestOne = std::min(bestOne, r.timings.total);
    Print("100 km, 1 thread", r, cpu);
  }
  std::printf("best of 2, 1 thread: %.3f s; all threads are %.2fx as fast\n", bestOne, bestOne / best);
  rq.threads = 0;
  rq.visibilityOnly = true;
  {
    const tnb::PanoramaResult r = Draw(engine, rq, cpu);
    Print("100 km, visibility only", r, cpu);
  }
  rq.visibilityOnly = false;
  for (float range : {50.f, 100.f, 150.f, 200.f}) {
    rq.terrainRange = range;
    const tnb::PanoramaResult r = Draw(engine, rq, cpu);
    char what[64];
    std::snprintf(what, sizeof what, "%.0f km, all threads", static_cast<double>(range));
    Print(what, r, cpu);
  }
  std::printf("peak memory (max resident set): %.1f MB\n", PeakMemoryMb());
  return 0;
}
