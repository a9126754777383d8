#include "geo/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace tnb {

namespace {

// Converts with glibc iconv; a sequence that cannot be converted becomes `replacement`
// and the conversion goes on one byte (or one character) later.
QByteArray Iconv(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray();
  QByteArray out;
  out.reserve(in.size() * 2 + 16);
  std::vector<char> buf(8192);
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = static_cast<size_t>(in.size());
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf.data(), static_cast<qsizetype>(buf.size() - dstLeft));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (cut-off sequence at the end): replace and skip one unit.
    out.append(replacement);
    size_t skip = 1;
    if (std::string_view(from) == "UTF-8") {
      // Skip one whole UTF-8 character.
      const unsigned char lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > srcLeft) skip = srcLeft;
    }
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  }
  // Flush any pending state.
  char* dst = buf.data();
  size_t dstLeft = buf.size();
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf.data(), static_cast<qsizetype>(buf.size() - dstLeft));
  iconv_close(cd);
  return out;
}

}  // namespace

QString DecodeText(const QByteArray& bytes) {
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  return QString::fromUtf8(Iconv("UTF-8", "CP932", bytes, "\xEF\xBF\xBD"));
}

QByteArray EncodeCp932(const QString& text) {
  return Iconv("CP932", "UTF-8", text.toUtf8(), "?");
}

QStringList ReadTextLines(const QString& path, bool* ok) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (ok) *ok = false;
    return {};
  }
  const QByteArray bytes = file.readAll();
  const bool readOk = file.error() == QFileDevice::NoError;
  if (ok) *ok = readOk;
  if (!readOk) return {};
  const QString text = DecodeText(bytes);
  QStringList lines;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
    if (lf < 0) lf = text.size();
    qsizetype end = lf;
    if (end > start && text[end - 1] == QLatin1Char('\r')) --end;
    lines.append(text.mid(start, end - start));
    start = lf + 1;
  }
  return lines;
}

bool WriteTextFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    if (file.write(bytes) == bytes.size()) {
      if (file.commit()) return true;
    } else {
      file.cancelWriting();
    }
  }
  if (error) *error = file.errorString();
  return false;
}

}  // namespace tnb
