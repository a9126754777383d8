#include "databuild/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>

#include "geo/TextFile.h"

namespace tnb::databuild {

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath()))
    throw DataBuildError(QStringLiteral("%1: cannot create the folder").arg(info.absolutePath()));
  QString error;
  if (!WriteTextFileAtomically(path, bytes, &error))
    throw DataBuildError(QStringLiteral("%1: cannot write: %2").arg(path, error));
}

QByteArray JoinLinesCrLf(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += line.toUtf8();
    out += "\r\n";
  }
  return out;
}

}  // namespace tnb::databuild
