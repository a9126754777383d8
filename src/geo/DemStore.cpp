#include "geo/DemStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstring>

#include "geo/DataFolderLock.h"
#include "geo/Numeric.h"
#include "geo/TextFile.h"

namespace tnb {

namespace {

constexpr qsizetype kTileMinBytes = qsizetype{kTileMinRows} * kTileRowValues * 2;
constexpr int kOnlineZoom = 14;

QString WithSlash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

int16_t ValueAt(const QByteArray& bytes, qsizetype index) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + index * 2;
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));  // little-endian
}

// The first kTileMinBytes of a tile file (rows 0–200, columns 0–201: everything a tile is read
// for), or an empty array when it is missing, not a regular file, unreadable or shorter. A FIFO,
// a device or a huge sparse file named like a tile is a missing tile.
QByteArray ReadTileBytes(const QString& path) {
  bool ok = false;
  QByteArray bytes = ReadRegularFile(path, kTileMinBytes, &ok);
  if (!ok || bytes.size() < kTileMinBytes) return {};
  return bytes;
}

bool ValidStep(int step) { return step == 1 || step == 2 || step == 4 || step == 8; }

// A position the grid arithmetic can work with (a NaN or a huge value read from a damaged
// photo or track would overflow the integer parts of the mesh code and the pixel numbers).
bool OnTheGlobe(double lon, double lat) { return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0; }

// An online value above the highest summit of the earth by far, or below its lowest land (the
// shore of the Dead Sea, −430 m), is no elevation but a damaged tile.
constexpr double kHighestOnlineMetres = 10000.0;
constexpr double kLowestOnlineMetres = -500.0;

// Value number `index` (from 0) of one line of an elevation text tile: the text after the
// index-th "," up to the next "," within 10 characters, else its first 6 characters.
QString TileLineValue(const QString& line, int index) {
  if (index == 0) {
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return comma < 0 ? line : line.left(comma);
  }
  qsizetype pos = -1;
  for (int n = 0; n < index; ++n) {
    pos = line.indexOf(QLatin1Char(','), pos + 1);
    if (pos < 0) return QString();  // fewer values than that in the line
  }
  const QString window = line.mid(pos + 1, 10);
  const qsizetype comma = window.indexOf(QLatin1Char(','));
  return comma >= 0 ? window.left(comma) : window.left(6);
}

// An address the pages may link or load: http, https or file, or a path relative to the pages.
// Any other scheme ("javascript:", "data:") would run or show what the settings file holds.
bool IsServiceAddress(const QString& value) {
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
  const QRegularExpressionMatch m = scheme.match(value);
  if (!m.hasMatch()) return true;
  const QString name = m.captured(1).toLower();
  return name == QLatin1String("http") || name == QLatin1String("https") || name == QLatin1String("file");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Services

ServiceSettings ServiceSettings::Defaults() {
  ServiceSettings s;
  s.gsiStd = QStringLiteral("http://cyberjapandata.gsi.go.jp/xyz/std/{z}/{x}/{y}.png");
  s.gsiOrt = QStringLiteral("https://cyberjapandata.gsi.go.jp/xyz/ort/{z}/{x}/{y}.jpg");
  s.gsiHillshade = QStringLiteral("http://cyberjapandata.gsi.go.jp/xyz/hillshademap/{z}/{x}/{y}.png");
  s.osm = QStringLiteral("http://tile.openstreetmap.jp/{z}/{x}/{y}.png");
  s.gsiDem = QStringLiteral("https://cyberjapandata.gsi.go.jp/xyz/dem/{z}/{x}/{y}.txt");
  s.gsiTerms = QStringLiteral("https://maps.gsi.go.jp/development/ichiran.html");
  s.osmLicence = QStringLiteral("http://osm.org/copyright");
  s.leafletJs = QStringLiteral("leaflet/leaflet.js");
  s.leafletCss = QStringLiteral("leaflet/leaflet.css");
  return s;
}

ServiceSettings ServiceSettings::Load(const QString& workFolder) {
  ServiceSettings s = Defaults();
  bool ok = false;
  const QStringList lines = ReadTextLines(WithSlash(workFolder) + QStringLiteral("services.ini"), &ok);
  if (!ok) return s;
  // A plain INI reader: values are taken verbatim (addresses may hold "," or ";").
  bool inServices = false;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      inServices = line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("services"), Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inServices) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    QString value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
      value = value.mid(1, value.size() - 2);
    if (value.isEmpty()) continue;
    QString* target = key == QLatin1String("gsi_std")         ? &s.gsiStd
                      : key == QLatin1String("gsi_ort")       ? &s.gsiOrt
                      : key == QLatin1String("gsi_hillshade") ? &s.gsiHillshade
                      : key == QLatin1String("osm")           ? &s.osm
                      : key == QLatin1String("gsi_dem")       ? &s.gsiDem
                      : key == QLatin1String("gsi_terms")     ? &s.gsiTerms
                      : key == QLatin1String("osm_licence")   ? &s.osmLicence
                      : key == QLatin1String("leaflet_js")    ? &s.leafletJs
                      : key == QLatin1String("leaflet_css")   ? &s.leafletCss
                                                              : nullptr;
    if (target && IsServiceAddress(value)) *target = value;
  }
  return s;
}

QString FillTileAddress(const QString& pattern, int z, long long x, long long y) {
  QString url = pattern;
  url.replace(QLatin1String("{z}"), QString::number(z));
  url.replace(QLatin1String("{x}"), QString::number(x));
  url.replace(QLatin1String("{y}"), QString::number(y));
  return url;
}

void FetchToFile(const QString& url, const QString& file, int timeoutMs, qint64 maxBytes) {
  // A failed download leaves no file, not even one written before: callers take the file's
  // existence for success.
  QFile::remove(file);
  // The network classes need an application object; without one there is no download.
  if (!QCoreApplication::instance()) return;
  QNetworkAccessManager network;
  QNetworkRequest request{QUrl(url)};
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  QNetworkReply* reply = network.get(request);
  reply->setReadBufferSize(qint64{1} << 20);

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  // The answer is taken in as it arrives and the download stops as soon as it is too large
  // (announced or received), so no more than maxBytes are ever held.
  QByteArray body;
  bool tooLarge = false;
  const auto stopWhenTooLarge = [&] {
    if (tooLarge || reply->isFinished()) return;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (body.size() > maxBytes || (announced.isValid() && announced.toLongLong() > maxBytes)) {
      tooLarge = true;
      reply->abort();
      loop.quit();
    }
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, stopWhenTooLarge);
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    if (tooLarge) return;
    body += reply->read(std::max<qint64>(0, maxBytes + 1 - body.size()));
    stopWhenTooLarge();
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(std::max(1, timeoutMs));
  // Clicks and key presses wait until the download is over, so the caller is not re-entered.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (!reply->isFinished() || tooLarge) {
    reply->abort();
    delete reply;
    return;
  }
  body += reply->read(std::max<qint64>(0, maxBytes + 1 - body.size()));
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const bool httpOk = !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
  if (reply->error() == QNetworkReply::NoError && httpOk && body.size() <= maxBytes && reply->bytesAvailable() == 0)
    WriteTextFileAtomically(file, body);
  delete reply;
}

// ---------------------------------------------------------------------------------------------
// Tiles

DemStore::DemStore(QString tileFolder, QString workFolder, ServiceSettings services, QString dataFolder)
    : tileFolder_(WithSlash(std::move(tileFolder))),
      workFolder_(WithSlash(std::move(workFolder))),
      services_(std::move(services)),
      dataFolder_(std::move(dataFolder)) {}

QString DemStore::TilePath(const QString& secondLevelCode) const {
  return tileFolder_ + secondLevelCode + QStringLiteral(".bh2");
}

QString DemStore::CacheFile() const { return workFolder_ + QStringLiteral("dem10b.txt"); }

bool DemStore::LoadTileGrid(const QString& path, int step, DemTile& tile) const {
  const int s = ValidStep(step) ? step : 1;
  const int n = static_cast<int>(RoundHalfEven(200.0 / s)) + 1;
  tile.n = n;
  const QByteArray bytes = ValidStep(step) ? ReadTileBytes(path) : QByteArray();
  if (bytes.isEmpty()) {
    // Drawn as flat water at sea level.
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        tile.e(i, j) = 0;
        tile.a(i, j) = kLandClassSea;
      }
    return false;
  }
  for (int i = 1; i <= n; ++i) {
    const qsizetype rowStart = qsizetype{i - 1} * s * kTileRowValues;
    for (int j = 1; j <= n; ++j) {
      const DecodedPost post = DecodePost(ValueAt(bytes, rowStart + qsizetype{j - 1} * s));
      tile.e(i, j) = static_cast<int16_t>(post.elevation < 0 ? -1 : post.elevation);
      tile.a(i, j) = static_cast<uint8_t>(post.elevation < -30 ? 9 : post.digit);
    }
  }
  return true;
}

QString DemStore::TilePathAt(float lon, float lat) const {
  if (!OnTheGlobe(lon, lat)) return {};
  const GeoPos tokyo = ShiftToDataDatum(lat, lon);
  const QString code = SecondMeshCodeOfPoint(tokyo.lon, tokyo.lat);
  bool isNumber = false;
  code.toInt(&isNumber);
  if (code.size() != 6 || !isNumber) return {};
  return TilePath(code);
}

DemStore::TileStatus DemStore::TileStatusAt(float lon, float lat) const {
  const QString path = TilePathAt(lon, lat);
  const QFileInfo info(path);
  if (path.isEmpty() || (!info.exists() && !info.isSymLink())) return TileStatus::Missing;
  return ReadTileBytes(path).isEmpty() ? TileStatus::Damaged : TileStatus::Present;
}

int DemStore::PointElevation(float lon, float lat) const {
  const QString path = TilePathAt(lon, lat);
  if (path.isEmpty()) return kMissingElevation;
  const QByteArray bytes = ReadTileBytes(path);
  if (bytes.isEmpty()) return kMissingElevation;

  const GeoPos tokyo = ShiftToDataDatum(lat, lon);
  const GeoPos origin = MeshOrigin(SecondMeshCodeOfPoint(tokyo.lon, tokyo.lat));
  const double latS = ToSingle(tokyo.lat);
  const double lonS = ToSingle(tokyo.lon);
  long long m = RoundHalfEven(200.0 - (latS - (origin.lat + 1.0 / 4800.0)) * 2400.0);
  long long r = RoundHalfEven((lonS - (origin.lon + 0.0003125)) * 1600.0 + 1.0);
  m = std::clamp<long long>(m, 1, 200);
  r = std::clamp<long long>(r, 1, 200);
  return DecodePost(ValueAt(bytes, (m - 1) * kTileRowValues + (r - 1))).elevation;
}

DemStore::ServiceAnswer DemStore::ServiceElevation(float lon, float lat) const {
  // The download lands in the data folder: never while a build or an import holds it.
  DataFolderLock lock;
  if (!dataFolder_.isEmpty() && !lock.acquire(dataFolder_, DataFolderLock::kProgramWaitMs, nullptr)) return {};
  const QString cache = CacheFile();
  // A file left over from an earlier run must not be taken for this download.
  QFile::remove(cache);
  if (!OnTheGlobe(lon, lat)) return {};
  const double lambda = lon;
  const double phi = lat;
  const double scale = std::ldexp(1.0, kOnlineZoom + 7);  // 2^21 pixels per half-turn
  const double pixelX = (lambda / 180.0 + 1.0) * scale;
  const long long tileX = TruncToInt(pixelX / 256.0);
  const long long px = RoundHalfEven((pixelX / 256.0 - static_cast<double>(tileX)) * 256.0);
  const double pixelY =
      (std::atanh(std::sin(85.05112878 * kDegToRad)) - std::atanh(std::sin(phi * kDegToRad))) * scale / kPi;
  if (!std::isfinite(pixelX) || !std::isfinite(pixelY)) return {};
  const long long tileY = TruncToInt(pixelY / 256.0);
  const long long py = RoundHalfEven((pixelY / 256.0 - static_cast<double>(tileY)) * 256.0);

  FetchToFile(FillTileAddress(services_.gsiDem, kOnlineZoom, tileX, tileY), cache, fetchTimeoutMs_);
  ServiceAnswer answer;
  answer.arrived = QFileInfo(cache).isFile();
  if (!answer.arrived) return answer;
  bool ok = false;
  const QStringList lines = ReadTextLines(cache, &ok);
  QFile::remove(cache);
  const qsizetype lineIndex = std::max<long long>(py, 1) - 1;
  const QString chosen = ok && lineIndex < lines.size() ? lines[lineIndex] : QString();
  const QString value = TileLineValue(chosen, static_cast<int>(px)).trimmed();
  if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("e")) return answer;
  bool isNumber = false;
  const double metres = value.toDouble(&isNumber);
  if (isNumber && std::isfinite(metres) && metres <= kHighestOnlineMetres && metres >= kLowestOnlineMetres)
    answer.metres = metres;
  return answer;
}

DemStore::OnlineResult DemStore::OnlineElevation(float lon, float lat) const {
  if (!OnTheGlobe(lon, lat)) {
    QFile::remove(CacheFile());
    return OnlineResult{kMissingElevation, false};
  }
  const ServiceAnswer answer = ServiceElevation(lon, lat);
  if (answer.metres) return OnlineResult{static_cast<int>(RoundHalfEven(*answer.metres)), true};
  return OnlineResult{PointElevation(lon, lat), false};
}

}  // namespace tnb
