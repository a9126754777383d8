#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/AppPaths.h"

using namespace tnb;

TEST(DataFolder, ResolvedBesideTheProgramElseAfterTheProductFolder) {
  struct Case {
    QStringList made;   // folders created under the temporary root
    QString program;    // program folder under the root
    QString expected;   // expected data folder under the root, empty for none
  };
  const Case cases[] = {
      {{"X/Tenbora/bin", "X/Tenbora/TNB_DATA"}, "X/Tenbora/bin/", "X/Tenbora/TNB_DATA/"},
      {{"X/Tenbora/bin/TNB_DATA", "X/Tenbora/TNB_DATA"}, "X/Tenbora/bin/", "X/Tenbora/bin/TNB_DATA/"},
      {{"X/Tenbora/bin"}, "X/Tenbora/bin/", ""},
      {{"X/Tenbora/deep/er/bin", "X/Tenbora/TNB_DATA"}, "X/Tenbora/deep/er/bin/", "X/Tenbora/TNB_DATA/"},
      // the last folder named exactly Tenbora counts: a checkout named Tenbora or Tenbora-src
      {{"X/Tenbora/Tenbora/bin", "X/Tenbora/TNB_DATA"}, "X/Tenbora/Tenbora/bin", ""},
      {{"X/Tenbora/Tenbora/bin", "X/Tenbora/Tenbora/TNB_DATA"}, "X/Tenbora/Tenbora/bin", "X/Tenbora/Tenbora/TNB_DATA/"},
      {{"Tenbora/build/Tenbora/bin", "Tenbora/build/Tenbora/TNB_DATA"}, "Tenbora/build/Tenbora/bin/",
       "Tenbora/build/Tenbora/TNB_DATA/"},
      {{"Tenbora-src/build/Tenbora/bin", "Tenbora-src/build/Tenbora/TNB_DATA"}, "Tenbora-src/build/Tenbora/bin/",
       "Tenbora-src/build/Tenbora/TNB_DATA/"},
      // a folder whose name only begins or ends with the product name is no product folder
      {{"Tenbora-src/bin", "Tenbora-TNB_DATA", "Tenbora-src/TNB_DATA"}, "Tenbora-src/bin/", ""},
      {{"MyTenbora/bin", "MyTenbora/TNB_DATA"}, "MyTenbora/bin/", ""},
      // the name is matched case-sensitively
      {{"X/tenbora/bin", "X/tenbora/TNB_DATA"}, "X/tenbora/bin/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.toStdString());
    QTemporaryDir root;
    for (const QString& m : c.made) ASSERT_TRUE(QDir().mkpath(root.filePath(m)));
    const auto found = FindDataFolder(root.filePath(c.program));
    if (c.expected.isEmpty()) {
      EXPECT_FALSE(found.has_value());
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, root.path() + "/" + c.expected);
    }
  }
}

TEST(DataFolder, TheCandidatesNameEveryFolderLookedAt) {
  EXPECT_EQ(DataFolderCandidates("/a/Tenbora-src/build/Tenbora/bin"),
            (QStringList{"/a/Tenbora-src/build/Tenbora/bin/TNB_DATA/", "/a/Tenbora-src/build/Tenbora/TNB_DATA/"}));
  EXPECT_EQ(DataFolderCandidates("/opt/tools/"), QStringList{"/opt/tools/TNB_DATA/"});
  // A program in the product folder itself has one place to look.
  EXPECT_EQ(DataFolderCandidates("/opt/Tenbora/"), QStringList{"/opt/Tenbora/TNB_DATA/"});
}

TEST(DataFolder, PathsAreConcatenatedAndTheUserFolderLiesInTheProgramFolder) {
  const AppPaths p = AppPaths::ForDataFolder("/opt/Tenbora/TNB_DATA", "/opt/Tenbora/bin");
  EXPECT_EQ(p.startPosition, "/opt/Tenbora/TNB_DATA/10/1.03");
  EXPECT_EQ(p.lensPicture, "/opt/Tenbora/TNB_DATA/10/12.10");
  EXPECT_EQ(p.workFolder, "/opt/Tenbora/TNB_DATA/10/");
  EXPECT_EQ(p.nationalSummits, "/opt/Tenbora/TNB_DATA/03/1308.033");
  EXPECT_EQ(p.userDataFolder, QString::fromUtf8("/opt/Tenbora/bin/マイデータ/"));
}
