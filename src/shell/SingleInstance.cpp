#include "shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace tnb {

QString SingleInstanceLockPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + QStringLiteral("/tenbora.lock");
}

SingleInstanceLock::SingleInstanceLock(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath)) {
  // A lock is stale only when its owner process is gone, never because of its age.
  lock_->setStaleLockTime(0);
  acquired_ = lock_->tryLock(0);
}

}  // namespace tnb
