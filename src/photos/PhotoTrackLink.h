#pragma once
// One registered photo-track link (a line of the link list file) and the link list file itself.
// A line holds nine fields separated by ","; a field that itself holds "," or '"' is written
// between double quotes (a quote inside doubled), so that a title or a path with a comma reads
// back whole. Lines without quotes read as plain comma-separated fields.
#include <QString>
#include <QStringList>

namespace tnb {

struct LinkParameters {
  int zoneHours = 9;          // Z: the camera clock = GPS time + Z hours (Japan: 9)
  int correctionSeconds = 0;  // C: added to every photo time
  int extraHours = 1;         // E: photos up to 2·E hours before and after the track are taken

  bool operator==(const LinkParameters&) const = default;
};

inline constexpr int kMinZoneHours = -12;
inline constexpr int kMaxZoneHours = 12;
inline constexpr int kMinExtraHours = 1;
inline constexpr int kMaxExtraHours = 10;
// E when the photos around the track are not asked for: only the track's own span.
inline constexpr int kNoExtraHours = 0;

struct PhotoTrackLink {
  QString linkDate;     // the date of (first track time + Z − E hours), "yyyy/MM/dd"
  QString title;
  QString gpxFile;      // full path
  QString photoFolder;  // full path ending with "/"
  LinkParameters params;
  QString linkedCount;  // number of linked photos
  QString registered;   // registration date, "yyyy/MM/dd"

  bool operator==(const PhotoTrackLink&) const = default;
};

// The fields of a line, unquoted and trimmed, an empty field read as "0".
QStringList SplitLinkLine(const QString& line);
PhotoTrackLink ParseLinkLine(const QString& line);
QString FormatLinkLine(const PhotoTrackLink& link);

// A date (days since 1899-12-30) as "yyyy/MM/dd".
QString LinkDateText(double days);

// The link list file: a missing file has no lines.
struct LinkListRead {
  QStringList lines;
  bool exists = false;
};
LinkListRead ReadLinkList(const QString& path);

// Appends one line, creating the file when missing. The file is replaced whole (a new file renamed
// over the old one), so a crash or a full disk leaves the old list or the new one, never a torn one.
// Returns false with the reason in *error.
bool AppendLinkList(const QString& path, const PhotoTrackLink& link, QString* error = nullptr);
// Rewrites the whole list in the same safe way (delete and edit).
bool WriteLinkList(const QString& path, const QStringList& lines, QString* error = nullptr);

// The lines without every line equal to `line`.
QStringList RemoveLinkLine(const QStringList& lines, const QString& line);

// The dates of field 1 ordered newest first (or oldest first), exchange-sort order.
QStringList SortLinkLines(const QStringList& lines, bool newestFirst);

}  // namespace tnb
