#pragma once
// GPX documents written by the tests: a header, track points and the closing tags.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace tnb::test {

inline QByteArray Gpx11(const QByteArray& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
         body + "\n</gpx>\n";
}

inline QByteArray Gpx10(const QByteArray& body) {
  return "<?xml version=\"1.0\"?>\n"
         "<gpx version=\"1.0\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n" +
         body + "\n</gpx>\n";
}

// <trkpt lat=".." lon=".."><ele>..</ele><time>..</time></trkpt>; an empty ele or time leaves it out.
inline QByteArray Trkpt(const char* lat, const char* lon, const char* ele, const char* time) {
  QByteArray s = QByteArray("<trkpt lat=\"") + lat + "\" lon=\"" + lon + "\">";
  if (*ele) s += QByteArray("<ele>") + ele + "</ele>";
  if (*time) s += QByteArray("<time>") + time + "</time>";
  return s + "</trkpt>";
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace tnb::test
