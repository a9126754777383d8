#pragma once
// The upright copy of a photo whose orientation tag asks for a turn: the JPEG is turned losslessly
// (its compressed blocks are rearranged, nothing is decoded and encoded again).
#include <QString>

namespace tnb {

struct UprightCopyResult {
  bool written = false;  // the copy was written (false also for an orientation that needs none)
  QString error;         // why a copy that was needed could not be written
};

// For orientation 3 (turn 180°), 6 (turn 90° clockwise) and 8 (turn 270° clockwise) writes the
// turned photo to target, replacing it whole; any other orientation writes nothing. The copy keeps
// no metadata, so that no viewer turns it a second time; edge blocks that do not fill a whole
// block row or column are dropped by the turn.
UprightCopyResult MakeUprightCopy(const QString& photoPath, int orientation, const QString& target);

}  // namespace tnb
