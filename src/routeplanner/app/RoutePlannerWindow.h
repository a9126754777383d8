#pragma once
// The route planner's window "Tenbora MAP" (TForm1): the route map page on the left and the side
// panel (Panel1) with the last point, the profile, the totals, the point list and the outputs.
// It ends itself within about a second after Tenbora has ended.
#include <QWidget>
#include <functional>

#include "geo/DemStore.h"
#include "routeplanner/PlannerPaths.h"
#include "routeplanner/RouteModel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QWebEngineView;

namespace tnb {

class MapBridge;
class RouteProfileView;

class RoutePlannerWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanelWidth = 448;
  static constexpr int kWatchIntervalMs = 1000;

  // lockPath: Tenbora's single-instance lock, whose owner the window watches.
  RoutePlannerWindow(const PlannerPaths& paths, const QString& lockPath, QWidget* parent = nullptr);

  const RouteState& route() const { return route_; }
  MapBridge* bridge() const { return bridge_; }
  QWebEngineView* browser() const { return browser_; }
  // Saved files are handed to this (the desktop's default program when not set).
  void SetFileOpener(std::function<void(const QString&)> opener) { openFile_ = std::move(opener); }
  // Messages go through this (a modal message box when not set).
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }
  // The place name asked for a point (an input box when not set); empty for cancel.
  void SetNameAsker(std::function<QString()> asker) { askName_ = std::move(asker); }
  // The route page's file name asked for (a save dialog when not set); empty for cancel.
  void SetPagePathAsker(std::function<QString(const QString& proposed)> asker) { askPagePath_ = std::move(asker); }
  void SetElevationTimeoutMs(int ms) { store_.SetFetchTimeoutMs(ms); }

  // The handlers, callable from tests as the controls call them.
  void AppendClickedPoint(const QString& latField, const QString& lngField);
  void ShowHover(QPoint at);
  void PressProfile(QPoint at, Qt::MouseButton button);
  void AppendReturn();       // 復　路
  void ClearAll();           // 全データ　クリアー
  QString SaveCsv();         // the file written, empty when none
  QString SaveRoutePage();
  QString SavePicture();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void ReadPageFieldsOnChange();
  void ShowTotals();
  void RedrawProfile();
  void RebuildList();
  void PlaceCrossHair();
  void Message(const QString& text);
  void Open(const QString& path);
  void WatchMainProgram();

  PlannerPaths paths_;
  QString lockPath_;
  ServiceSettings services_;
  DemStore store_;
  RouteState route_;

  QWebEngineView* browser_ = nullptr;   // WebBrowser1
  MapBridge* bridge_ = nullptr;
  QWidget* crossHair_[4] = {};          // Panel3 … Panel6
  QWidget* sidePanel_ = nullptr;        // Panel1
  QLineEdit* countMemo_ = nullptr;      // Memo3
  QLineEdit* latitudeMemo_ = nullptr;   // Memo1
  QLineEdit* longitudeMemo_ = nullptr;  // Memo2
  QLineEdit* elevationEdit_ = nullptr;  // Edit1
  QWidget* profilePanel_ = nullptr;     // Panel2
  RouteProfileView* profile_ = nullptr; // Image1
  QWidget* pointMark_ = nullptr;        // Shape1
  QLabel* hoverBox_ = nullptr;          // Memo9
  QLineEdit* lowestMemo_ = nullptr;     // memo5
  QLineEdit* highestMemo_ = nullptr;    // Memo6
  QLineEdit* differenceMemo_ = nullptr; // Memo7
  QLineEdit* distanceMemo_ = nullptr;   // Memo4
  QLineEdit* ascentMemo_ = nullptr;     // Memo10
  QLineEdit* descentMemo_ = nullptr;    // Memo11
  QLabel* paceLabel_ = nullptr;         // course constant and walking time
  QListWidget* pointList_ = nullptr;    // ListBox1
  QPushButton* returnButton_ = nullptr; // Button6
  QPushButton* clearButton_ = nullptr;  // Button1
  QPushButton* csvButton_ = nullptr;    // Button2
  QPushButton* pageButton_ = nullptr;   // Button3
  QPushButton* pictureButton_ = nullptr;// Button5
  QPushButton* backButton_ = nullptr;   // Panel7
  QTimer* watch_ = nullptr;             // Timer1

  std::function<void(const QString&)> openFile_;
  std::function<void(const QString&)> message_;
  std::function<QString()> askName_;
  std::function<QString(const QString&)> askPagePath_;
};

}  // namespace tnb
