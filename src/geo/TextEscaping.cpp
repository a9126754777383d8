/*
 * Rewrites outside text for four output languages, one pass per string, returning a new string and
 * leaving the input alone. The JavaScript and HTML functions replace risky characters one at a
 * time. The XML function first drops what XML cannot hold and then hands the rest to the HTML
 * function. The CSV function quotes a field only when it must.
 */
#include "geo/TextEscaping.h"

namespace tnb {

namespace {

// Pads to two digits because JavaScript reads exactly two after \x: U+0007 becomes \x07. The
// caller passes only values below 0x20 or 0x7F, so two always suffice.
QString HexEscape(char16_t c) { return QStringLiteral("\\x%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0')); }

bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

QString JsStringText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\': out += QLatin1String("\\\\"); break;
      case '\'': out += QLatin1String("\\'"); break;
      case '"': out += QLatin1String("\\\""); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '<': out += QLatin1String("\\x3C"); break;
      case '>': out += QLatin1String("\\x3E"); break;
      case 0x2028: out += QLatin1String("\\u2028"); break;
      case 0x2029: out += QLatin1String("\\u2029"); break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) out += HexEscape(c.unicode());
        else out += c;
    }
  }
  return out;
}

QString HtmlText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

QString XmlText(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A complete surrogate pair is one character above U+FFFF and is kept whole; the extra ++i
    // steps over its second half, which would otherwise be dropped as a lone surrogate.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      kept += c;
      kept += text[++i];
    } else if (!c.isSurrogate() && IsXmlCharacter(c.unicode())) {
      kept += c;
    }
  }
  return HtmlText(kept);
}

QString CsvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
      !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  // Inner quotes are doubled before the outer pair is added, so the outer ones stay single: a"b
  // becomes "a""b" when a comma or line break is present too.
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace tnb
