// The sun and moon commands almanac, sky and align, run as a separate process and checked
// against the engine for the same (datum-shifted) viewpoint.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "astro/Alignment.h"
#include "astro/DailyData.h"
#include "astro/DayCount.h"
#include "geo/GeoPos.h"
#include "support/RunTnb.h"

namespace tnb {
namespace {

// Expected values mostly come from the same engine linked into the test, so these checks cover
// argument handling, the datum shift and the output format. A few fixed numbers guard the
// astronomy itself.
class AstroCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { TNB_SKIP_WITHOUT_TNB(); }
  static test::TnbRun Tnb(const QStringList& args) { return test::RunTnb(args); }
  // The engine at the viewpoint the commands use for WGS84 35.68, 139.77, eye 0 m.
  static Ephemeris TokyoEphemeris() {
    // The commands take WGS84 but compute at the position shifted to the datum of the map data.
    // The shift and the narrowing to float are repeated here because many comparisons below allow
    // practically no difference.
    const GeoPos tokyo = ShiftToDataDatum(35.68, 139.77);
    Ephemeris e;
    e.SetObserver(static_cast<float>(tokyo.lat), static_cast<float>(tokyo.lon), 0);
    return e;
  }
};

TEST_F(AstroCommandsTest, AlmanacGivesTheDailyNumbersAndNullForAMissingMoonrise) {
  const test::TnbRun r = Tnb({"almanac", "--lat", "35.68", "--lon", "139.77", "--date", "2024-01-04", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject j = QJsonDocument::fromJson(r.out.toUtf8()).object();
  Ephemeris e = TokyoEphemeris();
  const DailyData d = ComputeDailyData(e, DayCountOf(2024, 1, 4));
  EXPECT_EQ(j["sunrise"].toString(), FormatIsoDateTime(d.sunrise.dateTime));
  EXPECT_TRUE(j["sunrise"].toString().startsWith("2024-01-04 06:5")) << r.out.toStdString();
  EXPECT_EQ(j["sunset"].toString(), FormatIsoDateTime(d.sunset.dateTime));
  // The moon rises some 50 minutes later from day to day, so now and then a date has no moonrise,
  // as here. The key must still be present with a null value: an absent key reads as undefined,
  // for which isNull() gives false.
  EXPECT_TRUE(j["moonrise"].isNull());
  EXPECT_TRUE(j["moonrise_azimuth"].isNull());
  EXPECT_EQ(j["moonset"].toString(), FormatIsoDateTime(d.moonset.dateTime));
  EXPECT_EQ(j["sunrise_azimuth"].toInt(), d.sunrise.roundedAzimuth);
  EXPECT_EQ(j["sunset_azimuth"].toInt(), d.sunset.roundedAzimuth);
  EXPECT_EQ(j["moonset_azimuth"].toInt(), d.moonset.roundedAzimuth);
  EXPECT_DOUBLE_EQ(j["moon_age"].toDouble(), static_cast<double>(d.noonMoonAge));
  EXPECT_EQ(j["tide"].toString(), d.tide);
  EXPECT_EQ(j["daylight"].toString(), d.daylight);
  // Four events, their four azimuths, the moon age, the tide and the daylight make 11 keys, the
  // null ones included.
  EXPECT_EQ(j.size(), 11);

  const test::TnbRun text = Tnb({"almanac", "--lat", "35.68", "--lon", "139.77", "--date", "2024-01-04"});
  EXPECT_TRUE(text.out.contains("moonrise: none\n")) << text.out.toStdString();
}

TEST_F(AstroCommandsTest, SkyGivesApparentPositionsAtAnInstant) {
  const test::TnbRun r = Tnb({"sky", "--lat", "35.68", "--lon", "139.77", "--elev", "0", "--time", "2024-06-21 12:00:00", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject j = QJsonDocument::fromJson(r.out.toUtf8()).object();
  Ephemeris e = TokyoEphemeris();
  // The time has to be set before ComputeSun and ComputeMoon, which fill the state read below.
  e.SetObservationTime(DayCountOf(2024, 6, 21, 12, 0, 0));
  e.ComputeSun();
  e.ComputeMoon();
  EXPECT_DOUBLE_EQ(j["sun_azimuth"].toDouble(), static_cast<double>(e.state().sun.azimuth));
  EXPECT_DOUBLE_EQ(j["sun_altitude"].toDouble(), static_cast<double>(e.state().sun.apparentAltitude));
  EXPECT_DOUBLE_EQ(j["moon_azimuth"].toDouble(), static_cast<double>(e.state().moon.azimuth));
  EXPECT_DOUBLE_EQ(j["moon_altitude"].toDouble(), static_cast<double>(e.state().moon.apparentAltitude));
  EXPECT_NEAR(j["sun_semidiameter"].toDouble(), 0.2627, 0.0005);  // near aphelion
  EXPECT_NEAR(j["moon_semidiameter"].toDouble(), 0.259, 0.01);
  EXPECT_NEAR(j["moon_age"].toDouble(), 14.6, 0.1);
  // At the June solstice the sun culminates at 90 − 35.68 + 23.44 = 77.76°. At this longitude that
  // happens about 17 minutes before clock noon, so by 12:00 it has sunk to 77.2°.
  EXPECT_NEAR(j["sun_altitude"].toDouble(), 77.2, 0.1);
}

TEST_F(AstroCommandsTest, AlignListsTheDaysOrSaysTheBodyNeverComes) {
  test::TnbRun r = Tnb({"align", "--lat", "35.68", "--lon", "139.77", "--azimuth", "100", "--altitude", "1", "--body", "sun",
                  "--from", "2024-01-01", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
  Ephemeris e = TokyoEphemeris();
  const AlignmentResult sun = FindSunAlignment(e, {100, 1}, DayCountOf(2024, 1, 1));
  ASSERT_EQ(list.size(), static_cast<qsizetype>(sun.matches.size()));
  // The sun passes this low eastern spot twice in a year, once on its way north and once on its
  // way back south.
  ASSERT_EQ(list.size(), 2);
  const QJsonObject first = list[0].toObject();
  EXPECT_EQ(first["date"].toString(), DateOfDayCount(sun.matches[0].day).toString("yyyy-MM-dd"));
  EXPECT_EQ(first["time"].toString(), FormatHourMinute(sun.matches[0].crossingTime));
  EXPECT_NEAR(first["azimuth"].toDouble(), 100 + sun.matches[0].miss, 1e-4);
  EXPECT_DOUBLE_EQ(first["altitude"].toDouble(), 1.0);
  EXPECT_FALSE(first.contains("moon_age"));

  r = Tnb({"align", "--lat", "35.68", "--lon", "139.77", "--azimuth", "240", "--altitude", "1", "--body", "moon",
           "--from", "2024-01-01", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  list = QJsonDocument::fromJson(r.out.toUtf8()).array();
  ASSERT_FALSE(list.isEmpty());
  EXPECT_TRUE(list[0].toObject().contains("moon_age"));

  // At this latitude the sun, when 1° high, comes no further north than an azimuth of about 60°,
  // even at midsummer. So 20° is out of reach on any date and --from can be left out. Finding
  // nothing is an answer, not an error, hence exit code 0.
  r = Tnb({"align", "--lat", "35.68", "--lon", "139.77", "--azimuth", "20", "--altitude", "1", "--body", "sun"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QString::fromUtf8("この位置に太陽は来ません\n"));
}

TEST_F(AstroCommandsTest, BadArgumentsAreRefusedWithOneLine) {
  // In order: an unknown body, an azimuth that has to stay below 360, a date that does not exist,
  // a time without its clock part, and a latitude outside the accepted range.
  const QStringList cases[] = {
      {"align", "--lat", "35.68", "--lon", "139.77", "--azimuth", "100", "--altitude", "1", "--body", "venus"},
      {"align", "--lat", "35.68", "--lon", "139.77", "--azimuth", "360", "--altitude", "1", "--body", "sun"},
      {"almanac", "--lat", "35.68", "--lon", "139.77", "--date", "2024-02-30"},
      {"sky", "--lat", "35.68", "--lon", "139.77", "--time", "2024-06-21"},
      {"almanac", "--lat", "50", "--lon", "139.77", "--date", "2024-01-01"},
  };
  for (const QStringList& args : cases) {
    const test::TnbRun r = Tnb(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    // trimmed() takes off the final line break, so one that remains would mean a second line.
    EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
  }
}

}  // namespace
}  // namespace tnb
