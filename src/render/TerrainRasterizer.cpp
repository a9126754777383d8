#include "render/TerrainRasterizer.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <cstdlib>

#include "geo/Numeric.h"
#include "render/PixelColour.h"

namespace tnb {

void ChooseDiagonals(TileGrid& g) {
  const int n = g.n;
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b) {
      uint8_t flag = 1;
      if (a > 1 && a < n && b > 1 && b < n) {
        const int c2 = 2 * g.e(a, b);
        const int g1 = std::abs(g.e(a - 1, b - 1) + g.e(a + 1, b + 1) - c2);
        const int g2 = std::abs(g.e(a - 1, b + 1) + g.e(a + 1, b - 1) - c2);
        flag = g1 >= g2 ? 2 : 1;
      }
      g.G[TileGrid::Idx(a, b)] = flag;
    }
}

void ColourPosts(TileGrid& g, const ShadeParams& shade, float cloudAlt, DrawRandom& rng, float distanceReduction) {
  const int n = g.n;
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b) {
      const int k = TileGrid::Idx(a, b);
      const float e = g.dem.E[k];
      const ShadeResult r = ShadePoint(g.S[k], g.D[k] - distanceReduction, e, g.dem.A[k], shade, rng);
      Colour24 c = r.colour;
      if (e < cloudAlt) {
        c = kWhite24;
        if (e > cloudAlt - 100) {
          // The top 100 m of the cloud layer: from the terrain colour to near-white.
          const double t = (static_cast<double>(cloudAlt) - e) / 100.0;
          auto blend = [t](int ch) { return static_cast<int>(TruncToInt(t * 254 + (1 - t) * ch)); };
          c = MakeColour24(blend(r.r), blend(r.g), blend(r.b));
        }
      }
      g.C[k] = c;
    }
}

void TerrainRasterizer::Begin(QImage* target, const RasterSettings& settings, int quadrant, SymbolLookup lookup,
                              DrawRandom* rng) {
  target_ = target;
  s_ = settings;
  quadrant_ = quadrant;
  lookup_ = std::move(lookup);
  rng_ = rng;
}

bool TerrainRasterizer::SetupTriangle(const TileGrid& g, int a1, int b1, int a2, int b2, int a3, int b3) {
  const int k[3] = {TileGrid::Idx(a1, b1), TileGrid::Idx(a2, b2), TileGrid::Idx(a3, b3)};
  for (int i = 0; i < 3; ++i) record_.c[i] = {g.X[k[i]], g.Y[k[i]], g.C[k[i]]};
  const Colour24 water = s_.waterColour;
  // Inland water above the clouds.
  if (g.dem.E[k[1]] > s_.cloudAlt && g.dem.A[k[1]] == 6 && g.dem.A[k[2]] == 6)
    for (auto& c : record_.c) c.colour = water;
  // Culling against the picture width (20-pixel margin) and the bottom.
  bool keep = false;
  for (const auto& c : record_.c)
    if (c.x > -20 && c.x < s_.cullWidth + 20 && c.y < 1200) keep = true;
  if (!keep) {
    ++counters.culled;
    return false;
  }
  // Shores: water corners of a triangle that is not all water.
  const bool allWater = record_.c[0].colour == water && record_.c[1].colour == water && record_.c[2].colour == water;
  if (!allWater)
    for (auto& c : record_.c)
      if (c.colour == water) c.colour = s_.shoreColour;
  return true;
}

void TerrainRasterizer::FillTriangle() { FillTriangle(record_); }

void TerrainRasterizer::FillTriangle(const TriangleRecord& tri) {
  const int p = s_.penWidth;
  const FillCorner* c = tri.c;
  const long long k = static_cast<long long>(c[0].x) * c[1].y - static_cast<long long>(c[1].x) * c[0].y +
                      static_cast<long long>(c[1].x) * c[2].y - static_cast<long long>(c[2].x) * c[1].y +
                      static_cast<long long>(c[2].x) * c[0].y - static_cast<long long>(c[0].x) * c[2].y;
  const Colour24 water = s_.waterColour;
  const bool anyWater = c[0].colour == water || c[1].colour == water || c[2].colour == water;
  const bool lineArt = s_.drawStyle == kStyleWatercolour || s_.drawStyle == kStylePen;
  if (k >= 0 || anyWater) {
    FillCorner f[3] = {c[0], c[1], c[2]};
    if (lineArt) {
      // Leave a strip of the dark back faces visible along the ridges.
      const int shift = s_.drawStyle == kStylePen ? p : 1;
      for (auto& v : f) v.y += shift;
    }
    if (s_.drawStyle == kStylePen)
      for (auto& v : f) v.colour = kWhite24;
    FillGouraudTriangle(*target_, f);
    ++counters.triangles;
    return;
  }
  if (lineArt && (s_.renderTarget == kTargetQuadrant || s_.renderTarget == kTargetZoomWork)) {
    // A face turned away: dark grey, unless a corner lies under the sea of clouds.
    if (c[0].colour == kWhite24 || c[1].colour == kWhite24 || c[2].colour == kWhite24) return;
    const int xs[3] = {c[0].x, c[1].x, c[2].x};
    const int ys[3] = {c[0].y, c[1].y, c[2].y};
    FillFlatTriangle(*target_, xs, ys, kDarkGrey24, true, p);
    ++counters.triangles;
  }
}

namespace {

Colour24 MixColour(Colour24 c1, Colour24 c2, int m, int r) {
  auto mix = [m, r](int v1, int v2) { return (v1 * (r - m) + v2 * m + r / 2) / r; };
  return MakeColour24(mix(RedOf(c1), RedOf(c2)), mix(GreenOf(c1), GreenOf(c2)), mix(BlueOf(c1), BlueOf(c2)));
}

}  // namespace

int TerrainRasterizer::EdgeStitch(const TileGrid& g, int a1, int b1, int a2, int b2, const FillCorner& from,
                                  const FillCorner& to, FillCorner* out) const {
  const int n = g.n;
  int border = -1, k1 = 0, k2 = 0;  // the border and the posts' places along it
  if (a1 == a2 && (a1 == 1 || a1 == n)) border = a1 == 1 ? TileGrid::kNorth : TileGrid::kSouth, k1 = b1, k2 = b2;
  if (b1 == b2 && (b1 == 1 || b1 == n)) border = b1 == 1 ? TileGrid::kWest : TileGrid::kEast, k1 = a1, k2 = a2;
  if (border < 0) return 0;
  const TileGrid::BorderStitch& stitch = g.stitch[border];
  const int r = stitch.ratio;
  if (r <= 1) return 0;
  const int k = std::min(k1, k2);
  for (int m = 1; m < r; ++m) {
    const int along = k1 < k2 ? m : r - m;  // the points in the edge's own direction
    const int i = (k - 1) * r + along;
    out[m - 1] = {stitch.x[i], stitch.y[i], MixColour(from.colour, to.colour, m, r)};
  }
  return r - 1;
}

// The current triangle record with the finer neighbour's border points on its border edges:
// a fan from the corner off the one such edge, or from the centre where two edges carry points.
void TerrainRasterizer::FillStitchedTriangle(const TileGrid& g, const int posts[3][2]) {
  const TriangleRecord t = record_;
  FillCorner points[3][8];
  int count[3], edges = 0, stitched = 0;
  for (int e = 0; e < 3; ++e) {
    const int f = (e + 1) % 3;
    count[e] = EdgeStitch(g, posts[e][0], posts[e][1], posts[f][0], posts[f][1], t.c[e], t.c[f], points[e]);
    if (count[e] > 0) ++edges, stitched = e;
  }
  if (edges == 0) {
    FillTriangle(t);
    return;
  }
  auto fan = [this](const FillCorner& centre, const FillCorner* chain, int length) {
    for (int i = 0; i + 1 < length; ++i) FillTriangle(TriangleRecord{{centre, chain[i], chain[i + 1]}});
  };
  FillCorner chain[3 * 8 + 4];
  int length = 0;
  if (edges == 1) {
    const int e = stitched, f = (e + 1) % 3, o = (e + 2) % 3;
    chain[length++] = t.c[e];
    for (int i = 0; i < count[e]; ++i) chain[length++] = points[e][i];
    chain[length++] = t.c[f];
    fan(t.c[o], chain, length);
    return;
  }
  for (int e = 0; e < 3; ++e) {
    chain[length++] = t.c[e];
    for (int i = 0; i < count[e]; ++i) chain[length++] = points[e][i];
  }
  chain[length++] = t.c[0];
  FillCorner centre{(t.c[0].x + t.c[1].x + t.c[2].x) / 3, (t.c[0].y + t.c[1].y + t.c[2].y) / 3, t.c[0].colour};
  int rgb[3] = {0, 0, 0};
  for (const FillCorner& c : t.c) rgb[0] += RedOf(c.colour), rgb[1] += GreenOf(c.colour), rgb[2] += BlueOf(c.colour);
  centre.colour = MakeColour24(rgb[0] / 3, rgb[1] / 3, rgb[2] / 3);
  fan(centre, chain, length);
}

void TerrainRasterizer::DrawCell(const TileGrid& g, int a, int b) {
  const auto D = [&g](int i, int j) { return g.D[TileGrid::Idx(i, j)]; };
  const bool borderCell = a == 1 || b == 1 || a + 1 == g.n || b + 1 == g.n;
  auto tri = [&](int a1, int b1, int a2, int b2, int a3, int b3) {
    if (!SetupTriangle(g, a1, b1, a2, b2, a3, b3)) return;
    if (!borderCell) {
      FillTriangle();
      return;
    }
    const int posts[3][2] = {{a1, b1}, {a2, b2}, {a3, b3}};
    FillStitchedTriangle(g, posts);
  };
  if (g.G[TileGrid::Idx(a, b)] == 1) {
    // Split along the north-west/south-east diagonal; the farther triangle first.
    if (D(a, b + 1) > D(a + 1, b)) {
      tri(a, b, a, b + 1, a + 1, b + 1);
      tri(a, b, a + 1, b + 1, a + 1, b);
    } else {
      tri(a, b, a + 1, b + 1, a + 1, b);
      tri(a, b, a, b + 1, a + 1, b + 1);
    }
  } else {
    // Split along the north-east/south-west diagonal.
    if (D(a, b) > D(a + 1, b + 1)) {
      tri(a, b, a, b + 1, a + 1, b);
      tri(a + 1, b, a, b + 1, a + 1, b + 1);
    } else {
      tri(a + 1, b, a, b + 1, a + 1, b + 1);
      tri(a, b, a, b + 1, a + 1, b);
    }
  }
  const int l = g.L[TileGrid::Idx(a, b)];
  if (l != 0 && lookup_) {
    SymbolObject o;
    if (lookup_(l, o)) DrawSymbol(o, g.Y[TileGrid::Idx(a, b)]);
  }
}

void TerrainRasterizer::DrawTile(const TileGrid& g, float tileDistance, float tileAzimuth) {
  const int n = g.n;
  if (n <= 10) {
    // A missing tile: flat water, unless under the sea of clouds or in the pen style.
    if (s_.cloudAlt < 100 && s_.drawStyle != kStylePen) {
      const int order[4][2] = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
      int xs[4], ys[4];
      for (int i = 0; i < 4; ++i) {
        xs[i] = g.X[TileGrid::Idx(order[i][0], order[i][1])];
        ys[i] = g.Y[TileGrid::Idx(order[i][0], order[i][1])];
      }
      const int t1x[3] = {xs[0], xs[1], xs[2]}, t1y[3] = {ys[0], ys[1], ys[2]};
      const int t2x[3] = {xs[0], xs[2], xs[3]}, t2y[3] = {ys[0], ys[2], ys[3]};
      FillFlatTriangle(*target_, t1x, t1y, s_.waterColour, true);
      FillFlatTriangle(*target_, t2x, t2y, s_.waterColour, true);
    }
    return;
  }
  bool rowsOuter = true;
  int r = 1, c = 1;
  if (tileDistance > 10) {
    const int o = static_cast<int>(TruncToInt(tileAzimuth / 45.0 + 1));
    if (o == 8 || o == 1 || o == 4 || o == 5) {
      r = (o == 8 || o == 1) ? 1 : 0;
      c = (o == 8 || o == 5) ? 1 : 0;
    } else {
      rowsOuter = false;
      r = (o == 2 || o == 7) ? 1 : 0;
      c = (o == 6 || o == 7) ? 1 : 0;
    }
  } else {
    switch (quadrant_) {
      case 1: r = 1, c = 0; break;
      case 2: r = 0, c = 0; break;
      case 3: r = 0, c = 1; break;
      default: r = 1, c = 1; break;
    }
    DrawNearTile(g, r, c);
    return;
  }
  for (int k = 1; k <= n - 1; ++k)
    for (int l = 1; l <= n - 1; ++l) {
      if (rowsOuter) {
        const int a = r ? k : n - k, b = c ? l : n - l;
        DrawCell(g, a, b);
      } else {
        const int b = c ? k : n - k, a = r ? l : n - l;
        DrawCell(g, a, b);
      }
    }
}

// The rows-then-columns order of a quadrant is far-to-near only for the cells on the quadrant's
// own side of the observer. A near tile reaches across the observer's row or column (the
// observer's own tile, and the tiles beside it), and there that order would paint far cells of
// the next row over nearer ones, leaving a line of far terrain at the quadrant's edge. So the
// cells are visited by decreasing index distance (rows plus columns) from the post nearest the
// observer: every cell comes after the cells that lie behind it on the line of sight. Cells of
// equal distance keep the quadrant's order.
void TerrainRasterizer::DrawNearTile(const TileGrid& g, int r, int c) {
  const int n = g.n;
  int ao = 1, bo = 1;
  float nearest = g.D[TileGrid::Idx(1, 1)];
  for (int a = 1; a <= n; ++a)
    for (int b = 1; b <= n; ++b)
      if (g.D[TileGrid::Idx(a, b)] < nearest) nearest = g.D[TileGrid::Idx(a, b)], ao = a, bo = b;
  // Doubled distance of the cell centre (a + ½, b + ½) from the post (ao, bo).
  auto key = [ao, bo](int a, int b) { return std::abs(2 * a + 1 - 2 * ao) + std::abs(2 * b + 1 - 2 * bo); };
  const int maxKey = 4 * n;
  keyCount_.assign(static_cast<size_t>(maxKey) + 2, 0);
  cellOrder_.resize(static_cast<size_t>(n - 1) * (n - 1));
  auto quadrantOrder = [&](auto&& visit) {
    for (int k = 1; k <= n - 1; ++k)
      for (int l = 1; l <= n - 1; ++l) visit(r ? k : n - k, c ? l : n - l);
  };
  quadrantOrder([&](int a, int b) { ++keyCount_[key(a, b)]; });
  // Start of each key's run, the largest key first.
  int start = 0;
  for (int k = maxKey + 1; k >= 0; --k) {
    const int count = keyCount_[k];
    keyCount_[k] = start;
    start += count;
  }
  quadrantOrder([&](int a, int b) { cellOrder_[keyCount_[key(a, b)]++] = a * TileGrid::kSize + b; });
  for (const int cell : cellOrder_) DrawCell(g, cell / TileGrid::kSize, cell % TileGrid::kSize);
}

void TerrainRasterizer::DrawSymbol(const SymbolObject& o, int foot) {
  const int x = o.x, y = o.y, f = foot, h = f - y;
  const bool panorama = s_.renderTarget == kTargetQuadrant || s_.renderTarget == kTargetStrip;
  const bool leftSide = quadrant_ == 1 || quadrant_ == 2;
  const QColor darkGrey(64, 64, 64);
  if (!panorama || o.elevation > s_.cloudAlt) {
    QPainter pt(target_);
    pt.setRenderHint(QPainter::Antialiasing, false);
    switch (o.kind) {
      case 20: {
        const double d = std::max(0.001f, o.distance);
        const int s = static_cast<int>(RoundHalfEven(std::atan(0.03 / d) * 180 / 3.14159 * s_.pxPerDeg));
        const int grey = 128 + (rng_ ? rng_->Below(127) : 63);
        pt.setPen(QPen(QColor(192, 192, 192), 1));
        pt.setBrush(QColor(grey, grey, grey));
        pt.drawRect(QRect(QPoint(x - s, y), QPoint(x + s, f)));
        const int e = leftSide ? x - s : x + s;
        pt.setPen(QPen(darkGrey, 1));
        pt.drawLine(e, y, e, f);
        break;
      }
      case 25: {
        const int u = h / 13, v = h / 25;
        pt.setPen(QPen(Qt::white, 1));
        pt.setBrush(Qt::white);
        if (panorama)
          pt.drawPolygon(QPolygon({QPoint(x - 1, y), QPoint(x - v, f), QPoint(x + u - v, f), QPoint(x + 1, y)}));
        else
          pt.drawPolygon(QPolygon({QPoint(x - 1, y), QPoint(x - v, f), QPoint(x + u - v, f), QPoint(x, y)}));
        pt.setPen(QPen(darkGrey, 1));
        if (panorama) {
          if (leftSide) pt.drawLine(x - 1, y, x - v, f);
          else pt.drawLine(x + 1, y, x + u - v, f);
        } else {
          if (leftSide) pt.drawLine(x - 2, y, x - v - 1, f);
          else pt.drawLine(x + 2, y, x + u - v + 1, f);
        }
        break;
      }
      case 22:
      case 26: {
        const int u = h / 7, v = h / 14;
        pt.setPen(QPen(QColor(255, 0, 0), 1));
        pt.setBrush(QColor(255, 0, 0));
        pt.drawPolygon(QPolygon({QPoint(x, y), QPoint(x - v, f), QPoint(x + u - v, f)}));
        break;
      }
      case 500: {
        pt.setPen(QPen(QColor(255, 0, 0), 3));
        pt.drawLine(x - 1, y, x - 1, target_->height());
        pt.setPen(QPen(QColor(255, 0, 0), 1));
        pt.setBrush(QColor(255, 0, 0));
        pt.drawEllipse(QRect(QPoint(x - 8, y - 8), QPoint(x + 8, y + 8)));
        break;
      }
      default:
        break;
    }
  }
  // The visibility marker: still red after the drawing means the object is visible.
  switch (s_.renderTarget) {
    case kTargetZoomBase:
    case kTargetZoomWork:
      SetPixel24(*target_, x, y - 2, kMarkerRed);
      break;
    case kTargetBirdsEye:
      SetPixel24(*target_, x, y - 1, kMarkerRed);
      SetPixel24(*target_, x, y - 5, kMarkerRed);
      break;
    default:
      SetPixel24(*target_, x, y - 1, kMarkerRed);
      break;
  }
}

}  // namespace tnb
