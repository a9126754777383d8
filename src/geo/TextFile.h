#pragma once
// Reading and writing the text and data files of the data folder. Files may be UTF-8 (with or
// without a byte-order mark) or CP932 (Shift_JIS with the Windows extensions).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tnb {

// The largest text file the readers take (the national summit list is a few megabytes).
inline constexpr qint64 kMaxTextFileBytes = qint64{256} << 20;

// Decoded line by line: a line that is valid UTF-8 is UTF-8, any other line CP932 (a leading
// byte-order mark is dropped). Bytes that are neither become U+FFFD. Line breaks are kept.
QString DecodeText(const QByteArray& bytes);

// Text → CP932 bytes for files that a Japanese spreadsheet or an older tool reads;
// characters CP932 cannot hold become "?".
QByteArray EncodeCp932(const QString& text);

// The lines of a text file, decoded as DecodeText does, with what a caller that writes them back
// must know: which line (1-based, 0 for none) did not decode cleanly, and which line is in the
// other encoding than the lines with non-ASCII text before it.
struct TextLines {
  QStringList lines;
  bool readable = false;     // a regular file, read whole
  int undecodableLine = 0;   // first line that is neither UTF-8 nor CP932
  int mixedLine = 0;         // first line whose encoding differs from an earlier line's
};

// Lines split at CR LF or LF (a final line break ends the last line and adds no empty line).
// Only a regular file is read (a FIFO or a device is not opened for reading, so nothing blocks),
// and at most maxBytes of it: a larger file is unreadable.
TextLines ReadTextFile(const QString& path, qint64 maxBytes = kMaxTextFileBytes);

// The lines alone; a missing or unreadable file gives no lines and *ok false.
QStringList ReadTextLines(const QString& path, bool* ok = nullptr);

// The first maxBytes bytes (or fewer) of a regular file; *ok false for anything else (missing
// file, folder, FIFO, device, a read error), *whole whether the bytes are the whole file.
// Never blocks on a FIFO and never reads more than maxBytes.
QByteArray ReadRegularFile(const QString& path, qint64 maxBytes, bool* ok = nullptr, bool* whole = nullptr);

// The text without control characters (U+0000–U+001F, U+007F): a tab or a NUL in a name would
// shift the columns of a listing or cut the name short.
QString WithoutControlCharacters(const QString& text);
bool HasControlCharacter(const QString& text);

// Writes a whole file so that it is never left half-written: the bytes go to a temporary file
// ("<target>.tmp-XXXXXX") that replaces the target only when everything was written. A target
// that exists but is no regular file (a device, a FIFO, a folder) is refused. Returns false on
// any failure (a full disk included), with the reason in *error when asked ("No space left on
// device"). Used for text and binary files alike.
bool WriteTextFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace tnb
