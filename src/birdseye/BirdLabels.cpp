/*
 * Draws marks and names of named objects straight into a QImage and keeps nothing between calls.
 * The two label functions walk the point list and leave symbols and vertical names to small
 * helpers; WriteBirdName handles a single object. The painter and the flood fill both change the
 * same pixels, so the painter is closed before each fill. Antialiasing stays off, so outlines keep
 * the exact colour at which a fill stops.
 */
#include "birdseye/BirdLabels.h"

#include <QPainter>
#include <QPolygon>

#include "render/CanvasDraw.h"
#include "render/FloodFill.h"
#include "render/PanoramaLabels.h"
#include "render/PixelColour.h"

namespace tnb {
namespace {

const QColor kNameBackground(71, 107, 125);
const QColor kLime(0, 255, 0);
const QColor kMarkGreen(0, 128, 0);

QColor SummitNameColour(int cls) {
  switch (cls) {
    case 1: return QColor(255, 0, 0);
    case 2: return QColor(0, 0, 255);
    case 3: return QColor(0, 180, 0);
    default: return QColor(120, 120, 120);
  }
}

// Classes 4 to 7 come out white like the outline, so their mark is a plain white triangle.
Colour24 SummitMarkColour(int cls) {
  switch (cls) {
    case 1: return MakeColour24(255, 0, 0);
    case 2: return MakeColour24(0, 0, 255);
    case 3: return MakeColour24(0, 128, 0);
    default: return kWhite24;
  }
}

// A name written one character under the other from row top, each centred on column x.
void DrawVerticalName(QPainter& p, int x, int top, const QString& name, const QFont& f, const QColor& fg,
                      const QColor& bg) {
  int row = top;
  for (char32_t u : VerticalForm(name).toUcs4()) {
    const QString ch = QString::fromUcs4(&u, 1);
    DrawOpaqueText(p, x - LabelTextWidth(f, ch) / 2, row, ch, f, fg, bg);
    row += LabelTextHeight(f);
  }
}

// Counts code points, not UTF-16 units, so a character outside the basic plane takes one row here
// as it does in DrawVerticalName.
int CharacterCount(const QString& name) { return static_cast<int>(name.toUcs4().size()); }

// A vertical summit name with its white leader line: 10 points in the class colour for classes
// 1–4 (17 pixels a character), 8 points black on white for the others (13 pixels).
void DrawVerticalSummitName(QPainter& p, int x, int y, int lineStart, const NearbyName& n) {
  const bool major = n.nameClass <= 4;
  // Class 1 with y = 300 and three characters gives t = 300 - 51 - 32 = 217, and the leader ends
  // at 237. The line is drawn first so that the opaque characters cover its upper end.
  const int t = y - (major ? 17 : 13) * CharacterCount(n.name) - 32;
  p.setPen(QPen(Qt::white, 1));
  p.drawLine(x, lineStart, x, t + 20);
  if (major)
    DrawVerticalName(p, x, t, n.name, LabelFont(10), Qt::white, SummitNameColour(n.nameClass));
  else
    DrawVerticalName(p, x, t, n.name, LabelFont(8), Qt::black, Qt::white);
}

// Class 20 gets no symbol, while a class without its own branch, such as 99, gets a small black
// dot.
void DrawPlaceSymbol(QPainter& p, QImage& img, int cls, int x, int y) {
  const QColor black = Qt::black, white = Qt::white, blue(0, 0, 255);
  const QFont f8 = LabelFont(8);
  if (cls == 80) {
    DrawBoxRect(p, x - 6, y - 15, x + 6, y, QColor(255, 0, 0), black);
  } else if (cls >= 81 && cls <= 89) {
    DrawBoxRect(p, x - 7, y - 12, x + 7, y, white, black);
  } else if (cls == 15) {
    DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, white, black);
  } else if (cls == 91 || cls == 92 || cls == 95) {
    DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, kLime, blue);
  } else if (cls == 93) {
    DrawBoxEllipse(p, x - 6, y - 10, x + 6, y + 10, blue, white);
    p.setPen(QPen(white, 1));
    p.drawLine(x - 2, y - 6, x - 3, y + 6);
    p.drawLine(x + 2, y - 6, x + 1, y + 6);
  } else if (cls == 70) {
    DrawOpaqueText(p, x - 4, y - 8, QStringLiteral(" S "), f8, white, black);
  } else if (cls == 12) {
    DrawBoxRect(p, x - 4, y - 4, x + 4, y + 1, QColor(255, 255, 0), black);
    p.setPen(QPen(black, 1));
    p.drawLine(x, y - 8, x + 6, y - 4);
    p.drawLine(x + 6, y - 4, x - 6, y - 4);
    p.drawLine(x - 6, y - 4, x, y - 8);
    // The fill works on img itself, so the painter has to let go of it first. Beginning again
    // resets the painter's settings, which is why the antialiasing hint is repeated; the caller
    // sets its own pen afterwards.
    p.end();
    FloodFillToBorder(img, x, y - 6, kBlack24, MakeColour24(255, 0, 0));
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
  } else if (cls == 11) {
    DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, QColor(255, 255, 0), blue);
  } else if (cls == 31) {
    DrawOpaqueText(p, x - 4, y - 8, QStringLiteral(" G "), f8, white, kMarkGreen);
  } else if (cls == 32) {
    DrawBoxEllipse(p, x - 10, y - 10, x + 10, y, white, blue);
    p.setPen(QPen(black, 1));
    p.drawLine(x - 3, y - 10, x, y);
    p.drawLine(x, y - 10, x + 3, y);
  } else if (cls == 76) {
    DrawBoxEllipse(p, x - 10, y - 10, x + 10, y + 1, white, black);
  } else if (cls == 33) {
    DrawBoxEllipse(p, x - 5, y - 5, x + 5, y + 5, QColor(255, 0, 0), white);
  } else if (cls != 20) {
    DrawBoxEllipse(p, x - 2, y - 4, x + 2, y, black, black);
  }
}

}  // namespace

void DrawBirdPlaceLabels(QImage& img, const std::vector<BirdPoint>& points, int placeMode) {
  if (placeMode <= 0) return;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Walking backwards lets earlier entries paint over later ones where they overlap.
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    const int cls = it->name.nameClass;
    if (cls < 10 || cls > 99) continue;
    const int x = it->x, y = it->y;
    DrawPlaceSymbol(p, img, cls, x, y);
    if (!((placeMode >= 2 && cls < 99) || placeMode == 3)) continue;
    const QString name = it->name.name.trimmed();
    const QFont f = LabelFont(cls == 99 ? 7 : 8);
    const int w = LabelTextWidth(f, name);
    p.setPen(QPen(Qt::white, 1));
    int top;
    // These classes carry their name above the object, the others below it, and the leader line
    // runs the matching way.
    if (cls >= 20 && cls <= 26) {
      p.drawLine(x, y - 1, x, y - 22);
      top = y - 30;
    } else if (cls == 99) {
      p.drawLine(x, y + 1, x, y + 7);
      top = y + 8;
    } else {
      p.drawLine(x, y + 1, x, y + 15);
      top = y + 16;
    }
    DrawOpaqueText(p, x - w / 2, top, name, f, Qt::white, kNameBackground);
  }
}

// All triangles come first, then the names of classes 5–7, then those of classes 1–4, so no
// triangle covers a name and the major names end up on top.
void DrawBirdSummitLabels(QImage& img, const std::vector<BirdPoint>& points, int summitMode) {
  if (summitMode <= 0) return;
  for (const BirdPoint& pt : points) {
    const int cls = pt.name.nameClass;
    if (cls < 1 || cls >= 8) continue;
    const int x = pt.x, y = pt.y;
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(Qt::white, 1));
      // Class 2 at (100, 200) gives the corners (95, 200), (100, 192) and (105, 200). The fill's
      // seed at (100, 198) lies inside, as it does in the smaller triangle.
      const int half = cls <= 4 ? 5 : 3, rise = cls <= 4 ? 8 : 5;
      p.drawLine(x - half, y, x, y - rise);
      p.drawLine(x, y - rise, x + half, y);
      p.drawLine(x + half, y, x - half, y);
    }
    FloodFillToBorder(img, x, y - 2, kWhite24, SummitMarkColour(cls));
  }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (summitMode >= 3)
    for (const BirdPoint& pt : points)
      if (pt.name.nameClass >= 5 && pt.name.nameClass <= 7) DrawVerticalSummitName(p, pt.x, pt.y, pt.y - 10, pt.name);
  if (summitMode >= 2)
    for (const BirdPoint& pt : points)
      if (pt.name.nameClass >= 1 && pt.name.nameClass <= 4) DrawVerticalSummitName(p, pt.x, pt.y, pt.y - 10, pt.name);
}

// A name written into the renderer's working picture lasts until the next Relabel, which starts
// again from the base picture.
void WriteBirdName(QImage& img, const BirdPoint& point) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int x = point.x, y = point.y;
  if (point.name.nameClass > 5) {
    const QFont f = LabelFont(8);
    const QString name = point.name.name.trimmed();
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(x, y, x, y + 18);
    DrawOpaqueText(p, x - LabelTextWidth(f, name) / 2, y + 18, name, f, Qt::white, kMarkGreen);
    return;
  }
  // The leader starts at y - 2, closer to the object than the y - 10 used above a triangle. Class
  // 5 also comes here and is written in black on white.
  DrawVerticalSummitName(p, x, y, y - 2, point.name);
}

}  // namespace tnb
