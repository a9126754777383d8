/*
 * Asks the store's service first, falls back to its local elevation only when an answer arrived
 * without a value, and clamps the result at 0.
 */
#include "routeplanner/RouteElevation.h"

#include <algorithm>

#include "geo/Numeric.h"

namespace tnb {

int RouteElevation(const DemStore& store, float lat, float lon) {
  const DemStore::ServiceAnswer answer = store.ServiceElevation(lon, lat);
  int metres = 0;
  if (answer.metres) metres = static_cast<int>(RoundHalfEven(*answer.metres));
  else if (answer.arrived) metres = store.PointElevation(lon, lat);
  return std::max(metres, 0);
}

}  // namespace tnb
