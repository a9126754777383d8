#pragma once
// The elevation of a route point: the online elevation tile first, the local tile when the
// online tile holds no value there, 0 when no online tile arrived.
#include "geo/DemStore.h"

namespace tnb {

// WGS84 position → whole metres (negative values, such as a missing local tile, become 0).
int RouteElevation(const DemStore& store, float lat, float lon);

}  // namespace tnb
