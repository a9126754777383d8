// The magnetic declination table (03/1307.03), on any text: the value found is always a usable
// declination, so the compass band never spins.
#include "FuzzSupport.h"
#include "render/PanoramaEngine.h"

#include <cmath>

using namespace tnb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString table = fuzz::WriteScratch(QStringLiteral("03/1307.03"), fuzz::Bytes(data, size));
  for (const char* code : {"533805", "533946", "0", ""}) {
    const float d = PanoramaEngine::LookupDeclination(table, QString::fromLatin1(code));
    TNB_FUZZ_CHECK(std::isfinite(d) && std::fabs(d) <= kMaxDeclination);
  }
  return 0;
}
