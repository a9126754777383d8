#pragma once
// File helpers of the data-builder and tnb tests: bytes in and out, digests, the posts of a tile.
// Tests that use it link tnb_databuild.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <vector>

#include "databuild/TileWriter.h"

namespace tnb::test {

// A summit list as the importer reads it: a header line and three summits.
inline const QByteArray kSummits =
    "name,reading,prefecture,elevation,lat,lon,class\n"
    "富士山,ふじさん,山梨県,3776,35.360833,138.7275,1\n"
    "毛無山,ケナシヤマ,静岡県,1964,35.4125,138.5425,2\n"
    "\"大室山\",オオムロヤマ,静岡県,580,34.9033,139.0947,9\n";

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder (relative path → contents), hidden ones included.
inline std::map<QString, QByteArray> FolderSnapshot(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = ReadAll(path);
  }
  return files;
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

}  // namespace tnb::test
