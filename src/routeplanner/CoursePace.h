#pragma once
// How hard a planned route is and how long it takes to walk, as Japanese hiking planners show it.
//
// Walking time (the hiking-time rule of DIN 33466, used by Alpine clubs): 4 km an hour on the
// level, 300 m of ascent and 500 m of descent an hour; the larger of the horizontal and the
// vertical time plus half the smaller. No rests are included.
//
// Course constant (コース定数, the load index by Yamamoto that YAMAP and other planners show):
//   1.8 × walking time (h) + 0.3 × distance (km) + 10.0 × ascent (km) + 0.6 × descent (km),
// rounded to a whole number. About 20 is an easy day hike, 30–40 a full day, over 40 hard.
#include <QString>

namespace tnb {

struct CoursePace {
  double walkingHours = 0;
  int courseConstant = 0;
};

// descentMetres may be given negative (as the route totals hold it) or positive.
CoursePace EstimateCoursePace(double distanceKm, double ascentMetres, double descentMetres);

// Hours as "H:MM" (rounded to the minute).
QString FormatWalkingTime(double hours);
}  // namespace tnb
