/*
 * Writes place and summit names, with place symbols, straight into the zoom-up picture. Both
 * drawing functions walk a candidate list and pick by kind: summits are below 10, places run from
 * 10 to 99, and invisible points are skipped. Vertical names are cut into characters and drawn one
 * by one on filled backgrounds, so later labels cover earlier ones. CycleLabelMode steps the mode
 * numbers that decide how much is shown.
 */
#include "zoomup/ZoomLabels.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "geo/ExchangeSort.h"
#include "render/CanvasDraw.h"
#include "render/ShadePoint.h"

namespace tnb {
namespace {

struct SummitStyle {
  QColor text, box, leader;
};
SummitStyle StyleOf(int kind, int drawStyle) {
  SummitStyle s;
  switch (kind) {
    case 1: s = {Qt::white, QColor(255, 0, 0), QColor(255, 0, 0)}; break;
    case 2: s = {Qt::white, QColor(0, 0, 255), QColor(0, 0, 255)}; break;
    case 3: s = {Qt::white, QColor(0, 180, 0), QColor(0, 180, 0)}; break;
    case 4: s = {Qt::white, QColor(150, 150, 150), QColor(200, 200, 255)}; break;
    default: s = {Qt::black, Qt::white, Qt::white}; break;
  }
  // Only the leader changes for the pen style; text and box keep the colours of the kind.
  if (drawStyle == kStylePen) s.leader = Qt::black;
  return s;
}

QStringList VerticalCharacters(const QString& name) {
  QStringList out;
  // Going by UCS-4 code points keeps a character outside the basic plane whole, where QChar steps
  // would split its surrogate pair.
  for (char32_t u : VerticalForm(name).toUcs4()) out << QString::fromUcs4(&u, 1);
  return out;
}

void DrawCentredChar(QPainter& p, const QString& ch, int column, int top, const QFont& f, const QColor& fg,
                     const QColor& bg) {
  // column is the middle of the character, so narrow and wide ones line up on one axis.
  DrawOpaqueText(p, column - LabelTextWidth(f, ch) / 2, top, ch, f, fg, bg);
}

}  // namespace

// Wraps at both ends: with count 5, up takes 4 to 0 and down takes 0 to 4.
int CycleLabelMode(int mode, int count, bool up) {
  if (up) return mode + 1 >= count ? 0 : mode + 1;
  return mode - 1 < 0 ? count - 1 : mode - 1;
}

void DrawZoomPlaceLabels(QImage& working, const std::vector<LabelCandidate>& points, int placeMode, int drawStyle) {
  if (placeMode <= 0) return;
  QPainter p(&working);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor white(255, 255, 255), black(0, 0, 0), blue(0, 0, 255), red(255, 0, 0), yellow(255, 255, 0);
  const QColor lime(0, 255, 0), green(0, 128, 0), labelBg(71, 107, 125);
  const QFont small = LabelFont(7), normal = LabelFont(8);
  for (const LabelCandidate& c : points) {
    if (!c.visible || c.kind < 10 || c.kind > 99) continue;
    const int x = c.x, y = c.y, k = c.kind;
    // Mode 2 leaves out the names of kind 99 and mode 3 admits all; the vertical names of kinds 20
    // to 29 also wait for mode 3.
    if (placeMode == 3 || (placeMode >= 2 && k < 99)) {
      const QString name = c.name.trimmed();
      if (k >= 20 && k <= 29) {
        if (placeMode == 3) {
          p.setPen(QPen(black, 1));
          p.drawLine(x, y - 1, x, y - 35);
          const QStringList chars = VerticalCharacters(name);
          const int h = LabelTextHeight(small);
          // Drawn from the last character upward, so the name ends at a fixed height whatever its
          // length: three characters of height 10 get tops y − 40, y − 50 and y − 60.
          int top = y - 40;
          for (int i = static_cast<int>(chars.size()) - 1; i >= 0; --i, top -= h)
            DrawCentredChar(p, chars[i], x, top, small, black, white);
        }
      } else {
        const QFont& f = k == 99 ? small : normal;
        p.setPen(QPen(drawStyle == kStylePen ? blue : white, 1));
        p.drawLine(x, y + 1, x, y + 15);
        DrawOpaqueText(p, x - LabelTextWidth(f, name) / 2, y + 16, name, f, white, labelBg);
      }
    }
    // The symbol does not depend on the name test above, so mode 1 draws symbols alone; in higher
    // modes it is painted after the name.
    if (k == 80) {
      DrawBoxRect(p, x - 5, y - 12, x + 5, y, red, black);
    } else if (k == 81) {
      DrawBoxRect(p, x - 4, y - 12, x + 4, y, white, black);
    } else if (k >= 82 && k <= 85) {
      DrawBoxRect(p, x - 4, y - 8, x + 4, y, white, black);
    } else if (k == 15) {
      DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, white, black);
    } else if (k == 91 || k == 92 || k == 93 || k == 95) {
      DrawBoxEllipse(p, x - 4, y - 5, x + 4, y, lime, blue);
    } else if (k == 70) {
      DrawOpaqueText(p, x - 3, y - 8, QStringLiteral("s"), normal, white, black);
    } else if (k == 12) {
      DrawBoxRect(p, x - 3, y - 4, x + 3, y + 1, yellow, black);
      p.setPen(QPen(red, 1));
      p.setBrush(red);
      p.drawPolygon(QPolygon({QPoint(x, y - 7), QPoint(x + 4, y - 4), QPoint(x - 4, y - 4)}));
    } else if (k == 11) {
      DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, yellow, blue);
    } else if (k == 31) {
      DrawBoxEllipse(p, x - 8, y - 8, x + 8, y + 8, green, green);
      DrawPlainText(p, x - 5, y - 7, QStringLiteral("G"), normal, white);
    } else if (k == 76) {
      DrawBoxEllipse(p, x - 10, y - 4, x + 10, y + 4, yellow, blue);
    } else if (k < 20 || k > 28) {
      // Fallback for kinds without a branch of their own; 20 to 28 are left without a symbol.
      DrawBoxEllipse(p, x - 3, y - 3, x + 3, y, white, blue);
    }
  }
}

void DrawZoomSummitLabels(QImage& working, const std::vector<LabelCandidate>& points, const ZoomLabelModes& modes,
                          int drawStyle) {
  // Holds indexes into points, so sorting reorders the labels without touching the caller's list.
  std::vector<int> chosen;
  for (size_t i = 0; i < points.size(); ++i) {
    const LabelCandidate& c = points[i];
    if (c.visible && c.kind < 10 && SummitChosen(c, modes.summitMode)) chosen.push_back(static_cast<int>(i));
  }
  QPainter p(&working);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (!modes.summitsAtTop) {
    // Farthest first, so that nearer names cover farther ones.
    ExchangeSort(chosen, [&](int a, int b) { return points[a].distance > points[b].distance; });
    for (int i : chosen) {
      const LabelCandidate& c = points[i];
      const SummitStyle st = StyleOf(c.kind, drawStyle);
      const QFont f = LabelFont(c.kind >= 5 ? 7 : 8);
      // The leader ends here and the last character starts here, with the rest stacked above;
      // kinds up to 3 stand 100 rows above the summit, the others 40.
      const int t = c.y - (c.kind <= 3 ? 100 : 40);
      p.setPen(QPen(st.leader, 1));
      p.drawLine(c.x, c.y - 2, c.x, t);
      const QStringList chars = VerticalCharacters(c.name);
      const int h = LabelTextHeight(f);
      int top = t;
      for (int k = static_cast<int>(chars.size()) - 1; k >= 0; --k, top -= h)
        DrawCentredChar(p, chars[k], c.x, top, f, st.text, st.box);
    }
    return;
  }
  // Sorted left to right so that xs rises when TopLabelColumns gets it. xs follows the order of
  // chosen, which lets one index pair a label with its column.
  ExchangeSort(chosen, [&](int a, int b) { return points[a].x < points[b].x; });
  std::vector<int> xs;
  for (int i : chosen) xs.push_back(points[i].x);
  const std::vector<int> columns = TopLabelColumns(xs);
  const QFont f = LabelFont(8);
  const int h = LabelTextHeight(f);
  for (size_t k = 0; k < chosen.size(); ++k) {
    const LabelCandidate& c = points[chosen[k]];
    const SummitStyle st = StyleOf(c.kind, drawStyle);
    p.setPen(QPen(st.leader, 1));
    // The leader slants from the summit to the assigned column. The width of the name as
    // horizontal text stands in for the height of the vertical one, so longer names get a lower
    // end point.
    p.drawLine(c.x, c.y - 2, columns[k], LabelTextWidth(f, c.name) + 5);
    int top = 7;
    for (const QString& ch : VerticalCharacters(c.name)) {
      DrawCentredChar(p, ch, columns[k], top, f, st.text, st.box);
      top += h;
    }
  }
}

}  // namespace tnb
