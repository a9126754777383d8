#pragma once
// Positions, mesh codes, datum shift and sight lines: the small numerical routines the
// rest of Tenbora stands on. Every caller says whether a position is WGS84 (map, GPS, photos)
// or Tokyo datum (elevation tiles, summit and place-name files).
#include <QString>

namespace tnb {

inline constexpr double kPi = 3.14159265358979323846;  // 4·arctan 1
inline constexpr double kDegToRad = kPi / 180.0;

struct GeoPos {
  double lat = 0;  // decimal degrees, north positive
  double lon = 0;  // decimal degrees, east positive
};

// First-level (4 digits PPUU) and second-level (6 digits PPUUqv) regional grid-square codes.
struct MeshCode {
  QString first;
  QString second;
};

// The single-precision rule used by the renderers and the summit lookups.
MeshCode MeshCodeOf(float lon, float lat);
// The double-precision variant used by the point-elevation query (second-level code only).
QString SecondMeshCodeOfPoint(double lon, double lat);
// South-west corner of a second-level cell; the cell spans 5/60° north and 0.125° east.
GeoPos MeshOrigin(const QString& secondLevelCode);

struct DatumShiftResult {
  GeoPos pos;        // shifted position
  double dLat = 0;   // new minus old
  double dLon = 0;
};

// Tokyo → WGS84 (three-parameter shift through Earth-centred coordinates).
DatumShiftResult ShiftToMapDatum(double lat, double lon);
// WGS84 → Tokyo.
GeoPos ShiftToDataDatum(double lat, double lon);
// WGS84 → Tokyo for a second point, with the shift evaluated at a first (WGS84) point.
GeoPos ShiftToDataDatumAt(const GeoPos& first, const GeoPos& second);

struct Sight {
  float azimuth = 0;    // degrees clockwise from north, [0, 360)
  float distance = 0;   // km
  float elevAngle = 0;  // degrees; −60 within 0.1 km
};

// Observer and target in the Tokyo datum; target elevation and observer eye elevation in metres.
Sight SightLine(float obsLat, float obsLon, float eyeElev, float tgtLat, float tgtLon, float tgtElev);

// Destination from a bearing and distance (km); a distance ≤ 0 returns the start unchanged.
GeoPos DestinationPoint(float bearing, float distanceKm, float lon, float lat);

// Compass bearing of a screen vector whose y axis points down (0 = up, 90 = right).
double ScreenBearing(double down, double right);

// The value of the outside-Japan flag that the position check gives.
inline constexpr int kOutsideJapanByCheck = 100;
// kOutsideJapanByCheck when the position is outside [10, 46] × [120, 149] (inclusive), else 0.
int CheckInJapan(double lat, double lon);

}  // namespace tnb
