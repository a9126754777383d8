#include "shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>

namespace tnb {

QString SingleInstanceLockPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + QStringLiteral("/tenbora.lock");
}

bool SingleInstanceOwnerAlive(const QString& lockPath) {
  QLockFile lock(lockPath);
  qint64 pid = 0;
  QString host, application;
  if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) return false;
  // Signal 0 only asks whether the process exists; EPERM means it exists under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

SingleInstanceLock::SingleInstanceLock(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath)) {
  // A lock is stale only when its owner process is gone, never because of its age.
  lock_->setStaleLockTime(0);
  acquired_ = lock_->tryLock(0);
}

}  // namespace tnb
