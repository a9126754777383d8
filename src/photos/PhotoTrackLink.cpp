/*
 * Keeps photo and track links as comma-separated lines in a text file and converts them to and
 * from PhotoTrackLink. The line text is the unit of work: ReadLinkList returns lines,
 * ParseLinkLine decodes one, RemoveLinkLine and SortLinkLines handle them whole, and WriteLinkList
 * stores a changed set. AppendLinkList bypasses that path and extends the raw bytes of the file.
 * Both writers end lines with CR LF and hand the complete content to WriteTextFileAtomically.
 */
#include "photos/PhotoTrackLink.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <vector>

#include "geo/ExchangeSort.h"
#include "geo/TextFile.h"

namespace tnb {
namespace {

constexpr int kLinkFields = 9;
// A link list larger than this is not a link list.
constexpr qint64 kMaxLinkListBytes = qint64{16} << 20;

// Fields with a comma or quote are wrapped and their quotes doubled, which SplitLinkLine undoes:
// a,"b" becomes "a,""b""".
QString Quoted(const QString& field) {
  if (!field.contains(u',') && !field.contains(u'"')) return field;
  QString q = field;
  q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

// The line in CP932 when CP932 holds every character of it, otherwise UTF-8 (the readers take both
// line by line), so that no path is ever spoiled by the code page.
QByteArray EncodeLine(const QString& line) {
  const QByteArray cp932 = EncodeCp932(line);
  // Decoding the bytes again is the test: a character the code page lacks does not come back the
  // same. The choice is made per line, so one file may hold both encodings.
  if (DecodeText(cp932) == line) return cp932;
  return line.toUtf8();
}

// A first field that is not three slash-separated parts, or not a real date, gives an invalid
// QDate.
QDate DateOfField(const QString& line) {
  const QStringList parts = SplitLinkLine(line).value(0).split(u'/');
  if (parts.size() != 3) return {};
  return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

}  // namespace

// A quote opens a quoted field only at its start, blanks aside, and only once before the next
// comma; elsewhere it is kept as ordinary text. Inside quotes, commas are text and a doubled quote
// stands for one.
QStringList SplitLinkLine(const QString& line) {
  QStringList fields;
  QString field;
  bool inQuotes = false, quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (inQuotes) {
      if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        inQuotes = false;
      } else {
        field += c;
      }
    } else if (c == u'"' && field.trimmed().isEmpty() && !quoted) {
      inQuotes = quoted = true;
      field.clear();
    } else if (c == u',') {
      fields << field;
      field.clear();
      quoted = false;
    } else {
      field += c;
    }
  }
  // The last field has no comma after it and is added here, so even an empty line yields one
  // field.
  fields << field;
  for (QString& f : fields) {
    f = f.trimmed();
    // Empty fields become "0", quoted ones included, so an empty title reads back as "0".
    if (f.isEmpty()) f = QStringLiteral("0");
  }
  return fields;
}

// value() gives an empty string past the end and toInt gives 0 for text that is no number, so a
// short line still yields a link with defaults in the missing places.
PhotoTrackLink ParseLinkLine(const QString& line) {
  const QStringList f = SplitLinkLine(line);
  PhotoTrackLink link;
  link.linkDate = f.value(0);
  link.title = f.value(1);
  link.gpxFile = f.value(2);
  link.photoFolder = f.value(3);
  link.params.zoneHours = f.value(4).toInt();
  link.params.correctionSeconds = f.value(5).toInt();
  link.params.extraHours = f.value(6).toInt();
  link.linkedCount = f.value(7);
  link.registered = f.value(8);
  return link;
}

QString FormatLinkLine(const PhotoTrackLink& link) {
  const QStringList fields = {link.linkDate,
                              link.title,
                              link.gpxFile,
                              link.photoFolder,
                              QString::number(link.params.zoneHours),
                              QString::number(link.params.correctionSeconds),
                              QString::number(link.params.extraHours),
                              link.linkedCount,
                              link.registered};
  static_assert(kLinkFields == 9);
  QStringList out;
  // The file is read line by line, so a line break within a field would split the record; the
  // field is therefore filtered before it is quoted.
  for (const QString& f : fields) out << Quoted(WithoutControlCharacters(f));
  return out.join(u',');
}

QString LinkDateText(double days) {
  // Floor drops the clock, so 2.5 gives 1900/01/01. The slashes are what DateOfField splits at
  // when sorting.
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days))).toString(QStringLiteral("yyyy/MM/dd"));
}

LinkListRead ReadLinkList(const QString& path) {
  LinkListRead read;
  const TextLines text = ReadTextFile(path, kMaxLinkListBytes);
  read.exists = text.readable;
  for (const QString& line : text.lines)
    if (!line.trimmed().isEmpty()) read.lines << line;
  return read;
}

bool WriteLinkList(const QString& path, const QStringList& lines, QString* error) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += EncodeLine(line) + "\r\n";
  return WriteTextFileAtomically(path, bytes, error);
}

bool AppendLinkList(const QString& path, const PhotoTrackLink& link, QString* error) {
  // The earlier lines are kept byte for byte.
  // A list that exists but cannot be read whole is left alone rather than replaced.
  bool ok = false, whole = false;
  QByteArray bytes = ReadRegularFile(path, kMaxLinkListBytes, &ok, &whole);
  // A missing file is no failure: bytes stays empty and the new link starts the list.
  if (QFileInfo::exists(path) && !(ok && whole)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  // Without this, a last line lacking its line end would run together with the new record.
  if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";
  bytes += EncodeLine(FormatLinkLine(link)) + "\r\n";
  return WriteTextFileAtomically(path, bytes, error);
}

// The whole text is compared, so the line must be passed exactly as it was read, and identical
// duplicates all go with it.
QStringList RemoveLinkLine(const QStringList& lines, const QString& line) {
  QStringList kept;
  for (const QString& l : lines)
    if (l != line) kept << l;
  return kept;
}

QStringList SortLinkLines(const QStringList& lines, bool newestFirst) {
  std::vector<std::pair<QDate, QString>> v;
  for (const QString& l : lines) v.emplace_back(DateOfField(l), l);
  // An invalid QDate orders before any valid one, so undated lines come first when sorting oldest
  // first and last when sorting newest first.
  ExchangeSort(v, [newestFirst](const auto& a, const auto& b) { return newestFirst ? a.first > b.first : a.first < b.first; });
  QStringList out;
  for (auto& e : v) out << e.second;
  return out;
}

}  // namespace tnb
