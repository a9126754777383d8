/*
 * Lists the JPEG files of a folder, reads each through ReadPhotoInfo and produces photo lists
 * sorted by time. ScanPhotoFolder gathers a limited range around the chosen photo together with
 * its counts and warnings, and SortedPhotoList then turns one of the two scanned lists into a
 * FolderPhotoList. RescanPhotoFolder reaches the same kind of list directly, with no limit and no
 * chosen photo. Sorting is done on copies, so one scan can serve either choice.
 */
#include "photos/PhotoFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <vector>

#include "geo/ExchangeSort.h"
#include "photos/PhotoInfo.h"

namespace tnb {
namespace {

// Longitudes of the photos that still lie around Japan.
constexpr float kJapanWest = 120.0f;
constexpr float kJapanEast = 150.0f;

QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// Going through text puts the current time on the same whole-second day scale as the photo times.
// The format string must stay one that ParsePhotoDateTime accepts, since the result is
// dereferenced untested.
double Now() {
  return *ParsePhotoDateTime(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

// Reads one photo of the folder; false when it is not a readable picture.
bool ReadFolderPhoto(const QString& folder, const QString& name, FolderPhoto* photo, PhotoInfo* info) {
  const PhotoReadResult read = ReadPhotoInfo(folder + name);
  if (!read.ok()) return false;
  *info = read.info;
  photo->name = name;
  // A picture with a maker tag but no shooting date comes back with an empty dateTime and is dated
  // now.
  photo->time = read.info.dateTime.isEmpty() ? Now() : read.info.time;
  photo->hasLatitude = !read.info.latitude.isEmpty();
  photo->lat = read.info.lat;
  photo->lon = read.info.lon;
  return true;
}

// Floor keeps times before day zero on their own day: -0.5 belongs to day -1, while a plain cast
// would give 0.
int DayOf(double time) { return static_cast<int>(std::floor(time)); }

}  // namespace

QString PhotoLimitMessage() {
  return QStringLiteral("%1個以上の画像があるので%1個のみ表示します。").arg(PHOTO_LIMIT);
}

bool IsPhotoFileName(const QString& path) {
  return QFileInfo(path).suffix().toUpper().contains(QLatin1String("JPG"));
}

QStringList ListPhotoFiles(const QString& folder) {
  QStringList names;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& e : entries)
    if (e.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0) names << e.fileName();
  return names;
}

// With 2500 names and the 700th chosen, 1801 names start there, so 700 to 1699 are kept. With the
// 2000th chosen only 501 remain, so the last thousand, 1501 to 2500, are kept and still include
// it. An empty folder gives 1 to 0, which callers loop over zero times.
PhotoRange LimitPhotoRange(int total, int chosen) {
  PhotoRange r;
  r.last = total;
  if (total <= PHOTO_LIMIT) return r;
  r.limited = true;
  // The chosen photo and the names after it.
  const int fromChosen = chosen >= 1 ? total - chosen + 1 : 0;
  if (fromChosen > PHOTO_LIMIT) {
    r.first = chosen;
    r.last = chosen + PHOTO_LIMIT - 1;
  } else {
    r.first = total - PHOTO_LIMIT + 1;
  }
  return r;
}

PhotoFolderScan ScanPhotoFolder(const QString& chosenPhotoPath, const PhotoScanProgress& progress) {
  PhotoFolderScan scan;
  const QFileInfo chosen(chosenPhotoPath);
  scan.folder = WithSlash(chosen.absolutePath());
  scan.chosenName = chosen.fileName();
  const PhotoReadResult chosenRead = ReadPhotoInfo(chosenPhotoPath);
  // A chosen file that could not be read has an empty dateTime too, so the day compared below is
  // then today.
  scan.chosenTime = chosenRead.info.dateTime.isEmpty() ? Now() : chosenRead.info.time;

  const QStringList names = ListPhotoFiles(scan.folder);
  // indexOf gives -1 for a name not listed, and adding 1 turns that into the 0 LimitPhotoRange
  // expects.
  const PhotoRange range = LimitPhotoRange(static_cast<int>(names.size()), static_cast<int>(names.indexOf(scan.chosenName)) + 1);
  scan.limited = range.limited;
  const int total = range.last - range.first + 1;
  for (int s = range.first; s <= range.last; ++s) {
    const int done = s - range.first + 1;
    // The call comes before the photo is read, and a total that is no multiple of the step gets no
    // final call: 12 photos report 5 and 10 only.
    if (progress && done % kScanProgressStep == 0) progress(done, total);
    FolderPhoto photo;
    PhotoInfo info;
    if (!ReadFolderPhoto(scan.folder, names[s - 1], &photo, &info)) {
      scan.unreadable << names[s - 1];
      continue;
    }
    if (photo.hasLatitude) ++scan.withPosition;
    // Both texts must be present, because a missing longitude is stored as 0 and would otherwise
    // count as west of Japan.
    if (!info.latitude.isEmpty() && !info.longitude.isEmpty() && (info.lon > kJapanEast || info.lon < kJapanWest))
      scan.outsideJapan = true;
    scan.all << photo;
    if (DayOf(photo.time) == DayOf(scan.chosenTime)) {
      scan.sameDay << photo;
      if (photo.hasLatitude) ++scan.sameDayWithPosition;
    }
  }
  return scan;
}

void SortPhotosByTime(QVector<FolderPhoto>& photos) {
  std::vector<FolderPhoto> v(photos.begin(), photos.end());
  ExchangeSort(v, [](const FolderPhoto& a, const FolderPhoto& b) { return a.time < b.time; });
  photos = QVector<FolderPhoto>(v.begin(), v.end());
}

namespace {
// The photos are taken by value, so sorting leaves the scan's own list in name order. A chosen
// photo that was unreadable is not in the list, and startIndex then stays 0.
FolderPhotoList ListFrom(const QString& folder, QVector<FolderPhoto> photos, const QString& chosenName) {
  FolderPhotoList list;
  list.folder = folder;
  SortPhotosByTime(photos);
  list.photos = std::move(photos);
  for (int i = 0; i < list.count(); ++i)
    if (list.photos[i].name == chosenName) list.startIndex = i + 1;
  // first() and last() need an element; an empty list keeps 0 for both times.
  if (!list.empty()) {
    list.earliest = list.photos.first().time;
    list.latest = list.photos.last().time;
  }
  return list;
}
}  // namespace

FolderPhotoList SortedPhotoList(const PhotoFolderScan& scan, bool sameDayOnly) {
  return ListFrom(scan.folder, sameDayOnly ? scan.sameDay : scan.all, scan.chosenName);
}

FolderPhotoList RescanPhotoFolder(const QString& folder) {
  const QString f = WithSlash(folder);
  QVector<FolderPhoto> photos;
  for (const QString& name : ListPhotoFiles(f)) {
    FolderPhoto photo;
    PhotoInfo info;
    if (ReadFolderPhoto(f, name, &photo, &info)) photos << photo;
  }
  return ListFrom(f, std::move(photos), QString());
}

}  // namespace tnb
