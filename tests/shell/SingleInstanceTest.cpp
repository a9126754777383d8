#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "shell/SingleInstance.h"

using namespace tnb;

namespace {

// Rewrites the owner process id (the first line) of a lock file.
void SetLockOwner(const QString& path, qint64 pid) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = f.readAll().split('\n');
  f.close();
  ASSERT_FALSE(lines.isEmpty());
  lines[0] = QByteArray::number(pid);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(lines.join('\n'));
}

// The id of a process that has already ended.
qint64 EndedProcessId() {
  QProcess p;
  p.start(QStringLiteral("true"), QStringList());
  if (!p.waitForStarted(5000)) return -1;
  const qint64 pid = p.processId();
  p.waitForFinished(5000);
  return pid;
}

}  // namespace

TEST(SingleInstanceLock, OneHolderAtATimeAndTheLockIsFreedWithItsHolder) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tenbora.lock");
  {
    SingleInstanceLock first(path);
    EXPECT_TRUE(first.Acquired());
    SingleInstanceLock second(path);
    EXPECT_FALSE(second.Acquired()) << "a second instance must be refused";
  }
  SingleInstanceLock afterwards(path);
  EXPECT_TRUE(afterwards.Acquired()) << "the lock must be free once its holder has ended";
}

TEST(SingleInstanceLock, AnOldLockOfALiveProgramHoldsAndALockLeftByAnEndedProgramIsTakenOver) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tenbora.lock");
  auto holder = std::make_unique<SingleInstanceLock>(path);
  ASSERT_TRUE(holder->Acquired());

  // A program that has run for hours still holds the lock: age alone never makes it stale.
  QFile lockFile(path);
  ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
  ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
  lockFile.close();
  EXPECT_FALSE(SingleInstanceLock(path).Acquired());

  // A crashed program leaves its lock file behind; its process is gone, so the next start goes on.
  const qint64 ended = EndedProcessId();
  ASSERT_GT(ended, 0);
  QFile held(path);
  ASSERT_TRUE(held.open(QIODevice::ReadOnly));
  const QByteArray left = held.readAll();  // the file as a crash would leave it
  held.close();
  holder.reset();
  ASSERT_TRUE(held.open(QIODevice::WriteOnly | QIODevice::Truncate));
  held.write(left);
  held.close();
  SetLockOwner(path, ended);
  EXPECT_TRUE(SingleInstanceLock(path).Acquired());
}

TEST(SingleInstanceLock, OwnerAliveOnlyWhileALiveProcessHoldsIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tenbora.lock");
  EXPECT_FALSE(SingleInstanceOwnerAlive(path)) << "no lock file: no Tenbora";
  {
    SingleInstanceLock held(path);
    ASSERT_TRUE(held.Acquired());
    EXPECT_TRUE(SingleInstanceOwnerAlive(path));
    SetLockOwner(path, EndedProcessId());
    EXPECT_FALSE(SingleInstanceOwnerAlive(path)) << "a lock left by an ended process";
  }
  EXPECT_FALSE(SingleInstanceOwnerAlive(path));
}
