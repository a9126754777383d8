/*
 * Runs the tnb executable as a child process and collects its exit code and both output streams,
 * decoded as UTF-8.
 */
#include "support/RunTnb.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

namespace tnb::test {

// Output that is not a JSON object gives an empty object.
QJsonObject TnbRun::json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }

QString TnbPath() {
  const QString folder = qEnvironmentVariable("TNB_BIN_DIR");
  return (folder.isEmpty() ? QStringLiteral(TNB_BIN_DIR_BUILT) : folder) + QStringLiteral("/tnb");
}

bool TnbIsBuilt() { return QFileInfo(TnbPath()).isExecutable(); }

TnbRun RunTnb(const QStringList& args, int timeoutMs, const QProcessEnvironment& environment) {
  QProcess p;
  p.setProcessEnvironment(environment);
  p.start(TnbPath(), args);
  TnbRun r;
  // This is also false when the program cannot start, which leaves exitCode at -1.
  if (p.waitForFinished(timeoutMs)) {
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  } else {
    p.kill();
    // Waits for the killed process to end before its remaining output is read.
    p.waitForFinished();
  }
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace tnb::test
