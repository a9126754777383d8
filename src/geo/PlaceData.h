#pragma once
// Summit and place-name records read from the data folder (Tokyo datum), and the landmark.
#include <QString>
#include <QVector>
#include <optional>

namespace tnb {

// Point kinds that the drawing code tells apart by number (summits are classes 1-9, places 10-99).
enum PointKind : int {
  kKindGreyBlock = 20,      // drawn on the terrain as a grey block
  kKindRedTriangle22 = 22,  // drawn as a red triangle
  kKindWhiteSpire = 25,     // drawn as a white spire
  kKindRedTriangle26 = 26,  // drawn as a red triangle, like 22
  kKindLandmark = 500,      // the user's landmark
};

// One summit (summit files *.033, 1308.033; also the point lists 03.03 and 150.03).
struct PeakRecord {
  QString name;
  QString reading;      // reading or alternative name
  QString prefecture;
  double elevation = 0; // metres
  double lat = 0;       // Tokyo datum
  double lon = 0;
  int kind = 0;         // class 1–9 for summits (1 100名山 … 4 1003山), kind for the point lists
  QString line;         // the whole text line
};

// One named place (place-name files *.50).
struct PlaceNameRecord {
  QString name;
  QString reading;
  double elevation = 0;  // a negative value is used as 0 for the sight line
  double lat = 0;        // Tokyo datum
  double lon = 0;
  int kind = 0;          // 10–99
};

// The user-placed landmark; tokyoLat 0 means that none is set.
struct Landmark {
  float tokyoLat = 0, tokyoLon = 0;
  float wgsLat = 0, wgsLon = 0;
  float groundElev = 0;
  float height = 1000;
  bool isSet() const { return tokyoLat != 0; }
};

// Reader of the summit and place-name folders.
class PlaceData {
 public:
  PlaceData(QString summitFolder, QString placeFolder);

  QVector<PeakRecord> ReadPeakFile(const QString& firstLevelCode) const;       // 03/<code>.033
  QVector<PlaceNameRecord> ReadPlaceFile(const QString& firstLevelCode) const; // 50/<code>.50
  // Any file in the PeakRecord layout (03.03, 150.03, 1308.033).
  static QVector<PeakRecord> ReadPeakList(const QString& path);

  struct NearestResult {
    PeakRecord peak;
    double distanceKm = 0;
  };
  // Nearest summit within 0.5 km (strictly) in the point's own first-level summit file (Tokyo datum).
  std::optional<NearestResult> NearestSummit(double lon, double lat) const;
  bool HasSummitFile(double lon, double lat) const;

 private:
  QString summitFolder_;
  QString placeFolder_;
};

}  // namespace tnb
