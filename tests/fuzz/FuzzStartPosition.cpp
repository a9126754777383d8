// The start-position file (10/1.03), on any bytes: loading, checking and the line written back.
#include "FuzzSupport.h"
#include "shell/StartPosition.h"

#include <cmath>

using namespace tnb;

// Takes the file through load, check and write-back in that order, on one shared state.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteScratch(QStringLiteral("10/1.03"), fuzz::Bytes(data, size));
  AppState state;
  LoadStartPosition(state, path);
  // Loading promises only finite numbers and a minimum zoom; the map limits hold after
  // CheckStartPosition.
  TNB_FUZZ_CHECK(std::isfinite(state.mapLat) && std::isfinite(state.mapLon) && state.mapZoom >= 10);
  CheckStartPosition(state);
  TNB_FUZZ_CHECK(state.mapLat >= 10 && state.mapLat <= 45.7 && state.mapLon >= 10 && state.mapLon <= 146);
  const QString line = StartPositionLine(state, QStringLiteral("35.1"), QStringLiteral("138.2"));
  // A line break inside would split the record in two.
  TNB_FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
  return 0;
}
