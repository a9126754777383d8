#pragma once
// The summit and municipality search dialog (TForm2).
#include <QDialog>
#include <functional>

#include "search/SummitSearch.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tnb {

class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  // summitList: 1308.033; municipalityList: 11.03.
  SearchDialog(QString summitList, QString municipalityList, QWidget* parent = nullptr);

  void SetMode(int mode);  // a SearchMode
  int mode() const { return mode_; }
  // The raw line chosen with "地図を表示" (kept until the next selection).
  QString selectedRecord() const { return selectedRecord_; }
  const SearchResult& searchResult() const { return result_; }
  // Messages go through this (a modal message box by default).
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  void Reset();          // the layout every showing starts from
  void RunSearch();   // 検　　　　索
  void ShowSelectionOnMap();   // 地図を表示
  void SelectResult();

  QCheckBox *elevationCheck_, *prefectureCheck_, *nameCheck_, *classCheck_;
  QComboBox *elevationBandCombo_, *prefectureCombo_, *classCombo_;
  QLineEdit *selectedItemEdit_, *nameEdit_;
  QPushButton *searchButton_, *cancelButton_, *showOnMapButton_, *backButton_, *extraButton_;
  QListWidget* resultList_;
  QLabel *conditionLabel_, *countLabel_;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowScanLayout();
  void SyncInputs();
  void Centre();

  QString summitList_, municipalityList_;
  int mode_ = kSummitSearch;
  SearchResult result_;
  QString selectedRecord_;
  std::function<void(const QString&)> message_;
};

}  // namespace tnb
