#pragma once
// The photos of a folder: the JPEG files listed, limited to a thousand around the chosen one, read
// for their shooting times and positions, and sorted by shooting time.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace tnb {

// The most photos listed from one folder by a selection.
inline constexpr int PHOTO_LIMIT = 1000;
// Shown when a folder holds more JPEG files than that.
QString PhotoLimitMessage();

// The messages of choosing and dropping files.
inline constexpr char kNotJpegMessage[] = "JPEG形式以外のフォーマットには対応していません";
inline constexpr char kDropUnsupportedMessage[] = "JPG（写真ファイル）、GPX以外のファイルには対応していません";
// Whether a chosen or dropped file is taken as a photo: its extension, upper-cased, contains "JPG".
bool IsPhotoFileName(const QString& path);

// The JPEG files ("*.jpg" in any letter case) of a folder, in name order.
QStringList ListPhotoFiles(const QString& folder);

// The names kept of a folder listing of `total` names where the chosen photo is at `chosen`
// (1-based, 0 when not among them): from the chosen photo onwards when that many names start there,
// otherwise the last PHOTO_LIMIT names. first and last are 1-based and inclusive.
struct PhotoRange {
  int first = 1;
  int last = 0;
  bool limited = false;  // more than PHOTO_LIMIT names were listed
};
PhotoRange LimitPhotoRange(int total, int chosen);

struct FolderPhoto {
  QString name;       // file name within the folder
  double time = 0;    // shooting time (days since 1899-12-30, local)
  bool hasLatitude = false;
  float lat = 0, lon = 0;
};

struct PhotoFolderScan {
  QString folder;                  // ends with "/"
  QVector<FolderPhoto> all;        // the photos listed (within the limit), in listing order
  QVector<FolderPhoto> sameDay;    // those shot on the chosen photo's day
  bool limited = false;            // the folder held more than PHOTO_LIMIT JPEG files
  bool outsideJapan = false;       // a listed photo has a longitude above 150 or below 120
  int withPosition = 0;            // photos of `all` with a latitude
  int sameDayWithPosition = 0;
  QStringList unreadable;          // names skipped: not a picture, or not readable
  QString chosenName;
  double chosenTime = 0;
};

// Told every fifth photo read: how many of how many.
using PhotoScanProgress = std::function<void(int done, int total)>;
inline constexpr int kScanProgressStep = 5;

// Lists and reads the photos of the chosen photo's folder. The chosen photo's own time is read
// from it (the file time when it has no maker tag).
PhotoFolderScan ScanPhotoFolder(const QString& chosenPhotoPath, const PhotoScanProgress& progress = {});

// Sorts photos by shooting time, earliest first (exchange-sort order).
void SortPhotosByTime(QVector<FolderPhoto>& photos);

// The folder photo list the viewer steps through and the link uses.
struct FolderPhotoList {
  QString folder;               // ends with "/"
  QVector<FolderPhoto> photos;  // sorted by time
  int startIndex = 0;           // 1-based position of the chosen photo after sorting (0: none)
  double earliest = 0, latest = 0;
  int count() const { return static_cast<int>(photos.size()); }
  bool empty() const { return photos.isEmpty(); }
};

// The list from a scan, with all the photos or only those of the chosen day, sorted.
FolderPhotoList SortedPhotoList(const PhotoFolderScan& scan, bool sameDayOnly);

// Every photo of a folder, without limit, sorted (the display of a registered link).
FolderPhotoList RescanPhotoFolder(const QString& folder);

}  // namespace tnb
