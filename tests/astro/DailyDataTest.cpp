// The daily panel's lines and numbers, the yearly calendar data, and the alignment-date search.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/Alignment.h"
#include "astro/AstroText.h"
#include "astro/CalendarData.h"
#include "astro/DailyData.h"
#include "astro/SkyPath.h"
#include "astro/DayCount.h"
#include "geo/Numeric.h"

namespace tnb {
namespace {

// The expected times and azimuths below hold for this place only; moving it changes nearly every
// literal in the panel tests.
constexpr float kTokyoLat = 35.68f, kTokyoLon = 139.77f;

// Each test gets its own object, because an Ephemeris keeps the observer, the time and the latest
// results in its state, and further calls overwrite them.
Ephemeris Tokyo() {
  Ephemeris e;
  e.SetObserver(kTokyoLat, kTokyoLon, 0);
  return e;
}

// From 5:01:30 to 18:59:10 is 13 h 57 min 40 s and shows as 13:57, so the remainder is not rounded
// up. Hours below ten get no leading zero.
TEST(DailyDataTest, DaylightIsCountedInWholeMinutes) {
  const struct {
    int riseH, riseM, riseS, setH, setM, setS;
    const char* text;
  } cases[] = {{5, 1, 0, 18, 59, 0, "13:58"}, {5, 1, 30, 18, 59, 10, "13:57"}, {6, 45, 0, 16, 52, 0, "10:07"},
               {6, 50, 0, 16, 30, 0, "9:40"}};
  for (const auto& c : cases) {
    // Subtracting midnight leaves the time as a fraction of a day. These fractions carry rounding
    // errors, and a span of exactly 13:58 must still not drop to 13:57.
    const double rise = DayCountOf(2024, 1, 1, c.riseH, c.riseM, c.riseS) - DayCountOf(2024, 1, 1);
    const double set = DayCountOf(2024, 1, 1, c.setH, c.setM, c.setS) - DayCountOf(2024, 1, 1);
    EXPECT_EQ(FormatDaylight(WholeMinutesBetween(set, rise)), QString::fromUtf8(c.text)) << c.text;
  }
}

TEST(DailyDataTest, AzimuthsAreShownRoundedHalfToEven) {
  EXPECT_EQ(RoundHalfEven(62.5), 62);
  EXPECT_EQ(RoundHalfEven(63.5), 64);
  EXPECT_EQ(RoundHalfEven(62.51), 63);
}

// The sheet has 8 cells a row, each 91 wide and 58 high, after a left margin of 5. Age 30 is row
// 3, column 6: x = 5 + 6 * 91 = 551, y = 3 * 58 = 174.
TEST(DailyDataTest, MoonPictureCellOfAnAge) {
  EXPECT_EQ(MoonCellOrigin(30), QPoint(551, 174));
  EXPECT_EQ(MoonCellOrigin(0), QPoint(5, 0));
  EXPECT_EQ(MoonCellOrigin(9), QPoint(96, 58));
}

TEST(DailyDataTest, PanelLinesOfADay) {
  Ephemeris e = Tokyo();
  const DailyData d = ComputeDailyData(e, DayCountOf(2024, 6, 21, 15, 0, 0));  // the time of day is ignored
  EXPECT_EQ(d.sunriseLine, QString::fromUtf8("日の出：04:25   (60度)"));
  EXPECT_EQ(d.sunsetLine, QString::fromUtf8("日の入：19:00   (300度)"));
  EXPECT_TRUE(d.hasMoonrise);
  // The last digit of the minute is left open, so a small change in the moon's computed position
  // does not break the test.
  EXPECT_TRUE(d.moonriseLine.startsWith(QString::fromUtf8("月の出：18:3")));
  EXPECT_TRUE(d.moonriseLine.endsWith(QString::fromUtf8("度)")));
  // This is not the difference of the two printed times, which would be 14:35, because those lines
  // do not show the seconds.
  EXPECT_EQ(d.daylight, "14:34");
  EXPECT_EQ(d.daylightText, QString::fromUtf8("日照時間\r\n14:34"));
  EXPECT_EQ(d.moonAgeText, QString::fromUtf8("正午の月齢\r\n") + FormatFixed(1, d.noonMoonAge));
  EXPECT_NEAR(d.noonMoonAge, 14.6, 0.05);
  EXPECT_EQ(d.moonCell, 15);  // 14.6 days at noon
  EXPECT_EQ(d.tide, QString::fromUtf8("大潮"));
}

TEST(DailyDataTest, ADayWithoutMoonriseShowsADash) {
  Ephemeris e = Tokyo();
  const DailyData d = ComputeDailyData(e, DayCountOf(2024, 1, 4));  // the moon rises after midnight
  EXPECT_FALSE(d.hasMoonrise);
  EXPECT_EQ(d.moonriseLine, QString::fromUtf8("月の出： -----"));
  // Rise and set are judged separately: a day without a moonrise still has its moonset line.
  EXPECT_TRUE(d.hasMoonset);
  EXPECT_TRUE(d.moonsetLine.startsWith(QString::fromUtf8("月の入：11:2")));
}

TEST(CalendarDataTest, EveryMonthHasOneDayWithoutMoonriseAndOneWithoutMoonset) {
  Ephemeris e = Tokyo();
  // The start is given as 10 o'clock, but the first entry must be midnight of that day.
  const std::vector<CalendarDay> days = ComputeCalendarDays(e, DayCountOf(2024, 1, 1, 10, 0, 0));
  ASSERT_EQ(days.size(), static_cast<size_t>(kCalendarDays));
  EXPECT_EQ(days.front().day, DayCountOf(2024, 1, 1));
  int noRise = 0, noSet = 0, newMoonDays = 0;
  for (const CalendarDay& d : days) {
    // A mark of 0 means that the event does not occur on that day; the comparisons add 1 or 0 to
    // the counts.
    noRise += d.moonriseMark == 0;
    noSet += d.moonsetMark == 0;
    newMoonDays += d.newMoon;
    EXPECT_GT(d.sunset - d.sunrise, 9.5 / 24);
    EXPECT_LT(d.sunset - d.sunrise, 14.7 / 24);
  }
  // 366 days hold about 12.4 synodic months of 29.53 days, hence a range instead of a fixed
  // number.
  EXPECT_GE(noRise, 11);  // about one a synodic month
  EXPECT_LE(noRise, 14);
  EXPECT_GE(noSet, 11);
  EXPECT_LE(noSet, 14);
  // A year has twelve or thirteen new moons, so more than 36 flagged days mean that the flag
  // covers several days around each.
  EXPECT_GT(newMoonDays, 12 * 3);
  EXPECT_EQ(days[3].moonriseMark, 0);  // 2024-01-04
}

TEST(AlignmentTest, ListLines) {
  AlignmentMatch moon;
  moon.day = DayCountOf(2024, 7, 21);
  // The time is a fraction of a day: 19 hours and 5 minutes print as 19:05.
  moon.crossingTime = 19.0 / 24 + 5.0 / 1440;
  moon.miss = 0.43f;
  moon.moonAge = 14.2f;
  EXPECT_EQ(MoonAlignmentLine(moon), QString::fromUtf8("2024/07/21 19:05 日  ◎(月齢：14.2)  +0.4 °"));
  // The miss is cut after one decimal, not rounded: -0.78 prints as -0.7. The age is padded to
  // four characters, so 6.4 gets a leading blank.
  moon.miss = -0.78f;
  moon.moonAge = 6.4f;
  EXPECT_EQ(MoonAlignmentLine(moon), QString::fromUtf8("2024/07/21 19:05 日  □(月齢： 6.4)  -0.7 °"));

  AlignmentMatch sun;
  sun.day = DayCountOf(2024, 1, 3);
  sun.crossingTime = 7.0 / 24 + 5.0 / 1440;
  sun.miss = -1.27f;
  EXPECT_EQ(SunAlignmentLine(sun), QString::fromUtf8("2024/01/03 07:05   水          -1.2"));
  // The sun's line differs from the moon's: a positive miss has no plus sign, and a whole number
  // has no decimals.
  sun.miss = 1;
  EXPECT_EQ(SunAlignmentLine(sun), QString::fromUtf8("2024/01/03 07:05   水          1"));
}

TEST(AlignmentTest, MoonShapeSymbols) {
  // Ages such as 12.6 and 12.5 stand just on either side of a change of symbol. The symbols repeat
  // on the waning side, so 28.0 gives the same one as 1.5.
  const struct {
    float age;
    const char* symbol;
  } cases[] = {{14.5f, "◎"}, {12.6f, "◎"}, {12.5f, "○"}, {20.4f, "○"}, {20.5f, "□"},
               {4.6f, "□"},   {4.5f, "△"}, {1.6f, "△"},  {1.5f, "●"},  {28.0f, "●"}};
  for (const auto& c : cases) EXPECT_EQ(MoonShapeSymbol(c.age), QString::fromUtf8(c.symbol)) << c.age;
}

TEST(AlignmentTest, TheSunNeverComesFarNorth) {
  Ephemeris e = Tokyo();
  // Even at the June solstice the sun rises at about 60 degrees here, so no day comes near azimuth
  // 20.
  const AlignmentResult r = FindSunAlignment(e, {20, 1}, DayCountOf(2024, 1, 1));
  EXPECT_TRUE(r.matches.empty());
  EXPECT_TRUE(r.lines.isEmpty());
}

TEST(AlignmentTest, SunMatchesComeTwiceAYearOnTheirSide) {
  Ephemeris e = Tokyo();
  const double from = DayCountOf(2024, 1, 1);
  // Targets below 180 degrees are looked for at the rising side, the others at the setting side.
  // The sun passes each of these azimuths once on its way north and once on its way south.
  for (const AlignmentTarget& target : {AlignmentTarget{100, 1}, AlignmentTarget{260, 0.5f}}) {
    const AlignmentResult r = FindSunAlignment(e, target, from);
    ASSERT_EQ(r.matches.size(), 2u) << target.azimuth;
    ASSERT_EQ(r.lines.size(), 2);
    for (const AlignmentMatch& m : r.matches) {
      EXPECT_LT(std::fabs(m.miss), 0.5f);  // the sun moves well under a degree a day there
      if (target.azimuth < 180)
        EXPECT_LT(m.crossingTime, 0.5) << "rising side";
      else
        EXPECT_GT(m.crossingTime, 0.5) << "setting side";
    }
  }
}

TEST(AlignmentTest, TheFirstAndLastListedDaysOfTheSpan) {
  // A target on the sun's path on day X (miss near 0 there, some tenths of a degree on either side).
  Ephemeris e = Tokyo();
  const AlignmentResult first = FindSunAlignment(e, {100, 1}, DayCountOf(2024, 1, 1));
  ASSERT_FALSE(first.matches.empty());
  const double X = first.matches.front().day;
  // The miss is the crossing azimuth minus the target, so adding it to 100 gives the azimuth at
  // which the sun really crosses on day X.
  const AlignmentTarget target{100 + first.matches.front().miss, 1};
  // The search also looks back a little: X is still found from X + 2 but no longer from X + 3.
  // Ahead it reaches 371 days and not 372.
  const struct {
    double from;
    bool listed;
  } cases[] = {{X + 2, true}, {X + 3, false}, {X - 371, true}, {X - 372, false}};
  for (const auto& c : cases) {
    const AlignmentResult r = FindSunAlignment(e, target, c.from);
    bool found = false;
    for (const AlignmentMatch& m : r.matches) found |= m.day == X;
    EXPECT_EQ(found, c.listed) << "search from " << FormatSlashDate(c.from).toStdString();
  }
}

TEST(AlignmentTest, MoonMatchesCarryTheAgeAtTheCrossing) {
  Ephemeris e = Tokyo();
  const AlignmentResult r = FindMoonAlignment(e, {240, 1}, DayCountOf(2024, 1, 1));
  ASSERT_GE(r.matches.size(), 5u);
  EXPECT_LE(r.matches.size(), static_cast<size_t>(kMoonAlignment.maxMatches));
  for (size_t i = 0; i < r.matches.size(); ++i) {
    const AlignmentMatch& m = r.matches[i];
    EXPECT_LT(std::fabs(m.miss), kMoonAlignment.tolerance);
    // The age is computed again for the moment of the crossing, so an age taken at noon would
    // fail. This overwrites the state of e but not the matches, which hold their own values.
    e.ComputeMoonAge(m.day + m.crossingTime);
    EXPECT_FLOAT_EQ(m.moonAge, e.state().moonAge);
    EXPECT_EQ(r.lines[static_cast<qsizetype>(i)], MoonAlignmentLine(m));
    // Strictly rising days also rule out a day listed twice.
    if (i > 0) {
      EXPECT_GT(m.day, r.matches[i - 1].day);
    }
  }
}

}  // namespace
}  // namespace tnb

namespace tnb {
namespace {

TEST(SkyPathTest, PathsStartAtTheEventAndClimbInFiveMinuteSteps) {
  Ephemeris e = Tokyo();
  // The horizon lies on row 900 and a degree takes 25 pixels, in both directions.
  const PanoramaSkyFrame frame{900, 25};
  const double day = DayCountOf(2024, 6, 21);
  const SkyPath rise = SunPath(e, day, RiseSetKind::kRise, frame);
  e.SetObservationTime(day);
  e.FindSunRiseSet(RiseSetKind::kRise);
  // Copied, because the path calls further down use the same Ephemeris and overwrite its events.
  const SunRiseSet sunrise = e.state().sunEvents[0];
  EXPECT_DOUBLE_EQ(rise[0].time, sunrise.dateTime);
  EXPECT_EQ(rise[0].x, Trunc(25 * static_cast<double>(sunrise.azimuth)));
  // 30 steps of 5 minutes make 150 minutes.
  EXPECT_NEAR(rise[30].time - rise[0].time, 150.0 / 1440, 1e-9);
  for (int r = 1; r < kSkyPathPoints; ++r) {
    EXPECT_LT(rise[r].y, rise[r - 1].y) << r;  // climbing: rows go up
    EXPECT_GT(rise[r].x, rise[r - 1].x) << r;  // moving south from the north-east
  }
  const SkyPath set = SunPath(e, day, RiseSetKind::kSet, frame);
  // A setting path also starts at the event but runs back in time, so it climbs like the rising
  // one.
  EXPECT_LT(set[30].time, set[0].time);
  EXPECT_LT(set[30].y, set[0].y);
  // Upper limb on the horizon: the centre stands about its semidiameter below the horizon row's altitude.
  EXPECT_NEAR(rise[0].y, 900 + 25 * 0.26, 2);

  const SunPathSet all = SunPathsWithSolstices(e, day, 2024, frame);
  EXPECT_EQ(all.days[SunPathSet::kSummerSolstice], DayCountOf(2024, 6, 21));
  EXPECT_EQ(all.days[SunPathSet::kWinterSolstice], DayCountOf(2024, 12, 21));
  EXPECT_EQ(all.rising[SunPathSet::kPicked][0].x, rise[0].x);
  EXPECT_GT(all.rising[SunPathSet::kWinterSolstice][0].x, rise[0].x + 25 * 50);  // about 58° further south

  const SkyPath moonRise = MoonPath(e, day, RiseSetKind::kRise, frame);
  // The calls above have used the Ephemeris for other times, so the day is set again before the
  // moonrise is looked for.
  e.SetObservationTime(day);
  e.FindMoonRiseSet(RiseSetKind::kRise);
  EXPECT_DOUBLE_EQ(moonRise[0].time, e.state().moonEvents[0].dateTime);
  EXPECT_LT(moonRise[30].y, moonRise[0].y);
}

}  // namespace
}  // namespace tnb

namespace tnb {
namespace {

// The search walked minute by minute from the start of each day, as the rules state it; the
// engine finds the same crossing step by bisection.
std::vector<AlignmentMatch> WalkedAlignment(Ephemeris& e, SkyBody body, const AlignmentTarget& target, double from) {
  // The limits are the engine's own constants, so changing one of them moves both sides of the
  // comparison.
  const AlignmentRules& rules = body == SkyBody::kSun ? kSunAlignment : kMoonAlignment;
  const bool rising = target.azimuth < 180;
  const RiseSetKind kind = rising ? RiseSetKind::kRise : RiseSetKind::kSet;
  const auto at = [&](double t, float& az, float& alt) {
    e.SetObservationTime(t);
    if (body == SkyBody::kSun) {
      e.ComputeSun();
      az = e.state().sun.azimuth, alt = e.state().sun.apparentAltitude;
    } else {
      e.ComputeMoon();
      az = e.state().moon.azimuth, alt = e.state().moon.apparentAltitude;
    }
  };
  std::vector<AlignmentMatch> matches;
  // A sliding window of three days: place 2 is the newest, place 1 the candidate, place 0 the day
  // before it.
  double days[3] = {}, times[3] = {};
  float misses[3] = {}, abs[3] = {1e30f, 1e30f, 1e30f};
  for (int n = 0; n < rules.days; ++n) {
    const double day = std::floor(from) - rules.daysBefore + n;
    e.SetObservationTime(day);
    double event = 0;
    if (body == SkyBody::kSun) {
      e.FindSunRiseSet(kind);
      event = e.state().sunEvents[static_cast<size_t>(kind)].dateTime;
    } else {
      e.FindMoonRiseSet(kind);
      event = e.state().moonEvents[static_cast<size_t>(kind)].dateTime;
    }
    // Starts an hour outside the event, when the body is still below the horizon: before a rise
    // and going forward, after a set and going back. Altitude therefore grows along the walk in
    // both cases.
    const double t0 = rising ? event - 1.0 / 24 : event + 1.0 / 24, dir = rising ? 1 : -1;
    float az = 0, alt = 0, paz = 0, palt = 0;
    at(t0, az, alt);
    double t = t0;
    for (int j = 1; j <= rules.maxSteps; ++j) {
      paz = az, palt = alt;
      // Each time is computed from t0 and not added up, so no rounding error builds up and the
      // results can be compared exactly.
      t = t0 + dir * j * (1.0 / 1440.0);
      at(t, az, alt);
      // Stops at the first minute at or above the target altitude, while paz and palt hold the
      // minute before. If maxSteps runs out first, the last two minutes are used and the line is
      // extended.
      if (target.altitude - alt <= 0) break;
    }
    // Draws a line through the last two minutes and reads the azimuth at the target altitude. From
    // altitude 0.8 at 99.6 to 1.2 at 100.0, c is 1; for altitude 1 that gives 99.8, a miss of -0.2
    // for target 100.
    const double c = (static_cast<double>(az) - paz) / (static_cast<double>(alt) - palt);
    const float miss = static_cast<float>(c * target.altitude + (az - alt * c) - target.azimuth);
    for (int k = 0; k < 2; ++k) days[k] = days[k + 1], times[k] = times[k + 1], misses[k] = misses[k + 1], abs[k] = abs[k + 1];
    days[2] = day, times[2] = t - std::floor(t), misses[2] = miss, abs[2] = std::fabs(miss);
    // The candidate is the day before n, so the first two walked days are never listed. It must be
    // strictly closer than both neighbours; two equal misses side by side list neither day.
    if (n >= 3 && abs[1] < abs[0] && abs[1] < abs[2] && abs[1] < rules.tolerance &&
        static_cast<int>(matches.size()) < rules.maxMatches)
      matches.push_back({days[1], times[1], misses[1], 0});
  }
  return matches;
}

TEST(AlignmentTest, BisectedCrossingsEqualTheMinuteWalk) {
  Ephemeris e = Tokyo();
  const double from = DayCountOf(2025, 5, 1);
  const struct {
    SkyBody body;
    AlignmentTarget target;
  } cases[] = {{SkyBody::kSun, {100, 1}}, {SkyBody::kSun, {250, 8}}, {SkyBody::kSun, {130, 30}},
               {SkyBody::kMoon, {110, 0.5f}}, {SkyBody::kMoon, {250, 12}}};
  for (const auto& c : cases) {
    const std::vector<AlignmentMatch> walked = WalkedAlignment(e, c.body, c.target, from);
    const AlignmentResult found = FindAlignment(e, c.body, c.target, from);
    ASSERT_EQ(found.matches.size(), walked.size()) << c.target.azimuth << " " << c.target.altitude;
    // Guards against two empty lists passing as equal.
    EXPECT_FALSE(walked.empty()) << c.target.azimuth;
    for (size_t i = 0; i < walked.size(); ++i) {
      EXPECT_EQ(found.matches[i].day, walked[i].day);
      // Exact equality is meant: the bisection has to land on the same minute step, not merely
      // near it.
      EXPECT_EQ(found.matches[i].crossingTime, walked[i].crossingTime);
      EXPECT_EQ(found.matches[i].miss, walked[i].miss);
    }
  }
}

}  // namespace
}  // namespace tnb
