/*
 * Paints triangles, rectangles and lines straight into the memory of a QImage, treating each pixel
 * as one 32-bit word, so the picture must use a 32-bit format. Both triangle fills wind their
 * corners with SpanTriangle and take clipped rows from ForEachTriangleSpan, so equal corners give
 * equal coverage whether shaded or flat. Rectangles and lines do their own clipping, so callers
 * may pass coordinates outside the picture.
 */
#include "render/TriangleFill.h"

#include <cstdlib>

#include "render/PixelColour.h"

namespace tnb {

void FillGouraudTriangle(QImage& img, const FillCorner corners[3]) {
  const int xs[3] = {corners[0].x, corners[1].x, corners[2].x};
  const int ys[3] = {corners[0].y, corners[1].y, corners[2].y};
  const SpanTriangle t(xs, ys);
  if (t.degenerate) return;
  int ch[3][3];  // [corner after winding][channel]
  for (int i = 0; i < 3; ++i) {
    const Colour24 c = corners[t.order[i]].colour;
    // Winding may have swapped corners 1 and 2, so colours are fetched through t.order; otherwise
    // they would sit on the wrong corners.
    ch[i][0] = RedOf(c), ch[i][1] = GreenOf(c), ch[i][2] = BlueOf(c);
  }
  const bool flat = corners[0].colour == corners[1].colour && corners[1].colour == corners[2].colour;
  // bits() detaches a shared QImage, so the pointer is taken once here rather than for every row.
  uchar* bits = img.bits();
  const qsizetype bpl = img.bytesPerLine();
  if (flat) {
    const uint32_t px = ToPixel(corners[0].colour);
    ForEachTriangleSpan(t, img.width(), img.height(), [&](int y, int x0, int x1) {
      uint32_t* row = reinterpret_cast<uint32_t*>(bits + y * bpl);
      std::fill(row + x0, row + x1 + 1, px);
    });
    return;
  }
  // Barycentric weight of corner i at sample s: the edge function of the opposite edge.
  // w_i(s) = (Q.x − P.x)(s.y − P.y) − (Q.y − P.y)(s.x − P.x) with P→Q the edge opposite i.
  struct Weight {
    // Each weight equals area2 at its own corner and 0 on the opposite edge, and the three sum to
    // area2, hence the later division by area2.
    int64_t dx, dy, px, py;
  } w[3];
  for (int i = 0; i < 3; ++i) {
    const int p = (i + 1) % 3, q = (i + 2) % 3;
    w[i] = {t.px[q] - t.px[p], t.py[q] - t.py[p], t.px[p], t.py[p]};
  }
  const int64_t area2 = t.area2;
  // Per-pixel step of the numerators (sx grows by 2 per pixel).
  int64_t stepNum[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) stepNum[c] += -2 * w[i].dy * ch[i][c];
  int64_t stepFix[3];
  // 16.16 fixed point, scaled before dividing to keep the fraction. For corners (0,0), (4,0),
  // (0,4) with red 0, 64, 0, area2 is 64 and stepNum 1024, so red grows by 16 per pixel; row 0
  // starts at 8, then 24, 40.
  for (int c = 0; c < 3; ++c) stepFix[c] = (stepNum[c] * 65536) / area2;
  ForEachTriangleSpan(t, img.width(), img.height(), [&](int y, int x0, int x1) {
    // Every row restarts from the exact edge functions, so the truncation in stepFix builds up
    // only along one row.
    const int64_t sy = 2 * static_cast<int64_t>(y) + 1, sx = 2 * static_cast<int64_t>(x0) + 1;
    int64_t val[3];
    for (int c = 0; c < 3; ++c) {
      int64_t num = 0;
      for (int i = 0; i < 3; ++i) num += (w[i].dx * (sy - w[i].py) - w[i].dy * (sx - w[i].px)) * ch[i][c];
      val[c] = (num * 65536) / area2 + 32768;  // rounded on output
    }
    uint32_t* row = reinterpret_cast<uint32_t*>(bits + y * bpl);
    for (int x = x0; x <= x1; ++x) {
      const int r = std::clamp(static_cast<int>(val[0] >> 16), 0, 255);
      const int g = std::clamp(static_cast<int>(val[1] >> 16), 0, 255);
      const int b = std::clamp(static_cast<int>(val[2] >> 16), 0, 255);
      row[x] = 0xff000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
      val[0] += stepFix[0], val[1] += stepFix[1], val[2] += stepFix[2];
    }
  });
}

void FillFlatTriangle(QImage& img, const int xs[3], const int ys[3], Colour24 colour, bool outline, int penWidth) {
  const SpanTriangle t(xs, ys);
  const uint32_t px = ToPixel(colour);
  uchar* bits = img.bits();
  const qsizetype bpl = img.bytesPerLine();
  ForEachTriangleSpan(t, img.width(), img.height(), [&](int y, int x0, int x1) {
    uint32_t* row = reinterpret_cast<uint32_t*>(bits + y * bpl);
    std::fill(row + x0, row + x1 + 1, px);
  });
  // Edges are drawn even for a degenerate triangle, which fills nothing, and they add the right
  // and bottom edge pixels that the fill rule leaves out.
  if (outline)
    for (int i = 0; i < 3; ++i) DrawPixelLine(img, xs[i], ys[i], xs[(i + 1) % 3], ys[(i + 1) % 3], colour, penWidth);
}

void FillPixelRect(QImage& img, int x0, int y0, int x1, int y1, Colour24 colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Clipping needs ordered corners, so it follows the swaps. Columns -5..-2 become 0..-2, which
  // the next test rejects as empty.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width() - 1), y1 = std::min(y1, img.height() - 1);
  if (x0 > x1 || y0 > y1) return;
  const uint32_t px = ToPixel(colour);
  for (int y = y0; y <= y1; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    std::fill(row + x0, row + x1 + 1, px);
  }
}

void DrawPixelLine(QImage& img, int x0, int y0, int x1, int y1, Colour24 colour, int penWidth) {
  const int w = img.width(), h = img.height();
  // Lines far outside the picture are skipped whole.
  const int m = penWidth + 1;
  if ((x0 < -m && x1 < -m) || (x0 >= w + m && x1 >= w + m) || (y0 < -m && y1 < -m) || (y0 >= h + m && y1 >= h + m))
    return;
  const uint32_t px = ToPixel(colour);
  uchar* bits = img.bits();
  const qsizetype bpl = img.bytesPerLine();
  // Gives exactly penWidth pixels: 0..0 for 1, 0..1 for 2, -1..1 for 3; even widths extend right
  // and down.
  const int lo = -(penWidth - 1) / 2, hi = penWidth / 2;
  auto plot = [&](int x, int y) {
    for (int dy = lo; dy <= hi; ++dy) {
      const int yy = y + dy;
      if (yy < 0 || yy >= h) continue;
      uint32_t* row = reinterpret_cast<uint32_t*>(bits + yy * bpl);
      for (int dx = lo; dx <= hi; ++dx) {
        const int xx = x + dx;
        if (xx >= 0 && xx < w) row[xx] = px;
      }
    }
  };
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x0, y0);
    // Tested after plotting, so the end point is painted and a zero-length line leaves one dot.
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the same e2, so one pass may step diagonally: (0,0) to (3,1) visits (1,0),
    // (2,1), (3,1).
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace tnb
