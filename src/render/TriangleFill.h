#pragma once
// The scanline triangle filler of the terrain renderers. A pixel is covered when its centre
// lies inside the triangle; centres exactly on an edge belong to the triangle whose edge is a
// top or left edge, so triangles that share an edge cover every pixel once, with no gaps.
#include <QImage>
#include <algorithm>
#include <cstdint>

#include "geo/Colour24.h"

namespace tnb {

namespace detail {
inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
}  // namespace detail

// Integer triangle in picture coordinates, wound so that its doubled area is positive.
struct SpanTriangle {
  int64_t px[3], py[3];  // doubled coordinates
  int64_t area2 = 0;     // doubled-coordinate cross product, > 0 for a drawable triangle
  int order[3] = {0, 1, 2};
  bool degenerate = true;

  SpanTriangle(const int xs[3], const int ys[3]) {
    for (int i = 0; i < 3; ++i) px[i] = 2 * static_cast<int64_t>(xs[i]), py[i] = 2 * static_cast<int64_t>(ys[i]);
    int64_t a = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (a < 0) {
      std::swap(px[1], px[2]);
      std::swap(py[1], py[2]);
      std::swap(order[1], order[2]);
      a = -a;
    }
    area2 = a;
    degenerate = a == 0;
  }
};

// Calls fn(y, x0, x1) for every row of covered pixels (x0..x1 inclusive), clipped to w × h.
template <class Fn>
void ForEachTriangleSpan(const SpanTriangle& t, int w, int h, Fn&& fn) {
  if (t.degenerate) return;
  const int64_t ymin2 = std::min({t.py[0], t.py[1], t.py[2]});
  const int64_t ymax2 = std::max({t.py[0], t.py[1], t.py[2]});
  // Rows whose centre 2y + 1 lies within [ymin2, ymax2].
  int64_t y0 = detail::CeilDiv(ymin2 - 1, 2), y1 = detail::FloorDiv(ymax2 - 1, 2);
  y0 = std::max<int64_t>(y0, 0);
  y1 = std::min<int64_t>(y1, h - 1);
  struct Edge {
    int64_t dx, dy, px, py, bias;
  } edges[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    Edge& e = edges[i];
    e.dx = t.px[j] - t.px[i];
    e.dy = t.py[j] - t.py[i];
    e.px = t.px[i];
    e.py = t.py[i];
    const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
    e.bias = topLeft ? 0 : 1;
  }
  for (int64_t y = y0; y <= y1; ++y) {
    const int64_t sy = 2 * y + 1;
    int64_t lo = 0, hi = static_cast<int64_t>(w) - 1;
    bool empty = false;
    for (const Edge& e : edges) {
      // Inside: dx·(sy − py) − dy·(sx − px) ≥ bias  ⇔  dy·sx ≤ K.
      const int64_t K = e.dx * (sy - e.py) + e.dy * e.px - e.bias;
      if (e.dy > 0) {
        const int64_t sxMax = detail::FloorDiv(K, e.dy);  // 2x + 1 ≤ sxMax
        hi = std::min(hi, detail::FloorDiv(sxMax - 1, 2));
      } else if (e.dy < 0) {
        const int64_t sxMin = detail::CeilDiv(K, e.dy);  // 2x + 1 ≥ sxMin
        lo = std::max(lo, detail::CeilDiv(sxMin - 1, 2));
      } else if (K < 0) {
        empty = true;
      }
    }
    if (!empty && lo <= hi) fn(static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
  }
}

struct FillCorner {
  int x, y;
  Colour24 colour;
};

// Gouraud-shaded fill: each channel interpolated linearly from the corner colours.
void FillGouraudTriangle(QImage& img, const FillCorner corners[3]);
// Plain fill in one colour; with outline, the three edges are drawn as well (pen width ≥ 1).
void FillFlatTriangle(QImage& img, const int xs[3], const int ys[3], Colour24 colour, bool outline = false,
                      int penWidth = 1);
// A straight line including both end points, pen width ≥ 1 (square pen).
void DrawPixelLine(QImage& img, int x0, int y0, int x1, int y1, Colour24 colour, int penWidth = 1);
// Rectangle fill of columns x0..x1 and rows y0..y1 (inclusive), clipped.
void FillPixelRect(QImage& img, int x0, int y0, int x1, int y1, Colour24 colour);

}  // namespace tnb
