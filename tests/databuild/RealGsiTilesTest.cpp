// The real GSI elevation tiles of the shared data (the same tile as text and as PNG) decode alike.
#include <gtest/gtest.h>

#include <cmath>

#include "databuild/GsiTileSource.h"
#include "support/SharedData.h"
#include "support/TestFolder.h"

using namespace tnb;
using namespace tnb::databuild;

TEST(GsiTileDecode, RealFixturesDecodeAlike) {
  TNB_SKIP_WITHOUT_SHARED_DATA("dem/gsi_fixtures/gsi-dem-z8-x229-y94.txt", "dem/gsi_fixtures/gsi-dem-z8-x229-y94.png");
  const QString dir = test::SharedDataFile("dem/gsi_fixtures/");
  const auto text = DecodeGsiTile(test::ReadAll(dir + "gsi-dem-z8-x229-y94.txt"), "txt");
  const auto png = DecodeGsiTile(test::ReadAll(dir + "gsi-dem-z8-x229-y94.png"), "png");
  int both = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(std::isnan(text[i]), std::isnan(png[i])) << i;
    if (!std::isnan(text[i])) {
      ASSERT_NEAR(text[i], png[i], 0.011) << i;
      ++both;
    }
  }
  EXPECT_GT(both, 1000);
}
