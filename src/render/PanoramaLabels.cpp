/*
 * Finds the summits and places around the observer, projects them onto the 360° strip, settles
 * which are seen and writes their symbols and names. Visibility is read from pixels:
 * DrawDistantSummits sets a red marker above each summit it does not rule out, and a marker still
 * red later was not painted over. SummitCandidates only reads the markers, while TestVisibility
 * also mends them and so must come after it. The anchoring stores positions in the candidate list,
 * so that list must keep its order from then on. Both label routines draw only candidates that
 * TestVisibility marked visible.
 */
#include "render/PanoramaLabels.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>

#include "geo/ExchangeSort.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "render/CanvasDraw.h"
#include "render/PixelColour.h"
#include "render/TerrainRasterizer.h"

namespace tnb {
namespace {

constexpr double kDegRough = 3.14159 / 180;


// Strip position of an object seen at (azimuth, elevation angle). An azimuth that rounds up to
// 360° is column 0, not the spare column 9000 that no terrain ever covers.
int StripX(const PanoramaGeometry& geo, float azimuth) {
  const int x = Trunc(geo.pxPerDeg * static_cast<double>(azimuth) + 0.5);
  return x >= 360 * geo.pxPerDeg ? x - 360 * geo.pxPerDeg : x;
}
int StripY(const PanoramaGeometry& geo, float elevAngle) {
  return geo.horizonRow - Trunc(geo.pxPerDeg * static_cast<double>(elevAngle) + 0.5);
}

// sightElevation is the height looked at, elevation the one kept in the candidate. They differ for
// a place below sea level, which is sighted at 0.
LabelCandidate MakeCandidate(const QString& name, const QString& reading, float lat, float lon, int kind,
                             float elevation, float sightElevation, const PanoramaObserver& obs,
                             const PanoramaGeometry& geo) {
  const Sight s = SightLine(obs.lat, obs.lon, obs.eyeElev, lat, lon, sightElevation);
  LabelCandidate c;
  c.name = name;
  c.reading = reading;
  c.lat = lat;
  c.lon = lon;
  c.kind = kind;
  c.elevation = elevation;
  c.distance = s.distance;
  c.azimuth = s.azimuth;
  c.elevAngle = s.elevAngle;
  c.x = StripX(geo, s.azimuth);
  c.y = StripY(geo, s.elevAngle);
  return c;
}

}  // namespace

std::vector<ProjectedSummit> CollectSummits(const PlaceData& data, const PanoramaObserver& obs,
                                            const PanoramaGeometry& geo, float peakRange) {
  const double r = peakRange;
  const double v = r / 111.12;
  const double w = v / std::cos(obs.lat * kDegRough);
  std::vector<QString> codes;
  std::set<QString> seen;
  // Steps of 40′ by 1° match the first-level mesh cells. At 200 km v is 1.8 and i runs to 6, so
  // the latitudes reach from 1.8° south to 2.2° north of the observer and overlap the far edge.
  for (int i = 0; i <= Trunc(v * 2 * 1.5) + 1; ++i)
    for (int j = 0; j <= Trunc(w * 2) + 1; ++j) {
      const float lat = static_cast<float>(obs.lat - v + i * 40.0 / 60);
      const float lon = static_cast<float>(obs.lon - w + j);
      const QString code = MeshCodeOf(lon, lat).first;
      if (seen.insert(code).second) codes.push_back(code);
    }

  std::vector<ProjectedSummit> summits;
  for (const QString& code : codes)
    for (const PeakRecord& rec : data.ReadPeakFile(code)) {
      const float lat = static_cast<float>(rec.lat), lon = static_cast<float>(rec.lon);
      LabelCandidate c = MakeCandidate(rec.name, rec.reading, lat, lon, rec.kind, static_cast<float>(rec.elevation),
                                       static_cast<float>(rec.elevation), obs, geo);
      if (!(c.distance < r && (rec.kind < 5 || c.distance < 70))) continue;
      const Sight s0 = SightLine(obs.lat, obs.lon, obs.eyeElev, lat, lon, 0);
      // The foot is the row where the same spot would appear at sea level. DrawDistantSummits
      // takes the triangle's height from the two rows.
      summits.push_back({c, StripY(geo, s0.elevAngle)});
    }
  // Farthest first, so that nearer triangles are painted over farther ones and can cover their
  // markers.
  ExchangeSort(summits,
               [](const ProjectedSummit& a, const ProjectedSummit& b) { return a.candidate.distance > b.candidate.distance; });
  return summits;
}

void DrawDistantSummits(const std::vector<ProjectedSummit>& summits, const PanoramaGeometry& geo,
                        const DistantSummitSettings& s, QImage& strip) {
  TerrainRasterizer fill;
  RasterSettings rs;
  rs.renderTarget = kTargetStrip;
  rs.cullWidth = strip.width();
  rs.drawStyle = s.drawStyle;
  rs.cloudAlt = s.cloudAlt;
  rs.waterColour = s.waterColour;
  rs.pxPerDeg = geo.pxPerDeg;
  fill.Begin(&strip, rs);
  DrawRandom none(0);
  const int full = 360 * geo.pxPerDeg;
  const bool outlined = s.drawStyle == kStyleWatercolour || s.drawStyle == kStylePen;
  for (const ProjectedSummit& sm : summits) {
    const LabelCandidate& c = sm.candidate;
    // A summit drops out when it is both beyond the sea horizon and below its row, or when it is
    // lower than the clouds. It then gets neither triangle nor marker.
    const bool hidden = (c.distance > geo.seaDistance && c.y > geo.seaRow) || s.cloudAlt > c.elevation;
    if (hidden) continue;
    // The height in rows also serves as half the base, so the flanks stand at 45°: apex row 200
    // and foot row 230 give h = 30 and a base 60 columns wide.
    const int h = sm.foot - c.y;
    const Colour24 colour = ShadePoint(0, c.distance, c.elevation, 0, s.shade, none).colour;
    auto draw = [&](int x, bool marker) {
      if (c.distance > 50) {
        TriangleRecord t{{{x, c.y, colour}, {x + h, sm.foot, s.waterColour}, {x - h, sm.foot, s.waterColour}}};
        fill.FillTriangle(t);
        if (outlined) {
          DrawPixelLine(strip, x + h, sm.foot, x, c.y, kBlack24);
          DrawPixelLine(strip, x, c.y, x - h, sm.foot, kBlack24);
        }
      }
      if (marker) SetPixel24(strip, x, c.y - 1, kMarkerRed);
    };
    draw(c.x, true);
    // Below the sea horizon the summit is hidden by the curvature of the sea.
    if (c.distance > geo.seaDistance && s.drawStyle != kStylePen)
      FillPixelRect(strip, c.x - h, geo.seaRow, c.x + h - 1, sm.foot - 1, s.waterColour);
    // Across north the triangle is drawn again on the other end of the strip. Its marker is
    // not: it would fall outside the labelled columns, where no terrain ever covers it.
    if (c.x - h < 0) draw(c.x + full, false);
    // With 9000 columns, a summit at 8990 with h = 30 would reach 9020. Drawn again at −10, its
    // right flank covers columns 0 to 20.
    if (c.x + h > full) draw(c.x - full, false);
  }
}

std::vector<LabelCandidate> SummitCandidates(const std::vector<ProjectedSummit>& summits, const QImage& strip) {
  std::vector<LabelCandidate> out;
  // Walking the farthest-first list backwards returns the nearest summit first. The markers stay
  // in the strip for the later test.
  for (auto it = summits.rbegin(); it != summits.rend(); ++it)
    if (IsMarkerRed(strip, it->candidate.x, it->candidate.y - 1)) out.push_back(it->candidate);
  return out;
}

void CollectPlaces(const PlaceData& data, const PlaceSources& src, const PanoramaObserver& obs,
                   const PanoramaGeometry& geo, std::vector<LabelCandidate>& out) {
  // 1. Place names in the box ±16′ × ±19.2′ around the observer.
  const double south = obs.lat - 16.0 / 60, north = obs.lat + 16.0 / 60;
  const double west = obs.lon - 19.2 / 60, east = obs.lon + 19.2 / 60;
  std::vector<QString> codes;
  // The box of 32′ × 38.4′ is smaller than a first-level cell of 40′ × 1°, so its four corners
  // name each cell it touches.
  for (double la : {south, north})
    for (double lo : {west, east}) codes.push_back(MeshCodeOf(static_cast<float>(lo), static_cast<float>(la)).first);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  for (const QString& code : codes)
    for (const PlaceNameRecord& rec : data.ReadPlaceFile(code)) {
      if (!(rec.lat > south && rec.lat < north && rec.lon > west && rec.lon < east)) continue;
      out.push_back(MakeCandidate(rec.name, rec.reading, static_cast<float>(rec.lat), static_cast<float>(rec.lon),
                                  rec.kind, static_cast<float>(rec.elevation),
                                  static_cast<float>(std::max(0.0, rec.elevation)), obs, geo));
    }
  // 2. Further named points: towers and the like (kinds 75–85) within the terrain range, others within half of it.
  if (!src.pointList.isEmpty())
    for (const PeakRecord& rec : PlaceData::ReadPeakList(src.pointList)) {
      LabelCandidate c = MakeCandidate(rec.name, rec.reading, static_cast<float>(rec.lat), static_cast<float>(rec.lon),
                                       rec.kind, static_cast<float>(rec.elevation), static_cast<float>(rec.elevation),
                                       obs, geo);
      // Rounding half to even brings in both ends of the range: 7.5 and 8.5 both go to 8, while
      // kind 74 gives 7 and kind 86 gives 9.
      const bool tower = RoundHalfEven(rec.kind / 10.0) == 8;
      if ((c.distance < src.terrainRange && tower) || c.distance < src.terrainRange / 2) out.push_back(c);
    }
  // 3. The place-name index.
  if (!src.placeIndex.isEmpty())
    for (const PeakRecord& rec : PlaceData::ReadPeakList(src.placeIndex)) {
      LabelCandidate c = MakeCandidate(rec.name, QString(), static_cast<float>(rec.lat), static_cast<float>(rec.lon),
                                       rec.kind, static_cast<float>(rec.elevation), static_cast<float>(rec.elevation),
                                       obs, geo);
      if (c.distance < src.terrainRange) out.push_back(c);
    }
  // 4. The landmark.
  const Landmark& lm = src.landmark;
  if (lm.tokyoLat > 20 && lm.tokyoLat < 70) {
    const float elev = lm.groundElev + lm.height;
    // The sight goes to the top, ground plus height. Kind 500 lets the landmark take over a post
    // that already has a label, and it lies outside the kinds that the two label routines draw.
    LabelCandidate c = MakeCandidate(QStringLiteral("LANDMARK"), QStringLiteral("ランドマーク"), lm.tokyoLat, lm.tokyoLon,
                                     500, elev, elev, obs, geo);
    if (c.distance < 200) out.push_back(c);
  }
}

// Quadrant 2 takes the strip columns 2250 to 4500. Both ends are included, so a candidate exactly
// on a border counts for both quadrants.
void AnchorLabels(const std::vector<LabelCandidate>& cands, double lat0, double lon0, int step, int q, TileGrid& g) {
  AnchorLabelsInColumns(cands, lat0, lon0, step, (q - 1) * kQuadrantWidth, q * kQuadrantWidth, g);
}

void AnchorLabelsInColumns(const std::vector<LabelCandidate>& cands, double lat0, double lon0, int step, int xLo,
                           int xHi, TileGrid& g) {
  const double north = lat0 + 5.0 / 60;
  const int n = g.n;
  for (size_t k = 0; k < cands.size(); ++k) {
    const LabelCandidate& c = cands[k];
    const double lat = c.lat, lon = c.lon;
    // The box reaches 3″ south and 4.5″ east of the tile, two posts each way at full sampling, so
    // a candidate near an edge may be anchored in more than one tile.
    if (!(lat >= lat0 - 3.0 / 3600 && lat < north && lon >= lon0 && lon < lon0 + 7.5 / 60 + 4.5 / 3600)) continue;
    if (c.x < xLo || c.x > xHi || c.distance < 0.1f) continue;
    // Post (i, j) lies (i − 1) × step + 1 rows of 1.5″ south of the tile's north edge and
    // (j − 1) × step columns of 2.25″ east of its west edge: the nearest post of each.
    const int I = static_cast<int>(RoundHalfEven(((north - lat) / (1.5 / 3600) - 1) / step + 1));
    // At step 4 a place 45″ east of the west edge is 20 columns along, and 20 / 4 + 1 makes it
    // post 6.
    const int J = static_cast<int>(RoundHalfEven((lon - lon0) / (2.25 / 3600) / step + 1));
    if (I < 1 || I > n || J < 1 || J > n) continue;
    const int idx = TileGrid::Idx(I, J);
    const int index = static_cast<int>(k) + 1;
    if (c.kind > 8) {
      const bool takesPost = c.kind == 70 || (c.kind >= 80 && c.kind <= 85) || (c.kind >= 20 && c.kind <= 29) ||
                             c.kind == 500;
      // An ordinary place leaves a taken post to its holder, so the earlier candidate wins; the
      // kinds in takesPost replace it. The index counts from 1 because 0 marks a post without a
      // label.
      if (g.L[idx] == 0 || takesPost) g.L[idx] = index;
    } else {
      // The terrain peaks exactly at the summit.
      if (c.y < g.Y[idx]) {
        // Taking off xLo turns a strip column into a grid column: 2300 in quadrant 2 becomes 50.
        // The post moves only when the summit is higher in the picture than the sampled ground, so
        // the terrain is never lowered here.
        g.X[idx] = static_cast<int16_t>(c.x - xLo);
        g.Y[idx] = static_cast<int16_t>(c.y);
      }
      g.L[idx] = index;
    }
  }
}

int TestVisibility(QImage& strip, std::vector<LabelCandidate>& cands) {
  int count = 0;
  // Two candidates can share a marker pixel. The one later in the list is tested first and mends
  // it, so the earlier one finds no red and becomes invisible, unless the mending pixel is red as
  // well.
  for (auto it = cands.rbegin(); it != cands.rend(); ++it) {
    const int y1 = std::max(0, it->y - 1);
    if (IsMarkerRed(strip, it->x, y1)) {
      // Mend the marker with its neighbour (the pixel above, or below at the top edge).
      const int y2 = it->y - 2 >= 0 ? it->y - 2 : y1 + 1;
      const int64_t mend = GetPixel24(strip, it->x, y2);
      SetPixel24(strip, it->x, y1, mend >= 0 ? static_cast<Colour24>(mend) : kWhite24);
      it->visible = true;
      ++count;
    } else {
      it->visible = false;
    }
  }
  return count;
}

// Kinds 1 to 3 pass in modes 1 to 4, while the others must be near enough for the mode. Kind 4 at
// 60 km fails mode 2 and passes mode 3; kind 5 at 15 km fails mode 1 and passes mode 2. Any other
// mode chooses nothing, which leaves just the forced labels.
bool SummitChosen(const LabelCandidate& c, int mode) {
  const int k = c.kind;
  const float d = c.distance;
  const bool famous = k >= 1 && k <= 3;
  switch (mode) {
    case 1: return famous || d < 10;
    case 2: return famous || (k == 4 && d < 50) || d < 20;
    case 3: return famous || (k == 4 && d < 100) || d < 30;
    case 4: return true;
    default: return false;
  }
}

QString VerticalForm(const QString& name) {
  QString s = name;
  s.replace(QStringLiteral("ー"), QStringLiteral("｜")).replace(QLatin1Char('-'), QStringLiteral("｜"));
  s.replace(QStringLiteral("（"), QStringLiteral("︵")).replace(QLatin1Char('('), QStringLiteral("︵"));
  s.replace(QStringLiteral("）"), QStringLiteral("︶")).replace(QLatin1Char(')'), QStringLiteral("︶"));
  return s;
}

// xs must be ascending. Each name takes its own column, or the one 17 to the right of the previous
// name if that is farther: 100, 105, 200 become 100, 117, 200. The first name is never left of
// column 7, since −10 + 17 = 7.
std::vector<int> TopLabelColumns(const std::vector<int>& xs) {
  std::vector<int> out;
  int c = -10;
  for (int x : xs) {
    c += 17;
    if (x >= c) c = x;
    out.push_back(c);
  }
  return out;
}

// Labels are placed in the order given and never move again, so the earlier ones have the better
// claim. The result has one entry for each label at the same index, including those that found no
// room.
std::vector<LabelPlace> PlaceVerticalLabels(const std::vector<VerticalLabel>& labels) {
  constexpr int kGap = 1;        // blank pixels between two names
  constexpr int kAsideSteps = 3; // name widths a name may move to either side
  struct Box {
    int left, right, top, bottom;  // right and bottom exclusive
  };
  std::vector<Box> placed;
  // The anchor is the top of the last character, and the name grows upwards from it. Four
  // characters of height 12 and width 10 at column 100 and anchor 200 fill columns 95 to 104 and
  // rows 164 to 211.
  auto boxAt = [](const VerticalLabel& l, int column, int anchor) {
    const int left = column - l.width / 2;
    return Box{left, left + l.width, anchor - (l.chars - 1) * l.charHeight, anchor + l.charHeight};
  };
  auto firstInTheWay = [&placed](const Box& b) -> const Box* {
    for (const Box& p : placed)
      if (b.left < p.right + kGap && p.left < b.right + kGap && b.top < p.bottom + kGap && p.top < b.bottom + kGap)
        return &p;
    return nullptr;
  };
  std::vector<LabelPlace> out;
  out.reserve(labels.size());
  for (const VerticalLabel& l : labels) {
    const int natural = l.y - l.rise;
    LabelPlace place;
    // The summit's own column first, then the columns beside it, right and left in turn.
    for (int k = 0; k <= 2 * kAsideSteps && !place.shown; ++k) {
      // For a width of 10 the step is 11, so a summit at column 100 tries 100, 111, 89, 122, 78,
      // 133 and 67.
      const int side = k % 2 == 1 ? 1 : -1;
      const int column = l.x + side * ((k + 1) / 2) * (l.width + kGap);
      int anchor = natural;
      // Each collision moves the anchor strictly up, because a box counts as in the way only if
      // its top is less than anchor + charHeight + kGap. The search in a column therefore ends,
      // either at a free place or at the picture's upper edge.
      for (;;) {
        const Box b = boxAt(l, column, anchor);
        if (anchor != natural && b.top < 0) break;  // a name moved up stays inside the picture
        const Box* in = firstInTheWay(b);
        if (!in) {
          place = {true, column, anchor};
          placed.push_back(b);
          break;
        }
        anchor = std::min(anchor, in->top - kGap - l.charHeight);  // just above the name in the way
      }
    }
    out.push_back(place);
  }
  return out;
}

void DrawPlaceLabels(QImage& labelled, const std::vector<LabelCandidate>& cands, int placeMode, int drawStyle) {
  // Mode 1 draws the symbols alone, mode 2 adds names except for kind 99, and mode 3 names that
  // kind too.
  if (placeMode <= 0) return;
  QPainter p(&labelled);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor white(255, 255, 255), black(0, 0, 0), blue(0, 0, 255), red(255, 0, 0), yellow(255, 255, 0);
  const QColor lime(0, 255, 0), green(0, 128, 0), labelBg(71, 107, 125);
  const QFont small = LabelFont(7), normal = LabelFont(8);
  for (auto it = cands.rbegin(); it != cands.rend(); ++it) {
    const LabelCandidate& c = *it;
    if (!c.visible || c.kind < 10 || c.kind > 99 || !(c.distance < 100)) continue;
    const int x = c.x, y = c.y, k = c.kind;
    const float d = c.distance;
    if (k == 15) {
      DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, white, black);
    } else if (k == 91 || k == 92 || k == 93 || k == 95) {
      DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, lime, blue);
    } else if (k == 70) {
      if (d < 30) DrawOpaqueText(p, x - 3, y - 6, QStringLiteral("s"), small, white, black);
    } else if (k == 12) {
      if (d < 30) {
        p.setPen(QPen(red, 1));
        p.setBrush(red);
        p.drawPolygon(QPolygon({QPoint(x, y - 7), QPoint(x + 4, y - 4), QPoint(x - 4, y - 4)}));
        DrawBoxRect(p, x - 3, y - 4, x + 3, y + 1, yellow, black);
      }
    } else if (k == 11) {
      if (d < 30) DrawBoxEllipse(p, x - 3, y - 5, x + 3, y, yellow, blue);
    } else if (k == 31) {
      if (d < 50) {
        DrawBoxEllipse(p, x - 4, y - 3, x + 2, y + 3, green, green);
        DrawPlainText(p, x - 4, y - 3, QStringLiteral("G"), small, white);
      }
    } else if (k == 76) {
      if (d < 30) DrawBoxEllipse(p, x - 3, y - 2, x + 3, y + 2, white, black);
    } else if (k == 80) {
      DrawBoxRect(p, x - 4, y - 10, x + 4, y, red, black);
    } else if (k == 81) {
      DrawBoxRect(p, x - 3, y - 10, x + 3, y, white, black);
    } else if (k >= 82 && k <= 89) {
      DrawBoxRect(p, x - 3, y - 5, x + 3, y, white, black);
    } else if (k != 20) {
      if (d < 30) SetPixel24(labelled, x, y, kWhite24);
    }
    // The name does not depend on the symbol: a place of kind 11 at 40 km gets no ellipse but is
    // still named.
    if (placeMode == 3 || (placeMode == 2 && k < 99)) {
      const QString name = c.name.trimmed();
      const QFont& f = k == 99 ? small : normal;
      const int width = LabelTextWidth(f, name);
      p.setPen(QPen(drawStyle == kStylePen ? blue : white, 1));
      p.drawLine(x, y + 1, x, y + 16);
      DrawOpaqueText(p, x - width / 2, y + 16, name, f, white, labelBg);
    }
  }
}

void DrawSummitLabels(QImage& labelled, const std::vector<LabelCandidate>& cands, const LabelModes& modes,
                      int drawStyle) {
  struct Style {
    QColor text, bg, leader;
  };
  auto styleOf = [drawStyle](int k) -> Style {
    switch (k) {
      case 1: return {Qt::white, QColor(255, 0, 0), QColor(255, 0, 0)};
      case 2: return {Qt::white, QColor(0, 0, 255), QColor(0, 0, 255)};
      case 3: return {Qt::white, QColor(0, 180, 0), QColor(0, 180, 0)};
      case 4: return {Qt::white, QColor(150, 150, 150), QColor(200, 200, 255)};
      default: return {Qt::black, Qt::white, drawStyle == kStylePen ? Qt::black : Qt::white};
    }
  };
  std::vector<int> chosen;  // 0-based indices
  for (size_t i = 0; i < cands.size(); ++i) {
    const LabelCandidate& c = cands[i];
    if (!c.visible || c.kind > 9) continue;
    // Forced entries count from 1, as the indices in the grid do. They override the mode, but not
    // the tests above for visibility and kind.
    const bool forced = std::find(modes.forced.begin(), modes.forced.end(), static_cast<int>(i) + 1) != modes.forced.end();
    if (forced || SummitChosen(c, modes.summitMode)) chosen.push_back(static_cast<int>(i));
  }
  QPainter p(&labelled);
  p.setRenderHint(QPainter::Antialiasing, false);
  auto drawChar = [&](const QString& ch, int column, int top, const QFont& f, const Style& st) {
    const int w = LabelTextWidth(f, ch);
    DrawOpaqueText(p, column - w / 2, top, ch, f, st.text, st.bg);
  };
  // Splitting by code point keeps a character that takes two QChars in one piece. The number of
  // pieces also sets the height reserved for the name.
  auto characters = [](const QString& name) {
    QStringList out;
    for (char32_t u : VerticalForm(name).toUcs4()) out << QString::fromUcs4(&u, 1);
    return out;
  };
  if (!modes.summitsAtTop) {
    // Just above each summit. The nearest summits keep their places; a farther name moves up or
    // aside, or is left out where it finds no room. Leader lines first, so that none crosses a name.
    std::stable_sort(chosen.begin(), chosen.end(), [&](int a, int b) { return cands[a].distance < cands[b].distance; });
    // labels, names and places run parallel to chosen, so a single index k serves them all, and
    // chosen must keep its order until both drawing loops are done.
    std::vector<VerticalLabel> labels;
    std::vector<QStringList> names;
    for (int i : chosen) {
      const LabelCandidate& c = cands[i];
      // The drawing loop below repeats this font rule. If the two differed, the reserved boxes
      // would not fit the names.
      const QFont f = LabelFont(c.kind <= 4 ? 8 : 7);
      names.push_back(characters(c.name));
      int width = 0;
      for (const QString& ch : names.back()) width = std::max(width, LabelTextWidth(f, ch));
      labels.push_back({c.x, c.y, c.kind <= 3 ? 100 : 40, width, LabelTextHeight(f), static_cast<int>(names.back().size())});
    }
    const std::vector<LabelPlace> places = PlaceVerticalLabels(labels);
    for (size_t k = 0; k < chosen.size(); ++k) {
      if (!places[k].shown) continue;
      const LabelCandidate& c = cands[chosen[k]];
      p.setPen(QPen(styleOf(c.kind).leader, 1));
      // In the summit's own column the line runs to the top of the last character, which is drawn
      // over it afterwards. For a name set aside, it slants to the name's lower edge.
      if (places[k].column == c.x)
        p.drawLine(c.x, c.y - 2, c.x, places[k].anchor);
      else
        p.drawLine(c.x, c.y - 2, places[k].column, places[k].anchor + labels[k].charHeight);
    }
    for (size_t k = 0; k < chosen.size(); ++k) {
      if (!places[k].shown) continue;
      const LabelCandidate& c = cands[chosen[k]];
      const Style st = styleOf(c.kind);
      const QFont f = LabelFont(c.kind <= 4 ? 8 : 7);
      const QStringList& chars = names[k];
      int top = places[k].anchor;
      // The last character sits at the anchor and the rest go upwards: with anchor 200 and height
      // 12, four characters start at rows 200, 188, 176 and 164, as boxAt reckoned.
      for (int i = static_cast<int>(chars.size()) - 1; i >= 0; --i, top -= labels[k].charHeight)
        drawChar(chars[i], places[k].column, top, f, st);
    }
    return;
  }
  // Along the top of the picture, in order of increasing x.
  ExchangeSort(chosen, [&](int a, int b) { return cands[a].x < cands[b].x; });
  // TopLabelColumns relies on the ascending order just made, and its columns match chosen index by
  // index.
  std::vector<int> xs;
  for (int i : chosen) xs.push_back(cands[i].x);
  const std::vector<int> cols = TopLabelColumns(xs);
  const QFont f = LabelFont(8);
  const int h = LabelTextHeight(f);
  for (size_t k = 0; k < chosen.size(); ++k) {
    const LabelCandidate& c = cands[chosen[k]];
    const Style st = styleOf(c.kind);
    const QStringList chars = characters(c.name);
    int top = 7;
    for (const QString& ch : chars) {
      drawChar(ch, cols[k], top, f, st);
      top += h;
    }
    // The leader ends at row W + 5, so the width of the name written across stands for the length
    // of its column: 40 pixels lead to row 45.
    const int W = LabelTextWidth(f, c.name);
    p.setPen(QPen(st.leader, 1));
    p.drawLine(c.x, c.y - 2, cols[k], W + 5);
  }
}

}  // namespace tnb
