#pragma once
// Outside text (summit and place names, file and folder names, track names, titles, settings)
// written into a language the program generates: one function per language, used by every
// writer of pages, scripts, KML and CSV, so that no text can end its string, element or field
// early or change the meaning of what follows.
#include <QString>

namespace tnb {

// Contents of a single- or double-quoted JavaScript string literal, also inside an HTML
// <script> block: backslash, both quotes, "<" and ">" (so "</script>" and "<!--" cannot end or
// change the block), control characters and the line separators U+2028 and U+2029 are escaped.
QString JsStringText(const QString& text);

// Text for HTML element content or a quoted attribute: & < > " ' as entities.
QString HtmlText(const QString& text);

// Text for an XML (KML) element or a quoted attribute: & < > " ' as entities; characters that
// XML 1.0 cannot hold at all (control characters other than tab and line breaks, lone
// surrogate halves, U+FFFE and U+FFFF) are left out.
QString XmlText(const QString& text);

// One field of a comma-separated line: as it is when it holds no ",", '"' or line break,
// otherwise in double quotes with each '"' doubled.
QString CsvField(const QString& text);

}  // namespace tnb
