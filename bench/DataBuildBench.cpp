// Prints how long the data builder takes: the demo terrain alone, the names, and a whole default
// folder (the goal is well under 30 s). Usage: tnb_databuild_bench [OUTPUT_PARENT_DIR]
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "databuild/DemoNames.h"
#include "databuild/DemoTerrain.h"
#include "databuild/FolderBuilder.h"

// Times three steps with one timer restarted between them: the terrain grid, the names derived
// from that grid, and a complete demo folder. The folder build receives only its options, not the
// grid or names made before, so its figure stands by itself. It writes into a temporary directory
// that Qt removes when main returns, and a thrown error gives exit code 1. The offscreen platform
// is chosen before QGuiApplication is constructed, because the constructor loads the platform
// plugin.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QElapsedTimer t;
  t.start();
  const auto grid = tnb::databuild::GenerateDemoTerrain();
  std::printf("demo terrain grid %d x %d cells: %.2f s\n", grid.rows, grid.cols, t.elapsed() / 1000.0);
  t.restart();
  const auto names = tnb::databuild::GenerateDemoNames(grid);
  std::printf("demo names (%lld summits, %lld places): %.2f s\n", static_cast<long long>(names.summits.size()),
              static_cast<long long>(names.places.size()), t.elapsed() / 1000.0);
  QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX") : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
  tnb::databuild::BuildOptions o;
  o.outDir = dir.filePath(QStringLiteral("TNB_DATA"));
  o.demo = true;
  t.restart();
  try {
    const auto report = tnb::databuild::BuildDataFolder(o);
    std::printf("whole default folder: %.2f s, %.1f MB\n", t.elapsed() / 1000.0, report.bytes / 1048576.0);
  } catch (const std::exception& e) {
    std::printf("whole default folder: failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
