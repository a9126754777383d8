#pragma once
// The right to change a data folder. Every writer of the folder (the data builder, the importers,
// the program when it writes into the folder) holds it while it writes, so that two writers never
// interleave and lose each other's records. The lock is the file ".tnb-lock" inside the folder;
// a lock left by a process that has ended, or one that names no process and is older than
// kUnnamedLockStaleMs (its writer was killed while creating it), is taken over.
#include <QByteArray>
#include <QString>
#include <memory>

class QLockFile;

namespace tnb {

class DataFolderLock {
 public:
  static constexpr int kDefaultWaitMs = 10000;
  static constexpr const char* kFileName = ".tnb-lock";
  static constexpr qint64 kUnnamedLockStaleMs = 3000;
  // How long the program waits for the folder before one of its own writes (start position,
  // pages, KML file, download): a build may hold it for minutes and the window must not freeze.
  static constexpr int kProgramWaitMs = 2000;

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

// Writes one of the program's own files inside a data folder whole (as WriteTextFileAtomically)
// while holding the folder's lock, so that it never interleaves with a build or an import.
// False with a one-line reason when the folder stays locked or the file cannot be written.
bool WriteDataFolderFile(const QString& dataFolder, const QString& path, const QByteArray& bytes,
                         QString* error = nullptr);

}  // namespace tnb
