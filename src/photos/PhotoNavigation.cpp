/*
 * Converts between a photo's index in the list and its position on the counter and jump bar.
 * Folder lists count positions from cursor.start and wrap at count, while linked lists use the
 * index itself. Only StepPhoto changes the cursor.
 */
#include "photos/PhotoNavigation.h"

#include <algorithm>
#include <cmath>

#include "geo/Numeric.h"

namespace tnb {
namespace {

int Clamp(int k, int count) { return std::clamp(k, 1, std::max(1, count)); }

}  // namespace

void StepPhoto(PhotoCursor& cursor, int delta) {
  if (cursor.count <= 0) return;
  cursor.current += delta;
  if (cursor.current > cursor.count) cursor.current = 1;
  if (cursor.current <= 0) cursor.current = cursor.count;
}

QString PhotoCounterText(const PhotoCursor& cursor) {
  if (cursor.linked) return QStringLiteral("%1/%2").arg(cursor.current).arg(cursor.count);
  int g = cursor.current - cursor.start + 1;
  // With 10 photos, start 8 and current 2, g is -5 and becomes 5: the order is 8, 9, 10, 1, 2.
  if (g < 1) g += cursor.count;
  return QStringLiteral("%1 / %2").arg(g).arg(cursor.count);
}

int JumpMarkerLeft(const PhotoCursor& cursor, int barWidth) {
  if (cursor.count <= 0) return 0;
  int d = cursor.linked ? cursor.current : cursor.current - cursor.start;
  // Adding count before the second remainder keeps d from 0 to count - 1 when current lies before
  // start.
  if (!cursor.linked) d = ((d % cursor.count) + cursor.count) % cursor.count;
  return static_cast<int>(RoundHalfEven(static_cast<double>(d) / cursor.count * barWidth));
}

int JumpBarPosition(const PhotoCursor& cursor, int x, int barWidth) {
  if (cursor.count <= 0 || barWidth <= 0) return 0;
  const double at = static_cast<double>(x) / barWidth * cursor.count;
  return Clamp(cursor.linked ? static_cast<int>(std::floor(at)) : static_cast<int>(RoundHalfEven(at)), cursor.count);
}

int JumpBarIndex(const PhotoCursor& cursor, int x, int barWidth, bool rightButton) {
  if (cursor.count <= 0) return 0;
  const int k = rightButton ? 1 : JumpBarPosition(cursor, x, barWidth);
  if (cursor.linked) return k;
  // Undoes the counter's shift: with 10 photos and start 8, position 5 gives 12, which wraps to
  // photo 2.
  int index = k + cursor.start - 1;
  if (index > cursor.count) index -= cursor.count;
  return Clamp(index, cursor.count);
}

}  // namespace tnb
