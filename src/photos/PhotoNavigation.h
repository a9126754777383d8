#pragma once
// Stepping through the shown photos and the photo viewer's jump bar: the current photo of the
// folder list (counted from the chosen photo, cyclically) or of the linked list.
#include <QString>

namespace tnb {

struct PhotoCursor {
  int count = 0;        // photos in the list shown
  int start = 1;        // folder list: the chosen photo's position (the viewer counts from it)
  int current = 1;      // 1..count
  bool linked = false;  // the linked photo list is shown (counted from its first photo)
};

// Moves the current photo by −1, 0 or +1, cyclically (past the last comes the first).
void StepPhoto(PhotoCursor& cursor, int delta);

// The counter: "g / count" for the folder list (g counted from the chosen photo), "i/count" for
// the linked list.
QString PhotoCounterText(const PhotoCursor& cursor);

// The left edge of the jump bar's marker for the current photo, on a bar of the given width.
int JumpMarkerLeft(const PhotoCursor& cursor, int barWidth);

// The photo a press on the jump bar at x chooses (a right press goes back to the first one).
int JumpBarIndex(const PhotoCursor& cursor, int x, int barWidth, bool rightButton);

// The position k (1..count) the pointer at x points at, counted as the counter counts.
int JumpBarPosition(const PhotoCursor& cursor, int x, int barWidth);

}  // namespace tnb
