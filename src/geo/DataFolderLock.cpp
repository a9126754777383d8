#include "geo/DataFolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>

#include "geo/TextFile.h"

namespace tnb {

DataFolderLock::DataFolderLock() = default;
DataFolderLock::~DataFolderLock() = default;

bool DataFolderLock::acquire(const QString& dataFolder, int waitMs, QString* error) {
  const QString folder = QDir(dataFolder).absolutePath();
  auto fail = [&](const QString& why) {
    file_.reset();
    if (error) *error = why;
    return false;
  };
  if (!QFileInfo(folder).isDir()) return fail(QStringLiteral("%1: no such data folder").arg(folder));
  file_ = std::make_unique<QLockFile>(folder + QLatin1Char('/') + QLatin1String(kFileName));
  // A writer may work for minutes: only a lock whose process has ended is stale.
  file_->setStaleLockTime(0);
  if (file_->tryLock(waitMs)) return true;
  // A writer killed between creating its lock and writing its process id into it leaves a lock
  // that names no process; one older than a few seconds belongs to no live writer.
  qint64 pid = 0;
  QString host, app;
  const QFileInfo lockInfo(file_->fileName());
  if (file_->error() == QLockFile::LockFailedError && !file_->getLockInfo(&pid, &host, &app) &&
      lockInfo.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnnamedLockStaleMs) {
    file_->removeStaleLockFile();
    if (file_->tryLock(0)) return true;
  }
  switch (file_->error()) {
    case QLockFile::LockFailedError:
      file_->getLockInfo(&pid, &host, &app);
      return fail(QStringLiteral("%1: another program%2 is writing this data folder; try again when it has finished")
                      .arg(folder, pid ? QStringLiteral(" (process %1)").arg(pid) : QString()));
    case QLockFile::PermissionError:
      return fail(QStringLiteral("%1: the data folder is read-only").arg(folder));
    default:
      // The lock file could be created but not written: the disk is full.
      if (QStorageInfo(folder).bytesAvailable() == 0)
        return fail(QStringLiteral("%1: cannot lock the data folder: No space left on device").arg(folder));
      return fail(QStringLiteral("%1: cannot lock the data folder").arg(folder));
  }
}

bool WriteDataFolderFile(const QString& dataFolder, const QString& path, const QByteArray& bytes, QString* error) {
  DataFolderLock lock;
  return lock.acquire(dataFolder, DataFolderLock::kProgramWaitMs, error) && WriteTextFileAtomically(path, bytes, error);
}

}  // namespace tnb
