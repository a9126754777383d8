#include "databuild/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tnb::databuild {

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  if (!QDir().mkpath(info.absolutePath()))
    throw DataBuildError(QStringLiteral("%1: cannot create the folder").arg(info.absolutePath()));
  QSaveFile file(path);  // writes to a temporary name beside the target, renames on commit
  if (!file.open(QIODevice::WriteOnly))
    throw DataBuildError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw DataBuildError(QStringLiteral("%1: write failed: %2").arg(path, file.errorString()));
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
