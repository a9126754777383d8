#pragma once
// File writing for the data builder and the importers. A change to the data folder is a set of
// files written to temporaries beside their targets and renamed over them only when every one is
// written, so that a reader never sees a half-written file and a failed change leaves the folder
// as it was. Each change holds the folder's lock (DataFolderLock).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "geo/DataFolderLock.h"

namespace tnb::databuild {

// A one-line error of the data builder ("file:line: reason" for bad input).
struct DataBuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
  explicit DataBuildError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The files of one change. stage() writes a file to "<target>.tmp-XXXXXX" in the target's folder
// (creating the folder); commit() renames every temporary over its target (each rename replaces
// the old file in one step). Temporaries not committed are removed when the set is destroyed.
class StagedFiles {
 public:
  StagedFiles() = default;
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Thread-safe. Throws DataBuildError naming the file and the cause ("No space left on device").
  void stage(const QString& path, const QByteArray& bytes);
  // Throws DataBuildError when a rename fails; the temporaries not yet renamed are removed.
  void commit();
  size_t size() const;

 private:
  void discard();
  mutable std::mutex mutex_;
  std::map<QString, QString> temporaries_;  // target → temporary
};

// Writes bytes to path as a change of one file; creates the folder when missing.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Data files are UTF-8 text, one record per line, each line ended by CR LF.
QByteArray JoinLinesCrLf(const QStringList& lines);
inline void WriteLinesAtomically(const QString& path, const QStringList& lines) {
  WriteFileAtomically(path, JoinLinesCrLf(lines));
}
inline void StageLines(StagedFiles& files, const QString& path, const QStringList& lines) {
  files.stage(path, JoinLinesCrLf(lines));
}

// Whether a file or folder name is that of a temporary ("<name>.tmp-XXXXXX").
bool IsTemporaryName(const QString& fileName);
// Removes the temporary files a killed writer left anywhere under folder; returns how many.
int RemoveStaleTemporaries(const QString& folder);

// Takes the data folder's lock for a change and removes the temporaries of earlier writers that
// were killed. Throws DataBuildError when another writer keeps the folder longer than waitMs or
// the folder is read-only.
std::unique_ptr<DataFolderLock> LockForWriting(const QString& dataFolder, int waitMs = DataFolderLock::kDefaultWaitMs);

}  // namespace tnb::databuild
