#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "render/PixelColour.h"
#include "render/TerrainRasterizer.h"
#include "render/TriangleFill.h"

namespace tnb {
namespace {

// Coverage counts of a set of triangles on a small picture.
std::vector<int> Coverage(const std::vector<std::array<int, 6>>& tris, int w, int h) {
  std::vector<int> count(static_cast<size_t>(w * h), 0);
  for (const auto& t : tris) {
    const int xs[3] = {t[0], t[2], t[4]}, ys[3] = {t[1], t[3], t[5]};
    ForEachTriangleSpan(SpanTriangle(xs, ys), w, h, [&](int y, int x0, int x1) {
      for (int x = x0; x <= x1; ++x) ++count[static_cast<size_t>(y * w + x)];
    });
  }
  return count;
}

TEST(TriangleFill, AdjacentTrianglesCoverEachPixelOnce) {
  // A square split along either diagonal, and a fan of eight triangles with edges of many slopes.
  const std::vector<std::vector<std::array<int, 6>>> meshes = {
      {{2, 2, 12, 2, 12, 12}, {2, 2, 12, 12, 2, 12}},
      {{2, 2, 12, 2, 2, 12}, {12, 2, 12, 12, 2, 12}},
      {{10, 10, 3, 1, 17, 1}, {10, 10, 17, 1, 19, 10}, {10, 10, 19, 10, 17, 19}, {10, 10, 17, 19, 3, 19},
       {10, 10, 3, 19, 1, 10}, {10, 10, 1, 10, 3, 1}},
  };
  for (size_t m = 0; m < meshes.size(); ++m) {
    const auto count = Coverage(meshes[m], 24, 24);
    int covered = 0;
    for (int c : count) {
      ASSERT_LE(c, 1) << "mesh " << m << ": a pixel filled twice";
      covered += c;
    }
    if (m < 2) {
      EXPECT_EQ(covered, 100) << "mesh " << m;  // every pixel centre of the 10 × 10 square
    }
  }
  // The fan's outline is the polygon (3,1) (17,1) (19,10) (17,19) (3,19) (1,10): its area 306 = covered pixels
  // up to the rounding of the slanted edges; no hole inside.
  const auto fan = Coverage(meshes[2], 24, 24);
  for (int y = 2; y <= 17; ++y)
    for (int x = 3; x <= 16; ++x) EXPECT_EQ(fan[static_cast<size_t>(y * 24 + x)], 1) << x << "," << y;
}

TEST(TriangleFill, WindingDoesNotMatterAndDegenerateDrawsNothing) {
  const auto a = Coverage({{0, 0, 9, 0, 0, 9}}, 12, 12);
  const auto b = Coverage({{0, 0, 0, 9, 9, 0}}, 12, 12);
  EXPECT_EQ(a, b);
  const auto line = Coverage({{0, 0, 5, 5, 10, 10}}, 12, 12);
  for (int c : line) EXPECT_EQ(c, 0);
}

TEST(TriangleFill, GouraudInterpolatesAndFlatIsExact) {
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::black);
  const FillCorner flat[3] = {{0, 0, MakeColour24(192, 225, 245)}, {40, 0, MakeColour24(192, 225, 245)},
                              {0, 40, MakeColour24(192, 225, 245)}};
  FillGouraudTriangle(img, flat);
  EXPECT_EQ(GetPixel24(img, 5, 5), MakeColour24(192, 225, 245));
  EXPECT_EQ(GetPixel24(img, 30, 30), kBlack24);
  const FillCorner grad[3] = {{0, 0, MakeColour24(0, 0, 0)}, {40, 0, MakeColour24(200, 0, 0)},
                              {0, 40, MakeColour24(0, 0, 200)}};
  img.fill(Qt::black);
  FillGouraudTriangle(img, grad);
  // Pixel (x, y) has its centre at (x + 0.5, y + 0.5): red = 5 × (x + 0.5), blue = 5 × (y + 0.5).
  EXPECT_EQ(RedOf(static_cast<Colour24>(GetPixel24(img, 19, 0))), 98);
  EXPECT_NEAR(BlueOf(static_cast<Colour24>(GetPixel24(img, 0, 29))), 148, 1);
  EXPECT_NEAR(RedOf(static_cast<Colour24>(GetPixel24(img, 10, 10))), 53, 1);
  EXPECT_NEAR(BlueOf(static_cast<Colour24>(GetPixel24(img, 10, 10))), 53, 1);
}

// A grid whose posts (1..3, 1..3) the tests place by hand.
struct SmallGrid {
  std::unique_ptr<TileGrid> g = std::make_unique<TileGrid>();
  SmallGrid() { g->n = 3; }
  void Post(int a, int b, int x, int y, Colour24 c, int elev = 100, int cls = 0) {
    const int k = TileGrid::Idx(a, b);
    g->X[k] = static_cast<int16_t>(x);
    g->Y[k] = static_cast<int16_t>(y);
    g->C[k] = c;
    g->dem.E[k] = static_cast<int16_t>(elev);
    g->dem.A[k] = static_cast<uint8_t>(cls);
  }
};

TEST(SetupTriangle, CullingAgainstWidthAndBottom) {
  QImage img(100, 100, QImage::Format_RGB32);
  TerrainRasterizer r;
  RasterSettings s;
  s.cullWidth = 100;
  r.Begin(&img, s);
  const Colour24 land = MakeColour24(50, 60, 70);
  struct Case {
    int x1, y1, x2, y2, x3, y3;
    bool kept;
  } cases[] = {
      {-40, 10, -21, 10, -30, 30, false},  // entirely left of −20
      {-40, 10, -19, 10, -30, 30, true},   // one corner at −19
      {121, 10, 130, 10, 125, 30, false},  // right of w + 20
      {119, 10, 130, 10, 125, 30, true},
      {10, 1200, 20, 1210, 30, 1300, false},  // all at y ≥ 1200
      {10, 1199, 20, 1210, 30, 1300, true},
  };
  for (const auto& c : cases) {
    SmallGrid sg;
    sg.Post(1, 1, c.x1, c.y1, land);
    sg.Post(1, 2, c.x2, c.y2, land);
    sg.Post(2, 2, c.x3, c.y3, land);
    EXPECT_EQ(r.SetupTriangle(*sg.g, 1, 1, 1, 2, 2, 2), c.kept) << c.x1 << "," << c.y1;
  }
}

TEST(SetupTriangle, ShoresAndInlandWater) {
  QImage img(100, 100, QImage::Format_RGB32);
  TerrainRasterizer r;
  RasterSettings s;
  s.cullWidth = 100;
  r.Begin(&img, s);
  const Colour24 land = MakeColour24(50, 60, 70), water = s.waterColour, shore = s.shoreColour;
  {
    SmallGrid sg;  // all water: stays water
    sg.Post(1, 1, 0, 0, water, -1, 9);
    sg.Post(1, 2, 10, 0, water, -1, 9);
    sg.Post(2, 2, 10, 10, water, -1, 9);
    ASSERT_TRUE(r.SetupTriangle(*sg.g, 1, 1, 1, 2, 2, 2));
    for (const auto& c : r.Record().c) EXPECT_EQ(c.colour, water);
  }
  {
    SmallGrid sg;  // one land corner: the water corners become shore
    sg.Post(1, 1, 0, 0, water, -1, 9);
    sg.Post(1, 2, 10, 0, land);
    sg.Post(2, 2, 10, 10, water, -1, 9);
    ASSERT_TRUE(r.SetupTriangle(*sg.g, 1, 1, 1, 2, 2, 2));
    EXPECT_EQ(r.Record().c[0].colour, shore);
    EXPECT_EQ(r.Record().c[1].colour, land);
    EXPECT_EQ(r.Record().c[2].colour, shore);
  }
  {
    SmallGrid sg;  // inland water: second and third corners of class 6 make the whole triangle water
    sg.Post(1, 1, 0, 0, land, 800, 0);
    sg.Post(1, 2, 10, 0, land, 800, 6);
    sg.Post(2, 2, 10, 10, land, 800, 6);
    ASSERT_TRUE(r.SetupTriangle(*sg.g, 1, 1, 1, 2, 2, 2));
    for (const auto& c : r.Record().c) EXPECT_EQ(c.colour, water);
    // ... but not under the sea of clouds.
    RasterSettings clouds = s;
    clouds.cloudAlt = 1000;
    r.Begin(&img, clouds);
    ASSERT_TRUE(r.SetupTriangle(*sg.g, 1, 1, 1, 2, 2, 2));
    EXPECT_EQ(r.Record().c[0].colour, land);
  }
}

int CountColour(const QImage& img, Colour24 c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += GetPixel24(img, x, y) == c;
  return n;
}

TEST(FillTriangle, BackFacesAndPenStyle) {
  const Colour24 land = MakeColour24(50, 60, 70);
  // Screen y grows downward: (0,0) (20,0) (20,20) faces the viewer, the reverse order faces away.
  const TriangleRecord facing{{{0, 0, land}, {20, 0, land}, {20, 20, land}}};
  const TriangleRecord away{{{0, 0, land}, {20, 20, land}, {20, 0, land}}};
  QImage img(40, 40, QImage::Format_RGB32);
  TerrainRasterizer r;
  RasterSettings s;
  for (int style : {kStylePhoto, kStyleInk}) {
    s.drawStyle = style;
    r.Begin(&img, s);
    img.fill(Qt::black);
    r.FillTriangle(away);
    EXPECT_EQ(CountColour(img, kBlack24), 40 * 40) << "style " << style << " draws no back faces";
    r.FillTriangle(facing);
    EXPECT_EQ(GetPixel24(img, 15, 2), land);
    EXPECT_EQ(GetPixel24(img, 15, 0), land);  // unshifted
  }
  for (int pen : {1, 3}) {
    s.drawStyle = kStylePen;
    s.penWidth = pen;
    r.Begin(&img, s);
    img.fill(Qt::black);
    r.FillTriangle(away);
    EXPECT_GT(CountColour(img, kDarkGrey24), 150) << "pen style: back faces dark grey";
    img.fill(Qt::black);
    r.FillTriangle(facing);
    // Facing triangles are white and moved down by the pen width.
    EXPECT_EQ(GetPixel24(img, 15, pen - 1), kBlack24) << pen;
    EXPECT_EQ(GetPixel24(img, 15, pen), kWhite24) << pen;
    EXPECT_EQ(CountColour(img, land), 0);
    // A back face with a corner under the clouds (white) is not drawn.
    img.fill(Qt::black);
    r.FillTriangle(TriangleRecord{{{0, 0, land}, {20, 20, kWhite24}, {20, 0, land}}});
    EXPECT_EQ(CountColour(img, kBlack24), 40 * 40);
  }
  // Watercolour: facing triangles move down by one pixel; back faces drawn only into the
  // quadrant or zoom-up working picture.
  s.drawStyle = kStyleWatercolour;
  s.penWidth = 3;
  r.Begin(&img, s);
  img.fill(Qt::black);
  r.FillTriangle(facing);
  EXPECT_EQ(GetPixel24(img, 15, 0), kBlack24);
  EXPECT_EQ(GetPixel24(img, 15, 1), land);
  s.renderTarget = kTargetStrip;
  r.Begin(&img, s);
  img.fill(Qt::black);
  r.FillTriangle(away);
  EXPECT_EQ(CountColour(img, kBlack24), 40 * 40);
  // A back face with a water corner is drawn as facing.
  s.renderTarget = kTargetQuadrant;
  s.drawStyle = kStylePhoto;
  r.Begin(&img, s);
  img.fill(Qt::black);
  r.FillTriangle(TriangleRecord{{{0, 0, s.waterColour}, {20, 20, s.waterColour}, {20, 0, s.waterColour}}});
  EXPECT_EQ(GetPixel24(img, 15, 2), s.waterColour);
}

TEST(ChooseDiagonals, FlatCellsAndRidges) {
  auto g = std::make_unique<TileGrid>();
  g->n = 5;
  for (int a = 1; a <= 5; ++a)
    for (int b = 1; b <= 5; ++b) g->e(a, b) = 100;
  ChooseDiagonals(*g);
  EXPECT_EQ(g->G[TileGrid::Idx(3, 3)], 2);  // g1 = g2 = 0
  EXPECT_EQ(g->G[TileGrid::Idx(1, 3)], 1);  // border
  EXPECT_EQ(g->G[TileGrid::Idx(5, 5)], 1);
  // A ridge along the north-west/south-east diagonal: little curvature along it.
  for (int a = 1; a <= 5; ++a)
    for (int b = 1; b <= 5; ++b) g->e(a, b) = static_cast<int16_t>(500 - 100 * std::abs(a - b));
  ChooseDiagonals(*g);
  EXPECT_EQ(g->G[TileGrid::Idx(3, 3)], 1);
  // A ridge along the other diagonal.
  for (int a = 1; a <= 5; ++a)
    for (int b = 1; b <= 5; ++b) g->e(a, b) = static_cast<int16_t>(500 - 100 * std::abs(a + b - 6));
  ChooseDiagonals(*g);
  EXPECT_EQ(g->G[TileGrid::Idx(3, 3)], 2);
}

// A tile beside the observer, who stands level with the posts between rows 5 and 6: a far
// cell of row 6 that is seen where a near cell of row 5 is seen must not be painted over it
// (at the east edge of the north-east quarter and the west edge of the north-west one).
TEST(DrawTile, NearTileBesideTheObserverPaintsFarCellsFirst) {
  struct Case {
    int quadrant;
    double observerColumn;
    int nearB, farB;
  } cases[] = {{1, 0, 2, 9}, {4, 12, 9, 2}};
  const Colour24 nearColour = MakeColour24(100, 100, 100), farColour = MakeColour24(200, 50, 50);
  for (const auto& c : cases) {
    auto g = std::make_unique<TileGrid>();
    const int n = 11;
    g->n = n;
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) {
        const int k = TileGrid::Idx(a, b);
        g->X[k] = static_cast<int16_t>(20 * b);
        g->Y[k] = static_cast<int16_t>(100 + 20 * a);
        g->D[k] = static_cast<float>(std::hypot(a - 5.4, b - c.observerColumn) * 0.05);
        g->C[k] = nearColour;
        g->G[k] = 2;
      }
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const int k = TileGrid::Idx(6 + i, c.farB + j);
        g->X[k] = static_cast<int16_t>(20 * (c.nearB + j));
        g->Y[k] = static_cast<int16_t>(100 + 20 * (5 + i));
        g->C[k] = farColour;
      }
    QImage img(400, 400, QImage::Format_RGB32);
    img.fill(Qt::black);
    TerrainRasterizer r;
    r.Begin(&img, RasterSettings{}, c.quadrant);
    r.DrawTile(*g, 0.5f, 90);
    EXPECT_EQ(GetPixel24(img, 20 * c.nearB + 10, 100 + 20 * 5 + 10), nearColour) << "quadrant " << c.quadrant;
    // Every cell is still drawn: the near cell's neighbours keep their places.
    EXPECT_EQ(GetPixel24(img, 20 * 3 + 10, 100 + 20 * 2 + 10), nearColour) << "quadrant " << c.quadrant;
  }
}

TEST(ColourPosts, SeaOfCloudsWhitensAndBlends) {
  auto g = std::make_unique<TileGrid>();
  g->n = 3;
  const int elev[3] = {800, 950, 1200};  // below the top 100 m, inside it, above the clouds
  for (int b = 1; b <= 3; ++b)
    for (int a = 1; a <= 3; ++a) {
      g->e(a, b) = static_cast<int16_t>(elev[b - 1]);
      g->D[TileGrid::Idx(a, b)] = 1;
      g->S[TileGrid::Idx(a, b)] = 0;
    }
  DrawRandom rng(1);
  ColourPosts(*g, ShadeParams{}, 1000, rng);
  EXPECT_EQ(g->C[TileGrid::Idx(1, 1)], kWhite24);
  // t = 0.5: trunc(127 + channel / 2) of the near colour (15, 48, 32).
  EXPECT_EQ(g->C[TileGrid::Idx(1, 2)], MakeColour24(134, 151, 143));
  EXPECT_EQ(g->C[TileGrid::Idx(1, 3)], MakeColour24(15, 48, 32));
  ColourPosts(*g, ShadeParams{}, -10000, rng);
  EXPECT_EQ(g->C[TileGrid::Idx(1, 1)], MakeColour24(15, 48, 32));
}

TEST(DrawCell, SymbolsAndMarkerPixel) {
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(Qt::black);
  SymbolObject obj{100, 50, 22, 5.f, 900.f};
  TerrainRasterizer r;
  RasterSettings s;
  s.cullWidth = 200;
  DrawRandom rng(3);
  r.Begin(&img, s, 1, [&](int index, SymbolObject& o) {
    o = obj;
    return index == 7;
  }, &rng);
  SmallGrid sg;
  const Colour24 land = MakeColour24(50, 60, 70);
  sg.Post(1, 1, 80, 120, land);
  sg.Post(1, 2, 120, 120, land);
  sg.Post(2, 1, 80, 160, land);
  sg.Post(2, 2, 120, 160, land);
  sg.g->G[TileGrid::Idx(1, 1)] = 1;
  sg.g->L[TileGrid::Idx(1, 1)] = 7;
  r.DrawCell(*sg.g, 1, 1);
  EXPECT_EQ(GetPixel24(img, 100, 49), kMarkerRed);
  EXPECT_EQ(GetPixel24(img, 100, 130), land);
  // Kind 22: a red triangle from the object down to the foot line (row 120).
  EXPECT_EQ(GetPixel24(img, 100, 100), kMarkerRed);
  // Under the sea of clouds the symbol is left out but the marker is still set.
  img.fill(Qt::black);
  s.cloudAlt = 1000;
  r.Begin(&img, s, 1, [&](int, SymbolObject& o) {
    o = obj;
    return true;
  }, &rng);
  r.DrawCell(*sg.g, 1, 1);
  EXPECT_EQ(GetPixel24(img, 100, 49), kMarkerRed);
  EXPECT_EQ(GetPixel24(img, 100, 100), kBlack24);
}

}  // namespace
}  // namespace tnb
