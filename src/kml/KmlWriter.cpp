/*
 * Builds the KML text as a list of lines, turns it into UTF-8 bytes and writes it to disk.
 * FullKmlLines and ShortKmlLines both start with AppendHead, which opens the kml element and an
 * outer Folder, and both must end with the line that closes these two. In between, the helpers
 * append balanced blocks to the same list, so the order of the calls is the order in the file.
 * Names, icon paths and request texts pass through XmlText on their way into the markup;
 * coordinates formatted here from numbers go in directly.
 */
#include "kml/KmlWriter.h"

#include <QDateTime>
#include <cmath>

#include "geo/DataFolderLock.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "geo/TextEscaping.h"
#include "geo/TextFile.h"

namespace tnb {

namespace {

constexpr int kHutClass = 12;
constexpr int kOtherPlaceClass = 11;
constexpr int kLastSummitClass = 7;
constexpr int kTimeMarkMinutes = 5;
constexpr double kJapanHoursAhead = 9;
const char* const kKmlNamespace = "http://earth.google.com/kml/2.0";

// Classes 1 to 4 pick the icon at index class − 1, so class 4 gives mt1003.png. Every other value,
// 0 and negatives included, gets mt0.png.
QString SummitIcon(int nameClass) {
  static const char* const kIcons[] = {"mt100.png", "mt200.png", "mt300.png", "mt1003.png"};
  if (nameClass >= 1 && nameClass <= 4) return QString::fromLatin1(kIcons[nameClass - 1]);
  return QStringLiteral("mt0.png");
}

// Escapes name and icon itself, so callers pass them raw. The coordinates go in as they are and
// must already be in KML order: longitude, latitude, height.
void AppendPlacemark(QStringList& out, const QString& name, const QString& icon, const QString& coordinates) {
  out << QStringLiteral("     <Placemark>") << QStringLiteral("         <name>") + XmlText(name) + QStringLiteral("</name>")
      << QStringLiteral("         <Style><IconStyle><Icon><href>") + XmlText(icon) +
             QStringLiteral("</href></Icon></IconStyle></Style>")
      << QStringLiteral("         <Point><coordinates>") + coordinates + QStringLiteral("</coordinates></Point>")
      << QStringLiteral("    </Placemark>");
}

// Names carry Tokyo datum positions, so they are shifted before they are written. The texts are
// cut, not rounded: 138.727456 becomes 138.72745 and 35.360555 becomes 35.36055, which leaves five
// decimals for each in Japan.
QString NameCoordinates(const NearbyName& n) {
  const GeoPos map = ShiftToMapDatum(n.lat, n.lon).pos;
  return FormatGeneral(map.lon).left(9) + QLatin1Char(',') + FormatGeneral(map.lat).left(8) + QLatin1Char(',') +
         FormatGeneral(n.elevation);
}

void AppendHead(QStringList& out) {
  out << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
      << QStringLiteral("<kml xmlns=\"%1\">").arg(QLatin1String(kKmlNamespace))
      << QStringLiteral("<Folder><name>Tenbora by Hoshiya</name><open>1</open>");
}

void AppendPlacePoint(QStringList& out, const KmlRequest& r, const QString& iconFolder, bool withName) {
  out << QStringLiteral("  <Folder><name>指定ポイント</name>") << QStringLiteral("     <Placemark>");
  if (withName && !r.pointName.isEmpty())
    out << QStringLiteral("         <name>") + XmlText(r.pointName) + QStringLiteral("</name>");
  out << QStringLiteral("         <Style><IconStyle><Icon><href>") + XmlText(iconFolder + "redicon.png") +
             QStringLiteral("</href></Icon></IconStyle></Style>")
      << QStringLiteral("         <Point><coordinates>") + XmlText(r.viewLon) + QLatin1Char(',') + XmlText(r.viewLat) +
             QStringLiteral(",0.0</coordinates></Point>")
      << QStringLiteral("    </Placemark>") << QStringLiteral("  </Folder>");
}

// Track points are already WGS84, so unlike NameCoordinates this applies no datum shift.
QString TrackCoordinates(const KmlTrackPoint& p) {
  return FormatGeneral(p.lon) + QLatin1Char(',') + FormatGeneral(p.lat) + QStringLiteral(",0.0");
}

// Adds nine hours and keeps only the fraction of the day: 0.625 (15:00 UTC) becomes 1.0, whose
// fraction 0 gives 00:00:00. The final % 86400 handles a fraction so close to 1 that it rounds up
// to a full day.
QString TimeOfDayInJapan(double days) {
  const double local = days + kJapanHoursAhead / 24;
  const qint64 seconds = std::llround((local - std::floor(local)) * 86400) % 86400;
  return QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"));
}

// The track must not be empty, because front() is read without a check; FullKmlLines tests this
// before the call. The line and the time marks go into two sibling folders, each closed here.
void AppendTrack(QStringList& out, const std::vector<KmlTrackPoint>& track, const QString& iconFolder) {
  out << QStringLiteral("<Folder><name>GPS軌跡</name>")
      << QStringLiteral("<Placemark><name>0</name><Style><LineStyle><color>FF0000FF</color><width>2</width>"
                        "</LineStyle></Style><LineString><coordinates>");
  for (const KmlTrackPoint& p : track) out << TrackCoordinates(p);
  out << QStringLiteral("</coordinates></LineString></Placemark>") << QString() << QStringLiteral("  </Folder>")
      << QString() << QStringLiteral("<Folder><name>時間ポイント</name>")
      << QStringLiteral("         <visibility>1</visibility>");
  double lastMark = track.front().time;
  for (size_t i = 1; i < track.size(); ++i) {
    // The gap runs from the last marked point, not from the start: points at 0, 3, 6, 9 and 12
    // minutes give marks at 6 and 12. The small addend keeps an exact five minutes, which may
    // compute as 4.9999999, from being cut to 4.
    const double minutes = std::trunc((track[i].time - lastMark) * 24 * 60 + 1e-6);
    if (minutes < kTimeMarkMinutes) continue;
    AppendPlacemark(out, TimeOfDayInJapan(track[i].time), iconFolder + "ta.png", TrackCoordinates(track[i]));
    lastMark = track[i].time;
  }
  out << QStringLiteral("  </Folder>") << QString();
}

}  // namespace

namespace {

// UTF-8 with a byte-order mark, CR LF line ends.
QByteArray KmlBytes(const QStringList& lines) {
  QByteArray bytes("\xEF\xBB\xBF");
  for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
  return bytes;
}

}  // namespace

bool WriteKmlFile(const QString& path, const QStringList& lines, QString* error) {
  return WriteTextFileAtomically(path, KmlBytes(lines), error);
}

// "A&B" gives "A", and a name that begins with "&" gives an empty text. The full form applies this
// to summits only; huts and other places keep their whole name.
QString KmlDisplayName(const QString& name) {
  const qsizetype amp = name.indexOf(QLatin1Char('&'));
  return amp < 0 ? name : name.left(amp);
}

QString KmlIconFolder(const AppPaths& paths) { return paths.workFolder + QStringLiteral("ya/"); }

QStringList FullKmlLines(const KmlRequest& r, const NearbyNameList& names, const std::vector<KmlTrackPoint>& track,
                         const QString& iconFolder) {
  QStringList out;
  AppendHead(out);
  out << QStringLiteral("<LookAt>") << QStringLiteral("\t<longitude>") + XmlText(r.viewLon) + QStringLiteral("</longitude>")
      << QStringLiteral("\t<latitude>") + XmlText(r.viewLat) + QStringLiteral("</latitude>")
      << QStringLiteral("\t<range>") + XmlText(r.range) + QStringLiteral("</range>")
      << QStringLiteral("  <heading>") + XmlText(r.heading) + QStringLiteral("</heading>")
      << QStringLiteral("  <tilt>") + XmlText(r.tilt) + QStringLiteral("</tilt>") << QStringLiteral("</LookAt>");
  AppendPlacePoint(out, r, iconFolder, false);
  out << QStringLiteral("<Folder><name>山名</name>");
  for (const NearbyName& n : names)
    if (n.nameClass <= kLastSummitClass)
      AppendPlacemark(out, KmlDisplayName(n.name), iconFolder + SummitIcon(n.nameClass), NameCoordinates(n));
  out << QStringLiteral("  </Folder>") << QString() << QStringLiteral("  <Folder><name>山小屋など</name>");
  for (const NearbyName& n : names)
    if (n.nameClass == kHutClass) AppendPlacemark(out, n.name, iconFolder + "LDG.png", NameCoordinates(n));
  out << QStringLiteral("  </Folder>") << QString() << QStringLiteral("  <Folder><name>その他地名</name>");
  // Takes class 11 and everything above 12, which includes the listed points 80 to 85 and the
  // landmark's 500. Classes 8, 9 and 10 match none of the three filters and do not appear in the
  // file.
  for (const NearbyName& n : names)
    if (n.nameClass == kOtherPlaceClass || n.nameClass > kHutClass)
      AppendPlacemark(out, n.name, iconFolder + "ta.png", NameCoordinates(n));
  out << QStringLiteral("  </Folder>") << QString();
  if (!track.empty()) AppendTrack(out, track, iconFolder);
  out << QStringLiteral("</Folder></kml>");
  return out;
}

// Range and tilt are fixed at 500 and 60, so those two request fields have no effect here.
// Position, heading and the point's name do come from the request.
QStringList ShortKmlLines(const KmlRequest& r, const QString& iconFolder) {
  QStringList out;
  AppendHead(out);
  out << QStringLiteral("<LookAt>") << QStringLiteral("\t<latitude>") + XmlText(r.viewLat) + QStringLiteral("</latitude>")
      << QStringLiteral("\t<longitude>") + XmlText(r.viewLon) + QStringLiteral("</longitude>")
      << QStringLiteral("\t<range>500</range>")
      << QStringLiteral("  <heading>") + XmlText(r.heading) + QStringLiteral("</heading>")
      << QStringLiteral("  <tilt>60</tilt>") << QStringLiteral("</LookAt>");
  AppendPlacePoint(out, r, iconFolder, true);
  out << QStringLiteral("</Folder></kml>");
  return out;
}

bool WriteFullKml(const AppPaths& paths, const KmlRequest& request, const NearbyNameList& names,
                  const std::vector<KmlTrackPoint>& track, QString* error) {
  return WriteDataFolderFile(paths.dataFolder, paths.kmlFile,
                             KmlBytes(FullKmlLines(request, names, track, KmlIconFolder(paths))), error);
}

bool WriteShortKml(const AppPaths& paths, const KmlRequest& request, QString* error) {
  return WriteDataFolderFile(paths.dataFolder, paths.kmlFile, KmlBytes(ShortKmlLines(request, KmlIconFolder(paths))), error);
}

}  // namespace tnb
