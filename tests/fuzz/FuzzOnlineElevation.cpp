// The online elevation query on any answer of the elevation service (an elevation text tile),
// fetched from a local file through the same download path.
#include "FuzzSupport.h"
#include "geo/DemStore.h"

#include <QUrl>

using namespace tnb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  const QString served = fuzz::WriteScratch(QStringLiteral("served/tile.txt"), fuzz::Bytes(data, size));
  ServiceSettings services = ServiceSettings::Defaults();
  services.gsiDem = QUrl::fromLocalFile(served).toString();
  const DemStore store(fuzz::Scratch() + QStringLiteral("01"), fuzz::Scratch() + QStringLiteral("10"), services);
  QDir().mkpath(fuzz::Scratch() + QStringLiteral("10"));
  // Points whose pixels lie on the first rows and columns, in the middle and at the far edges.
  const std::pair<float, float> points[] = {{138.7274f, 35.3606f}, {139.0f, 35.0f}, {138.8789f, 35.46f}, {135.0f, 34.9f}};
  for (const auto& [lon, lat] : points) {
    const DemStore::OnlineResult r = store.OnlineElevation(lon, lat);
    TNB_FUZZ_CHECK(!r.fromService || (r.elevation >= -1000000 && r.elevation <= 1000000));
    TNB_FUZZ_CHECK(r.fromService || r.elevation == kMissingElevation);  // no local tiles here
    TNB_FUZZ_CHECK(!QFile::exists(store.CacheFile()));
  }
  return 0;
}
