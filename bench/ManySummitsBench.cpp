// Prints how long a panorama takes with 100 000 summits around the observer (the summit pass:
// sight lines, the farthest-first sort, the distant-summit triangles, the visibility test) and
// how long the farthest-first sort alone takes on 100 000 summits given nearest first (the order
// that needs the most exchanges).
#include <QGuiApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "geo/ExchangeSort.h"
#include "geo/TextFile.h"
#include "render/PanoramaEngine.h"
#include "core/AppPaths.h"

namespace {

// Wall seconds, and the processor seconds of the whole process meanwhile (on a busy machine the
// wall time says little).
struct Seconds {
  double wall, cpu;
};
Seconds SecondsOf(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  const std::clock_t c0 = std::clock();
  f();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
          static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  constexpr int kSummits = 100000;

  std::vector<std::pair<float, int>> list;
  for (int k = 0; k < kSummits; ++k) list.push_back({static_cast<float>(k / 3), k});
  const Seconds sort = SecondsOf([&] { tnb::ExchangeSort(list, [](const auto& a, const auto& b) { return a.first > b.first; }); });
  std::printf("farthest-first sort of %d summits given nearest first: %.3f s wall, %.3f s processor\n", kSummits,
              sort.wall, sort.cpu);

  // Summits spread over 60 km around the observer in one first-level mesh (Tokyo datum); no
  // elevation tiles, so the terrain is flat water and the time is the summit pass's.
  QTemporaryDir dir;
  const QString root = dir.path() + QStringLiteral("/TNB_DATA/");
  const double lat0 = 35.36, lon0 = 138.73;
  QByteArray text;
  for (int k = 0; k < kSummits; ++k) {
    const double a = k * 2.399963, r = 0.55 * std::sqrt((k + 0.5) / kSummits);
    const double lat = std::clamp(lat0 + r * std::sin(a) * 0.6, 35.34, 35.99), lon = std::clamp(lon0 + r * std::cos(a), 138.01, 138.99);
    text += QStringLiteral("山%1,ヤマ,県,%2,%3,%4,%5\r\n").arg(k).arg(500 + k % 3000).arg(lat, 0, 'f', 6).arg(lon, 0, 'f', 6).arg(1 + k % 9).toUtf8();
  }
  QDir().mkpath(root + QStringLiteral("03"));
  tnb::WriteTextFileAtomically(root + QStringLiteral("03/5338.033"), text);
  const tnb::AppPaths paths = tnb::AppPaths::ForDataFolder(root);
  tnb::PanoramaEngine engine(paths);
  tnb::PanoramaRequest request;
  request.observer = {static_cast<float>(lat0), static_cast<float>(lon0), 2000};
  request.labels.summitMode = 4;
  tnb::PanoramaResult result;
  const Seconds drawing = SecondsOf([&] { result = engine.DrawPanorama(request); });
  std::printf("panorama with %d summits around the observer: %.3f s wall, %.3f s processor (all threads); "
              "summit pass and background %.3f s wall; %d visible\n",
              kSummits, drawing.wall, drawing.cpu, result.timings.background, result.visibleCount);
  return 0;
}
