// The ephemeris rules: time argument, refraction, tide names, fixed-decimal text, weekdays,
// seasons, the rise and set searches and the moon age.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "astro/AstroText.h"
#include "astro/DayCount.h"
#include "astro/Ephemeris.h"
#include "geo/HorizonDip.h"

// Every allocation of this test program is counted, to show that positions allocate nothing.
namespace {
// Constant initialisation sets the counter before any static constructor can allocate; it is
// atomic because other threads may allocate too.
std::atomic<long> gAllocations{0};
}
// Replaces the global operator for the whole program; the default array form calls it as well.
// malloc(0) may return null, which operator new must not do, so at least one byte is requested.
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from malloc must go back through free, so both forms of delete are replaced along with
// new. The sized one ignores its size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tnb {
namespace {

constexpr float kTokyoLat = 35.68f, kTokyoLon = 139.77f;

// January 1 to March 1 of a leap year is 60 days, from -0.875 to 59.125. Zero therefore falls at
// 21:00 on 2000-01-01, which in Japan time is noon UT.
TEST(EphemerisTimeTest, DayOffsetCountsJanuaryAndFebruaryInThePreviousYear) {
  EXPECT_DOUBLE_EQ(DayOffsetK(2000, 3, 1), 59.125);
  EXPECT_DOUBLE_EQ(DayOffsetK(2000, 1, 1), -0.875);
  EXPECT_DOUBLE_EQ(DayOffsetK(2000, 2, 29), 58.125);  // the day before 2000-03-01
  EXPECT_DOUBLE_EQ(DayOffsetK(1999, 12, 31), -1.875);  // negative Y rounds down
}

TEST(EphemerisTimeTest, ObservationTimeSplitsADateTimeIntoWholeSeconds) {
  Ephemeris e;
  // A stored value slightly below 5:01 would be split into 5:00:59 by a plain cut, so the split
  // has to absorb the binary error and still drop a real fraction of a second.
  e.SetObservationTime(DayCountOf(2024, 6, 21, 5, 1, 0));  // 5:01 is no exact binary fraction
  const ObservationTime& t = e.state().time;
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 6);
  EXPECT_EQ(t.day, 21);
  EXPECT_EQ(t.hour, 5);
  EXPECT_EQ(t.minute, 1);
  EXPECT_EQ(t.second, 0);
  EXPECT_DOUBLE_EQ(t.wholeDay, DayCountOf(2024, 6, 21));
  e.SetObservationTime(DayCountOf(2024, 6, 21, 5, 1, 0) + 0.9 / 86400);  // 0.9 s is cut, not rounded
  EXPECT_EQ(e.state().time.second, 0);
}

TEST(EphemerisRulesTest, RefractionNearTheHorizon) {
  EXPECT_FLOAT_EQ(Refraction(0), 0.58555f);
  // Below the horizon the value stays at that of altitude 0.
  EXPECT_FLOAT_EQ(Refraction(-2), 0.58555f);
  EXPECT_NEAR(Refraction(1), 0.3688f, 0.00005f);
  EXPECT_NEAR(Refraction(0.9999f), 0.3688f, 0.00005f);  // the two pieces meet at 1
  // Results are in degrees, but tan() takes radians; at 45 degrees this is about 0.0166.
  EXPECT_NEAR(Refraction(45), 0.0167f / std::tan((45 + 8.6f / 49.4f) * 3.14159265f / 180), 1e-6f);
  EXPECT_LT(Refraction(45), Refraction(10));
}

// Each band includes its lower edge and excludes its upper one: 35.99 is still in the first band,
// 36 is in the next. The names repeat after 180 degrees, so 36 and 216 agree, as do 168 and 348.
TEST(EphemerisRulesTest, TideNamesOfTheElongationBands) {
  const struct {
    float elongation;
    const char* tide;
  } cases[] = {{0, "大潮"},    {35.99f, "大潮"}, {36, "中潮"},  {72, "小潮"},  {108, "長潮"},  {120, "若潮"},
               {132, "中潮"},  {168, "大潮"},    {216, "中潮"}, {252, "小潮"}, {288, "長潮"},  {300, "若潮"},
               {311.9f, "若潮"}, {312, "中潮"}, {348, "大潮"}, {359.9f, "大潮"}};
  for (const auto& c : cases) EXPECT_STREQ(TideName(c.elongation), c.tide) << c.elongation;
}

// The exact text matters: 2.95 and 12.95 give whole numbers without a decimal, while 12.96 gives
// "13.0". An ordinary fixed-precision format would not reproduce these rows.
TEST(EphemerisRulesTest, FixedDecimalText) {
  const struct {
    int decimals;
    float value;
    const char* text;
  } cases[] = {{1, 2.95f, "3"},   {1, 12.95f, "13"},  {1, 12.34f, "12.3"}, {1, 12.96f, "13.0"},
               {1, 29.6f, "29.6"}, {1, 0.04f, "0.0"}, {2, 3.14159f, "3.14"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.decimals, c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(EphemerisRulesTest, WeekdayNames) {
  const char* names[] = {"日", "月", "火", "水", "木", "金", "土"};
  // Adding 0.75 makes each time 18:00, which must not move the weekday on.
  for (int i = 0; i < 7; ++i)  // 2024-06-16 was a Sunday
    EXPECT_EQ(WeekdayName(DayCountOf(2024, 6, 16 + i) + 0.75), QString::fromUtf8(names[i]));
}

TEST(EphemerisRulesTest, SeasonTableShiftsTheInstantsOf1997ByTropicalYears) {
  Ephemeris e;
  // For 1997 the shift is zero, so the table's own instants come back unchanged.
  e.SeasonTable(1997);
  EXPECT_EQ(FormatIsoDateTime(e.state().seasons.vernalEquinox), "1997-03-20 22:55:00");
  EXPECT_EQ(FormatIsoDateTime(e.state().seasons.winterSolstice), "1997-12-21 18:49:00");
  e.SeasonTable(2024);
  // 27 years of 365.2422 days are 9861.5394 days. A uniform shift only approximates the real
  // instants, hence the half-day tolerance in the checks that follow.
  EXPECT_NEAR(e.state().seasons.summerSolstice, DayCountOf(1997, 6, 22, 3, 55) + 27 * 365.2422, 1e-9);
  // The real 2024 instants: vernal equinox 03-20 12:06, winter solstice 12-21 18:21 (Japan time).
  EXPECT_NEAR(e.state().seasons.vernalEquinox, DayCountOf(2024, 3, 20, 12, 6), 0.5);
  EXPECT_NEAR(e.state().seasons.winterSolstice, DayCountOf(2024, 12, 21, 18, 21), 0.5);
}

TEST(EphemerisSearchTest, SunriseBringsTheUpperLimbToTheDippedHorizon) {
  for (const float elev : {0.0f, 3000.0f}) {
    Ephemeris e;
    e.SetObserver(kTokyoLat, kTokyoLon, elev);
    e.SetObservationTime(DayCountOf(2024, 6, 21));
    e.FindSunRiseSet(RiseSetKind::kRise);
    const SunMoonState& s = e.state();
    const double dip = kSunDipFactor * std::sqrt(elev) / 60;
    // After the search, the state still holds the sun at the event: the centre lies below the
    // horizontal by the semidiameter plus the dip. The limit of 1/600 degree is 6 arcseconds.
    EXPECT_LE(std::fabs(s.sun.apparentAltitude + s.sun.semidiameter + dip), 1.0 / 600) << elev;
    EXPECT_EQ(s.sunEvents[0].roundedAzimuth, static_cast<int>(std::nearbyint(s.sunEvents[0].azimuth))) << elev;
  }
  Ephemeris sea, high;
  sea.SetObserver(kTokyoLat, kTokyoLon, 0);
  high.SetObserver(kTokyoLat, kTokyoLon, 3000);
  for (Ephemeris* e : {&sea, &high}) {
    e->SetObservationTime(DayCountOf(2024, 6, 21));
    e->FindSunRiseSet(RiseSetKind::kRise);
  }
  EXPECT_NEAR(kSunDipFactor * std::sqrt(3000.0) / 60, 1.753, 0.001);
  // The higher observer sees the sun first, so the difference is positive. The sky turns one
  // degree in 4 minutes, so a dip of 1.753 degrees takes 7 minutes on a vertical path, and longer
  // on the slanted one here.
  const double earlierMinutes = (sea.state().sunEvents[0].dateTime - high.state().sunEvents[0].dateTime) * 1440;
  EXPECT_GT(earlierMinutes, 8);
  EXPECT_LT(earlierMinutes, 14);
  // 2024-06-21 in Tokyo: sunrise 4:25, sunset 19:00.
  EXPECT_EQ(FormatHourMinute(sea.state().sunEvents[0].dateTime), "04:25");
}

TEST(EphemerisSearchTest, MoonriseAfterMidnightIsFoundOnTheNextDay) {
  Ephemeris e;
  e.SetObserver(kTokyoLat, kTokyoLon, 0);
  const double day = DayCountOf(2024, 1, 4);
  e.SetObservationTime(day);
  e.FindMoonRiseSet(RiseSetKind::kRise);
  const MoonRiseSet& rise = e.state().moonEvents[0];
  ASSERT_TRUE(rise.found);
  // The fraction counts days from the searched midnight and can pass 1: 1.02 would be about 00:29
  // on the next day.
  EXPECT_GT(rise.fraction, 1.0);
  EXPECT_EQ(rise.eventDay, day + 1);
  EXPECT_FALSE(e.state().moonEvents[1].found);  // a search clears both flags
  e.SetObservationTime(day);
  e.FindMoonRiseSet(RiseSetKind::kSet);  // the same day's moonset falls on the day
  EXPECT_TRUE(e.state().moonEvents[1].found);
  EXPECT_EQ(e.state().moonEvents[1].eventDay, day);
  EXPECT_FALSE(e.state().moonEvents[0].found);
}

TEST(EphemerisSearchTest, MoonAgeCountsFromTheLastNewMoon) {
  // New moon 2024-06-06 21:38 and 2024-07-06 07:57 Japan time.
  Ephemeris e;
  e.SetObserver(kTokyoLat, kTokyoLon, 0);
  const double noon = DayCountOf(2024, 6, 22, 12, 0, 0);
  e.ComputeMoonAge(noon);
  // The expected age is 15 days, 14 hours and 22 minutes, about 15.6; the tolerance of 0.05 days
  // is 72 minutes.
  EXPECT_NEAR(e.state().moonAge, noon - DayCountOf(2024, 6, 6, 21, 38), 0.05);
  EXPECT_STREQ(e.state().tideName, "大潮");  // a day after the full moon
  e.ComputeMoonAge(DayCountOf(2024, 7, 6, 12, 0, 0));
  // The new moon at 07:57 has restarted the count, so by noon the age is only 4 hours and 3
  // minutes.
  EXPECT_NEAR(e.state().moonAge, 4.0 / 24 + 3.0 / 1440, 0.05);
}

TEST(EphemerisSearchTest, PositionsAndSearchesAllocateNothing) {
  Ephemeris e;
  e.SetObserver(kTokyoLat, kTokyoLon, 100);
  const double day = DayCountOf(2025, 3, 1);
  // The count is taken after the setup, so only the computations below are measured.
  const long before = gAllocations.load();
  // Steps of 7 minutes give 206 times spread over the whole day.
  for (int minute = 0; minute < 1440; minute += 7) {
    e.SetObservationTime(day + minute / 1440.0);
    e.ComputeSun();
    e.ComputeMoon();
  }
  e.SetObservationTime(day);
  e.FindSunRiseSet(RiseSetKind::kRise);
  e.FindMoonRiseSet(RiseSetKind::kSet);
  e.ComputeMoonAge(day + 0.5);
  // Memory freed again would still count, since delete never lowers the counter; zero therefore
  // means that no operator new call was made at all.
  EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
}  // namespace tnb
