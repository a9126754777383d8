// The service settings (10/services.ini), on any bytes.
#include "FuzzSupport.h"
#include "geo/DemStore.h"

using namespace tnb;

// Loads arbitrary settings and requires the listed addresses to be non-empty whatever the file
// says.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratch(QStringLiteral("10/services.ini"), fuzz::Bytes(data, size));
  const ServiceSettings s = ServiceSettings::Load(fuzz::Scratch() + QStringLiteral("10"));
  for (const QString* v : {&s.gsiStd, &s.gsiOrt, &s.gsiHillshade, &s.osm, &s.gsiDem, &s.gsiTerms, &s.osmLicence,
                           &s.leafletJs, &s.leafletCss})
    TNB_FUZZ_CHECK(!v->isEmpty());
  // The address pattern may be any text from the file; filling it only has to return.
  FillTileAddress(s.gsiStd, 14, 14552, 6451);
  return 0;
}
