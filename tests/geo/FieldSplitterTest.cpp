// The shared comma-separated field reader.
#include <gtest/gtest.h>

#include "geo/FieldSplitter.h"

namespace tnb {
namespace {

TEST(FieldSplitter, FieldsFlagAndTrimming) {
  struct {
    QString line;
    QStringList fields;
    // An empty or blank field reads as "0". The flag is set only if such a field is followed by a
    // separator, so "a,b," leaves it false although its last field is "0".
    bool flag;
  } cases[] = {
      {"a,,b", {"a", "0", "b"}, true},
      {"a,b,", {"a", "b", "0"}, false},
      {"", {"0"}, false},
      {"   ", {"0"}, false},
      {"abc", {"abc"}, false},
      {",a", {"0", "a"}, true},
      {",,", {"0", "0", "0"}, true},
      {" a ,\tb\t, c \r", {"a", "b", "c"}, false},
      {"富士山,ふじさん,静岡県,3776,35.36,138.73,1", {"富士山", "ふじさん", "静岡県", "3776", "35.36", "138.73", "1"}, false},
      {"x y,\x01z\x7f", {"x y", "z"}, false},  // inner blanks stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const SplitFields f = FieldSplitter(c.line);
    EXPECT_EQ(f.fields, c.fields);
    EXPECT_EQ(f.count(), c.fields.size());
    EXPECT_EQ(f.emptyFlag, c.flag);
  }
}

TEST(FieldSplitter, OtherSeparatorAndOneBasedAccess) {
  const SplitFields f = FieldSplitter("1;2,3; ;4", QLatin1Char(';'));
  // The third field is a single blank and counts as empty, which also sets the flag. The comma is
  // plain text with this separator.
  EXPECT_EQ(f.fields, QStringList({"1", "2,3", "0", "4"}));
  EXPECT_TRUE(f.emptyFlag);
  EXPECT_EQ(f.at(1), "1");
  EXPECT_EQ(f.at(4), "4");
  EXPECT_EQ(f.at(0), "");
  // Positions outside 1 to count() give an empty string, which differs from the "0" of an empty
  // field.
  EXPECT_EQ(f.at(5), "");
}

TEST(FieldSplitter, KeepsFiftyFieldsButTheFlagFollowsTheWholeLine) {
  QStringList parts;
  for (int i = 1; i <= 60; ++i) parts << QString::number(i);
  SplitFields f = FieldSplitter(parts.join(','));
  ASSERT_EQ(f.count(), 50);
  EXPECT_EQ(f.at(50), "50");
  EXPECT_FALSE(f.emptyFlag);
  parts[58] = "";  // field 59, beyond the table, is the last one that ends in a separator
  f = FieldSplitter(parts.join(','));
  EXPECT_EQ(f.count(), 50);
  EXPECT_TRUE(f.emptyFlag);
}

TEST(FieldSplitter, TextAfterASeparatorIsCutTo5000Characters) {
  const QString longField(6000, QLatin1Char('x'));
  const SplitFields f = FieldSplitter("a," + longField + ",b");
  // The cut applies to all the text after the separator, not to one field. Of "xxx…,b" the first
  // 5000 characters are all x, so the second separator and b are lost and only two fields remain.
  ASSERT_EQ(f.count(), 2);
  EXPECT_EQ(f.at(1), "a");
  EXPECT_EQ(f.at(2), QString(5000, QLatin1Char('x')));
  // A first field longer than 5000 characters is kept whole.
  const SplitFields g = FieldSplitter(longField + ",b");
  EXPECT_EQ(g.at(1).size(), 6000);
  EXPECT_EQ(g.at(2), "b");
}

}  // namespace
}  // namespace tnb
