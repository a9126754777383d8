// Mesh codes, datum shift, sight lines, destination points, screen bearings and the Japan bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geo/GeoPos.h"
#include "geo/Numeric.h"

namespace tnb {
namespace {

struct MeshCase {
  double lat, lon;
  const char* first;
  const char* second;
};

TEST(MeshCode, SingleAndDoublePrecisionRulesGiveTheCodesOfKnownPlaces) {
  const MeshCase cases[] = {
      {35.36336, 138.729614, "5338", "533805"},  // P 53, u 38, q 0, v 5
      {35.6812, 139.7671, "5339", "533946"},     // P 53, u 39, q 4, v 6
      {43.0621, 141.3544, "6441", "644142"},     // Sapporo: P 64, u 41
      {26.2124, 127.6809, "3927", "392725"},     // Naha: P 39, u 27
      {35.0, 139.0, "5239", "523940"},           // on the lines: the cell to the north-east
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    const MeshCode code = MeshCodeOf(static_cast<float>(c.lon), static_cast<float>(c.lat));
    EXPECT_EQ(code.first, QString(c.first));
    EXPECT_EQ(code.second, QString(c.second));
    EXPECT_EQ(SecondMeshCodeOfPoint(c.lon, c.lat), QString(c.second));
  }
}

TEST(MeshCode, SinglePrecisionInputMovesAPointJustNorthOfACellLineIntoTheCellBelow) {
  // 106/3 = 35.3333… is the line between P 52 and P 53. In double the point lies on the
  // northern side; as a single it rounds to 35.33333206, just south of the line.
  const double lat = 106.0 / 3.0 + 1e-9;
  EXPECT_EQ(SecondMeshCodeOfPoint(138.5, lat), QString("533804"));
  const MeshCode code = MeshCodeOf(138.5f, static_cast<float>(lat));
  EXPECT_EQ(code.first, QString("5238"));
  EXPECT_EQ(code.second, QString("523874"));
}

TEST(MeshCode, OriginIsTheSouthWestCornerOfTheCell) {
  struct {
    const char* code;
    double lat, lon;
  } cases[] = {
      {"533805", 106.0 / 3.0, 138.625},
      {"533946", 106.0 / 3.0 + 4 * 5.0 / 60.0, 139.75},
      {"392725", 26.0 + 2 * 5.0 / 60.0, 127.625},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const GeoPos o = MeshOrigin(c.code);
    EXPECT_NEAR(o.lat, c.lat, 1e-12);
    EXPECT_NEAR(o.lon, c.lon, 1e-12);
  }
  EXPECT_NEAR(MeshOrigin("533805").lat, 35.333333333, 1e-9);
  EXPECT_NEAR(MeshOrigin("533946").lat, 35.666666667, 1e-9);
  // Every point of a cell maps back to that cell's code.
  const GeoPos o = MeshOrigin("533946");
  for (double fy : {0.01, 0.5, 0.99})
    for (double fx : {0.01, 0.5, 0.99})
      EXPECT_EQ(SecondMeshCodeOfPoint(o.lon + fx * 0.125, o.lat + fy * 5.0 / 60.0), QString("533946"));
}

TEST(DatumShift, TokyoToWgs84MatchesTheThreeParameterShiftNearTokyo) {
  // Expected values worked out separately (Bessel → ECEF, + (−148, 508, 680) m, one GRS80 step).
  const DatumShiftResult s = ShiftToMapDatum(35.68, 139.77);
  EXPECT_NEAR(s.pos.lat, 35.68322784737121, 1e-10);
  EXPECT_NEAR(s.pos.lon, 139.76677155676157, 1e-10);
  EXPECT_NEAR(s.dLat, 0.003227847371, 1e-10);
  EXPECT_NEAR(s.dLon, -0.003228443238, 1e-10);
  // The same shift written with atan2 and the horizontal distance √(X² + Y²).
  const double a = 6377397.155, f = 1 / 299.152813, e2 = 2 * f - f * f;
  const double g = 1 / 298.257222101, e2g = 2 * g - g * g;
  const double phi = 35.68 * kDegToRad, lam = 139.77 * kDegToRad;
  const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  const double x = n * std::cos(phi) * std::cos(lam) - 148, y = n * std::cos(phi) * std::sin(lam) + 508;
  const double z = n * (1 - e2) * std::sin(phi) + 680;
  EXPECT_NEAR(s.pos.lon, std::atan2(y, x) / kDegToRad, 1e-10);
  EXPECT_NEAR(s.pos.lat, std::atan2(z / (1 - e2g), std::hypot(x, y)) / kDegToRad, 1e-10);
}

TEST(DatumShift, WgsToTokyoUndoesTheShiftAndTheSecondPointVariantUsesTheFirstPointsShift) {
  for (const GeoPos p : {GeoPos{35.36336, 138.729614}, GeoPos{43.06, 141.35}, GeoPos{26.21, 127.68}}) {
    const GeoPos tokyo = ShiftToDataDatum(p.lat, p.lon);
    const DatumShiftResult back = ShiftToMapDatum(tokyo.lat, tokyo.lon);
    // One step without iteration: back within a few centimetres.
    EXPECT_NEAR(back.pos.lat, p.lat, 5e-7);
    EXPECT_NEAR(back.pos.lon, p.lon, 5e-7);
    // The shift is evaluated at the WGS84 point itself.
    const DatumShiftResult atSelf = ShiftToMapDatum(p.lat, p.lon);
    EXPECT_DOUBLE_EQ(tokyo.lat, p.lat - atSelf.dLat);
    EXPECT_DOUBLE_EQ(tokyo.lon, p.lon - atSelf.dLon);
  }
  const GeoPos first{35.0, 138.0}, second{36.0, 139.5};
  const DatumShiftResult s = ShiftToMapDatum(first.lat, first.lon);
  const GeoPos moved = ShiftToDataDatumAt(first, second);
  EXPECT_DOUBLE_EQ(moved.lat, second.lat - s.dLat);
  EXPECT_DOUBLE_EQ(moved.lon, second.lon - s.dLon);
  EXPECT_NE(moved.lat, ShiftToDataDatum(second.lat, second.lon).lat);
}

TEST(SightLine, AzimuthStraightNorthSouthAndAlmostEast) {
  EXPECT_EQ(SightLine(35, 139, 0, 36, 139, 0).azimuth, 0.0f);
  EXPECT_EQ(SightLine(35, 139, 0, 34, 139, 0).azimuth, 180.0f);
  EXPECT_EQ(SightLine(35, 139, 0, 35, 139, 0).azimuth, 0.0f);  // same place
  const float east = SightLine(35, 139, 0, 35, 140, 0).azimuth;
  EXPECT_NE(east, 90.0f);
  EXPECT_NEAR(east, 89.7132069, 1e-4);  // great-circle initial bearing
  EXPECT_NEAR(SightLine(35, 139, 0, 35, 138, 0).azimuth, 270.2867931, 1e-4);
  const float nnw = SightLine(35, 139, 0, 36, 138.999f, 0).azimuth;
  EXPECT_GE(nnw, 359.0f);
  EXPECT_LT(nnw, 360.0f);
}

TEST(SightLine, CurvatureDropOf100KmIs786MetresAndTheAngleMinus0450) {
  const float dLat = static_cast<float>(100.0 / (60 * 1.852));
  const Sight s = SightLine(35, 139, 0, 35 + dLat, 139, 0);
  EXPECT_NEAR(s.distance, 100.0, 1e-3);
  EXPECT_NEAR(s.elevAngle, -0.4503, 5e-4);
  // A target raised by exactly the drop lies on the horizontal.
  EXPECT_NEAR(SightLine(35, 139, 0, 35 + dLat, 139, 785.97f).elevAngle, 0.0, 2e-5);
  // Eye and target height enter with opposite signs.
  EXPECT_NEAR(SightLine(35, 139, 1000, 35 + dLat, 139, 1000).elevAngle, -0.4503, 5e-4);
}

TEST(SightLine, DistanceIsArcMinutesInNauticalMilesAndCloseTargetsGetMinus60) {
  const Sight same = SightLine(35, 139, 100, 35, 139, 3000);
  EXPECT_EQ(same.distance, 0.0f);
  EXPECT_EQ(same.elevAngle, -60.0f);
  // 1° of latitude is 60 nautical miles.
  EXPECT_NEAR(SightLine(35, 139, 0, 36, 139, 0).distance, 111.12, 1e-3);
  // 0.09 km away: −60; 0.2 km away: a real angle.
  const float near = static_cast<float>(0.09 / 111.12), far = static_cast<float>(0.2 / 111.12);
  EXPECT_EQ(SightLine(35, 139, 0, 35 + near, 139, 500).elevAngle, -60.0f);
  EXPECT_GT(SightLine(35, 139, 0, 35 + far, 139, 500).elevAngle, 60.0f);
  // Neighbouring single-precision positions never give a NaN distance.
  const float lat = 35.3633f, lon = 138.7296f;
  const Sight tiny = SightLine(lat, lon, 0, std::nextafter(lat, 40.0f), lon, 0);
  EXPECT_FALSE(std::isnan(tiny.distance));
  EXPECT_EQ(tiny.elevAngle, -60.0f);
}

TEST(DestinationPoint, MovesAlongTheBearingAndIgnoresZeroDistance) {
  const GeoPos north = DestinationPoint(0, 111.12f, 139, 35);
  EXPECT_NEAR(north.lat, 36.0, 1e-5);
  EXPECT_NEAR(north.lon, 139.0, 1e-5);
  const GeoPos east = DestinationPoint(90, 111.12f, 139, 60);  // cos 60° = 0.5
  EXPECT_NEAR(east.lat, 60.0, 1e-5);
  EXPECT_NEAR(east.lon, 141.0, 1e-4);
  const GeoPos south = DestinationPoint(180, 55.56f, 139, 35);
  EXPECT_NEAR(south.lat, 34.5, 1e-5);
  for (float d : {0.0f, -5.0f}) {
    const GeoPos same = DestinationPoint(45, d, 139.25f, 35.5f);
    EXPECT_EQ(same.lat, 35.5);
    EXPECT_EQ(same.lon, 139.25);
  }
}

TEST(ScreenBearing, CompassBearingOfScreenVectors) {
  struct {
    double down, right, bearing;
  } cases[] = {
      {-1, 0, 0}, {1, 0, 180}, {0, 1, 90}, {0, -1, 270}, {0, 0, 0},
      {-1, 1, 45}, {1, 1, 135}, {1, -1, 225}, {-1, -1, 315}, {-1, -0.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "down " << c.down << " right " << c.right);
    const double b = ScreenBearing(c.down, c.right);
    EXPECT_NEAR(b, c.bearing, 1e-12);
    EXPECT_FALSE(std::signbit(b));
  }
}

TEST(CheckInJapan, BoundsAreInclusive) {
  struct {
    double lat, lon;
    int outside;
  } cases[] = {
      {35, 139, 0},     {10, 120, 0},       {46, 149, 0},      {9.999, 130, 100},
      {46.001, 140, 100}, {35, 119.999, 100}, {35, 149.001, 100}, {-35, 139, 100},
      {std::numeric_limits<double>::quiet_NaN(), 139, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckInJapan(c.lat, c.lon), c.outside) << c.lat << " " << c.lon;
}

TEST(Numeric, RoundHalfEvenAndGeneralFormat) {
  struct {
    double x;
    long long r;
  } rounds[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.7, -8}};
  for (const auto& c : rounds) EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
  EXPECT_EQ(TruncToInt(-2.7), -2);

  struct {
    double x;
    const char* text;
  } texts[] = {
      {static_cast<double>(35.12345f), "35.1234512329102"},
      {138.729614, "138.729614"},
      {0.5, "0.5"},
      {100, "100"},
      {-2.25, "-2.25"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {1e-5, "1E-5"},
      {-1.5e-7, "-1.5E-7"},
      {1e20, "1E20"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.0, "0"},
      {-0.0, "0"},
  };
  for (const auto& c : texts) EXPECT_EQ(FormatGeneral(c.x), QString(c.text)) << c.text;
}

}  // namespace
}  // namespace tnb
