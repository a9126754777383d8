#pragma once
// Texts an attacker or an unlucky user might put into a name, a file name, a title or a setting,
// and a way to run a script through node, so that every writer of pages, scripts and KML can be
// shown to keep them inert and whole.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tnb::test {

inline QStringList HostileNames() {
  return {
      QStringLiteral("It's \"quoted\""),
      QStringLiteral("</script><script>alert(1)</script>"),
      QStringLiteral("<!--<script>"),
      QStringLiteral("a & b &amp; c < d > e"),
      QStringLiteral("back\\slash\\"),
      QStringLiteral("line\nbreak\r\nand\ttab"),
      QStringLiteral("sep") + QChar(0x2028) + QStringLiteral("para") + QChar(0x2029),
      QStringLiteral("nul") + QChar(0) + QStringLiteral("bell") + QChar(7) + QStringLiteral("del") + QChar(0x7F),
      QStringLiteral("javascript:alert(1)"),
      QStringLiteral("${x}`tick`'); alert(1); ('"),
      QStringLiteral("]]><![CDATA[ <x/> &#0;"),
      QStringLiteral("富士山 ＆ 〈山〉 🗻"),
      QString(10000, QChar(u'山')),
  };
}

// Whether node can be run.
inline bool HaveNode() { return std::system("node --version >/dev/null 2>&1") == 0; }

// Runs node with the script (and options) and returns what it printed; *exitCode its status.
inline QByteArray RunNode(const QByteArray& script, const QString& options, int* exitCode) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("script.js"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size()) {
    *exitCode = -1;
    return {};
  }
  f.close();
  const std::string command = ("node " + options + " '" + path + "' 2>&1").toStdString();
  QByteArray out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    *exitCode = -1;
    return {};
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, static_cast<qsizetype>(n));
  const int status = ::pclose(pipe);
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace tnb::test
