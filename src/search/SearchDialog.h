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

  void SetMode(int mode);  // 1 summits, 2 municipalities
  int mode() const { return mode_; }
  // The raw line chosen with "地図を表示" (kept until the next selection).
  QString selectedRecord() const { return selectedRecord_; }
  const SearchResult& searchResult() const { return result_; }
  // Messages go through this (a modal message box by default).
  void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

  void Reset();          // the layout every showing starts from
  void Button1Click();   // 検　　　　索
  void Button3Click();   // 地図を表示
  void ListBox1Click();

  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  QLineEdit *Edit1, *Edit2;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  QListWidget* ListBox1;
  QLabel *Label3, *Label4;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowScanLayout();
  void SyncInputs();
  void Centre();

  QString summitList_, municipalityList_;
  int mode_ = 1;
  SearchResult result_;
  QString selectedRecord_;
  std::function<void(const QString&)> message_;
};

}  // namespace tnb
