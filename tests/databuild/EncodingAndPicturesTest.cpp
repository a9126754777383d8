// Tile value encoding, the pictures and icons of the work folder, the declination lines.
#include <QImage>
#include <QSet>
#include <map>
#include <gtest/gtest.h>

#include "databuild/DeclinationTable.h"
#include "databuild/MapIcons.h"
#include "databuild/Pictures.h"
#include "databuild/TileWriter.h"
#include "geo/DemStore.h"
#include "photos/MagneticDeclination.h"

using namespace tnb;
using namespace tnb::databuild;

TEST(TileEncoding, EveryEncodableElevationAndDigitRoundTrips) {
  // −1500 … 4775 m with every digit; 4776 m with digits 0–7 (a 16-bit value ends at 32767).
  for (int e = -1500; e <= 4776; ++e)
    for (int d = 0; d <= (e == 4776 ? 7 : 9); ++d) {
      const DecodedPost p = DecodePost(EncodeClamped(e, d));
      ASSERT_EQ(p.elevation, e) << "digit " << d;
      ASSERT_EQ(p.digit, d) << "elevation " << e;
    }
}

TEST(TileEncoding, OutOfRangeElevationsClampAndFractionsRound) {
  // Values below −30000 would decode to a negative digit, and 4776 m with digit 8 or 9 would
  // overflow 16 bits: both are clamped to the nearest value that decodes correctly.
  struct Case {
    double in;
    int digit, elevation;
  } cases[] = {{-5000, 9, -1500}, {-1776, 0, -1500}, {9000, 0, 4776}, {4776, 9, 4775}, {4776, 7, 4776},
               {3775.6, 5, 3776}, {-0.4, 9, 0}, {-1.6, 9, -2}, {12.5, 8, 13},
               // Far beyond any integer: clamped before rounding, not overflowed to 0 m.
               {1e30, 0, 4776}, {-1e30, 9, -1500}, {3.4e38, 4, 4776}, {1e300, 9, 4775}};
  for (const auto& c : cases) {
    const DecodedPost p = DecodePost(EncodeClamped(c.in, c.digit));
    EXPECT_EQ(p.elevation, c.elevation) << c.in;
    EXPECT_EQ(p.digit, c.digit) << c.in;
  }
}

TEST(TileEncoding, FileIsLittleEndianRowsOf202NorthFirst) {
  TileValues t;
  t.at(0, 0) = EncodePost(3776, 0);    // 22760 = 0x58E8
  t.at(0, 1) = EncodePost(-1, 7);      // -15003
  t.at(1, 0) = EncodePost(100, 4);
  t.at(201, 201) = EncodePost(4776, 7);
  const QByteArray b = t.bytes();
  ASSERT_EQ(b.size(), 202 * 202 * 2);
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 0xE8);
  EXPECT_EQ(static_cast<uint8_t>(b[1]), 0x58);
  const auto value = [&](int index) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[2 * index]) | (static_cast<uint8_t>(b[2 * index + 1]) << 8));
  };
  EXPECT_EQ(value(1), -15003);
  EXPECT_EQ(DecodePost(value(202)).elevation, 100);
  EXPECT_EQ(DecodePost(value(202)).digit, 4);
  EXPECT_EQ(DecodePost(value(202 * 202 - 1)).elevation, 4776);
}

TEST(TileGeometry, PostsAreWhereTheRenderersPlaceTheValues) {
  // Row k, column c of a tile is drawn at the south-west corner of its cell: the renderers' row k
  // lies (995 − 5k) / 12000° north of the mesh's southern edge, column c c × 2.25″ east of its western edge.
  const GeoPos o = SecondLevelOrigin(53, 38, 0, 5);
  EXPECT_EQ(SecondLevelCode(53, 38, 0, 5), QStringLiteral("533805"));
  EXPECT_NEAR(o.lat, 35.0 + 20.0 / 60.0, 1e-12);
  EXPECT_NEAR(o.lon, 138.625, 1e-12);
  for (auto [k, c] : {std::pair{0, 0}, {0, 200}, {199, 0}, {200, 200}, {57, 133}}) {
    const GeoPos p = PostPosition(o, k, c);
    EXPECT_NEAR(p.lat, o.lat + (995 - 5 * k) / 12000.0, 1e-12) << "row " << k;
    EXPECT_NEAR(p.lon, o.lon + c * 2.25 / 3600.0, 1e-12) << "column " << c;
  }
  // Row 199 is the mesh's southernmost row: its posts lie on the southern edge.
  EXPECT_NEAR(PostPosition(o, 199, 0).lat, o.lat, 1e-12);
}

namespace {

// Mean brightness (0–255) of a rectangle.
double MeanBrightness(const QImage& img, const QRect& r) {
  double sum = 0;
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      sum += qGray(img.pixel(x, y));
      ++n;
    }
  return sum / n;
}

}  // namespace

TEST(MoonSheet, CellsShowTheLitFractionOnTheRightSide) {
  // Read back through JPEG, as the program does.
  QImage sheet;
  ASSERT_TRUE(sheet.loadFromData(EncodeJpeg(MoonSheet()), "JPEG"));
  ASSERT_GE(sheet.width(), MoonCell(7).right() + 1);
  ASSERT_GE(sheet.height(), MoonCell(30).bottom() + 1);
  const double full = MeanBrightness(sheet, MoonCell(15));
  const double fresh = MeanBrightness(sheet, MoonCell(0));
  EXPECT_GT(full, 140) << "age 15 is mostly lit";
  EXPECT_LT(fresh, 40) << "age 0 is dark";
  // Lit area grows to the full moon and shrinks after it.
  EXPECT_LT(MeanBrightness(sheet, MoonCell(3)), MeanBrightness(sheet, MoonCell(7)));
  EXPECT_LT(MeanBrightness(sheet, MoonCell(7)), MeanBrightness(sheet, MoonCell(11)));
  EXPECT_GT(MeanBrightness(sheet, MoonCell(19)), MeanBrightness(sheet, MoonCell(26)));
  // Waxing (age 7, first quarter): the right half is lit; waning (age 22): the left half.
  for (int age : {7, 22}) {
    const QRect c = MoonCell(age);
    const QRect left(c.left(), c.top(), 29, 59), right(c.left() + 30, c.top(), 29, 59);
    if (age == 7)
      EXPECT_GT(MeanBrightness(sheet, right), MeanBrightness(sheet, left) + 60) << age;
    else
      EXPECT_GT(MeanBrightness(sheet, left), MeanBrightness(sheet, right) + 60) << age;
  }
  EXPECT_NEAR(MoonLitFraction(0), 0.0, 1e-9);
  EXPECT_NEAR(MoonLitFraction(29.530589 / 2), 1.0, 1e-9);
}

TEST(Pictures, SizesAndSkyBrighteningTowardsTheHorizon) {
  const QImage sky = SkyPicture();
  EXPECT_GE(sky.width(), 2250);
  EXPECT_GE(sky.height(), 700);
  // The bottom rows (the horizon) are paler than the top rows.
  EXPECT_GT(MeanBrightness(sky, QRect(0, sky.height() - 20, sky.width(), 20)),
            MeanBrightness(sky, QRect(0, 0, sky.width(), 20)) + 50);
  const QImage lens = LensPicture();
  EXPECT_EQ(lens.width(), 106);
  EXPECT_EQ(lens.height(), 32);
  // The zoom control shows 22 to 90 pixels: the lens must be drawn inside them.
  EXPECT_LT(MeanBrightness(lens, QRect(0, 0, 22, 32)), 200);
  EXPECT_LT(MeanBrightness(lens, QRect(22, 0, 68, 32)), 230);
}

TEST(Pictures, SameBytesOnEveryRun) {
  EXPECT_EQ(EncodeJpeg(SkyPicture()), EncodeJpeg(SkyPicture()));
  EXPECT_EQ(EncodeJpeg(MoonSheet()), EncodeJpeg(MoonSheet()));
  const auto a = AllMapIcons(), b = AllMapIcons();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(EncodePng(a[i].image), EncodePng(b[i].image)) << a[i].fileName.toStdString();
}

TEST(MapIcons, SizesOfTheMapPageAndKmlIcons) {
  std::map<QString, QSize> expected = {
      {"icon46.png", {32, 32}}, {"redicon.png", {32, 49}}, {"100mzn.png", {33, 45}}, {"200mzn.png", {33, 45}},
      {"300mzn.png", {33, 45}}, {"1003zan.png", {26, 35}}, {"LMK_icon.png", {32, 50}}, {"mt100.png", {32, 32}},
      {"mt200.png", {32, 32}},  {"mt300.png", {32, 32}},   {"mt1003.png", {32, 32}}, {"mt0.png", {32, 32}},
      {"LDG.png", {32, 32}},    {"ta.png", {32, 32}}};
  for (int d = 0; d < 360; d += 10) expected[QStringLiteral("ar%1.png").arg(d)] = QSize(32, 32);
  std::map<QString, QImage> icons;
  for (const auto& icon : AllMapIcons()) icons[icon.fileName] = icon.image;
  EXPECT_EQ(icons.size(), expected.size());
  for (const auto& [name, size] : expected) {
    ASSERT_TRUE(icons.count(name)) << name.toStdString();
    EXPECT_EQ(icons[name].size(), size) << name.toStdString();
    EXPECT_TRUE(icons[name].hasAlphaChannel()) << name.toStdString();
  }
}

TEST(MapIcons, ArrowsPointInTheirDirection) {
  std::map<QString, QImage> icons;
  for (const auto& icon : AllMapIcons()) icons[icon.fileName] = icon.image;
  // The arrow's tip is the opaque pixel farthest along the direction from the centre.
  for (int d = 0; d < 360; d += 10) {
    const QImage& img = icons[QStringLiteral("ar%1.png").arg(d)];
    const double ux = std::sin(d * kDegToRad), uy = -std::cos(d * kDegToRad);
    double best = -1e9, bx = 0, by = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (qAlpha(img.pixel(x, y)) > 128) {
          const double along = (x + 0.5 - 16) * ux + (y + 0.5 - 16) * uy;
          if (along > best) {
            best = along;
            bx = x + 0.5 - 16;
            by = y + 0.5 - 16;
          }
        }
    double angle = std::atan2(bx, -by) / kDegToRad;
    if (angle < 0) angle += 360;
    double diff = std::fabs(angle - d);
    diff = std::min(diff, 360 - diff);
    EXPECT_LT(diff, 12) << "ar" << d;
    EXPECT_GT(best, 11) << "ar" << d;
  }
}

TEST(Declination, FormulaAndTextForm) {
  // The formula's worked example: Tokyo 35.68 N, 139.70 E gives 7°03.1′ west.
  EXPECT_NEAR(MagneticDeclinationMinutes(35.68, 139.70), 7 * 60 + 3.1, 0.05);
  EXPECT_EQ(FormatDeclination(7 * 60 + 20.4), QStringLiteral("7°20′"));
  EXPECT_EQ(FormatDeclination(7 * 60 + 59.6), QStringLiteral("8°0′"));
  const QStringList lines = DeclinationLines();
  // Every second-level mesh once, field 4 the six-digit code; Mt Fuji's mesh is there.
  QSet<QString> codes;
  for (const QString& l : lines) {
    const QStringList f = l.split(QLatin1Char(','));
    ASSERT_EQ(f.size(), 4) << l.toStdString();
    ASSERT_EQ(f[3].size(), 6);
    codes.insert(f[3]);
  }
  EXPECT_EQ(codes.size(), lines.size());
  EXPECT_TRUE(codes.contains(QStringLiteral("533805")));
  EXPECT_TRUE(codes.contains(QStringLiteral("644142")));  // Sapporo
  EXPECT_TRUE(codes.contains(QStringLiteral("392725")));  // Naha
}
