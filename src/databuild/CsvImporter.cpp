/*
 * Merges a CSV list into the data folder's text files. ReadRows checks and converts the entire
 * input before ImportCsv takes the folder lock, so a bad line stops the import early. Records are
 * then turned into lines, grouped by mesh where the layout has one file per mesh, and appended to
 * the existing lines that KeepOthers lets through. Identity is the text key of name and position,
 * built in the same way for new rows and old lines. The results are staged and committed together
 * at the end.
 */
#include "databuild/CsvImporter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <cmath>

#include "databuild/AtomicWrite.h"
#include "databuild/NameFiles.h"
#include "geo/FieldSplitter.h"
#include "geo/GeoPos.h"
#include "geo/TextFile.h"

namespace tnb::databuild {

namespace {

// Both datums are kept because the famous-summit list is written and matched in WGS84, the other
// files in the Tokyo datum. elevationText stays empty when a municipality has no elevation, which
// a plain 0 could not show.
struct Row {
  QString name, reading, prefecture, elevationText;
  double elevation = 0;
  double lat = 0, lon = 0;  // Tokyo datum
  double wgsLat = 0, wgsLon = 0;
  int code = 0;             // class or kind
  int line = 0;
};

// Positions are compared as formatted text, not as doubles, so a freshly converted coordinate
// matches one read back from a file when both format alike.
QString Key(const QString& name, double lat, double lon) {
  return name + QLatin1Char('|') + FormatDegrees(lat) + QLatin1Char('|') + FormatDegrees(lon);
}

// Key of an existing line: name field and the two position fields (1-based).
QString KeyOfLine(const QString& line, int latField, int lonField) {
  const SplitFields f = FieldSplitter(line);
  return Key(f.at(1), f.at(latField).toDouble(), f.at(lonField).toDouble());
}

// Existing lines of a file without the records being replaced; counts what was dropped.
QStringList KeepOthers(const QString& path, const QSet<QString>& replacing, int latField, int lonField, int* dropped) {
  QStringList kept;
  for (const QString& line : ReadTextLines(path)) {
    if (line.trimmed().isEmpty()) continue;
    if (replacing.contains(KeyOfLine(line, latField, lonField))) {
      if (dropped) ++*dropped;
      continue;
    }
    kept << line;
  }
  return kept;
}

[[noreturn]] void Fail(const QString& file, int line, const QString& why) {
  throw DataBuildError(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(why));
}

double Number(const QString& text, const QString& what, const QString& file, int line) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) Fail(file, line, QStringLiteral("%1 is not a number: \"%2\"").arg(what, text));
  return v;
}

int Integer(const QString& text, const QString& what, int lo, int hi, const QString& file, int line) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < lo || v > hi) Fail(file, line, QStringLiteral("%1 must be a whole number %2 to %3: \"%4\"").arg(what).arg(lo).arg(hi).arg(text));
  return v;
}

QString CleanText(const QString& text, const QString& what, const QString& file, int line, bool required) {
  const QString t = text.trimmed();
  if (required && t.isEmpty()) Fail(file, line, QStringLiteral("%1 is empty").arg(what));
  // Quotes let a comma through SplitCsvLine, so "A,B" in quotes arrives here as A,B and is
  // refused.
  if (t.contains(QLatin1Char(','))) Fail(file, line, QStringLiteral("%1 contains a comma: \"%2\"").arg(what, t));
  return t;
}

QVector<Row> ReadRows(CsvList list, const QString& path) {
  bool ok = false;
  if (!QFileInfo(path).isFile()) throw DataBuildError(QStringLiteral("%1: no such file").arg(path));
  const QStringList lines = ReadTextLines(path, &ok);
  if (!ok) throw DataBuildError(QStringLiteral("%1: cannot read").arg(path));
  if (lines.isEmpty() || lines[0].trimmed() != CsvHeader(list))
    Fail(path, 1, QStringLiteral("the first line must be \"%1\"").arg(CsvHeader(list)));
  // The column count comes from the header: six commas for summits give seven fields.
  const int fields = static_cast<int>(CsvHeader(list).count(QLatin1Char(','))) + 1;
  QVector<Row> rows;
  for (int i = 1; i < lines.size(); ++i) {
    const int n = i + 1;
    if (lines[i].trimmed().isEmpty()) continue;
    bool quoted = true;
    const QStringList f = SplitCsvLine(lines[i], &quoted);
    if (!quoted) Fail(path, n, QStringLiteral("unbalanced quotes"));
    if (f.size() != fields) Fail(path, n, QStringLiteral("%1 fields, expected %2").arg(f.size()).arg(fields));
    Row r;
    r.line = n;
    r.name = CleanText(f[0], QStringLiteral("name"), path, n, true);
    r.reading = HiraganaToKatakana(CleanText(f[1], QStringLiteral("reading"), path, n, false));
    // Index of the latitude column, which differs by layout; the longitude is the column after it.
    int latIndex = 0;
    switch (list) {
      case CsvList::Summits:
        r.prefecture = CleanText(f[2], QStringLiteral("prefecture"), path, n, false);
        r.elevation = Number(f[3], QStringLiteral("elevation"), path, n);
        latIndex = 4;
        break;
      case CsvList::Places:
        r.elevation = Number(f[2], QStringLiteral("elevation"), path, n);
        latIndex = 3;
        break;
      case CsvList::Municipalities:
        r.prefecture = CleanText(f[2], QStringLiteral("prefecture"), path, n, false);
        // An empty elevation is allowed for this list only: the number stays 0 and passes the
        // range check, the text stays empty.
        if (!f[3].trimmed().isEmpty()) {
          r.elevation = Number(f[3], QStringLiteral("elevation"), path, n);
          r.elevationText = FormatElevation(r.elevation);
        }
        latIndex = 4;
        break;
    }
    r.wgsLat = Number(f[latIndex], QStringLiteral("latitude"), path, n);
    r.wgsLon = Number(f[latIndex + 1], QStringLiteral("longitude"), path, n);
    // The test runs on the WGS84 input before the datum shift, with the limits themselves allowed.
    // Swapped columns such as 138.7, 35.4 fail on the latitude.
    if (r.wgsLat < 20 || r.wgsLat > 46 || r.wgsLon < 122 || r.wgsLon > 154)
      Fail(path, n, QStringLiteral("position %1, %2 is not in Japan (WGS84 decimal degrees expected)").arg(f[latIndex], f[latIndex + 1]));
    if (r.elevation < -1776 || r.elevation > 4776) Fail(path, n, QStringLiteral("elevation out of range: %1").arg(r.elevation));
    if (list == CsvList::Summits) r.code = Integer(f[6], QStringLiteral("class"), 1, 9, path, n);
    if (list == CsvList::Places) r.code = Integer(f[5], QStringLiteral("kind"), 10, 99, path, n);
    const GeoPos tokyo = ShiftToDataDatum(r.wgsLat, r.wgsLon);
    r.lat = tokyo.lat;
    r.lon = tokyo.lon;
    rows.push_back(r);
  }
  // A record given twice: the later line wins.
  QVector<Row> unique;
  // Maps a key to its index in unique, so a repeat overwrites the earlier slot and keeps its
  // place: A, B, A' becomes A', B.
  QHash<QString, int> at;
  for (const Row& r : rows) {
    const QString k = Key(r.name, r.lat, r.lon);
    if (at.contains(k)) {
      unique[at[k]] = r;
    } else {
      at.insert(k, static_cast<int>(unique.size()));
      unique.push_back(r);
    }
  }
  return unique;
}

PeakRecord PeakOf(const Row& r) {
  PeakRecord p;
  p.name = r.name;
  p.reading = r.reading;
  p.prefecture = r.prefecture;
  p.elevation = r.elevation;
  p.lat = r.lat;
  p.lon = r.lon;
  p.kind = r.code;
  return p;
}

PlaceNameRecord PlaceOf(const Row& r) {
  PlaceNameRecord p;
  p.name = r.name;
  p.reading = r.reading;
  p.elevation = r.elevation;
  p.lat = r.lat;
  p.lon = r.lon;
  p.kind = r.code;
  return p;
}

}  // namespace

// ReadRows picks columns by number, so a change of order here needs the same change there.
QString CsvHeader(CsvList list) {
  switch (list) {
    case CsvList::Summits: return QStringLiteral("name,reading,prefecture,elevation,lat,lon,class");
    case CsvList::Places: return QStringLiteral("name,reading,elevation,lat,lon,kind");
    case CsvList::Municipalities: return QStringLiteral("name,reading,prefecture,elevation,lat,lon");
  }
  return {};
}

QString HiraganaToKatakana(const QString& text) {
  QString out = text;
  for (QChar& ch : out) {
    const char16_t u = ch.unicode();
    // Shifts U+3041 to U+3096 and the two iteration marks by 0x60, for example あ U+3042 to ア
    // U+30A2. The sound marks in between, such as U+309B, would turn into unrelated characters and
    // stay as they are.
    if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E) ch = QChar(static_cast<char16_t>(u + 0x60));
  }
  return out;
}

// A two-state scan that keeps spaces and drops the outer quotes: "a ""b""",c gives a "b" and c.
// The last field is added even when empty, so an empty line gives one empty field and a trailing
// comma adds one.
QStringList SplitCsvLine(const QString& line, bool* ok) {
  QStringList out;
  QString field;
  bool inQuotes = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (inQuotes) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      inQuotes = true;
    } else if (c == QLatin1Char(',')) {
      out << field;
      field.clear();
    } else {
      field += c;
    }
  }
  out << field;
  // Still inside quotes at the end means an unclosed field; it cannot continue on the next line,
  // as the input is already split into lines.
  if (ok) *ok = !inQuotes;
  return out;
}

CsvImportReport ImportCsv(CsvList list, const QString& dataFolder, const QString& csvPath) {
  const QString root = QDir(dataFolder).absolutePath();
  // A mistyped folder must not become a new folder that no program reads.
  if (!QFileInfo(root).isDir()) throw DataBuildError(QStringLiteral("%1: no such data folder (create it with tnb data build)").arg(root));
  const QVector<Row> rows = ReadRows(list, csvPath);
  // The files are read and rewritten under the folder's lock, and renamed into place together.
  const auto lock = LockForWriting(root);
  // Declared after the lock, so it is destroyed first: if anything below throws, its temporaries
  // are removed while the lock object still exists.
  StagedFiles staged;
  CsvImportReport report;
  report.records = static_cast<int>(rows.size());
  const QString summitFolder = root + QStringLiteral("/03/");
  QSet<QString> keys;
  // The keys hold name and position, so a record whose position has changed is added beside the
  // old one, not swapped for it.
  for (const Row& r : rows) keys.insert(Key(r.name, r.lat, r.lon));

  if (list == CsvList::Summits) {
    QVector<PeakRecord> peaks;
    for (const Row& r : rows) peaks.push_back(PeakOf(r));
    const auto byMesh = GroupByMesh(peaks, PeakLine);
    for (auto it = byMesh.begin(); it != byMesh.end(); ++it) {
      // Only meshes that occur in the import are rewritten; KeepOthers reads the current target,
      // which staging leaves untouched.
      const QString path = summitFolder + it.key() + QStringLiteral(".033");
      StageLines(staged, path, KeepOthers(path, keys, 5, 6, &report.replaced) + it.value());
    }
    QStringList national;
    for (const auto& p : peaks) national << PeakLine(p);
    const QString nationalPath = summitFolder + QStringLiteral("1308.033");
    // A separate counter, because replacements are already counted in the mesh files and a summit
    // found in both would be reported twice.
    int droppedNational = 0;
    const QStringList nationalAll = KeepOthers(nationalPath, keys, 5, 6, &droppedNational) + national;
    StageLines(staged, nationalPath, nationalAll);
    // The famous-summit list holds WGS84 positions.
    QSet<QString> wgsKeys;
    QStringList famous;
    for (const Row& r : rows) {
      // The key is added for every row, whatever its class: a summit whose class goes from 3 to 6
      // loses its old line here and gets no new one.
      wgsKeys.insert(Key(r.name, r.wgsLat, r.wgsLon));
      if (r.code <= 4) famous << FamousLine(r.name, r.elevation, r.wgsLat, r.wgsLon, r.code);
    }
    const QString famousPath = summitFolder + QStringLiteral("1230.03");
    const QStringList famousAll = KeepOthers(famousPath, wgsKeys, 3, 4, nullptr) + famous;
    StageLines(staged, famousPath, famousAll);
    report.lines << QStringLiteral("summits: %1 records from %2 (%3 replaced) in %4 summit files in 03/")
                        .arg(report.records)
                        .arg(csvPath)
                        .arg(report.replaced)
                        .arg(byMesh.size());
    report.lines << QStringLiteral("03/1308.033: %1 summits; 03/1230.03: %2 summits of classes 1-4")
                        .arg(nationalAll.size())
                        .arg(famousAll.size());
  } else if (list == CsvList::Places) {
    QVector<PlaceNameRecord> places;
    for (const Row& r : rows) {
      places.push_back(PlaceOf(r));
    }
    const auto byMesh = GroupByMesh(places, PlaceLine);
    for (auto it = byMesh.begin(); it != byMesh.end(); ++it) {
      const QString path = root + QStringLiteral("/50/") + it.key() + QStringLiteral(".50");
      StageLines(staged, path, KeepOthers(path, keys, 4, 5, &report.replaced) + it.value());
    }
    report.lines << QStringLiteral("places: %1 records from %2 (%3 replaced) in %4 place-name files in 50/")
                        .arg(report.records)
                        .arg(csvPath)
                        .arg(report.replaced)
                        .arg(byMesh.size());
  } else {
    QStringList added;
    // Passes the elevation text rather than the number, so a missing elevation is not mistaken for
    // 0.
    for (const Row& r : rows) added << MunicipalityLine(r.name, r.reading, r.prefecture, r.elevationText, r.lat, r.lon);
    const QString path = summitFolder + QStringLiteral("11.03");
    const QStringList all = KeepOthers(path, keys, 5, 6, &report.replaced) + added;
    StageLines(staged, path, all);
    report.lines << QStringLiteral("municipalities: %1 records from %2 (%3 replaced); 03/11.03 holds %4")
                        .arg(report.records)
                        .arg(csvPath)
                        .arg(report.replaced)
                        .arg(all.size());
  }
  staged.commit();
  return report;
}

}  // namespace tnb::databuild
