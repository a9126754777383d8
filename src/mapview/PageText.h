#pragma once
// Text helpers for the generated pages: path form, date-time form and the escaping of
// names and file names for the JavaScript and HTML contexts they are written into.
#include <QString>

namespace tnb {

// Every "\" replaced by "/", character by character; nothing else changes.
QString ToSlashPath(const QString& path);

// Contents of a single- or double-quoted JavaScript string literal: backslash, both quotes,
// line breaks and "<" (so "</script>" cannot end the script block) are escaped.
QString JsStringText(const QString& text);

// Text for HTML element content or a double-quoted attribute: & < > " ' as entities.
QString HtmlText(const QString& text);

// A local file path as a URL reference inside a page: "%", "#" and "?" percent-encoded,
// everything else unchanged.
QString PathAsUrlText(const QString& path);

// A date-time (days since 1899-12-30) as "yyyy/MM/dd H:mm:ss"; the time part is left out
// when it is exactly midnight.
QString FormatPageDateTime(double days);

// True when the text is a plain decimal number (optional sign, digits, one ".").
bool IsPlainNumber(const QString& text);

}  // namespace tnb
