#pragma once
// The right to change a data folder. Every writer of the folder (the data builder, the importers,
// the program when it writes into the folder) holds it while it writes, so that two writers never
// interleave and lose each other's records. The lock is the file ".tnb-lock" inside the folder;
// a lock left by a process that has ended, or one that names no process and is older than
// kUnnamedLockStaleMs (its writer was killed while creating it), is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace tnb {

class DataFolderLock {
 public:
  static constexpr int kDefaultWaitMs = 10000;
  static constexpr const char* kFileName = ".tnb-lock";
  static constexpr qint64 kUnnamedLockStaleMs = 3000;

  DataFolderLock();
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Waits up to waitMs for the folder. Returns false with a one-line reason when another
  // writer keeps it for longer or the folder cannot be written.
  bool acquire(const QString& dataFolder, int waitMs, QString* error);

 private:
  std::unique_ptr<QLockFile> file_;
};

}  // namespace tnb
