#pragma once
// Shared by the fuzz targets: a scratch folder for the files a reader takes, and the input
// written into one of them.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace tnb::fuzz {

// A folder for the whole run, removed at exit.
inline const QString& Scratch() {
  static QTemporaryDir dir;
  static const QString path = dir.path() + QLatin1Char('/');
  return path;
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes the bytes to Scratch() + relPath (creating its folder) and returns the full path.
inline QString WriteScratch(const QString& relPath, const QByteArray& bytes) {
  const QString path = Scratch() + relPath;
  QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

// Downloads need an application object (and its event loop).
inline void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "tnb_fuzz";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
}

// A broken promise of a reader: stop here so that the fuzzer keeps the input.
#define TNB_FUZZ_CHECK(condition) \
  do {                            \
    if (!(condition)) __builtin_trap(); \
  } while (false)

}  // namespace tnb::fuzz
