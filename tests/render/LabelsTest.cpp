#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "render/CanvasDraw.h"
#include "render/PanoramaEngine.h"
#include "render/PanoramaLabels.h"
#include "render/PixelColour.h"
#include "support/DataFolder.h"

namespace tnb {
namespace {

TEST(Labels, VerticalSubstitutions) {
  EXPECT_EQ(VerticalForm("ピーク(北峰)"), QString("ピ｜ク︵北峰︶"));
  EXPECT_EQ(VerticalForm("A-B（C）"), QString("A｜B︵C︶"));
  EXPECT_EQ(VerticalForm("富士山"), QString("富士山"));
}

TEST(Labels, TopColumnsAtLeast17Apart) {
  EXPECT_EQ(TopLabelColumns({100, 105}), (std::vector<int>{100, 117}));
  EXPECT_EQ(TopLabelColumns({0, 3, 200}), (std::vector<int>{7, 24, 200}));
  EXPECT_EQ(TopLabelColumns({50, 60, 70, 80, 120}), (std::vector<int>{50, 67, 84, 101, 120}));
}

TEST(Labels, SummitModes) {
  struct Case {
    int kind;
    float d;
    bool m1, m2, m3;
  } cases[] = {
      {1, 150, true, true, true},  {3, 150, true, true, true},    {4, 45, false, true, true},
      {4, 90, false, false, true}, {5, 9, true, true, true},      {5, 15, false, true, true},
      {5, 25, false, false, true}, {6, 35, false, false, false},
  };
  for (const auto& c : cases) {
    LabelCandidate l;
    l.kind = c.kind;
    l.distance = c.d;
    EXPECT_FALSE(SummitChosen(l, 0));
    EXPECT_EQ(SummitChosen(l, 1), c.m1) << c.kind << " " << c.d;
    EXPECT_EQ(SummitChosen(l, 2), c.m2) << c.kind << " " << c.d;
    EXPECT_EQ(SummitChosen(l, 3), c.m3) << c.kind << " " << c.d;
    EXPECT_TRUE(SummitChosen(l, 4));
  }
}

QImage WhiteStrip() {
  QImage s(kStripWidth, kStripHeight, QImage::Format_RGB32);
  s.fill(Qt::white);
  return s;
}

// The summits of the data as the driver takes them: collected, drawn, and kept where their marker survived.
std::vector<LabelCandidate> SummitPass(const PlaceData& data, const PanoramaObserver& obs, const PanoramaGeometry& geo,
                                       const DistantSummitSettings& s, QImage& strip) {
  const std::vector<ProjectedSummit> summits = CollectSummits(data, obs, geo, 200);
  DrawDistantSummits(summits, geo, s, strip);
  return SummitCandidates(summits, strip);
}

TEST(CollectSummits, RangesClassesAndWrapAtNorth) {
  test::DataFolder folder;
  const double lat = 35.0, lon = 138.5;
  const GeoPos near5 = test::Offset(lat, lon, 0, 60);    // class 5 at 60 km: used
  const GeoPos far5 = test::Offset(lat, lon, 0, -75);    // class 5 at 75 km: not used
  const GeoPos far2 = test::Offset(lat, lon, -150, 0);   // class 2 at 150 km: used
  const GeoPos north = test::Offset(lat, lon, 80, 0.5);  // class 1 just east of north, 80 km
  folder.AddSummit("近山", "", 1500, near5.lat, near5.lon, 5);
  folder.AddSummit("遠山", "", 1500, far5.lat, far5.lon, 5);
  folder.AddSummit("二百", "", 2500, far2.lat, far2.lon, 2);
  folder.AddSummit("北山", "", 3000, north.lat, north.lon, 1);
  const AppPaths paths = folder.paths();
  PlaceData data(paths.summitFolder, paths.placeFolder);
  const PanoramaObserver obs{static_cast<float>(lat), static_cast<float>(lon), 2010};
  const PanoramaGeometry geo = ComputePanoramaGeometry(obs.eyeElev, -10000, kAngleStandard);
  QImage strip = WhiteStrip();
  // Collecting reads and projects only: farthest first, nothing drawn yet.
  const std::vector<ProjectedSummit> collected = CollectSummits(data, obs, geo, 200);
  QStringList order;
  for (const auto& c : collected) order << c.candidate.name;
  EXPECT_EQ(order, QStringList({"二百", "北山", "近山"}));
  EXPECT_TRUE(strip == WhiteStrip());
  DistantSummitSettings s;
  const auto cands = SummitPass(data, obs, geo, s, strip);
  QStringList names;
  for (const auto& c : cands) names << c.name;
  EXPECT_EQ(names, QStringList({"近山", "北山", "二百"}));  // nearest first
  // The summit just east of north (x near 10) is drawn again 9000 pixels to the right.
  const LabelCandidate& n = cands[1];
  ASSERT_LT(n.x, 30);
  const int row = n.y + 20;
  ASSERT_NE(GetPixel24(strip, 0, row), kWhite24);
  EXPECT_EQ(GetPixel24(strip, 0, row), GetPixel24(strip, 9000, row));
  EXPECT_EQ(GetPixel24(strip, 2, row), GetPixel24(strip, 9002, row));
  // A summit behind a nearer, higher triangle loses its marker and is no candidate.
  test::DataFolder f2;
  const GeoPos front = test::Offset(lat, lon, 60, 0), back = test::Offset(lat, lon, 120, 0);
  f2.AddSummit("手前", "", 3500, front.lat, front.lon, 1);
  f2.AddSummit("奥", "", 2000, back.lat, back.lon, 1);
  PlaceData d2(f2.paths().summitFolder, f2.paths().placeFolder);
  strip = WhiteStrip();
  const auto c2 = SummitPass(d2, obs, geo, s, strip);
  ASSERT_EQ(c2.size(), 1u);
  EXPECT_EQ(c2[0].name, QString("手前"));
}

TEST(CollectSummits, AnAzimuthRoundingUpTo360IsColumnZero) {
  test::DataFolder folder;
  const GeoPos p = test::Offset(35.0, 138.5, 100, -0.002);  // azimuth 359.999
  folder.AddSummit("北山", "", 3000, p.lat, p.lon, 1);
  PlaceData data(folder.paths().summitFolder, folder.paths().placeFolder);
  const PanoramaObserver obs{35.0f, 138.5f, 1010};
  QImage strip = WhiteStrip();
  const auto cands =
      SummitPass(data, obs, ComputePanoramaGeometry(1010, -10000, kAngleStandard), DistantSummitSettings{}, strip);
  ASSERT_EQ(cands.size(), 1u);
  EXPECT_GT(cands[0].azimuth, 359.98f);
  EXPECT_EQ(cands[0].x, 0);
  EXPECT_TRUE(IsMarkerRed(strip, 0, cands[0].y - 1));
  for (int x = 9000; x < kStripWidth; ++x) EXPECT_FALSE(IsMarkerRed(strip, x, cands[0].y - 1));
}

TEST(CollectSummits, BelowTheSeaHorizonOrTheClouds) {
  test::DataFolder folder;
  const double lat = 35.0, lon = 138.5;
  const GeoPos low = test::Offset(lat, lon, 0, 180);  // 100 m at 180 km: its top is below the sea horizon
  const GeoPos high = test::Offset(lat, lon, 0, -120);
  folder.AddSummit("低山", "", 100, low.lat, low.lon, 1);
  folder.AddSummit("高山", "", 2500, high.lat, high.lon, 1);
  PlaceData data(folder.paths().summitFolder, folder.paths().placeFolder);
  const PanoramaObserver obs{static_cast<float>(lat), static_cast<float>(lon), 1010};
  DistantSummitSettings s;
  QImage strip = WhiteStrip();
  auto cands = SummitPass(data, obs, ComputePanoramaGeometry(1010, -10000, kAngleStandard), s, strip);
  ASSERT_EQ(cands.size(), 1u);
  EXPECT_EQ(cands[0].name, QString("高山"));
  s.cloudAlt = 2600;
  strip = WhiteStrip();
  cands = SummitPass(data, obs, ComputePanoramaGeometry(3000, 2600, kAngleStandard), s, strip);
  EXPECT_TRUE(cands.empty());
}

// A summit is anchored to the post nearest to it, whatever the tile's sampling step: post
// (i, j) stands (i − 1) × step + 1 rows of 1.5″ south of the tile's north edge.
TEST(AnchorLabels, NearestPostAtEveryStep) {
  const GeoPos o = MeshOrigin(MeshCodeOf(138.8f, 35.3f).second);
  struct Case {
    double rowsNorth;  // the summit's offset from post (3, 5), in post spacings northward
    int row;           // the post expected to carry it
  } offsets[] = {{0, 3}, {0.4, 3}, {-0.4, 3}, {0.6, 2}, {-0.6, 4}};
  for (int step : {1, 2, 4, 8}) {
    for (const Case& c : offsets) {
      auto g = std::make_unique<TileGrid>();
      g->n = 200 / step + 1;
      g->X.fill(0);
      g->Y.fill(500);
      g->L.fill(0);
      LabelCandidate summit;
      const double k = 2 * step - c.rowsNorth * step;  // file rows south of row 1
      summit.lat = static_cast<float>(o.lat + (995 - 5 * k) / 12000.0);
      summit.lon = static_cast<float>(o.lon + 4 * step * 7.5 / 200 / 60);
      summit.kind = 1;
      summit.x = 1000;
      summit.y = 100;
      summit.distance = 20;
      AnchorLabels({summit}, o.lat, o.lon, step, 1, *g);
      const int idx = TileGrid::Idx(c.row, 5);
      EXPECT_EQ(g->L[idx], 1) << "step " << step << ", offset " << c.rowsNorth;
      EXPECT_EQ(g->Y[idx], 100) << "step " << step << ", offset " << c.rowsNorth;
      EXPECT_EQ(g->X[idx], 1000) << "step " << step << ", offset " << c.rowsNorth;
      EXPECT_EQ(std::count(g->L.begin(), g->L.end(), 1), 1) << "step " << step << ", offset " << c.rowsNorth;
    }
  }
}

TEST(TestVisibility, OnlyUncoveredMarkersPass) {
  QImage strip = WhiteStrip();
  std::vector<LabelCandidate> cands(3);
  cands[0].x = 100, cands[0].y = 300;
  cands[1].x = 200, cands[1].y = 300;
  cands[2].x = 300, cands[2].y = 0;  // marker clamped to the top row
  SetPixel24(strip, 100, 299, kMarkerRed);
  SetPixel24(strip, 100, 298, MakeColour24(1, 2, 3));
  SetPixel24(strip, 200, 299, MakeColour24(250, 5, 5));  // terrain painted over it
  SetPixel24(strip, 300, 0, kMarkerRed);
  EXPECT_EQ(TestVisibility(strip, cands), 2);
  EXPECT_TRUE(cands[0].visible);
  EXPECT_FALSE(cands[1].visible);
  EXPECT_TRUE(cands[2].visible);
  EXPECT_EQ(GetPixel24(strip, 100, 299), MakeColour24(1, 2, 3));  // mended from the pixel above
  EXPECT_NE(GetPixel24(strip, 300, 0), kMarkerRed);
}

TEST(DrawSummitLabels, TopPlacementAndColours) {
  QImage img(600, 700, QImage::Format_RGB32);
  img.fill(Qt::black);
  std::vector<LabelCandidate> cands(2);
  cands[0].name = "北岳", cands[0].kind = 1, cands[0].x = 300, cands[0].y = 400, cands[0].visible = true;
  cands[1].name = "間ノ岳", cands[1].kind = 2, cands[1].x = 305, cands[1].y = 420, cands[1].visible = true;
  LabelModes m;
  m.summitsAtTop = true;
  DrawSummitLabels(img, cands, m, kStylePhoto);
  // Columns 300 and 317: red (class 1) and blue (class 2) backgrounds from row 7 down.
  auto count = [&img](int x0, int y0, int x1, int y1, Colour24 c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += GetPixel24(img, x, y) == c;
    return n;
  };
  EXPECT_GT(count(294, 7, 306, 17, MakeColour24(255, 0, 0)), 20);
  EXPECT_EQ(count(294, 7, 306, 17, MakeColour24(0, 0, 255)), 0);
  EXPECT_GT(count(311, 7, 323, 17, MakeColour24(0, 0, 255)), 10);
  EXPECT_EQ(count(280, 0, 340, 6, MakeColour24(255, 0, 0)) + count(280, 0, 340, 6, MakeColour24(0, 0, 255)), 0);
  // Above-the-summit placement: class-1 leader up to y − 100.
  img.fill(Qt::black);
  m.summitsAtTop = false;
  m.summitMode = 0;
  m.forced = {1};  // only the forced name
  DrawSummitLabels(img, cands, m, kStylePhoto);
  EXPECT_EQ(GetPixel24(img, 300, 350), MakeColour24(255, 0, 0));
  EXPECT_EQ(GetPixel24(img, 305, 400), kBlack24);
}

// Close summits: no two names overlap; the first (nearest) keeps its place, a later one moves up,
// then aside, and is left out only where it fits nowhere.
TEST(PlaceVerticalLabels, CloseSummitsNeverOverlap) {
  constexpr int kW = 11, kH = 12;  // a character of the size-8 face
  auto label = [](int x, int y, int chars, int rise = 40) { return VerticalLabel{x, y, rise, kW, kH, chars}; };
  struct Expect {
    bool shown;
    int column, anchor;
  };
  struct Case {
    const char* what;
    std::vector<VerticalLabel> labels;
    std::vector<Expect> expected;  // checked for the first entries
  } cases[] = {
      {"apart: each at its summit",
       {label(100, 300, 3), label(120, 300, 3, 100)},
       {{true, 100, 260}, {true, 120, 200}}},
      {"白砂山 and 乾徳山 three columns apart: the farther one moves up",
       {label(8972, 300, 3), label(8969, 305, 3)},
       {{true, 8972, 260}, {true, 8969, 260 - 2 * kH - 1 - kH}}},
      {"a third at the same summit goes above both",
       {label(500, 300, 2), label(502, 300, 2), label(498, 310, 2)},
       {{true, 500, 260}, {true, 502, 260 - kH - 1 - kH}, {true, 498, 260 - 2 * (2 * kH + 1)}}},
      {"no room above near the top: aside to the right, then to the left",
       {label(300, 70, 3), label(301, 70, 3), label(299, 72, 3)},
       {{true, 300, 30}, {true, 301 + kW + 1, 30}, {true, 299 - kW - 1, 32}}},
      {"a crowd at the top: some are left out",
       std::vector<VerticalLabel>(12, label(700, 60, 4)),
       {{true, 700, 20}}},
  };
  for (const Case& c : cases) {
    const std::vector<LabelPlace> places = PlaceVerticalLabels(c.labels);
    ASSERT_EQ(places.size(), c.labels.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(places[i].shown, c.expected[i].shown) << c.what << ", label " << i;
      EXPECT_EQ(places[i].column, c.expected[i].column) << c.what << ", label " << i;
      EXPECT_EQ(places[i].anchor, c.expected[i].anchor) << c.what << ", label " << i;
    }
    // Whatever moved: the names shown have no pixel in common, and a name moved up stays in the picture.
    for (size_t i = 0; i < places.size(); ++i) {
      if (!places[i].shown) continue;
      const VerticalLabel& a = c.labels[i];
      const int aTop = places[i].anchor - (a.chars - 1) * kH, aLeft = places[i].column - kW / 2;
      if (places[i].anchor != a.y - a.rise) {
        EXPECT_GE(aTop, 0) << c.what << ", label " << i;
      }
      for (size_t j = 0; j < i; ++j) {
        if (!places[j].shown) continue;
        const VerticalLabel& b = c.labels[j];
        const int bTop = places[j].anchor - (b.chars - 1) * kH, bLeft = places[j].column - kW / 2;
        const bool apart = aLeft + kW <= bLeft || bLeft + kW <= aLeft || places[i].anchor + kH <= bTop ||
                           places[j].anchor + kH <= aTop;
        EXPECT_TRUE(apart) << c.what << ": labels " << j << " and " << i;
      }
    }
  }
  // The crowd: the summit's column holds what fits above it, the columns beside it the rest of what fits.
  const std::vector<LabelPlace> crowd = PlaceVerticalLabels(cases[4].labels);
  const auto shown = std::count_if(crowd.begin(), crowd.end(), [](const LabelPlace& p) { return p.shown; });
  EXPECT_EQ(shown, 7);  // one in each of the seven columns: the next name would rise above row 0
}

// Two names over summits three columns apart are both written whole, one above the other.
TEST(DrawSummitLabels, CloseNamesDoNotFuse) {
  QImage img(600, 700, QImage::Format_RGB32);
  img.fill(Qt::black);
  std::vector<LabelCandidate> cands(2);
  cands[0].name = "白砂山", cands[0].kind = 2, cands[0].x = 303, cands[0].y = 500, cands[0].distance = 80;
  cands[1].name = "乾徳山", cands[1].kind = 2, cands[1].x = 300, cands[1].y = 500, cands[1].distance = 60;
  for (auto& c : cands) c.visible = true;
  LabelModes m;
  m.summitMode = 4;
  DrawSummitLabels(img, cands, m, kStylePhoto);
  // Rows written in the columns of both summits: six characters' worth, not three.
  const int h = LabelTextHeight(LabelFont(8));
  auto written = [&img](int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += GetPixel24(img, x, y) != kBlack24;
    return n > 4;  // more than the two leader lines
  };
  int rows = 0;
  for (int y = 0; y < 500; ++y) rows += written(y, 290, 313);
  EXPECT_GE(rows, 6 * h - 2);
  // The nearer 乾徳山 keeps its place: its last character from row y − 100 down; nothing is
  // written below it but the leader lines.
  EXPECT_TRUE(written(400 + h / 2, 294, 306));
  EXPECT_FALSE(written(400 + h + 2, 290, 313));
}

TEST(DrawPlaceLabels, MarkersAndNamesByMode) {
  QImage img(400, 300, QImage::Format_RGB32);
  std::vector<LabelCandidate> cands(3);
  cands[0].name = " 電波塔 ", cands[0].kind = 80, cands[0].x = 100, cands[0].y = 100, cands[0].distance = 60;
  cands[1].name = "小字", cands[1].kind = 99, cands[1].x = 250, cands[1].y = 100, cands[1].distance = 5;
  cands[2].name = "遠い駅", cands[2].kind = 11, cands[2].x = 330, cands[2].y = 100, cands[2].distance = 40;
  for (auto& c : cands) c.visible = true;
  const Colour24 labelBg = MakeColour24(71, 107, 125);
  auto count = [&img](int x0, int y0, int x1, int y1, Colour24 c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += GetPixel24(img, x, y) == c;
    return n;
  };
  // Mode 1: markers only. Kind 80: red box with black outline over (96..103, 90..99).
  img.fill(Qt::black);
  DrawPlaceLabels(img, cands, 1, kStylePhoto);
  EXPECT_EQ(GetPixel24(img, 100, 95), kMarkerRed);
  EXPECT_EQ(count(0, 0, 399, 299, labelBg), 0);
  EXPECT_EQ(GetPixel24(img, 250, 100), kWhite24);  // other kinds: one white pixel within 30 km
  EXPECT_EQ(count(326, 94, 334, 100, MakeColour24(255, 255, 0)), 0);  // kind 11 beyond 30 km: none
  // Mode 2: names below kind 99 under a white leader; mode 3: all names.
  img.fill(Qt::black);
  DrawPlaceLabels(img, cands, 2, kStylePhoto);
  EXPECT_EQ(GetPixel24(img, 100, 110), kWhite24);
  EXPECT_GT(count(70, 116, 130, 130, labelBg), 50);
  EXPECT_EQ(count(230, 116, 270, 130, labelBg), 0);
  img.fill(Qt::black);
  DrawPlaceLabels(img, cands, 3, kStylePen);
  EXPECT_GT(count(230, 116, 270, 130, labelBg), 30);
  EXPECT_EQ(GetPixel24(img, 100, 110), MakeColour24(0, 0, 255));  // blue leader in the pen style
  // Invisible candidates and mode 0 draw nothing.
  img.fill(Qt::black);
  DrawPlaceLabels(img, cands, 0, kStylePhoto);
  for (auto& c : cands) c.visible = false;
  DrawPlaceLabels(img, cands, 3, kStylePhoto);
  EXPECT_EQ(count(0, 0, 399, 299, kBlack24), 400 * 300);
}

TEST(DrawScale, TrueAndMagneticBearings) {
  QImage strip = WhiteStrip();
  PanoramaEngine::DrawScale(strip, false, 0);
  EXPECT_EQ(GetPixel24(strip, 1125, 676), kBlack24);                       // tick at 45°
  EXPECT_EQ(GetPixel24(strip, 1130, 677), MakeColour24(225, 225, 225));   // band
  bool nameDrawn = false;                                                  // "北東" over 45°
  for (int y = 659; y < 672; ++y)
    for (int x = 1110; x < 1140; ++x) nameDrawn |= GetPixel24(strip, x, y) != kWhite24;
  EXPECT_TRUE(nameDrawn);

  strip = WhiteStrip();
  PanoramaEngine::DrawScale(strip, true, 7.5f);
  EXPECT_EQ(GetPixel24(strip, 8812, 676), kWhite24);  // the tick of 0 M: trunc(25 × 352.5)
  EXPECT_EQ(GetPixel24(strip, 8813, 676), MakeColour24(10, 10, 10));
  EXPECT_EQ(GetPixel24(strip, 0, 676), MakeColour24(10, 10, 10));  // no tick at true north
  bool anyName = false;
  for (int y = 659; y < 672; ++y)
    for (int x = 1110; x < 1140; ++x) anyName |= GetPixel24(strip, x, y) != kWhite24;
  EXPECT_FALSE(anyName);
}

TEST(Declination, TableLookup) {
  test::DataFolder folder;
  const QString table = folder.paths().declinationTable;
  folder.AppendLine("03/1307.03", "甲府,山梨,6°50′,533805");
  folder.AppendLine("03/1307.03", "x,y,7°20′,533805");  // the last match wins
  folder.AppendLine("03/1307.03", "x,y,8°0′,533806");
  EXPECT_NEAR(PanoramaEngine::LookupDeclination(table, "533805"), 7.3333, 1e-4);
  EXPECT_NEAR(PanoramaEngine::LookupDeclination(table, "533806"), 8.0, 1e-6);
  EXPECT_EQ(PanoramaEngine::LookupDeclination(table, "533807"), 7.5f);
  EXPECT_EQ(PanoramaEngine::LookupDeclination(folder.root() + "nothing", "533805"), 7.5f);
}

TEST(Declination, ValuesThatAreNotFiniteOrBeyondThirtyDegreesGiveTheDefault) {
  test::DataFolder folder;
  const QString table = folder.paths().declinationTable;
  const char* values[] = {"1e20°0′", "inf", "-inf", "nan", "30°1′", "-31°", "7°1e300′", "0°inf′"};
  for (const char* v : values) {
    SCOPED_TRACE(v);
    folder.AppendLine("03/1307.03", QStringLiteral("x,y,%1,533805").arg(QString::fromUtf8(v)));
    const float d = PanoramaEngine::LookupDeclination(table, "533805");
    EXPECT_EQ(d, kDefaultDeclination);
    QImage strip(9000, 700, QImage::Format_RGB32);
    PanoramaEngine::DrawScale(strip, true, d);  // returns: a huge value used to spin for ever
  }
  folder.AppendLine("03/1307.03", "x,y,-29°30′,533805");
  EXPECT_NEAR(PanoramaEngine::LookupDeclination(table, "533805"), -29.5, 1e-6);
}

}  // namespace
}  // namespace tnb
