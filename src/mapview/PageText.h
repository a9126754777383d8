#pragma once
// Text helpers for the generated pages: path form and date-time form (names and file names are
// escaped with geo/TextEscaping.h).
#include <QString>

namespace tnb {

// Every "\" replaced by "/", character by character; nothing else changes.
QString ToSlashPath(const QString& path);

// A local file path as a URL reference inside a page: "%", "#" and "?" percent-encoded,
// everything else unchanged.
QString PathAsUrlText(const QString& path);

// A date-time (days since 1899-12-30) as "yyyy/MM/dd H:mm:ss"; the time part is left out
// when it is exactly midnight.
QString FormatPageDateTime(double days);

// True when the text is a plain decimal number (optional sign, digits, one ".").
bool IsPlainNumber(const QString& text);

}  // namespace tnb
