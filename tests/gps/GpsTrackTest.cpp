// The values derived from a track (extent, fitting zoom, distance, ascent, descent), on tracks
// written here and on the real tracks of the shared data (checked against an independent reading).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "gps/GpsTrack.h"
#include "gps/GpxReader.h"

namespace tnb {
namespace {

// Checks the figures computed from a track, first on short tracks whose results can be worked out
// by hand, then on real GPX files. Point() builds the hand-made points, with an elevation set and
// times in days. For the real files a regular expression and HaversineKm form a second route from
// the same bytes to distance, ascent and descent, which is compared with what LoadGpxFile and
// ComputeTrackTotals give. The tolerances allow for the two routes rounding differently.
TrackPoint Point(float lat, float lon, float ele, double time = 0) {
  TrackPoint p;
  p.lat = lat;
  p.lon = lon;
  p.elevation = ele;
  p.hasElevation = true;
  p.time = time;
  return p;
}

// Great-circle distance on the sphere whose arc-minute is one nautical mile.
double HaversineKm(double lat1, double lon1, double lat2, double lon2) {
  // The radius comes to about 6366.7 km, so one degree along a meridian is 111.12 km.
  const double r = 60 * 1.852 * 180 / M_PI;
  const double rad = M_PI / 180;
  // The half-angle sine form stays accurate for the short steps between track points, where the
  // arc cosine of a value near 1 would lose digits.
  const double a = std::pow(std::sin((lat2 - lat1) * rad / 2), 2) +
                   std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin((lon2 - lon1) * rad / 2), 2);
  return 2 * r * std::asin(std::sqrt(a));
}

TEST(TrackBounds, ExtentCentreTimesAndZoom) {
  GpsTrack track;
  // The largest latitude and longitude are in the middle point, so taking the extent from the
  // first and last points would fail.
  track.points = {Point(35.0f, 138.0f, 0, 100.25), Point(35.2f, 138.5f, 0, 100.5), Point(35.1f, 138.1f, 0, 100.75)};
  const TrackBounds b = ComputeTrackBounds(track, 800, 600);
  EXPECT_FLOAT_EQ(b.minLat, 35.0f);
  EXPECT_FLOAT_EQ(b.maxLat, 35.2f);
  EXPECT_FLOAT_EQ(b.minLon, 138.0f);
  EXPECT_FLOAT_EQ(b.maxLon, 138.5f);
  EXPECT_FLOAT_EQ(b.centreLat, 35.1f);
  // The centre is halfway between the extremes; the mean of the three longitudes would be about
  // 138.2.
  EXPECT_FLOAT_EQ(b.centreLon, 138.25f);
  // Japan time is nine hours ahead, 0.375 of a day: 100.25 becomes 100.625.
  EXPECT_DOUBLE_EQ(b.startJst, 100.625);
  EXPECT_DOUBLE_EQ(b.endJst, 101.125);
  // a = 800 / 0.5 · cos 35.1° ≈ 1309; b = 600 / 0.2 = 3000; log2 1309 ≈ 10.35 → 10.
  EXPECT_EQ(b.zoom, 10);
}

TEST(TrackBounds, TracksWithoutExtentUseZoom17) {
  GpsTrack one;
  one.points = {Point(35.0f, 138.0f, 0)};
  EXPECT_EQ(ComputeTrackBounds(one, 800, 600).zoom, 17);
  GpsTrack meridian;
  // A zero width alone is enough for 17, although the height of 0.1° by itself would give 600 /
  // 0.1 = 6000, about zoom 12.
  meridian.points = {Point(35.0f, 138.0f, 0), Point(35.1f, 138.0f, 0)};
  EXPECT_EQ(ComputeTrackBounds(meridian, 800, 600).zoom, 17);
  GpsTrack tiny;  // a few metres: the rule gives more than 18, which becomes 17
  // Floats near 138 are about 0.000015° apart, so the second longitude is one step higher and the
  // extent is small but not zero.
  tiny.points = {Point(35.0f, 138.0f, 0), Point(35.00001f, 138.00001f, 0)};
  EXPECT_EQ(ComputeTrackBounds(tiny, 800, 600).zoom, 17);
  const TrackBounds empty = ComputeTrackBounds(GpsTrack{}, 800, 600);
  EXPECT_EQ(empty.zoom, 17);
  // An empty track leaves the minimum above the maximum, so its bounds must not be used as an
  // area.
  EXPECT_GT(empty.minLat, empty.maxLat);
}

TEST(TrackTotals, DistanceAscentAndDescent) {
  GpsTrack track;
  // Its elevation of 0 must not be used: counting it would add 1100 m of descent and 1050 m of
  // ascent.
  TrackPoint noEle = Point(35.02f, 138.0f, 0);
  noEle.hasElevation = false;
  track.points = {Point(35.0f, 138.0f, 1000), Point(35.01f, 138.0f, 1100), noEle, Point(35.03f, 138.0f, 1050),
                  Point(35.03f, 138.01f, 1200)};
  const TrackTotals t = ComputeTrackTotals(track);
  // The point without elevation still counts for distance, giving three legs of 0.01° north and
  // one east, about 4.24 km together.
  EXPECT_NEAR(t.distanceKm, 3 * HaversineKm(35, 138, 35.01, 138) + HaversineKm(35.03, 138, 35.03, 138.01), 1e-3);
  EXPECT_NEAR(t.ascentM, 100 + 150, 1e-6);  // the point without elevation is passed over
  EXPECT_NEAR(t.descentM, 50, 1e-6);
  EXPECT_EQ(ComputeTrackTotals(GpsTrack{}).distanceKm, 0);
}

// The real tracks, read a second way: every trkpt's numbers by a regular expression.
TEST(RealTracks, AgreeWithAnIndependentReading) {
  // The environment variable takes precedence; the path set at build time is used when it is
  // empty.
  QString shared = qEnvironmentVariable("TNB_SHARED_DATA");
#ifdef TNB_SHARED_DATA_BUILT
  if (shared.isEmpty()) shared = QStringLiteral(TNB_SHARED_DATA_BUILT);
#endif
  const QDir dir(shared + "/gpx");
  const QStringList files = dir.entryList({"*.gpx"}, QDir::Files);
  if (files.isEmpty()) GTEST_SKIP() << "no GPX files in " << dir.path().toStdString() << " (set TNB_SHARED_DATA)";
  // The pattern accepts one exact spelling of a point. A point written differently would be missed
  // here and show up as a different count below. The re delimiter is needed because the pattern
  // itself contains a bracket followed by a quote.
  const QRegularExpression trkpt(
      R"re(<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)"><ele>([-0-9.]+)</ele><time>[^<]+</time></trkpt>)re");
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    double distance = 0, ascent = 0, descent = 0;
    double lastLat = 0, lastLon = 0, lastEle = 0;
    int n = 0;
    for (auto it = trkpt.globalMatch(text); it.hasNext(); ++n) {
      const auto m = it.next();
      const double lat = m.captured(1).toDouble(), lon = m.captured(2).toDouble(), ele = m.captured(3).toDouble();
      // The first point has no predecessor, so it starts the sums without adding a leg.
      if (n > 0) {
        distance += HaversineKm(lastLat, lastLon, lat, lon);
        (ele > lastEle ? ascent : descent) += std::fabs(ele - lastEle);
      }
      lastLat = lat, lastLon = lon, lastEle = ele;
    }
    // At least two points are needed, or the comparisons below would be between zeros.
    ASSERT_GT(n, 1);

    const GpxLoadResult load = LoadGpxFile(dir.filePath(name));
    EXPECT_TRUE(load.message.isEmpty()) << load.message.toStdString();
    EXPECT_TRUE(load.read.complete);
    EXPECT_FALSE(load.read.outsideJapan);
    EXPECT_EQ(load.read.track.count(), n);
    EXPECT_GE(load.read.track.segments, 1);
    const TrackTotals t = ComputeTrackTotals(load.read.track);
    // The fixed 10 m keeps short tracks from getting a tolerance near zero; a 20 km track may
    // differ by 0.05 km.
    EXPECT_NEAR(t.distanceKm, distance, 0.002 * distance + 0.01);
    EXPECT_NEAR(t.ascentM, ascent, 0.001 * ascent + 1);
    EXPECT_NEAR(t.descentM, descent, 0.001 * descent + 1);
    // Equal times are accepted; a step back in time is not.
    for (int i = 1; i < load.read.track.count(); ++i)
      EXPECT_GE(load.read.track.points[i].time, load.read.track.points[i - 1].time);
  }
}

}  // namespace
}  // namespace tnb
