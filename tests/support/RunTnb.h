#pragma once
// Runs the tnb program as a separate process: found in TNB_BIN_DIR, else where the build puts it;
// tests that need it skip where it is not built.
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tnb::test {

struct TnbRun {
  int exitCode = -1;  // -1 when the program crashed or was killed on time-out
  QString out, err;
  QJsonObject json() const;  // the standard output read as one JSON object
};

inline constexpr int kTnbTimeoutMs = 120000;

QString TnbPath();
bool TnbIsBuilt();
// Runs tnb with the arguments; a run that outlasts the time-out is killed.
TnbRun RunTnb(const QStringList& args, int timeoutMs = kTnbTimeoutMs,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace tnb::test

// Skips the running test where tnb is not built. (The switch keeps an "else" after the macro from
// binding to its "if".)
#define TNB_SKIP_WITHOUT_TNB()       \
  switch (0)                         \
  case 0:                            \
  default:                           \
    if (::tnb::test::TnbIsBuilt()) { \
    } else                           \
      GTEST_SKIP() << "tnb is not built at " << ::tnb::test::TnbPath().toStdString()
