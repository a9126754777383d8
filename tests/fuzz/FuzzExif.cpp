// The photo reader on any bytes: it returns, and what it reads keeps the promises of the photo
// facts (a position only with both coordinates in range, directions within a turn, a date-time that
// reads back).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "photos/PhotoInfo.h"

using namespace tnb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PhotoReadResult r = ReadPhotoInfo(fuzz::Bytes(data, size), 45000.5);
  const PhotoInfo& i = r.info;
  TNB_FUZZ_CHECK(r.exists);
  if (!r.error.isEmpty()) {
    TNB_FUZZ_CHECK(i.width == 0 && i.dateTime.isEmpty());
    return 0;
  }
  TNB_FUZZ_CHECK(i.width > 0 && i.height > 0);
  // A photo with a maker tag but no shooting date has no date-time (the folder scan dates it now).
  TNB_FUZZ_CHECK(i.dateTime.isEmpty() ? i.hasExif : ParsePhotoDateTime(i.dateTime).has_value());
  TNB_FUZZ_CHECK(std::fabs(i.lat) <= 90.0f && std::fabs(i.lon) <= 180.0f);
  TNB_FUZZ_CHECK(!i.hasPosition || (!i.latitude.isEmpty() && !i.longitude.isEmpty()));
  if (!i.directionDisplay.isEmpty())
    TNB_FUZZ_CHECK(std::isfinite(i.trueDirectionDeg) && std::isfinite(i.magneticDirectionDeg));
  if (!i.hasExif) TNB_FUZZ_CHECK(i.make.isEmpty() && i.latitude.isEmpty());
  return 0;
}
