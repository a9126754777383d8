// tnb gpx, run as a separate process on files written here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "support/GpxFixture.h"

namespace tnb {
namespace {

// Writes small GPX files into a temporary folder, runs tnb gpx on them and checks the exit code
// and the printed text. SetUp locates the executable before each test and skips the test when no
// folder for it is known. Run then returns the exit code and hands back standard output followed
// by standard error as one string, so a test can look for JSON or for a message in the same place.
class GpxCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QCoreApplication::instance()) {
      // The variables are static because QCoreApplication keeps references to argc and argv for as
      // long as it lives, here until the process ends.
      static int argc = 1;
      static char name[] = "gpx_cli_test";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
    // The environment variable takes precedence over the folder compiled in.
    QString bin = qEnvironmentVariable("TNB_BIN_DIR");
#ifdef TNB_BIN_DIR_BUILT
    if (bin.isEmpty()) bin = QStringLiteral(TNB_BIN_DIR_BUILT);
#endif
    if (bin.isEmpty()) GTEST_SKIP() << "TNB_BIN_DIR not set";
    tnb_ = bin + "/tnb";
    // A known folder without an executable tnb is a failure, not a reason to skip.
    ASSERT_TRUE(QFileInfo(tnb_).isExecutable()) << tnb_.toStdString();
    ASSERT_TRUE(dir_.isValid());
  }
  int Run(const QStringList& args, QString* out) const {
    QProcess p;
    p.start(tnb_, args);
    // Also false when the program could not be started. In both cases the result is -1 and *out
    // keeps its old contents.
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    *out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
  }
  QString tnb_;
  QTemporaryDir dir_;
};

TEST_F(GpxCommandTest, JsonHoldsTheTrackFigures) {
  using test::Trkpt;
  const QString path = dir_.filePath("walk.gpx");
  ASSERT_TRUE(test::WriteBytes(
      path, test::Gpx11("<trk><trkseg>" + Trkpt("35.0", "138.0", "1000", "2019-10-05T01:23:45.123Z") +
                        Trkpt("35.01", "138.0", "1100", "2019-10-05T01:40:00Z") + "</trkseg><trkseg>" +
                        Trkpt("35.02", "146.0", "1050", "2019-10-05T15:30:00Z") + "</trkseg></trk>")));
  QString out;
  ASSERT_EQ(Run({"gpx", path, "--json"}, &out), 0) << out.toStdString();
  // Standard error is part of this text, so a stray warning would make the parse fail and leave
  // the object empty.
  const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
  // QJsonObject returns its keys sorted, so the expected list is alphabetical, and an extra key
  // fails the test too.
  EXPECT_EQ(j.keys(), QStringList({"ascent_m", "bounds", "descent_m", "distance_km", "end", "outside_japan", "points",
                                   "segments", "start"}));
  EXPECT_EQ(j["points"].toInt(), 3);
  EXPECT_EQ(j["segments"].toInt(), 2);
  const QJsonObject b = j["bounds"].toObject();
  EXPECT_NEAR(b["south"].toDouble(), 35.0, 1e-5);
  EXPECT_NEAR(b["west"].toDouble(), 138.0, 1e-5);
  EXPECT_NEAR(b["north"].toDouble(), 35.02, 1e-5);
  EXPECT_NEAR(b["east"].toDouble(), 146.0, 1e-5);
  EXPECT_NEAR(j["ascent_m"].toDouble(), 100, 1e-3);
  // The fall from 1100 to 1050 lies between the last point of the first segment and the second
  // segment, so the gap counts.
  EXPECT_NEAR(j["descent_m"].toDouble(), 50, 1e-3);
  EXPECT_GT(j["distance_km"].toDouble(), 700);  // the leg east to 146° is long
  // 01:23:45.123 UTC plus nine hours, with the fraction dropped.
  EXPECT_EQ(j["start"].toString(), "2019-10-05 10:23:45");
  EXPECT_EQ(j["end"].toString(), "2019-10-06 00:30:00");  // past midnight in Japan time
  EXPECT_TRUE(j["outside_japan"].toBool());
}

TEST_F(GpxCommandTest, FilesWithoutATrackFail) {
  ASSERT_TRUE(test::WriteBytes(dir_.filePath("empty.gpx"), test::Gpx11("")));
  ASSERT_TRUE(test::WriteBytes(dir_.filePath("walk.txt"), test::Gpx11("")));
  QString out;
  EXPECT_EQ(Run({"gpx", dir_.filePath("missing.gpx")}, &out), 1);
  EXPECT_TRUE(out.contains("GPSファイルが見つかりません"));
  EXPECT_EQ(Run({"gpx", dir_.filePath("walk.txt")}, &out), 1);
  EXPECT_TRUE(out.contains("GPX以外には対応していません"));
  EXPECT_EQ(Run({"gpx", dir_.filePath("empty.gpx"), "--json"}, &out), 1);
  EXPECT_TRUE(out.contains("GPSデータはありませんでした。"));
  // A missing argument gives 2, while a file that cannot be used gives 1.
  EXPECT_EQ(Run({"gpx"}, &out), 2);
}

}  // namespace
}  // namespace tnb
