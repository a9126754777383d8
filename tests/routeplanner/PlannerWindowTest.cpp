// The route planner's window with its embedded browser (offscreen): clicks read from the page,
// naming, the return trip, clearing and the saved files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "RoutePlannerWindow.h"
#include "geo/TextFile.h"
#include "shell/SingleInstance.h"
#include "support/LoopbackHttpServer.h"

namespace tnb {
namespace {

// Gives each test a throwaway data folder, a lock held by the test process and a loopback
// elevation server, then opens a planner window on them. Messages and opened files go into lists,
// so a test can check them without a dialog or viewer appearing.
class PlannerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString data = dir_.filePath("Tenbora/TNB_DATA/");
    for (const char* sub : {"01", "10", "20"}) ASSERT_TRUE(QDir().mkpath(data + sub));
    QFile ini(data + "10/services.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // No elevation service answers: every point gets 0 m quickly.
    ini.write(("[services]\ngsi_dem=" + server_.baseUrl() + "/xyz/dem/{z}/{x}/{y}.txt\n").c_str());
    ini.close();
    // The window gets this same lock path, so the lock must have a live owner before the window is
    // made.
    ASSERT_TRUE(lock_.Acquired());
    window_ = std::make_unique<RoutePlannerWindow>(PlannerPaths::ForProgramFolder(data + "20"), lockPath_);
    window_->SetMessageSink([this](const QString& m) { messages_ << m; });
    window_->SetFileOpener([this](const QString& p) { opened_ << p; });
  }
  QString Text(const char* name) { return window_->findChild<QLineEdit*>(name)->text(); }
  QStringList ListLines() {
    QStringList lines;
    auto* list = window_->findChild<QListWidget*>("ListBox1");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }

  // Declaration order matters: the lock path needs the folder, the lock needs the path, and the
  // window is destroyed before the server and the lock it relies on.
  QTemporaryDir dir_;
  QString lockPath_ = dir_.filePath("tenbora.lock");
  SingleInstanceLock lock_{lockPath_};
  test::LoopbackHttpServer server_;
  std::unique_ptr<RoutePlannerWindow> window_;
  QStringList messages_, opened_;
};

TEST_F(PlannerWindowTest, ClicksNamingReturnTripAndOutputs) {
  EXPECT_EQ(window_->windowTitle(), "Tenbora MAP");
  window_->AppendClickedPoint("35.36012345", "138.7312345");
  EXPECT_EQ(Text("Memo1"), "35.3601");
  EXPECT_EQ(Text("Memo2"), "138.7312");
  EXPECT_EQ(Text("Memo3"), "1");
  EXPECT_EQ(Text("Edit1"), "0 m");
  EXPECT_EQ(Text("Memo4"), "") << "the first point leaves the distance as it was";
  // 20 m further, the same shortened texts: ignored.
  window_->AppendClickedPoint("35.36019", "138.731249");
  EXPECT_EQ(window_->route().count(), 1);
  // This step and the next are one arc-minute of latitude each, about 1.85 km, which makes 3.70 km
  // in total.
  window_->AppendClickedPoint("35.37679", "138.7312345");
  window_->AppendClickedPoint("35.39345", "138.7312345");
  ASSERT_EQ(window_->route().count(), 3);
  EXPECT_EQ(Text("Memo4"), "3.70 Km");
  EXPECT_EQ(ListLines().value(0), "  1\t-\t0\t-");

  // Naming point 2 from the profile, then cancelling a name for it.
  const RoutePoint second = window_->route().points[1];
  // The hover picks the point and the press then names it. The last press below passes an empty
  // position and still reaches the hovered point.
  window_->ShowHover(QPoint(second.profileX, 100));
  window_->SetNameAsker([] { return QStringLiteral("中間点"); });
  window_->PressProfile(QPoint(second.profileX, 100), Qt::LeftButton);
  EXPECT_EQ(window_->route().points[1].name, "中間点");
  EXPECT_TRUE(ListLines().value(1).endsWith("\t中間点"));

  window_->AppendReturn();
  ASSERT_EQ(window_->route().count(), 5);
  EXPECT_EQ(window_->route().points[3].name, "中間点");
  EXPECT_EQ(ListLines().size(), 5);
  // Twice 3.703 km is 7.407. Legs measured from the shortened texts would give 7.40, so the points
  // keep the digits of the click.
  EXPECT_EQ(Text("Memo4"), "7.41");

  const QString csv = window_->SaveCsv();
  // SetUp does not create this folder; it has to exist by the time the file is saved.
  EXPECT_EQ(csv, dir_.filePath("Tenbora/マイデータ/高低図.csv"));
  bool read = false;
  const QStringList rows = ReadTextLines(csv, &read);
  ASSERT_TRUE(read);
  // Row 4 is the way back through point 2: 3.70 + 1.85 = 5.55 km.
  const QString fourth = rows.filter(QRegularExpression("^4,")).value(0);
  EXPECT_TRUE(fourth.startsWith("4,35.3767") && fourth.contains(",138.7312") && fourth.contains(",0,5.55"))
      << fourth.toStdString();
  window_->SetPagePathAsker([](const QString& proposed) { return proposed; });
  EXPECT_EQ(window_->SaveRoutePage(), dir_.filePath("Tenbora/マイデータ/行程図.html"));
  EXPECT_EQ(window_->SavePicture(), dir_.filePath("Tenbora/マイデータ/高低図.jpg"));
  EXPECT_EQ(opened_.size(), 3);

  // An empty answer removes the name given earlier.
  window_->SetNameAsker([] { return QString(); });
  window_->ShowHover(QPoint(window_->route().points[1].profileX, 100));
  window_->PressProfile(QPoint(), Qt::LeftButton);
  EXPECT_EQ(window_->route().points[1].name, "");

  window_->ClearAll();
  EXPECT_EQ(window_->route().count(), 0);
  EXPECT_TRUE(ListLines().isEmpty());
  EXPECT_EQ(Text("Memo1"), "");
  // With no points there is no path to return, only the message, and it is the single one of the
  // whole test.
  EXPECT_EQ(window_->SaveCsv(), "");
  EXPECT_EQ(messages_, QStringList{"データがありません"});
}

}  // namespace
}  // namespace tnb
