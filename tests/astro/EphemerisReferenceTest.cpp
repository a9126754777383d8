// The low-precision series against an independent ephemeris (astronomy-engine, run with node):
// sun and moon positions and rise and set times of both, with the same definitions of the
// events, over places across Japan and dates from 2020 to 2035.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/DayCount.h"
#include "astro/Ephemeris.h"
#include "geo/GeoPos.h"
#include "geo/HorizonDip.h"

namespace tnb {
namespace {

constexpr double kUnixEpochDay = 25569;  // 1970-01-01 in days since 1899-12-30
// Day counts here are in Japan time, 0.375 days ahead of UTC.
constexpr double kJapanOffsetDays = 9.0 / 24.0;
constexpr double kSunPositionTolerance = 0.02;  // degrees
// Also in degrees; about a fifth of the moon's apparent diameter.
constexpr double kMoonPositionTolerance = 0.1;
constexpr double kSunEventTolerance = 1.0;  // minutes
constexpr double kMoonEventTolerance = 2.0;

// Latitude and longitude are in degrees, the elevation in metres.
struct Place {
  const char* name;
  float lat, lon, elev;
};
// The elevations run from 0, where the horizon dip vanishes, to 3776, where it moves rise and set
// times by minutes.
constexpr Place kPlaces[] = {
    {"Tokyo", 35.681f, 139.767f, 0},        {"Sapporo", 43.062f, 141.354f, 20},
    {"Naha", 26.212f, 127.681f, 10},        {"Fuji summit", 35.3606f, 138.7274f, 3776},
    {"Kagoshima", 31.597f, 130.557f, 5},    {"Wakkanai", 45.415f, 141.673f, 3},
};

// Takes off the Japan offset before counting from the Unix epoch: 25569.375, which is 09:00 in
// Japan on 1970-01-01, gives 0 ms. UnixMsToJapanDays() is the inverse.
double JapanDaysToUnixMs(double days) { return (days - kJapanOffsetDays - kUnixEpochDay) * 86400000.0; }
double UnixMsToJapanDays(double ms) { return ms / 86400000.0 + kUnixEpochDay + kJapanOffsetDays; }

// Great-circle angle between two horizontal directions, degrees.
double Separation(double az1, double alt1, double az2, double alt2) {
  // The spherical law of cosines gives one angle for both coordinates. Azimuths of 359.99 and 0.01
  // count as close, and an azimuth difference near the zenith weighs as little as it should.
  const double c = std::sin(alt1 * kDegToRad) * std::sin(alt2 * kDegToRad) +
                   std::cos(alt1 * kDegToRad) * std::cos(alt2 * kDegToRad) * std::cos((az1 - az2) * kDegToRad);
  // Rounding can push the cosine of two equal directions just above 1, where acos would return
  // NaN.
  return std::acos(std::clamp(c, -1.0, 1.0)) / kDegToRad;
}

// Both tests first collect every request, send them in a single call to Reference(), and then
// compare answer k with case k. SetUp() finds node and the package; if either is absent it skips,
// and the test body does not run.
class EphemerisReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node_ = QStandardPaths::findExecutable("node");
    if (node_.isEmpty()) GTEST_SKIP() << "node is not installed: the comparison with astronomy-engine is skipped";
    // The macro must expand to a string literal supplied by the build, as must the script path
    // below.
    modules_ = QStringLiteral(TNB_NODE_MODULES);
    if (!QFileInfo::exists(modules_ + "/astronomy-engine/package.json"))
      GTEST_SKIP() << "astronomy-engine is not installed in " << modules_.toStdString()
                   << " (scripts/install-deps.sh fetches it): the comparison is skipped";
  }

  // Runs the script once for the whole batch, with JSON on standard input and output. Unparsable
  // output ends as an empty array, which the callers' size check catches before they index the
  // answers.
  QJsonArray Reference(const QJsonArray& requests) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // NODE_PATH lets node resolve packages from this directory; the rest of the environment is
    // inherited.
    env.insert("NODE_PATH", modules_);
    p.setProcessEnvironment(env);
    p.start(node_, {QStringLiteral(TNB_ASTRO_REFERENCE_SCRIPT)});
    p.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    // Closing the channel gives the script its end of input; without it, a script that reads to
    // the end would wait until the timeout.
    p.closeWriteChannel();
    // The limit is four minutes for the batch. After a kill, the second wait lets the process end
    // before the QProcess is destroyed.
    if (!p.waitForFinished(240000)) {
      p.kill();
      p.waitForFinished();
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  }

  QString node_, modules_;
};

TEST_F(EphemerisReferenceTest, PositionsOfSunAndMoonAgree) {
  struct Case {
    int place;
    double at;
  };
  std::vector<Case> cases;
  QJsonArray requests;
  int i = 0;
  for (int year = 2020; year <= 2035; ++year)
    for (int month = 1; month <= 12; month += 2)
      for (int hour : {5, 11, 17, 23}) {
        // The counter walks through the places in turn and is already incremented when the minutes
        // and seconds below use it.
        const int place = i++ % static_cast<int>(std::size(kPlaces));
        // The day stays within 1 to 28, valid in every month. The first case is Tokyo, 2020-01-04
        // 05:13:29: (2020 * 7 + 3) % 28 is 3, and i is 1.
        const double at = DayCountOf(year, month, 1 + (year * 7 + month * 3) % 28, hour, (i * 13) % 60, (i * 29) % 60);
        cases.push_back({place, at});
        const Place& p = kPlaces[place];
        requests.append(QJsonObject{{"kind", "position"}, {"lat", p.lat}, {"lon", p.lon}, {"elev", p.elev},
                                    {"utc", JapanDaysToUnixMs(at)}});
      }
  const QJsonArray answers = Reference(requests);
  ASSERT_EQ(answers.size(), requests.size());

  double worstSun = 0, worstMoon = 0;
  QString worstSunAt, worstMoonAt;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Place& p = kPlaces[cases[k].place];
    // A new object for each case keeps results of one place and time out of the next.
    Ephemeris e;
    e.SetObserver(p.lat, p.lon, p.elev);
    e.SetObservationTime(cases[k].at);
    e.ComputeSun();
    e.ComputeMoon();
    const SunMoonState& s = e.state();
    const QJsonObject ref = answers[static_cast<qsizetype>(k)].toObject();
    const QJsonObject sun = ref["sun"].toObject(), moon = ref["moon"].toObject();
    const double dSun = Separation(s.sun.azimuth, s.sun.topocentricAltitude, sun["azimuth"].toDouble(),
                                   sun["altitude"].toDouble());
    const double dMoon = Separation(s.moon.azimuth, s.moon.topocentricAltitude, moon["azimuth"].toDouble(),
                                    moon["altitude"].toDouble());
    const QString where = QString("%1 %2").arg(p.name, FormatIsoDateTime(cases[k].at));
    // The comma expression updates the maximum and its place together. The checks below do not
    // stop the loop, so the summary covers all cases even when some fail.
    if (dSun > worstSun) worstSun = dSun, worstSunAt = where;
    if (dMoon > worstMoon) worstMoon = dMoon, worstMoonAt = where;
    EXPECT_LT(dSun, kSunPositionTolerance) << "sun at " << where.toStdString();
    EXPECT_LT(dMoon, kMoonPositionTolerance) << "moon at " << where.toStdString();
  }
  std::printf("positions compared: %zu; worst sun %.4f deg (%s); worst moon %.4f deg (%s)\n", cases.size(), worstSun,
              qPrintable(worstSunAt), worstMoon, qPrintable(worstMoonAt));
}

TEST_F(EphemerisReferenceTest, RiseAndSetTimesAgree) {
  struct Case {
    int place;
    double day;
    bool sun;
    RiseSetKind kind;
  };
  std::vector<Case> cases;
  QJsonArray requests;
  int i = 0;
  for (int year = 2020; year <= 2035; ++year)
    for (int month = 1; month <= 12; month += 2)
      for (int body = 0; body < 2; ++body)
        for (RiseSetKind kind : {RiseSetKind::kRise, RiseSetKind::kSet}) {
          const int place = i++ % static_cast<int>(std::size(kPlaces));
          // The day count is midnight in Japan, where both searches start. The first case is
          // 2020-01-23, as (22220 + 5 + 1) % 28 is 22.
          const double day = DayCountOf(year, month, 1 + (year * 11 + month * 5 + i) % 28);
          const bool sun = body == 0;
          cases.push_back({place, day, sun, kind});
          const Place& p = kPlaces[place];
          // The factor times the root of the elevation is in arcminutes, hence the division by 60.
          // At sea level the dip is 0.
          const double dip = (sun ? kSunDipFactor : kMoonDipFactor) * std::sqrt(p.elev) / 60;
          // The depression joins the horizon refraction and the dip, so both sides define the
          // event alike. The limb is 0 for the moon: its events are those of the disc's centre,
          // the sun's those of its limb.
          requests.append(QJsonObject{{"kind", "event"},
                                      {"body", sun ? "sun" : "moon"},
                                      {"direction", kind == RiseSetKind::kRise ? 1 : -1},
                                      {"lat", p.lat},
                                      {"lon", p.lon},
                                      {"elev", p.elev},
                                      {"utc", JapanDaysToUnixMs(day)},
                                      {"depression", (sun ? 0.58555 : 0.585556) + dip},
                                      {"limbAtOneAu", sun ? 0.266994 : 0.0}});
        }
  const QJsonArray answers = Reference(requests);
  ASSERT_EQ(answers.size(), requests.size());

  double worst[2] = {0, 0};  // sun, moon, minutes
  QString worstAt[2];
  int moonEventsCompared = 0, moonCases = 0;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const Place& p = kPlaces[c.place];
    Ephemeris e;
    e.SetObserver(p.lat, p.lon, p.elev);
    e.SetObservationTime(c.day);
    // -1 stands for no event; real day counts of these years are above 43000.
    double ours = -1;
    if (c.sun) {
      e.FindSunRiseSet(c.kind);
      ours = e.state().sunEvents[static_cast<size_t>(c.kind)].dateTime;
    } else {
      e.FindMoonRiseSet(c.kind);
      const MoonRiseSet& m = e.state().moonEvents[static_cast<size_t>(c.kind)];
      // The moon search can return an event after the following midnight, with eventDay one day
      // later. That is no event of this day.
      if (m.found && m.eventDay == c.day) ours = m.dateTime;
    }
    const QJsonValue refUtc = answers[static_cast<qsizetype>(k)].toObject()["utc"];
    double ref = refUtc.isNull() ? -1 : UnixMsToJapanDays(refUtc.toDouble());
    if (ref >= c.day + 1) ref = -1;  // the reference's next event is on a later day
    const QString where = QString("%1 %2 %3 %4")
                              .arg(p.name, c.sun ? "sun" : "moon", c.kind == RiseSetKind::kRise ? "rise" : "set",
                                   FormatSlashDate(c.day));
    const double tolerance = c.sun ? kSunEventTolerance : kMoonEventTolerance;
    if (!c.sun) ++moonCases;
    if (ours < 0 || ref < 0) {
      // Only an event within the tolerance of midnight may fall on the day for one and not the other.
      const double only = ours < 0 ? ref : ours;
      // When neither side has an event, only is -1 and there is nothing to check. A lone event at
      // day + 0.9995 is 0.72 minutes from midnight and passes.
      if (only >= 0) {
        const double minutesToMidnight = std::min(only - c.day, c.day + 1 - only) * 1440;
        EXPECT_LT(minutesToMidnight, tolerance) << where.toStdString() << ": only one side has the event";
      }
      continue;
    }
    const double minutes = std::fabs(ours - ref) * 1440;
    const int b = c.sun ? 0 : 1;
    if (!c.sun) ++moonEventsCompared;
    if (minutes > worst[b]) worst[b] = minutes, worstAt[b] = where;
    EXPECT_LT(minutes, tolerance) << where.toStdString() << ": ours " << FormatIsoDateTime(ours).toStdString()
                                  << ", reference " << FormatIsoDateTime(ref).toStdString();
  }
  // Days without an event on either side pass the loop silently, so this makes sure that enough
  // were really compared: of 192 moon cases, at least 173.
  EXPECT_GT(moonEventsCompared, moonCases * 9 / 10);  // about one day a month has no moonrise or no moonset
  std::printf("events compared: %zu; worst sun %.3f min (%s); worst moon %.3f min (%s)\n", cases.size(), worst[0],
              qPrintable(worstAt[0]), worst[1], qPrintable(worstAt[1]));
}

}  // namespace
}  // namespace tnb
