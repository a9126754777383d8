#pragma once
// The main window with a panorama drawn over a small synthetic data folder: a 300 m cone 3 km
// south and a 200 m cone 6 km east of the observer. The tests of the panorama screen and of the
// sun and moon on it share it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <optional>

#include "app/MainWindow.h"
#include "app/PanoramaController.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"
#include "mapview/MapControlPanel.h"
#include "render/PanoramaScreen.h"
#include "render/PanoramaTitleDialog.h"
#include "shell/ImageBox.h"
#include "support/DataFolder.h"
#include "support/TestApplication.h"

namespace tnb {

constexpr double kLat = 35.0 + 2.5 / 60, kLon = 138.75 + 0.0625;  // observer, Tokyo datum

// Terrain around the observer: a 300 m cone 3 km south and a 200 m cone 6 km east; the tiles of the
// data folder are written once and the installation links to them.
class PanoramaWindowTest : public ::testing::Test {
 protected:
  static inline test::DataFolder* data = nullptr;
  static inline GeoPos south, east;

  static void SetUpTestSuite() {
    test::App();
    data = new test::DataFolder;
    south = test::Offset(kLat, kLon, -3, 0);
    east = test::Offset(kLat, kLon, 0, 6);
    auto cone = [](double lat, double lon, const GeoPos& c, double height) {
      const double dn = (lat - c.lat) * 111.12, de = (lon - c.lon) * 111.12 * std::cos(c.lat * kDegToRad);
      return std::max(0.0, height * (1 - std::sqrt(dn * dn + de * de)));
    };
    data->WriteTiles(kLat - 0.1, kLon - 0.15, kLat + 0.1, kLon + 0.15, [&](double lat, double lon) {
      const double e = std::max({5.0, cone(lat, lon, south, 300), cone(lat, lon, east, 200)});
      return test::Terrain{static_cast<int>(e), 1};
    });
    data->AddSummit("南山", "ミナミヤマ", 300, south.lat, south.lon, 1);
    data->AddSummit("東山", "ヒガシヤマ", 200, east.lat, east.lon, 2);
  }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(root.path() + "/Tenbora/bin"));
    ASSERT_TRUE(QFile::link(QDir(data->root()).absolutePath(), root.path() + "/Tenbora/TNB_DATA"));
    window = std::make_unique<MainWindow>(root.path() + "/Tenbora/bin/");
    ASSERT_TRUE(window->dataFolderFound());
    window->InstallMapPanel(nullptr, nullptr, MapPanelHooks{});
    column = window->findChild<MapControlPanel*>();
    ASSERT_NE(column, nullptr);
    controller = window->panoramaController();
    screen = window->panoramaScreen();
    controller->SetMessageSink([this](const QString& m) { messages << m; });
    controller->SetTitleAsker([this](const QString& title, const QString& elevation) -> std::optional<PanoramaTitle> {
      proposedTitle = title;
      proposedElevation = elevation;
      ++titleAsked;
      return titleAnswer;
    });
    window->resize(1384, 830);
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (controller) controller->WaitForDrawing();
    window.reset();
  }

  void PickPoint(double mapLat, double mapLon, const QString& elevation) {
    column->latitudeMemo_->setText(FormatGeneral(mapLat));
    column->longitudeMemo_->setText(FormatGeneral(mapLon));
    column->elevationEdit_->setText(elevation);
  }
  void PickObserver() {
    const GeoPos map = ShiftToMapDatum(kLat, kLon).pos;
    PickPoint(map.lat, map.lon, "5");
  }
  // Draws the panorama of the picked observer and waits until it is shown.
  void DrawObserver() {
    PickObserver();
    column->panoramaButton_->click();
    ASSERT_TRUE(controller->drawing());
    controller->WaitForDrawing();
    ASSERT_TRUE(screen->ready());
  }
  void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
  }
  int CandidateNamed(const QString& name) const {
    const auto& c = controller->engine().Candidates();
    for (size_t i = 0; i < c.size(); ++i)
      if (c[i].name == name) return static_cast<int>(i);
    return -1;
  }

  QTemporaryDir root;
  std::unique_ptr<MainWindow> window;
  MapControlPanel* column = nullptr;
  PanoramaController* controller = nullptr;
  PanoramaScreen* screen = nullptr;
  QStringList messages;
  std::optional<PanoramaTitle> titleAnswer = PanoramaTitle{QStringLiteral("テスト"), 1000};
  QString proposedTitle, proposedElevation;
  int titleAsked = 0;
};

}  // namespace tnb
