#pragma once
// A small file system of its own (tmpfs) in a temporary folder, to fill it or make it read-only;
// needs the right to mount (root), mounted() says whether it is there.
#include <sys/mount.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tnb::test {

class SmallDisk {
 public:
  explicit SmallDisk(const QString& size) {
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, QByteArray("size=" + size.toLatin1()).constData()) == 0)
      mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  QString path() const { return dir_.path(); }
  bool makeReadOnly() const {
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // Fills every free byte with the file "filler".
  void fill() const {
    QFile f(dir_.path() + QStringLiteral("/filler"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (f.write(block) > 0) {
    }
    const QByteArray byte(1, 'x');
    while (f.write(byte) > 0) {
    }
  }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

}  // namespace tnb::test
