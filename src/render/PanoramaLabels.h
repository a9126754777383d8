#pragma once
// The objects named on the panorama: summits (with the distant ones drawn as triangles),
// places, further named points and the landmark; their anchoring to the terrain grid, the
// marker-pixel visibility test and the labels written on the labelled copy of the strip.
#include <QImage>
#include <QString>
#include <vector>

#include "geo/PlaceData.h"
#include "render/PanoramaGeometry.h"
#include "render/ShadePoint.h"
#include "render/TileGrid.h"

namespace tnb {

struct LabelCandidate {
  QString name;
  QString reading;
  int x = 0;             // strip column: trunc(pxPerDeg × azimuth + 0.5)
  int y = 0;             // strip row of the top
  float lat = 0, lon = 0;// Tokyo datum
  int kind = 0;          // summit class 1–9, place kind 10–99, 500 landmark
  float elevation = 0;   // metres
  float distance = 0;    // km
  float azimuth = 0;     // degrees, as seen from the observer
  float elevAngle = 0;   // degrees
  bool visible = false;
};

struct LabelModes {
  int summitMode = 2;        // 0 none … 4 every visible summit
  int placeMode = 1;         // 0 nothing, 1 markers, 2 + names below kind 99, 3 + all names
  bool summitsAtTop = false; // names along the top of the picture instead of above the summits
  std::vector<int> forced;   // 1-based candidate indices whose summit names are always shown
};

// How the distant summits are drawn on the strip.
struct DistantSummitSettings {
  float cloudAlt = -10000;
  int drawStyle = kStylePhoto;
  ShadeParams shade;
  Colour24 waterColour = kWaterColour;
};

// A summit of the summit files as seen from the observer: its candidate entry and its foot row
// (the row of the same point at elevation 0).
struct ProjectedSummit {
  LabelCandidate candidate;
  int foot = 0;
};

// Reads the summit files around the observer and projects the summits within peakRange (classes
// 5–9 within 70 km); farthest first.
std::vector<ProjectedSummit> CollectSummits(const PlaceData& data, const PanoramaObserver& obs,
                                            const PanoramaGeometry& geo, float peakRange);
// Draws the summits as triangles on the strip, farthest first, each with its marker pixel; below
// the sea horizon or under the clouds a summit is not drawn.
void DrawDistantSummits(const std::vector<ProjectedSummit>& summits, const PanoramaGeometry& geo,
                        const DistantSummitSettings& s, QImage& strip);
// The summits whose marker pixel survived the drawing, nearest first: the start of the candidate list.
std::vector<LabelCandidate> SummitCandidates(const std::vector<ProjectedSummit>& summits, const QImage& strip);

struct PlaceSources {
  QString pointList;   // 03.03
  QString placeIndex;  // 150.03
  Landmark landmark;
  float terrainRange = 100;
};
// Appends places, further named points and the landmark.
void CollectPlaces(const PlaceData& data, const PlaceSources& src, const PanoramaObserver& obs,
                   const PanoramaGeometry& geo, std::vector<LabelCandidate>& out);

// Anchors the candidates that fall inside a loaded tile to its posts (quadrant q).
void AnchorLabels(const std::vector<LabelCandidate>& cands, double lat0, double lon0, int step, int q, TileGrid& g);
// The same for a picture whose columns xLo..xHi the grid is projected on (X counted from xLo);
// points nearer than 0.1 km are never anchored.
void AnchorLabelsInColumns(const std::vector<LabelCandidate>& cands, double lat0, double lon0, int step, int xLo,
                           int xHi, TileGrid& g);

// Reads the marker pixels of the finished strip; returns the number of visible candidates.
int TestVisibility(QImage& strip, std::vector<LabelCandidate>& cands);

// Whether a visible summit's name is shown in a summit label mode.
bool SummitChosen(const LabelCandidate& c, int mode);
// The vertical form of a name: long marks and hyphens become "｜", brackets "︵" and "︶".
QString VerticalForm(const QString& name);

void DrawPlaceLabels(QImage& labelled, const std::vector<LabelCandidate>& cands, int placeMode, int drawStyle);
void DrawSummitLabels(QImage& labelled, const std::vector<LabelCandidate>& cands, const LabelModes& modes,
                      int drawStyle);

// A summit name written vertically over its summit: the summit's column and top row, the length of
// its standard leader line, and the size of the name (its widest character, the height of one
// character and the number of characters).
struct VerticalLabel {
  int x = 0, y = 0;
  int rise = 40;
  int width = 0, charHeight = 0, chars = 0;
};
// Where a name stands: the column its characters are centred on and the row of the top of its
// last character, where the leader line ends; shown is false for a name that found no room.
struct LabelPlace {
  bool shown = false;
  int column = 0;
  int anchor = 0;
};
// Places the names in the order given, none overlapping a name placed before it: each at its
// summit where there is room, else moved up (a longer leader line) above the names in its way,
// else moved aside by a few name widths; a name that fits nowhere is left out.
std::vector<LabelPlace> PlaceVerticalLabels(const std::vector<VerticalLabel>& labels);

// Columns of the names along the top: at least 17 pixels apart, otherwise at their summit's x.
// xs in increasing order → the column of each.
std::vector<int> TopLabelColumns(const std::vector<int>& xs);

}  // namespace tnb
