// tnb route, run as a separate process, on a data folder with one elevation tile.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/ElevationTile.h"
#include "support/RunTnb.h"

namespace tnb {
namespace {

TEST(RouteCommand, LegsTotalsAndPace) {
  TNB_SKIP_WITHOUT_TNB();
  QTemporaryDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.filePath("TNB_DATA/01")));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("TNB_DATA/10")));
  // Every cell holds 20 × row + column mod 20: rows further south are higher.
  ASSERT_TRUE(test::WriteTile(dir.filePath("TNB_DATA/01/533805.bh2"), test::IndexValue));
  const test::WgsPoint a = test::WgsOfCellCentre("533805", 25, 100);   //  500 m
  const test::WgsPoint b = test::WgsOfCellCentre("533805", 40, 100);   //  800 m
  const test::WgsPoint c = test::WgsOfCellCentre("533805", 30, 100);   //  600 m
  const auto pos = [](test::WgsPoint p) { return QString("%1,%2").arg(p.lat, 0, 'g', 10).arg(p.lon, 0, 'g', 10); };
  const QStringList args{"route", "--points", pos(a) + ";" + pos(b) + ";" + pos(c), "--data", dir.filePath("TNB_DATA"),
                         "--json"};
  const test::TnbRun run = test::RunTnb(args);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject out = run.json();
  const QJsonArray legs = out["legs"].toArray();
  ASSERT_EQ(legs.size(), 3);
  EXPECT_EQ(legs[0].toObject()["distance_km"].toDouble(), 0);
  EXPECT_EQ(legs[1].toObject()["elevation_m"].toDouble(), 800);
  EXPECT_NEAR(legs[1].toObject()["distance_km"].toDouble(), 15 * 0.0463, 0.01);  // 1.5″ of latitude a row
  EXPECT_EQ(out["ascent_m"].toDouble(), 300);
  EXPECT_EQ(out["descent_m"].toDouble(), -200);
  EXPECT_EQ(out["highest_m"].toDouble(), 800);
  EXPECT_EQ(out["lowest_m"].toDouble(), 500);
  EXPECT_NEAR(out["total_km"].toDouble(), 25 * 0.0463, 0.02);
  EXPECT_EQ(out["course_constant"].toInt(), 6);
  EXPECT_EQ(out["walking_time"].toString(), "1:33");  // 1.4 h vertical + half of 0.29 h level

  EXPECT_EQ(test::RunTnb({"route", "--points", "35.3;138.7", "--data", dir.filePath("TNB_DATA")}).exitCode, 2);
  EXPECT_EQ(test::RunTnb({"route", "--points", "55,10", "--data", dir.filePath("TNB_DATA")}).exitCode, 2);
}

}  // namespace
}  // namespace tnb
