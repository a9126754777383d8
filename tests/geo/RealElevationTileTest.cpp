// The online elevation query on a real elevation text tile of the shared data, served on loopback.
#include <gtest/gtest.h>

#include <QFile>

#include "DemStoreFixture.h"
#include "geo/TextFile.h"
#include "support/SharedData.h"

namespace tnb {
namespace {

TEST_F(OnlineElevationTest, ReadsARealElevationTextTile) {
  TNB_SKIP_WITHOUT_SHARED_DATA("dem/gsi_fixtures/gsi-dem-z8-x229-y94.txt");
  QFile f(test::SharedDataFile("dem/gsi_fixtures/gsi-dem-z8-x229-y94.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray real = f.readAll();
  server_.serve(TilePathOnServer(), real.toStdString());
  const QStringList lines = DecodeText(real).split('\n');
  const QStringList row = lines[std::max(pixel_.py, 1LL) - 1].trimmed().split(',');
  ASSERT_EQ(row.size(), 256);
  const QString expected = row[pixel_.px];
  const DemStore::OnlineResult r = Query(point_);
  if (expected == "e") {
    EXPECT_FALSE(r.fromService);
  } else {
    EXPECT_TRUE(r.fromService);
    EXPECT_EQ(r.elevation, static_cast<int>(std::nearbyint(expected.toDouble())));
  }
}

// ---------------------------------------------------------------------------------------------
// Download helper and settings

}  // namespace
}  // namespace tnb
