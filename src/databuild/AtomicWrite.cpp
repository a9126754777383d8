/*
 * Replaces files in two phases: contents go to randomly named temporaries beside their targets,
 * then renames put them in place. StagedFiles maps each target to its temporary under a mutex, and
 * whatever is still in the map when the object dies is unlinked. Temporaries orphaned by a killed
 * process are recognised by name and swept by LockForWriting, which does so only once it holds the
 * lock, because a live writer's temporaries look the same.
 */
#include "databuild/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tnb::databuild {

namespace {

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Creates "<path>.tmp-XXXXXX" with the usual permissions of a new file; returns its name and descriptor.
int CreateTemporary(const QString& path, QString& name) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // O_EXCL makes a taken name fail with EEXIST, the one error worth another random suffix; any
  // other is returned at once with errno set for the caller.
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString suffix;
    for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    name = path + QStringLiteral(".tmp-") + suffix;
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes bytes into a new temporary beside path; returns the temporary's name.
QString WriteTemporary(const QString& path, const QByteArray& bytes) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) throw DataBuildError(QStringLiteral("%1: cannot create the folder").arg(folder));
  QString name;
  const int fd = CreateTemporary(path, name);
  if (fd < 0) throw DataBuildError(QStringLiteral("%1: cannot write: %2").arg(path, ErrnoText(errno)));
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  int err = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    // A short write only advances p and the loop goes on; a return of 0 is treated as a full disk,
    // as retrying could loop forever.
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    left -= n;
  }
  // close can report a delayed write error, so it counts as a failure too, but an earlier error is
  // kept.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(QFile::encodeName(name).constData());
    throw DataBuildError(QStringLiteral("%1: cannot write: %2").arg(path, ErrnoText(err)));
  }
  return name;
}

}  // namespace

StagedFiles::~StagedFiles() { discard(); }

void StagedFiles::discard() {
  std::lock_guard lock(mutex_);
  for (const auto& [target, temporary] : temporaries_) ::unlink(QFile::encodeName(temporary).constData());
  temporaries_.clear();
}

void StagedFiles::stage(const QString& path, const QByteArray& bytes) {
  const QString target = QFileInfo(path).absoluteFilePath();
  // The slow write happens before the mutex is taken, so threads can stage different files in
  // parallel.
  const QString temporary = WriteTemporary(target, bytes);
  std::lock_guard lock(mutex_);
  auto [it, inserted] = temporaries_.emplace(target, temporary);
  if (!inserted) {  // staged again: the later contents win
    ::unlink(QFile::encodeName(it->second).constData());
    it->second = temporary;
  }
}

void StagedFiles::commit() {
  std::lock_guard lock(mutex_);
  while (!temporaries_.empty()) {
    const auto it = temporaries_.begin();
    if (::rename(QFile::encodeName(it->second).constData(), QFile::encodeName(it->first).constData()) != 0) {
      // The error and the target are copied first: the unlink calls may change errno, and clear()
      // destroys the entry that the iterator points to.
      const int err = errno;
      const QString target = it->first;
      for (const auto& [t, temporary] : temporaries_) ::unlink(QFile::encodeName(temporary).constData());
      temporaries_.clear();
      throw DataBuildError(QStringLiteral("%1: cannot move into place: %2").arg(target, ErrnoText(err)));
    }
    // Erasing after each rename keeps the map equal to what is still to be moved, so the failure
    // path unlinks no finished entry.
    temporaries_.erase(it);
  }
}

size_t StagedFiles::size() const {
  std::lock_guard lock(mutex_);
  return temporaries_.size();
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  StagedFiles files;
  files.stage(path, bytes);
  files.commit();
}

QByteArray JoinLinesCrLf(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += line.toUtf8();
    out += "\r\n";
  }
  return out;
}

bool IsTemporaryName(const QString& fileName) {
  // Must match the suffix length and alphabet that CreateTemporary uses, or leftovers would stay.
  static const QRegularExpression pattern(QStringLiteral("\\.tmp-[A-Za-z0-9]{6}$"));
  return pattern.match(fileName).hasMatch();
}

int RemoveStaleTemporaries(const QString& folder) {
  int removed = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (IsTemporaryName(it.fileName()) && QFile::remove(path)) ++removed;
  }
  return removed;
}

std::unique_ptr<DataFolderLock> LockForWriting(const QString& dataFolder, int waitMs) {
  auto lock = std::make_unique<DataFolderLock>();
  QString error;
  if (!lock->acquire(dataFolder, waitMs, &error)) throw DataBuildError(error);
  RemoveStaleTemporaries(dataFolder);
  return lock;
}

}  // namespace tnb::databuild
