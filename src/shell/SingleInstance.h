#pragma once
// The single-instance lock of Tenbora: a lock file in the user's runtime folder. The route planner
// reads its owner to notice when Tenbora has ended.
#include <QLockFile>
#include <QString>
#include <memory>

namespace tnb {

// <runtime folder>/tenbora.lock (the temporary folder when the system names no runtime folder).
QString SingleInstanceLockPath();

// Whether a live process holds the lock: false when the lock file is missing, unreadable or
// names a process that has ended.
bool SingleInstanceOwnerAlive(const QString& lockPath = SingleInstanceLockPath());

// Holds the lock for the life of the object. Acquired() is false when another live Tenbora holds it.
class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const QString& lockPath = SingleInstanceLockPath());
  bool Acquired() const { return acquired_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  bool acquired_ = false;
};

}  // namespace tnb
