// The elevation of a route point against a loopback elevation-tile service and a local tile.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "routeplanner/RouteElevation.h"
#include "support/ElevationTile.h"
#include "support/LoopbackHttpServer.h"

namespace tnb {
namespace {

// A text tile whose every value is the given text.
std::string UniformTile(const std::string& value) {
  std::string line;
  for (int i = 0; i < 256; ++i) line += (i ? "," : "") + value;
  std::string tile;
  for (int j = 0; j < 256; ++j) tile += line + "\n";
  return tile;
}

class RouteElevationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("01")));
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("20")));
    ServiceSettings services = ServiceSettings::Defaults();
    services.gsiDem = QString::fromStdString(server_.baseUrl()) + "/xyz/dem/{z}/{x}/{y}.txt";
    store_ = std::make_unique<DemStore>(dir_.filePath("01/"), dir_.filePath("20/"), services);
    store_->SetFetchTimeoutMs(3000);
    // A local tile where the point's grid cell holds 2000 m.
    ASSERT_TRUE(test::WriteTile(dir_.filePath("01/533805.bh2"), test::IndexValue));
    point_ = test::WgsOfCellCentre("533805", 100, 100);
  }
  // The tile path the first query asked for.
  std::string AskedPath() {
    const auto asked = server_.requests();
    return asked.empty() ? std::string() : asked.front();
  }

  QTemporaryDir dir_;
  test::LoopbackHttpServer server_;
  std::unique_ptr<DemStore> store_;
  test::WgsPoint point_{};
};

TEST_F(RouteElevationTest, NoTileArrivedGivesZero) {
  EXPECT_EQ(RouteElevation(*store_, point_.lat, point_.lon), 0);
  EXPECT_EQ(AskedPath().rfind("/xyz/dem/14/", 0), 0u) << AskedPath();
  EXPECT_FALSE(QFileInfo::exists(store_->CacheFile()));
}

TEST_F(RouteElevationTest, OnlineValueIsRounded) {
  RouteElevation(*store_, point_.lat, point_.lon);
  server_.serve(AskedPath(), UniformTile("1234.6"));
  EXPECT_EQ(RouteElevation(*store_, point_.lat, point_.lon), 1235);
  EXPECT_FALSE(QFileInfo::exists(store_->CacheFile()));
}

TEST_F(RouteElevationTest, SeaMarkFallsBackToTheLocalTile) {
  RouteElevation(*store_, point_.lat, point_.lon);
  server_.serve(AskedPath(), UniformTile("e"));
  EXPECT_EQ(RouteElevation(*store_, point_.lat, point_.lon), 2000);
  // Without a local tile (−1999) the point gets 0.
  ASSERT_TRUE(QFile::remove(dir_.filePath("01/533805.bh2")));
  EXPECT_EQ(RouteElevation(*store_, point_.lat, point_.lon), 0);
}

}  // namespace
}  // namespace tnb
