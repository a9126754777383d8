#pragma once
// The elevation-tile fixtures of the DemStore tests: a data folder with its tile and work folders,
// and the online query against a loopback elevation service (zoom-14 text tiles).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <string>

#include "geo/DemStore.h"
#include "support/ElevationTile.h"
#include "support/LoopbackHttpServer.h"

namespace tnb {

using test::IndexValue;
using test::WgsOfCellCentre;
using test::WgsPoint;
using test::WriteTile;

inline const QString kCode = "533946";  // central Tokyo

class DemStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("01");
    QDir(dir_.path()).mkpath("10");
    tileFolder_ = dir_.path() + "/01/";
    workFolder_ = dir_.path() + "/10/";
  }
  DemStore Store(ServiceSettings services = ServiceSettings::Defaults()) const {
    return DemStore(tileFolder_, workFolder_, services, dir_.path());
  }
  QString TileFile(const QString& code = kCode) const { return tileFolder_ + code + ".bh2"; }

  QTemporaryDir dir_;
  QString tileFolder_, workFolder_;
};

// Web-Mercator tile and pixel of a position at zoom 14, worked out with the C library's
// current rounding (to nearest, halves to even).
struct TilePixel {
  long long tx, ty, px, py;
};
inline TilePixel PixelOf(float lon, float lat) {
  const double scale = 2097152.0;  // 256 · 2^13
  const double x = (static_cast<double>(lon) / 180.0 + 1.0) * scale;
  const double y = (std::atanh(std::sin(85.05112878 * M_PI / 180)) - std::atanh(std::sin(static_cast<double>(lat) * M_PI / 180))) *
                   scale / M_PI;
  const long long tx = static_cast<long long>(x / 256), ty = static_cast<long long>(y / 256);
  return {tx, ty, static_cast<long long>(std::nearbyint((x / 256 - tx) * 256)),
          static_cast<long long>(std::nearbyint((y / 256 - ty) * 256))};
}

// The position at fractional pixel (fx, fy) of the zoom-14 tile (tx, ty).
inline WgsPoint PositionAtPixel(long long tx, long long ty, double fx, double fy) {
  const double scale = 2097152.0;
  const double x = tx * 256.0 + fx, y = ty * 256.0 + fy;
  const double lon = (x / scale - 1.0) * 180.0;
  const double lat = std::asin(std::tanh(std::atanh(std::sin(85.05112878 * M_PI / 180)) - y * M_PI / scale)) * 180 / M_PI;
  return {static_cast<float>(lon), static_cast<float>(lat)};
}

// 256 lines of 256 comma-separated values.
inline std::string TextTile(const std::function<std::string(int line, int col)>& value) {
  std::string text;
  for (int line = 1; line <= 256; ++line) {
    for (int col = 0; col < 256; ++col) {
      if (col) text += ',';
      text += value(line, col);
    }
    text += '\n';
  }
  return text;
}

class OnlineElevationTest : public DemStoreTest {
 protected:
  void SetUp() override {
    DemStoreTest::SetUp();
    services_ = ServiceSettings::Defaults();
    services_.gsiDem = QString::fromStdString(server_.baseUrl()) + "/xyz/dem/{z}/{x}/{y}.txt";
    point_ = WgsOfCellCentre(kCode, 100, 100);
    pixel_ = PixelOf(point_.lon, point_.lat);
    ASSERT_GT(pixel_.px, 0);
    ASSERT_LT(pixel_.px, 255);
    ASSERT_GT(pixel_.py, 1);
    ASSERT_LT(pixel_.py, 256);
    ASSERT_TRUE(WriteTile(TileFile(), IndexValue));  // local answer: 100·20 + 0
  }
  std::string TilePathOnServer() const {
    return "/xyz/dem/14/" + std::to_string(pixel_.tx) + "/" + std::to_string(pixel_.ty) + ".txt";
  }
  DemStore::OnlineResult Query(WgsPoint p, int timeoutMs = 3000) {
    DemStore store = Store(services_);
    store.SetFetchTimeoutMs(timeoutMs);
    const DemStore::OnlineResult r = store.OnlineElevation(p.lon, p.lat);
    EXPECT_FALSE(QFileInfo::exists(store.CacheFile())) << "the download cache must be deleted";
    return r;
  }
  // A tile with `target` at the point's pixel and other values around it.
  std::string TileWithTarget(const std::string& target) const {
    const long long line = std::max(pixel_.py, 1LL), col = pixel_.px;
    return TextTile([&](int l, int c) -> std::string {
      if (l == line && c == col) return target;
      if (l == line) return c < col ? "201.00" : "302.00";
      if (c == col) return l < line ? "403.00" : "504.00";
      return "105.25";
    });
  }

  test::LoopbackHttpServer server_;
  ServiceSettings services_;
  WgsPoint point_{};
  TilePixel pixel_{};
  static constexpr int kLocal = 100 * 20;
};

}  // namespace tnb
