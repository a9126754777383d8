#pragma once
// The days on which the sun or the moon rises or sets through a chosen point of the skyline:
// day by day, the body's crossing of the target altitude is found in one-minute steps and its
// azimuth compared with the target's; a day whose miss is a local minimum below the tolerance
// is a match.
#include <QString>
#include <QStringList>
#include <vector>

#include "astro/Ephemeris.h"

namespace tnb {

enum class SkyBody { kSun, kMoon };

struct AlignmentTarget {
  float azimuth = 0;   // degrees from north, [0, 360); below 180 the rising side is searched
  float altitude = 0;  // apparent altitude, degrees
};

struct AlignmentRules {
  int daysBefore;       // the span starts this many days before the given day
  int days;             // days searched
  int maxSteps;         // one-minute steps per day at most
  float tolerance;      // on the azimuth miss, degrees
  int maxMatches;
};

inline constexpr AlignmentRules kSunAlignment{4, 377, 200, 2.0f, 5};
inline constexpr AlignmentRules kMoonAlignment{4, 601, 200, 1.0f, 30};

struct AlignmentMatch {
  double day = 0;           // 00:00 of the day
  double crossingTime = 0;  // time of day of the crossing
  float miss = 0;           // signed azimuth miss, degrees (body minus target)
  float moonAge = 0;        // at the crossing (moon only)
};

struct AlignmentResult {
  std::vector<AlignmentMatch> matches;
  QStringList lines;  // the list lines, one per match
};

// Searches from fromDay − daysBefore; fromDay is a date (its time of day is ignored).
AlignmentResult FindAlignment(Ephemeris& ephemeris, SkyBody body, const AlignmentTarget& target, double fromDay);
inline AlignmentResult FindSunAlignment(Ephemeris& e, const AlignmentTarget& t, double today) {
  return FindAlignment(e, SkyBody::kSun, t, today);
}
inline AlignmentResult FindMoonAlignment(Ephemeris& e, const AlignmentTarget& t, double today) {
  return FindAlignment(e, SkyBody::kMoon, t, today);
}

// The list lines.
QString SunAlignmentLine(const AlignmentMatch& match);
QString MoonAlignmentLine(const AlignmentMatch& match);
// "◎", "○", "□", "△" or "●" for the roundness of the moon at an age.
QString MoonShapeSymbol(float age);

inline constexpr const char* kSunAlignmentTitle = "太陽が指定した位置に近づく日時";
inline constexpr const char* kMoonAlignmentTitle = "月が指定した位置に近づく日時";
inline constexpr const char* kMoonShapeLegend = "◎=ほぼ満月　○=丸い半月　□=半月　△=三日月状　●新月状";
inline constexpr const char* kSunNeverThereMessage = "この位置に太陽は来ません";
inline constexpr const char* kMoonNeverThereMessage = "この位置に月は来ません";

}  // namespace tnb
