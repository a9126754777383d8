/*
 * Turns the comma-separated summit and place-name files into records, one line at a time:
 * FieldSplitter cuts the line, a parse function checks it, and a line that fails is left out
 * without stopping the read. NearestSummit works on the same records, choosing the file by the
 * first-level mesh code of the position. No records are kept between calls, so each query reads
 * its file again.
 */
#include "geo/PlaceData.h"

#include <QFileInfo>

#include <cmath>

#include "geo/FieldSplitter.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/TextFile.h"

namespace tnb {

namespace {

// An empty folder stays empty, since a slash would turn the relative path into one from the root.
QString WithSlash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

bool ParseDecimal(const QString& text, double& out) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInteger(const QString& text, int& out) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (ok) {
    out = v;
    return true;
  }
  double d = 0;  // "5.0" still names kind 5
  // The limit keeps the cast below within int; a fraction is cut off, so 5.9 gives 5.
  if (!ParseDecimal(text, d) || std::fabs(d) > 1e9) return false;
  out = static_cast<int>(TruncToInt(d));
  return true;
}

// A record the drawing arithmetic can take: a position on the globe and an elevation that stays
// finite in single precision (a latitude of 1e300 would overflow every integer it becomes).
constexpr double kMaxRecordElevation = 100000.0;
bool Plausible(double lat, double lon, double elevation) {
  return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0 && std::fabs(elevation) <= kMaxRecordElevation;
}

// One line in the summit layout; false for a line whose numbers cannot be read or are absurd.
// Control characters (a tab or NUL in a name) are dropped from the texts.
bool ParsePeakLine(const QString& line, PeakRecord& rec) {
  const SplitFields f = FieldSplitter(line);
  if (f.count() < 7) return false;
  rec.name = WithoutControlCharacters(f.at(1));
  rec.reading = WithoutControlCharacters(f.at(2));
  rec.prefecture = WithoutControlCharacters(f.at(3));
  rec.line = line;
  // An empty number field arrives from FieldSplitter as "0" and so passes as zero. On failure rec
  // may be partly filled, so callers keep it only when the result is true.
  return ParseDecimal(f.at(4), rec.elevation) && ParseDecimal(f.at(5), rec.lat) &&
         ParseDecimal(f.at(6), rec.lon) && ParseInteger(f.at(7), rec.kind) && Plausible(rec.lat, rec.lon, rec.elevation);
}

bool ParsePlaceLine(const QString& line, PlaceNameRecord& rec) {
  const SplitFields f = FieldSplitter(line);
  if (f.count() < 6) return false;
  rec.name = WithoutControlCharacters(f.at(1));
  rec.reading = WithoutControlCharacters(f.at(2));
  return ParseDecimal(f.at(3), rec.elevation) && ParseDecimal(f.at(4), rec.lat) &&
         ParseDecimal(f.at(5), rec.lon) && ParseInteger(f.at(6), rec.kind) && Plausible(rec.lat, rec.lon, rec.elevation);
}

}  // namespace

PlaceData::PlaceData(QString summitFolder, QString placeFolder)
    : summitFolder_(WithSlash(std::move(summitFolder))), placeFolder_(WithSlash(std::move(placeFolder))) {}

QVector<PeakRecord> PlaceData::ReadPeakList(const QString& path) {
  QVector<PeakRecord> records;
  for (const QString& line : ReadTextLines(path)) {
    if (line.trimmed().isEmpty()) continue;
    PeakRecord rec;
    if (ParsePeakLine(line, rec)) records.append(rec);
  }
  return records;
}

QVector<PeakRecord> PlaceData::ReadPeakFile(const QString& firstLevelCode) const {
  return ReadPeakList(summitFolder_ + firstLevelCode + QStringLiteral(".033"));
}

QVector<PlaceNameRecord> PlaceData::ReadPlaceFile(const QString& firstLevelCode) const {
  QVector<PlaceNameRecord> records;
  for (const QString& line : ReadTextLines(placeFolder_ + firstLevelCode + QStringLiteral(".50"))) {
    if (line.trimmed().isEmpty()) continue;
    PlaceNameRecord rec;
    if (ParsePlaceLine(line, rec)) records.append(rec);
  }
  return records;
}

std::optional<PlaceData::NearestResult> PlaceData::NearestSummit(double lon, double lat) const {
  const QString code = MeshCodeOf(static_cast<float>(lon), static_cast<float>(lat)).first;
  std::optional<NearestResult> best;
  // The search radius in km, then the best distance so far: a summit exactly 0.5 km away is not
  // taken, and of equal distances the first in the file wins.
  double bestDistance = 0.5;
  for (const PeakRecord& peak : ReadPeakFile(code)) {
    const double dLat = peak.lat - lat;
    const double dLon = peak.lon - lon;
    // Both differences count 111.12 km per degree, so 0.5 km is about 0.0045°.
    const double distance = std::sqrt(dLat * dLat + dLon * dLon) * 60.0 * 1.852;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = NearestResult{peak, distance};
    }
  }
  return best;
}

// Builds the same path as NearestSummit, so a caller can tell an empty result for want of a file
// from one with no summit near enough.
bool PlaceData::HasSummitFile(double lon, double lat) const {
  const QString code = MeshCodeOf(static_cast<float>(lon), static_cast<float>(lat)).first;
  return QFileInfo(summitFolder_ + code + QStringLiteral(".033")).isFile();
}

}  // namespace tnb
