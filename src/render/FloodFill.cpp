/*
 * Fills a region from an explicit stack of seeds, with no recursion, so a large region cannot
 * exhaust the call stack.
 */
#include "render/FloodFill.h"

#include <vector>

#include "render/PixelColour.h"

namespace tnb {

void FloodFillToBorder(QImage& img, int x, int y, Colour24 border, Colour24 fill) {
  if (!InPicture(img, x, y)) return;
  const uint32_t stop = ToPixel(border), paint = ToPixel(fill);
  const int w = img.width(), h = img.height();
  auto row = [&img](int yy) { return reinterpret_cast<uint32_t*>(img.scanLine(yy)); };
  auto open = [&](int xx, int yy) {
    const uint32_t p = row(yy)[xx];
    // Pixels of the fill colour block as well, so painted spans close themselves and the loop
    // ends.
    return p != stop && p != paint;
  };
  if (!open(x, y)) return;
  // Span fill: each popped seed fills its whole run of the row and seeds the rows above and below.
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    // An earlier span may have painted this seed since it was pushed.
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right + 1 < w && open(right + 1, sy)) ++right;
    uint32_t* line = row(sy);
    for (int i = left; i <= right; ++i) line[i] = paint;
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(i, ny);
        // One seed per open run: columns 3 to 5 and 8 open push only 3 and 8.
        if (o && !inRun) seeds.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
}

}  // namespace tnb
