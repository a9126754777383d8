#pragma once
// Small helpers shared by the data-builder tests.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "databuild/TileWriter.h"

namespace tnb::test {

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray Sha1(const QString& path) { return QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1).toHex(); }

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// Decoded value (row k, column c) of a tile file.
inline std::pair<int, int> TilePost(const QString& path, int k, int c) {
  databuild::TileValues t;
  if (!databuild::ReadTile(path, t)) return {-9999, -1};
  const auto d = DecodePost(t.at(k, c));
  return {d.elevation, d.digit};
}

// Runs the tnb program (TNB_BIN_DIR) and returns its exit code, stdout and stderr.
struct RunResult {
  int exitCode = -1;
  QString out, err;
};
inline RunResult RunTnb(const QStringList& args, int timeoutMs = 120000) {
  QProcess p;
  p.start(qEnvironmentVariable("TNB_BIN_DIR") + QStringLiteral("/tnb"), args);
  RunResult r;
  if (!p.waitForFinished(timeoutMs)) return r;
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace tnb::test
