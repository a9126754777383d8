#pragma once
// A data folder built by the importers from the shared real data (the SRTM tile N35E138 and the
// summit list), once per test suite, and an independent great-circle helper to check geometry
// against. Suites deriving from ImportedRealData skip with a message where that data or tnb is
// absent.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>

#include "support/RunTnb.h"
#include "support/SharedData.h"

namespace tnb::test {

// Initial great-circle bearing and central angle in degrees from unit vectors (not the routines
// under test).
struct IndependentCircle {
  double azimuth, angleDeg;
};
inline IndependentCircle IndependentGreatCircle(double lat1, double lon1, double lat2, double lon2) {
  const double d2r = std::acos(-1.0) / 180;
  auto vec = [&](double la, double lo) {
    return std::array<double, 3>{std::cos(la * d2r) * std::cos(lo * d2r), std::cos(la * d2r) * std::sin(lo * d2r),
                                 std::sin(la * d2r)};
  };
  const auto a = vec(lat1, lon1), b = vec(lat2, lon2);
  const std::array<double, 3> north{-std::sin(lat1 * d2r) * std::cos(lon1 * d2r),
                                    -std::sin(lat1 * d2r) * std::sin(lon1 * d2r), std::cos(lat1 * d2r)};
  const std::array<double, 3> east{-std::sin(lon1 * d2r), std::cos(lon1 * d2r), 0};
  double az = std::atan2(b[0] * east[0] + b[1] * east[1] + b[2] * east[2],
                         b[0] * north[0] + b[1] * north[1] + b[2] * north[2]) / d2r;
  if (az < 0) az += 360;
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return {az, std::acos(std::min(1.0, dot)) / d2r};
}

class ImportedRealData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skip = SharedDataMissing({"dem/N35E138.hgt", "mountains/summits_wgs84.csv"});
    if (skip.isEmpty() && !TnbIsBuilt()) skip = "tnb is not built at " + TnbPath();
    if (!skip.isEmpty()) return;
    dir = new QTemporaryDir;
    const QString out = dir->path() + "/";
    auto run = [](const QStringList& args) { return RunTnb(args).exitCode == 0; };
    ok = run({"data", "import-dem", "--out", out, SharedDataFile("dem/N35E138.hgt")}) &&
         run({"data", "import-summits", "--out", out, SharedDataFile("mountains/summits_wgs84.csv")});
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  void SetUp() override {
    if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
    ASSERT_TRUE(ok) << "the importers failed";
  }
  inline static QString skip;
  inline static bool ok = false;
  inline static QTemporaryDir* dir = nullptr;
};

}  // namespace tnb::test
