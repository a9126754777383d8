#pragma once
// Reading and writing the text and data files of the data folder. Files may be UTF-8 (with or
// without a byte-order mark) or CP932 (Shift_JIS with the Windows extensions).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tnb {

// Valid UTF-8 (a leading byte-order mark is dropped) is read as UTF-8, anything else as CP932.
QString DecodeText(const QByteArray& bytes);

// Text → CP932 bytes for files that a Japanese spreadsheet or an older tool reads;
// characters CP932 cannot hold become "?".
QByteArray EncodeCp932(const QString& text);

// The lines of a text file, split at CR LF or LF (a final line break ends the last line and
// adds no empty line). A missing or unreadable file gives no lines and *ok false.
QStringList ReadTextLines(const QString& path, bool* ok = nullptr);

// Writes a whole file so that it is never left half-written: the bytes go to a temporary file
// that replaces the target only when everything was written. Returns false on any failure, with
// the reason in *error when asked. Used for text and binary files alike.
bool WriteTextFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace tnb
