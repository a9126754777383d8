/*
 * Turns the bytes of a photo into display texts and matching numbers. The path overload reads the
 * file and its modification time and passes both to the in-memory overload, which takes the pixel
 * size first and then either dates the photo by the file time or, when a maker tag is present,
 * collects the EXIF facts. Within those facts the coordinates must be read before the direction,
 * because the declination is computed from them. Times are days since 1899-12-30 with the clock as
 * a fraction, and the parse and format functions convert between that and text.
 */
#include "photos/PhotoInfo.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <cmath>

#include "geo/Numeric.h"
#include "geo/TextFile.h"
#include "photos/ExifTags.h"
#include "photos/MagneticDeclination.h"

namespace tnb {
namespace {

constexpr double kSecondsPerDay = 86400.0;
const QDate kDayZero(1899, 12, 30);

// The division by 1000 is done in integers and drops the milliseconds, so that times compare by
// whole seconds. 1900-01-01 12:00 gives 2.5.
double DaysOf(const QDate& date, const QTime& time) {
  return static_cast<double>(kDayZero.daysTo(date)) + time.msecsSinceStartOfDay() / 1000 / kSecondsPerDay;
}

// ⌊10·a/b⌋/10 as a decimal text ("5.6", "8").
QString Tenths(const ExifRational& r) {
  // Rounds down rather than to nearest: 71/25 is 2.84 and gives "2.8". The denominator must not be
  // zero, which each caller tests first.
  const double tenths = std::floor(10.0 * r.a / r.b);
  return FormatGeneral(tenths / 10.0);
}

// Degrees, minutes and seconds as decimal degrees; no value with a zero denominator or fewer
// than three values.
std::optional<double> Degrees(const std::optional<std::vector<ExifRational>>& dms) {
  if (!dms || dms->size() < 3) return std::nullopt;
  const auto& v = *dms;
  for (int i = 0; i < 3; ++i)
    if (v[i].b == 0) return std::nullopt;
  // For example 35, 30 and 36 give 35 + 0.5 + 0.01 = 35.51.
  return static_cast<double>(v[0].a) / v[0].b + static_cast<double>(v[1].a) / v[1].b / 60.0 +
         static_cast<double>(v[2].a) / v[2].b / 3600.0;
}

// The position text of one coordinate and its number read back; a value beyond the coordinate's
// range (no place on earth) is no position.
void ReadCoordinate(const ExifTags& tags, uint16_t refTag, uint16_t valueTag, const char* negativeRef, double limit,
                    QString* text, float* number) {
  const std::optional<double> deg = Degrees(tags.rationals(ExifDirectory::Gps, valueTag));
  // Returning here leaves the text empty and the number 0, which is how an absent coordinate is
  // told. The limit is tested on the value before its sign is applied.
  if (!deg || *deg > limit) return;
  // Only the exact negative letter makes the value negative; a missing reference counts as north
  // or east.
  const bool negative = tags.ascii(ExifDirectory::Gps, refTag).value_or(QString()).trimmed() ==
                        QLatin1String(negativeRef);
  *text = (negative ? QStringLiteral("-") : QString()) + QString::number(*deg, 'f', 9);
  *number = text->toFloat();
}

void ReadDirection(const ExifTags& tags, PhotoInfo& info) {
  const auto dir = tags.rationals(ExifDirectory::Gps, exif_tag::kGpsImgDirection);
  if (!dir || dir->front().b == 0) return;
  const double d = std::floor(10.0 * dir->front().a / dir->front().b) / 10.0;
  info.direction = FormatGeneral(d);
  info.directionRef = tags.ascii(ExifDirectory::Gps, exif_tag::kGpsImgDirectionRef).value_or(QString()).trimmed();
  const double declination = MagneticDeclination(info.lat, info.lon);
  // Declination is positive to the west, so true is magnetic minus declination. With 7.5 degrees,
  // a magnetic 5.0 becomes -2.5 and wraps to 357.5; the other way, a true 355.0 becomes 362.5 and
  // wraps to 2.5.
  if (info.directionRef == QLatin1String("M")) {
    info.magneticDirectionDeg = d;
    info.trueDirectionDeg = d - declination;
    if (info.trueDirectionDeg < 0) info.trueDirectionDeg += 360.0;
  } else if (info.directionRef == QLatin1String("T")) {
    info.trueDirectionDeg = d;
    info.magneticDirectionDeg = d + declination;
    if (info.magneticDirectionDeg > 360.0) info.magneticDirectionDeg -= 360.0;
  } else {
    // With any other reference, direction and directionRef stay as read, while the display text
    // and the true and magnetic values remain unset.
    return;
  }
  info.directionDisplay = info.direction + QStringLiteral(" (") + info.directionRef + QLatin1Char(')');
  info.trueDirection = QString::number(info.trueDirectionDeg, 'f', 3);
  info.magneticDirection = QString::number(info.magneticDirectionDeg, 'f', 3);
}

QString ExposureText(const ExifRational& r) {
  const QString raw = QStringLiteral("%1 / %2").arg(r.a).arg(r.b);
  // A second or less becomes a unit fraction: 10/2500 gives "1/250" and 1/1 gives "1/1". Above
  // that, 25/10 gives "2.5". A zero numerator or denominator passes both tests and is shown raw.
  if (r.a > 0 && r.a <= r.b) return QStringLiteral("1/%1").arg(r.b / r.a);
  // Longer than a second: the seconds, to a tenth.
  if (r.b > 0 && r.a > r.b) return Tenths(r);
  return raw;
}

void ReadExifFacts(const ExifTags& tags, PhotoInfo& info) {
  using D = ExifDirectory;
  if (const auto o = tags.first16(D::Main, exif_tag::kOrientation)) info.orientationText = QString::number(*o);
  info.model = tags.ascii(D::Main, exif_tag::kModel).value_or(QString()).trimmed();

  if (const auto date = tags.ascii(D::Exif, exif_tag::kDateTimeOriginal)) {
    QString text = date->trimmed();
    // EXIF writes "2024:05:03 09:10:11". Only the first two colons become slashes, because
    // ParsePhotoDateTime needs the clock's colons left in place.
    for (int replaced = 0, i = 0; i < text.size() && replaced < 2; ++i)
      if (text[i] == u':') text[i] = u'/', ++replaced;
    const std::optional<double> t = ParsePhotoDateTime(text);
    info.dateTime = t ? text : QString::fromLatin1(kUnreadablePhotoDate);
    // The fallback text is parsed as well, so dateTime and time agree even for an unreadable date.
    // That constant must remain parseable, as the result is dereferenced untested.
    info.time = t ? *t : *ParsePhotoDateTime(info.dateTime);
  }
  if (const auto e = tags.rationals(D::Exif, exif_tag::kExposureTime)) info.exposure = ExposureText(e->front());
  if (const auto f = tags.rationals(D::Exif, exif_tag::kFNumber))
    info.fNumber = f->front().b > 0 ? Tenths(f->front()) : QString::fromLatin1(kFNumberWithoutDenominator);
  if (const auto iso = tags.first16(D::Exif, exif_tag::kIsoSpeed)) info.iso = QString::number(*iso);
  if (const auto fl = tags.rationals(D::Exif, exif_tag::kFocalLength); fl && fl->front().b > 0)
    info.focalLength = QString::number(fl->front().a / fl->front().b);

  ReadCoordinate(tags, exif_tag::kGpsLatitudeRef, exif_tag::kGpsLatitude, "S", 90.0, &info.latitude, &info.lat);
  ReadCoordinate(tags, exif_tag::kGpsLongitudeRef, exif_tag::kGpsLongitude, "W", 180.0, &info.longitude, &info.lon);
  info.hasPosition = info.lat > 0 && info.lon > 0;
  ReadDirection(tags, info);
  if (const auto alt = tags.rationals(D::Gps, exif_tag::kGpsAltitude); alt && alt->front().b > 0)
    info.altitude = Tenths(alt->front());
  // Without an orientation tag the text is empty and toInt gives 0, which NeedsUprightCopy answers
  // with false.
  info.orientation = info.orientationText.toInt();
}

}  // namespace

std::optional<double> ParsePhotoDateTime(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2}) +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
  const QRegularExpressionMatch m = pattern.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  // When the seconds are left out, the sixth capture is empty and toInt gives 0.
  const int h = m.captured(4).toInt(), min = m.captured(5).toInt(), s = m.captured(6).toInt();
  // The pattern checks digits only, so dates such as 2023/02/30 and clocks such as 24:00 are
  // turned away here.
  if (!date.isValid() || date.year() < 1 || h > 23 || min > 59 || s > 59) return std::nullopt;
  return DaysOf(date, QTime(h, min, s));
}

QString FormatPhotoDateTime(double days) {
  // A second is not an exact binary fraction of a day, so rounding is needed for a parsed time to
  // format back to the same text; cutting off could show one second less.
  const long long total = std::llround(days * kSecondsPerDay);
  long long day = total / 86400, second = total % 86400;
  // Integer division truncates toward zero, so times before day zero need a borrow: -0.25 is
  // -21600 seconds, which becomes day -1 with 64800 seconds, 1899/12/29 18:00:00.
  if (second < 0) second += 86400, --day;
  const QDate date = kDayZero.addDays(day);
  return date.toString(QStringLiteral("yyyy/MM/dd")) +
         QTime(0, 0).addSecs(static_cast<int>(second)).toString(QStringLiteral(" HH:mm:ss"));
}

PhotoReadResult ReadPhotoInfo(const QByteArray& bytes, double fileTime) {
  PhotoReadResult result;
  result.exists = true;
  PhotoInfo& info = result.info;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // The size doubles as the test for a picture: without a valid one the reader's message goes into
  // error, ok() turns false and no EXIF is looked at.
  if (!size.isValid()) {
    result.error = reader.errorString();
    return result;
  }
  info.width = size.width();
  info.height = size.height();
  info.widthText = QString::number(info.width);
  info.heightText = QString::number(info.height);

  const ExifTags tags = ExifTags::FromBytes(bytes);
  const std::optional<QString> make = tags.ascii(ExifDirectory::Main, exif_tag::kMake);
  if (!make) {
    info.time = fileTime;
    info.dateTime = FormatPhotoDateTime(fileTime);
    return result;
  }
  info.hasExif = true;
  info.make = make->trimmed();
  ReadExifFacts(tags, info);
  return result;
}

PhotoReadResult ReadPhotoInfo(const QString& path) {
  const QFileInfo file(path);
  // The default result has no error text, yet ok() is still false because exists is false.
  if (!file.exists()) return {};
  bool ok = false;
  const QByteArray bytes = ReadRegularFile(path, kMaxPhotoBytes, &ok);
  if (!ok) {
    PhotoReadResult result;
    result.exists = true;
    result.error = QStringLiteral("cannot read the file");
    return result;
  }
  // The modification time is taken in local time, matching the local shooting times it is sorted
  // among.
  const QDateTime modified = file.lastModified();
  return ReadPhotoInfo(bytes, DaysOf(modified.date(), modified.time()));
}

}  // namespace tnb
