#pragma once
// The facts of one photo read from its picture and its EXIF data: pixel size, camera, shooting
// date-time, exposure, position, altitude and image direction (magnetic and true).
#include <QByteArray>
#include <QString>
#include <optional>

namespace tnb {

// The date-time a photo gets when its shooting date cannot be read.
inline constexpr char kUnreadablePhotoDate[] = "2000/01/01 12:00:00";
// The F-number text of a photo whose F-number has a zero denominator.
inline constexpr char kFNumberWithoutDenominator[] = "6.3";

// EXIF tag numbers read (main, Exif and GPS directories).
namespace exif_tag {
inline constexpr uint16_t kMake = 271;
inline constexpr uint16_t kModel = 272;
inline constexpr uint16_t kOrientation = 274;
inline constexpr uint16_t kExposureTime = 33434;
inline constexpr uint16_t kFNumber = 33437;
inline constexpr uint16_t kIsoSpeed = 34855;
inline constexpr uint16_t kDateTimeOriginal = 36867;
inline constexpr uint16_t kFocalLength = 37386;
inline constexpr uint16_t kGpsLatitudeRef = 1;
inline constexpr uint16_t kGpsLatitude = 2;
inline constexpr uint16_t kGpsLongitudeRef = 3;
inline constexpr uint16_t kGpsLongitude = 4;
inline constexpr uint16_t kGpsAltitude = 6;
inline constexpr uint16_t kGpsImgDirectionRef = 16;
inline constexpr uint16_t kGpsImgDirection = 17;
}  // namespace exif_tag

// The orientations whose picture is shown from an upright copy.
inline constexpr int kOrientationRotate180 = 3;
inline constexpr int kOrientationRotate90 = 6;   // turn 90° clockwise to show upright
inline constexpr int kOrientationRotate270 = 8;  // turn 270° clockwise to show upright
inline bool NeedsUprightCopy(int orientation) {
  return orientation == kOrientationRotate180 || orientation == kOrientationRotate90 ||
         orientation == kOrientationRotate270;
}

struct PhotoInfo {
  QString widthText, heightText;
  int width = 0, height = 0;
  QString make, model;
  QString orientationText;
  int orientation = 0;
  QString dateTime;      // "YYYY/MM/DD hh:mm:ss"
  double time = 0;       // dateTime as days since 1899-12-30 (local time); 0 when there is none
  bool hasExif = false;  // the photo has a maker tag (without it, nothing but the size and file time is read)
  QString exposure;      // "1/250", or the raw "a / b"
  QString fNumber, iso, focalLength;
  QString latitude, longitude;  // "#0.000000000", "-" for south or west; empty when absent
  float lat = 0, lon = 0;       // the texts read back (0 when absent)
  bool hasPosition = false;     // lat > 0 and lon > 0
  QString altitude;             // metres, one decimal
  QString direction;            // degrees, one decimal
  QString directionRef;         // "M", "T" or what the photo holds
  QString directionDisplay;     // direction + " (M)" or " (T)"
  QString trueDirection, magneticDirection;  // decimal texts; empty without a known reference
  double trueDirectionDeg = 0, magneticDirectionDeg = 0;
};

struct PhotoReadResult {
  PhotoInfo info;
  bool exists = false;  // false: the file is missing and nothing was read
  QString error;        // the picture could not be opened (nothing but its absence of facts is known)
  bool ok() const { return exists && error.isEmpty(); }
};

// Reads the facts of a photo file. A missing file gives an empty PhotoInfo; a file that is not a
// readable picture gives the reason in error.
PhotoReadResult ReadPhotoInfo(const QString& path);
// The same for a picture in memory; fileTime (days since 1899-12-30, local) dates a photo without
// a maker tag.
PhotoReadResult ReadPhotoInfo(const QByteArray& bytes, double fileTime);

// Reads "YYYY/MM/DD hh:mm:ss" (one- or two-digit month, day and clock fields; seconds optional)
// as days since 1899-12-30; no value for anything else or an impossible date.
std::optional<double> ParsePhotoDateTime(const QString& text);
// Days since 1899-12-30 as "YYYY/MM/DD hh:mm:ss", to the nearest second.
QString FormatPhotoDateTime(double days);

// The largest photo file read.
inline constexpr qint64 kMaxPhotoBytes = qint64{256} << 20;

}  // namespace tnb
