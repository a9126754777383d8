#include "geo/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

namespace tnb {

namespace {

// A glibc iconv conversion, opened once for many lines.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)), fromUtf8_(std::string_view(from) == "UTF-8") {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // A sequence that cannot be converted becomes `replacement` and the conversion goes on one
  // byte (or one UTF-8 character) later; *clean tells whether that never happened.
  QByteArray Convert(QByteArrayView in, const QByteArray& replacement, bool* clean = nullptr) {
    if (clean) *clean = valid();
    if (!valid()) return QByteArray();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char buf[8192];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = static_cast<size_t>(in.size());
    while (srcLeft > 0) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<qsizetype>(sizeof buf - dstLeft));
      if (rc != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (cut-off sequence at the end): replace and skip one unit.
      if (clean) *clean = false;
      out.append(replacement);
      size_t skip = 1;
      if (fromUtf8_) {
        const unsigned char lead = static_cast<unsigned char>(*src);
        skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (skip > srcLeft) skip = srcLeft;
      }
      src += skip;
      srcLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);  // flush any pending state
    out.append(buf, static_cast<qsizetype>(sizeof buf - dstLeft));
    return out;
  }

 private:
  iconv_t cd_;
  bool fromUtf8_;
};

enum class LineEncoding { Ascii, Utf8, Cp932, Neither };

bool IsAscii(QByteArrayView bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// One line (or any stretch of bytes without a line break): UTF-8 when it is valid UTF-8,
// otherwise CP932.
QString DecodeLine(QByteArrayView bytes, Converter& cp932, LineEncoding* encoding) {
  if (IsAscii(bytes)) {
    *encoding = LineEncoding::Ascii;
    return QString::fromLatin1(bytes);
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) {
    *encoding = LineEncoding::Utf8;
    return text;
  }
  bool clean = false;
  text = QString::fromUtf8(cp932.Convert(bytes, "\xEF\xBF\xBD", &clean));
  *encoding = clean ? LineEncoding::Cp932 : LineEncoding::Neither;
  return text;
}

// Splits at LF (a CR before it is dropped) and decodes each line; a final line break adds no
// empty line. CP932 never uses the bytes of CR and LF inside a character, so the split is safe
// before decoding.
TextLines DecodeLines(QByteArrayView bytes) {
  TextLines out;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
  Converter cp932("UTF-8", "CP932");
  LineEncoding seen = LineEncoding::Ascii;  // the encoding of the first non-ASCII line
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype lf = bytes.indexOf('\n', start);
    if (lf < 0) lf = bytes.size();
    qsizetype end = lf;
    if (end > start && bytes[end - 1] == '\r') --end;
    LineEncoding encoding = LineEncoding::Ascii;
    out.lines.append(DecodeLine(bytes.sliced(start, end - start), cp932, &encoding));
    const int number = static_cast<int>(std::min<qsizetype>(out.lines.size(), INT_MAX));
    if (encoding == LineEncoding::Neither && out.undecodableLine == 0) out.undecodableLine = number;
    if (encoding == LineEncoding::Utf8 || encoding == LineEncoding::Cp932) {
      if (seen == LineEncoding::Ascii) seen = encoding;
      else if (seen != encoding && out.mixedLine == 0) out.mixedLine = number;
    }
    start = lf + 1;
  }
  return out;
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  Converter cp932("UTF-8", "CP932");
  QString text;
  qsizetype start = 0;
  while (start < view.size()) {
    qsizetype lf = view.indexOf('\n', start);
    const qsizetype end = lf < 0 ? view.size() : lf + 1;
    LineEncoding encoding = LineEncoding::Ascii;
    text += DecodeLine(view.sliced(start, end - start), cp932, &encoding);
    start = end;
  }
  return text;
}

QByteArray EncodeCp932(const QString& text) {
  Converter toCp932("CP932", "UTF-8");
  return toCp932.Convert(text.toUtf8(), "?");
}

QByteArray ReadRegularFile(const QString& path, qint64 maxBytes, bool* ok, bool* whole) {
  if (ok) *ok = false;
  if (whole) *whole = false;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray bytes;
  struct stat st {};
  bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (good) {
    const qint64 limit = std::max<qint64>(0, maxBytes);
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit, std::max<off_t>(st.st_size, 0))));
    qsizetype got = 0;
    for (;;) {
      if (got == bytes.size()) {
        if (got >= limit) break;  // the file may have grown since fstat: go on up to the limit
        bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit, got + 65536)));
      }
      const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) good = false;
      if (n <= 0) break;
      got += n;
    }
    bytes.truncate(got);
    if (good && whole) {
      char probe = 0;
      ssize_t n;
      do n = ::read(fd, &probe, 1);
      while (n < 0 && errno == EINTR);
      *whole = n == 0;
    }
  }
  ::close(fd);
  if (!good) return {};
  if (ok) *ok = true;
  return bytes;
}

TextLines ReadTextFile(const QString& path, qint64 maxBytes) {
  bool ok = false, whole = false;
  const QByteArray bytes = ReadRegularFile(path, maxBytes, &ok, &whole);
  if (!ok || !whole) return {};
  TextLines out = DecodeLines(bytes);
  out.readable = true;
  return out;
}

QStringList ReadTextLines(const QString& path, bool* ok) {
  TextLines text = ReadTextFile(path);
  if (ok) *ok = text.readable;
  return std::move(text.lines);
}

bool HasControlCharacter(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

QString WithoutControlCharacters(const QString& text) {
  if (!HasControlCharacter(text)) return text;
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) out += c;
  return out;
}

bool WriteTextFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // A link is written through to the file it names; anything but a regular file is refused.
  const QFileInfo info(path);
  const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
  struct stat old {};
  const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return fail(QStringLiteral("not a regular file"));
  // The bytes go to "<target>.tmp-XXXXXX" beside it (the name the data folder's writers clean up
  // after a kill), every write and the close checked, and the temporary replaces the target in one
  // rename only when all of it is written.
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = QFile::encodeName(target) + ".tmp-";
    for (int i = 0; i < 6; ++i) temporary += kChars[QRandomGenerator::global()->bounded(62)];
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? (old.st_mode & 07777) : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  int err = 0;
  for (qsizetype done = 0; done < bytes.size() && err == 0;) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) err = n < 0 ? errno : ENOSPC;
    else done += n;
  }
  if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temporary.constData());
    return fail(QString::fromLocal8Bit(std::strerror(err)));
  }
  return true;
}

}  // namespace tnb
