// The GSI elevation tiles the importer downloads: text tiles and PNG tiles, on any bytes.
#include "FuzzSupport.h"
#include "databuild/AtomicWrite.h"
#include "databuild/GsiTileSource.h"

#include <cmath>

using namespace tnb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const std::vector<float> values = databuild::DecodeGsiTile(fuzz::Bytes(data, size), QStringLiteral("fuzz.txt"));
    TNB_FUZZ_CHECK(values.size() == 256 * 256);
  } catch (const databuild::DataBuildError&) {
    // A refused tile is an answer.
  }
  return 0;
}
