/*
 * Converts between columns of the 360° strip, scroll positions and azimuths, and cuts the visible
 * window out of the strip. The functions keep no state: the caller holds the scroll position,
 * brings it into range with WrapScroll after each move, then passes it to StripWindowPicture and
 * VisibleAzimuthsOf. The rest turns presses on the disc, pointer positions and angle buttons into
 * new positions, object indices, texts and angles.
 */
#include "render/StripWindow.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace tnb {

namespace {

constexpr double kDiscPi = 3.14159;
constexpr int kSeamDegrees = 350;

bool IsSummit(int kind) { return kind >= 1 && kind <= 9; }
bool IsNamedPoint(int kind) { return kind >= 20 && kind <= 29; }

}  // namespace

// Corrects by one strip width at most, so the input may be no further outside than that. A
// position equal to the width stays; the picture then comes wholly from the second copy, starting
// at column 0.
int WrapScroll(int scrollX, int stripWidth) {
  if (scrollX > stripWidth) scrollX -= stripWidth;
  if (scrollX < 0) scrollX += stripWidth;
  return scrollX;
}

int FlingStep(int v, int dtMs) {
  // Dividing as double keeps slow drags alive: 7 pixels in 15 ms give 4, where whole-number
  // division would give 0.
  const int dt = dtMs < 1 ? 1 : dtMs;
  return static_cast<int>(static_cast<double>(v) / dt * 10);
}

int CentreScroll(float azimuth, int width, int pxPerDeg) {
  // Negative near north, so the caller must wrap it: azimuth 10 at 10 pixels per degree in a
  // window of 1000 gives −400.
  return static_cast<int>(pxPerDeg * azimuth - width / 2);
}

VisibleAzimuths VisibleAzimuthsOf(int scrollX, int width, int pxPerDeg) {
  VisibleAzimuths a;
  a.left = static_cast<float>(scrollX) / pxPerDeg;
  a.right = a.left + static_cast<float>(width) / pxPerDeg;
  if (a.right > 360) a.right -= 360;
  if (a.right > a.left) {
    a.centre = (a.left + a.right) / 2;
  } else {
    // The window spans north, or exactly 360°. With left 350 and right 30 the sum is 740, half of
    // it 370, and the centre 10.
    a.centre = (a.left + a.right + 360) / 2;
    if (a.centre > 360) a.centre -= 360;
  }
  return a;
}

QImage StripWindowPicture(const QImage& strip, int scrollX, int width, int stripWidth) {
  QImage out(width, strip.height(), QImage::Format_RGB32);
  out.fill(Qt::white);
  // Must come before the painter: with no strip or no width, out has no pixels to paint on.
  if (strip.isNull() || width <= 0) return out;
  QPainter p(&out);
  if (scrollX + width <= stripWidth) {
    p.drawImage(0, 0, strip, scrollX, 0, width, strip.height());
  } else {
    // With a strip of 3600, scroll 3400 and width 500, the tail is 200 columns and the other 300
    // come from column 0.
    const int tail = stripWidth - scrollX;
    p.drawImage(0, 0, strip, scrollX, 0, tail, strip.height());
    p.drawImage(tail, 0, strip, 0, 0, width - tail, strip.height());
  }
  return out;
}

float DiscAzimuth(int x, int y, int width, int height) {
  const int cx = width / 2, cy = height / 2;
  // On the horizontal through the centre the press points east or west (north only at the centre).
  if (y == cy) return x > cx ? 90.0f : x < cx ? 270.0f : 0.0f;
  // The angle runs clockwise from straight up, but atan covers only half the circle; the lower
  // half adds 180 and the upper left 360. A press 30 left and 30 below the centre gives 45 + 180 =
  // 225; straight up gives 360.
  double e = std::trunc(std::atan(static_cast<double>(x - cx) / (cy - y)) * 180 / kDiscPi);
  if (y > cy) e += 180;
  else if (x <= cx) e += 360;
  return static_cast<float>(e);
}

int DiscScroll(float azimuth, int windowWidth, int pxPerDeg, int stripWidth) {
  int s = static_cast<int>(azimuth * pxPerDeg - windowWidth / 2.0);
  if (s < 0) s += stripWidth;
  return s;
}

int HoveredCandidate(const std::vector<LabelCandidate>& candidates, int px, int y, int pxPerDeg) {
  const int seam = kSeamDegrees * pxPerDeg, full = 360 * pxPerDeg;
  // Starting at kHoverReach lets one test serve both the limit and the comparison: a sum of 49 is
  // picked, 50 is not.
  int best = -1, bestSum = kHoverReach, bestDy = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const LabelCandidate& c = candidates[i];
    if (!c.visible) continue;
    int dx = std::abs(c.x - px);
    // At 10 pixels per degree, columns 3595 and 5 differ by 3590, above the 3500 limit, and are
    // really 10 apart.
    if (dx > seam) dx = full - dx;
    const int dy = std::abs(c.y - y);
    const int sum = dx + dy;
    if (sum < bestSum || (best >= 0 && sum == bestSum && dy < bestDy)) {
      best = static_cast<int>(i);
      bestSum = sum;
      bestDy = dy;
    }
  }
  return best;
}

QString HoverText(const LabelCandidate& c) {
  QStringList lines{QStringLiteral("  ") + c.name + QStringLiteral("  ")};
  if (!IsNamedPoint(c.kind)) {
    lines << QStringLiteral(" (") + c.reading + QStringLiteral(") ");
    lines << QStringLiteral(" 標高: ") + QString::number(std::lround(c.elevation)) + QStringLiteral(" m ");
  }
  static const char* const kFamous[] = {" (100名山)", " (200名山)", " (300名山)"};
  // The range test also guards the index into kFamous, which has three entries.
  if (c.kind >= 1 && c.kind <= 3) lines << QString::fromUtf8(kFamous[c.kind - 1]);
  lines << QStringLiteral("距離: ") + QString::number(std::lround(c.distance)) + QStringLiteral(" km");
  return lines.join('\n');
}

LabelColours HoverColours(const LabelCandidate& c) {
  if (IsSummit(c.kind)) {
    switch (c.kind) {
      case 1: return {Qt::white, Qt::red};
      case 2: return {Qt::white, Qt::blue};
      case 3: return {Qt::white, QColor(0, 192, 0)};
      case 4: return {Qt::white, QColor(150, 150, 150)};
      // Kinds 5 to 9 share the black on white of objects that are not summits.
      default: break;
    }
  }
  return {Qt::black, Qt::white};
}

QString CompassBandHint(float azimuth) {
  return QStringLiteral("Ctrlボタンで") + QString::number(std::lround(azimuth)) +
         QStringLiteral("度（真方位）方向に線が入った地図表示");
}

// 0 stands for no change, so the caller must test for it before using the result as an angle.
int AngleAfterClick(AngleButton button, int currentAngle) {
  switch (button) {
    case AngleButton::kWide: return currentAngle <= kAngleStandard ? kAngleUp : 0;
    case AngleButton::kStandard: return currentAngle != kAngleStandard ? kAngleStandard : 0;
    case AngleButton::kNarrow: return currentAngle >= kAngleStandard ? kAngleDown : 0;
  }
  return 0;
}

}  // namespace tnb
