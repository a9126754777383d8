#pragma once
// The shared real data (TNB_SHARED_DATA, else the folder the build was configured with): tests that
// read it skip, naming the file they missed, where it is absent.
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tnb::test {

// The folder of the shared real data.
QString SharedDataFolder();
// The path of a file in the shared real data, given relative to its folder ("dem/N35E138.hgt").
QString SharedDataFile(const QString& relative);
// Why a test of these shared files cannot run ("" when every one of them is present).
QString SharedDataMissing(const QStringList& relatives);

}  // namespace tnb::test

// Skips the running test unless every named file of the shared real data is present. (The switch
// keeps an "else" after the macro from binding to its "if".)
#define TNB_SKIP_WITHOUT_SHARED_DATA(...)                                                          \
  switch (0)                                                                                       \
  case 0:                                                                                          \
  default:                                                                                         \
    if (const QString tnbMissing = ::tnb::test::SharedDataMissing(QStringList{__VA_ARGS__});        \
        tnbMissing.isEmpty()) {                                                                    \
    } else                                                                                         \
      GTEST_SKIP() << tnbMissing.toStdString()
