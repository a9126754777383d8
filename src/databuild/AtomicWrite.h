#pragma once
// File writing for the data builder: every file goes to a temporary name in its own folder and is
// renamed over the final name, so a reader never sees a half-written file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tnb::databuild {

// A one-line error of the data builder ("file:line: reason" for bad input).
struct DataBuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
  explicit DataBuildError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Writes bytes to path through a temporary file and a rename; creates the folder when missing.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Data files are UTF-8 text, one record per line, each line ended by CR LF.
QByteArray JoinLinesCrLf(const QStringList& lines);
inline void WriteLinesAtomically(const QString& path, const QStringList& lines) {
  WriteFileAtomically(path, JoinLinesCrLf(lines));
}

}  // namespace tnb::databuild
