// The route planner as a program: laid out in a data folder's tools folder as Tenbora starts it,
// it keeps running while Tenbora's single-instance lock has a live owner and ends soon after.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#ifndef TBR_MAP_BUILT
#error "TBR_MAP_BUILT names the built route planner"
#endif

namespace {

TEST(PlannerProgram, EndsWithinAboutASecondAfterTenbora) {
  const QString built = QStringLiteral(TBR_MAP_BUILT);
  if (!QFile::exists(built)) GTEST_SKIP() << "tbr_map is not built at " << built.toStdString();
  QTemporaryDir dir;
  const QString tools = dir.filePath("Tenbora/TNB_DATA/20/");
  ASSERT_TRUE(QDir().mkpath(tools));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Tenbora/TNB_DATA/10")));
  ASSERT_TRUE(QFile::copy(built, tools + "tbr_map"));
  QFile page(dir.filePath("Tenbora/TNB_DATA/10/smap.html"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<!DOCTYPE html><html><body></body></html>\r\n");
  page.close();

  // Tenbora stands in as a sleeping process named in the lock file of a runtime folder.
  QTemporaryDir runtime;
  QProcess tenbora;
  tenbora.start("sleep", {"60"});
  ASSERT_TRUE(tenbora.waitForStarted(5000));
  QFile lock(runtime.filePath("tenbora.lock"));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write(QByteArray::number(tenbora.processId()) + "\ntenbora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  lock.close();

  QProcess planner;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  planner.setProcessEnvironment(env);
  planner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  planner.start(tools + "tbr_map", {});
  ASSERT_TRUE(planner.waitForStarted(10000));
  EXPECT_FALSE(planner.waitForFinished(3000)) << "the planner must run while Tenbora runs";

  tenbora.kill();
  tenbora.waitForFinished(5000);
  QElapsedTimer clock;
  clock.start();
  const bool ended = planner.waitForFinished(5000);
  EXPECT_TRUE(ended) << "the planner must end after Tenbora";
  EXPECT_LT(clock.elapsed(), 2500) << "it ends within about a second";
  if (!ended) {
    planner.kill();
    planner.waitForFinished(5000);
  }
}

}  // namespace
