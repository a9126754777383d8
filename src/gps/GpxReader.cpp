#include "gps/GpxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

#include "gps/TrackTime.h"

namespace tnb {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qint64 kChunkBytes = 64 * 1024;
// Longest value text kept for a coordinate, elevation or time; longer texts are not numbers we read.
constexpr qsizetype kMaxValueChars = 64;
// Longest XML token waited for: a file whose next token is longer is refused, so that a huge text
// or attribute cannot make the XML reader hold the whole file.
constexpr qint64 kMaxPendingChars = 4 * 1024 * 1024;
// Longitudes of Japan for the outside-Japan flag.
constexpr double kJapanWestLon = 120.0;
constexpr double kJapanEastLon = 145.0;
// Elevations outside this range are treated as missing.
constexpr double kLowestElevation = -1000.0;
constexpr double kHighestElevation = 10000.0;

// The element or attribute name without its namespace prefix.
QStringView LocalName(QStringView qualified) {
  const qsizetype colon = qualified.lastIndexOf(u':');
  return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// Names compare without regard to letter case or namespace prefix.
bool IsName(QStringView qualified, QLatin1StringView name) {
  return LocalName(qualified).compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<double> ParseNumber(const QString& text) {
  if (text.size() > kMaxValueChars) return std::nullopt;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// One `trkpt` being read.
struct PendingPoint {
  int depth = 0;  // element depth of the trkpt
  QString latText, lonText, eleText, timeText;
  bool haveLat = false, haveLon = false, haveEle = false, haveTime = false;
  enum class Child { None, Ele, Time } child = Child::None;
  QString childText;
  bool childTooLong = false;
};

class GpxScanner {
 public:
  GpxScanner() { xml_.setNamespaceProcessing(false); }

  // Reads every token of the data given so far; false once reading is over (end of the document,
  // an error other than running out of data, or a limit).
  bool consume(const QString& data) {
    xml_.addData(data);
    fed_ += data.size();
    while (!done_) {
      const QXmlStreamReader::TokenType token = xml_.readNext();
      if (xml_.hasError()) {
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
          if (fed_ - fedAtLastToken_ > kMaxPendingChars) stop(QStringLiteral("an XML token longer than 4 MB"));
          return !done_;
        }
        stop(QStringLiteral("not well-formed XML at line %1: %2").arg(xml_.lineNumber()).arg(xml_.errorString()));
        break;
      }
      fedAtLastToken_ = fed_;
      handle(token);
    }
    return false;
  }

  // At the end of the input: the document must have been closed.
  void finish() {
    if (!done_ && !sawGpxEnd_ && sawRoot_) stop(QStringLiteral("the file ends inside the document"));
    if (!done_ && !sawRoot_) stop(QStringLiteral("no XML document"));
  }

  GpxReadResult take() { return std::move(result_); }

 private:
  void stop(const QString& why) {
    done_ = true;
    if (!why.isEmpty()) {
      result_.complete = false;
      result_.problem = why;
    }
  }

  void handle(QXmlStreamReader::TokenType token) {
    switch (token) {
      case QXmlStreamReader::StartElement: startElement(); break;
      case QXmlStreamReader::EndElement: endElement(); break;
      case QXmlStreamReader::Characters: characters(); break;
      case QXmlStreamReader::EndDocument: done_ = true; break;
      default: break;
    }
  }

  void startElement() {
    sawRoot_ = true;
    ++depth_;
    const QStringView name = xml_.qualifiedName();
    if (point_) {
      if (depth_ == point_->depth + 1 && point_->child == PendingPoint::Child::None) {
        if (!point_->haveEle && IsName(name, "ele"_L1)) point_->child = PendingPoint::Child::Ele;
        if (!point_->haveTime && IsName(name, "time"_L1)) point_->child = PendingPoint::Child::Time;
        point_->childText.clear();
        point_->childTooLong = false;
      }
      return;
    }
    if (IsName(name, "trkseg"_L1) || IsName(name, "trk"_L1)) segmentCounted_ = false;
    if (!IsName(name, "trkpt"_L1)) return;
    point_.emplace();
    point_->depth = depth_;
    for (const QXmlStreamAttribute& a : xml_.attributes()) {
      const QStringView attr = a.qualifiedName();
      if (!point_->haveLat && IsName(attr, "lat"_L1)) {
        point_->latText = a.value().left(kMaxValueChars + 1).toString();
        point_->haveLat = true;
      } else if (!point_->haveLon && IsName(attr, "lon"_L1)) {
        point_->lonText = a.value().left(kMaxValueChars + 1).toString();
        point_->haveLon = true;
      }
    }
  }

  void characters() {
    if (!point_ || point_->child == PendingPoint::Child::None || depth_ != point_->depth + 1) return;
    const QStringView text = xml_.text();
    if (point_->childText.size() + text.size() > kMaxValueChars) {
      point_->childTooLong = true;
      return;
    }
    point_->childText += text;
  }

  void endElement() {
    if (point_) {
      if (depth_ == point_->depth + 1 && point_->child != PendingPoint::Child::None) {
        const QString text = point_->childTooLong ? QString(kMaxValueChars + 1, u'x') : point_->childText;
        if (point_->child == PendingPoint::Child::Ele) {
          point_->eleText = text;
          point_->haveEle = true;
        } else {
          point_->timeText = text;
          point_->haveTime = true;
        }
        point_->child = PendingPoint::Child::None;
      } else if (depth_ == point_->depth) {
        finishPoint();
        point_.reset();
      }
    } else if (depth_ == 1 && IsName(xml_.qualifiedName(), "gpx"_L1)) {
      sawGpxEnd_ = true;
      done_ = true;
    }
    --depth_;
  }

  void finishPoint() {
    const PendingPoint& p = *point_;
    std::optional<double> lat, lon, time;
    if (p.haveLat && p.haveLon && p.haveTime) {
      lat = ParseNumber(p.latText);
      lon = ParseNumber(p.lonText);
      time = ParseGpxTime(p.timeText.size() > kMaxValueChars ? QString() : p.timeText);
    }
    if (!lat || !lon || !time || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0) {
      ++result_.skippedPoints;
      return;
    }
    TrackPoint point;
    point.time = *time;
    point.lat = static_cast<float>(*lat);
    point.lon = static_cast<float>(*lon);
    if (p.haveEle) {
      const std::optional<double> ele = ParseNumber(p.eleText);
      if (ele && *ele >= kLowestElevation && *ele <= kHighestElevation) {
        point.elevation = static_cast<float>(*ele);
        point.hasElevation = true;
      }
    }
    if (*lon < kJapanWestLon || *lon > kJapanEastLon) result_.outsideJapan = true;
    result_.track.points.push_back(point);
    if (!segmentCounted_) {
      ++result_.track.segments;
      segmentCounted_ = true;
    }
    if (result_.track.count() >= kMaxTrackPoints)
      stop(QStringLiteral("more than %1 track points").arg(kMaxTrackPoints));
  }

  QXmlStreamReader xml_;
  GpxReadResult result_;
  std::optional<PendingPoint> point_;
  qint64 fed_ = 0;             // characters given to the XML reader
  qint64 fedAtLastToken_ = 0;  // ... when it last finished a token
  int depth_ = 0;
  bool segmentCounted_ = false;
  bool sawRoot_ = false;
  bool sawGpxEnd_ = false;
  bool done_ = false;
};

}  // namespace

GpxReadResult ReadGpxPoints(QIODevice& device) {
  GpxScanner scanner;
  // Only ASCII matters to the reader. UTF-16 and UTF-32 files are known by their first bytes; all
  // else is decoded as UTF-8 whatever the file declares, so a file in another code page still reads
  // (its names turn into replacement characters).
  QStringDecoder decoder;
  bool more = true;
  while (more) {
    const QByteArray bytes = device.read(kChunkBytes);
    if (bytes.isEmpty()) break;
    if (!decoder.isValid())
      decoder = QStringDecoder(QStringConverter::encodingForData(bytes, u'<').value_or(QStringConverter::Utf8));
    more = scanner.consume(decoder.decode(bytes));
  }
  if (more) scanner.finish();
  return scanner.take();
}

GpxReadResult ReadGpxPoints(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  GpxReadResult refused;
  if (!info.isFile()) {
    refused.complete = false;
    refused.problem = QStringLiteral("not a regular file");
    return refused;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    refused.complete = false;
    refused.problem = file.errorString();
    return refused;
  }
  return ReadGpxPoints(file);
}

GpxLoadResult LoadGpxFile(const QString& path) {
  if (QFileInfo::exists(path) && QFileInfo(path).suffix().toUpper() != u"GPX") {
    GpxLoadResult load;
    load.message = QString::fromUtf8(kGpxWrongExtensionMessage);
    return load;
  }
  return ReadGpxTrack(path);
}

GpxLoadResult ReadGpxTrack(const QString& path) {
  GpxLoadResult load;
  const QFileInfo info(path);
  if (!info.exists()) {
    load.message = QString::fromUtf8(kGpxFileMissingMessage);
    return load;
  }
  load.read = ReadGpxPoints(path);
  GpsTrack& track = load.read.track;
  track.file = info.absoluteFilePath();
  track.folder = info.absolutePath();
  if (track.empty()) {
    load.message = QString::fromUtf8(kGpxNoPointsMessage);
    return load;
  }
  track.firstTime = track.points.first().time;
  track.lastTime = track.points.last().time;
  if (!load.read.complete) load.message = QString::fromUtf8(kGpxReadStoppedMessage);
  return load;
}

}  // namespace tnb
