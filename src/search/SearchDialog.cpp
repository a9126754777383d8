/*
 * Gathers the ticked conditions, scans the summit or the municipality list with them and lets the
 * user pick one hit. A single dialog serves both steps: Reset lays out the inputs for the current
 * mode, and RunSearch switches to the result layout before it scans. The outcome stays in result_,
 * whose hits are looked up by the row selected in the list. SetMode belongs before showing,
 * because each showing starts with a Reset that reads the mode.
 */
#include "search/SearchDialog.h"
#include "shell/NamedWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace tnb {

SearchDialog::SearchDialog(QString summitList, QString municipalityList, QWidget* parent)
    : QDialog(parent), summitList_(std::move(summitList)), municipalityList_(std::move(municipalityList)) {
  setObjectName(QStringLiteral("TForm2"));
  setModal(true);
  elevationCheck_ = Named(new QCheckBox(QStringLiteral("標　　　高"), this), "CheckBox1");
  prefectureCheck_ = Named(new QCheckBox(QStringLiteral("都道府県"), this), "CheckBox2");
  nameCheck_ = Named(new QCheckBox(QStringLiteral("山　　名"), this), "CheckBox3");
  classCheck_ = Named(new QCheckBox(QStringLiteral("名山区分"), this), "CheckBox4");
  elevationBandCombo_ = Named(new QComboBox(this), "ComboBox1");
  prefectureCombo_ = Named(new QComboBox(this), "ComboBox2");
  classCombo_ = Named(new QComboBox(this), "ComboBox3");
  elevationBandCombo_->addItems(ElevationBandItems());
  prefectureCombo_->addItems(PrefectureItems());
  classCombo_->addItems(ClassItems());
  selectedItemEdit_ = Named(new QLineEdit(this), "Edit1");
  selectedItemEdit_->setReadOnly(true);
  nameEdit_ = Named(new QLineEdit(this), "Edit2");
  searchButton_ = Named(new QPushButton(QStringLiteral("検　　　　索"), this), "Button1");
  cancelButton_ = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "Button2");
  showOnMapButton_ = Named(new QPushButton(QStringLiteral("地図を表示"), this), "Button3");
  backButton_ = Named(new QPushButton(QStringLiteral("戻　　る"), this), "Button4");
  extraButton_ = Named(new QPushButton(this), "Button5");
  extraButton_->hide();
  resultList_ = Named(new QListWidget(this), "ListBox1");
  QFont listFont(QStringLiteral("ＭＳ ゴシック"));
  // The families are tried in this order, so a system without the first font falls back to the
  // next.
  listFont.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")});
  listFont.setPointSize(9);
  resultList_->setFont(listFont);
  countLabel_ = Named(new QLabel(this), "Label4");
  countLabel_->setStyleSheet(QStringLiteral("color: red;"));
  conditionLabel_ = Named(new QLabel(this), "Label3");
  conditionLabel_->setStyleSheet(QStringLiteral("color: blue;"));
  // The condition line repeats the typed text: shown as typed, never read as markup.
  conditionLabel_->setTextFormat(Qt::PlainText);
  countLabel_->setTextFormat(Qt::PlainText);

  // clicked comes from the user's action and not from setChecked, so code that changes a box
  // itself has to call SyncInputs afterwards, as Reset and RunSearch do.
  for (QCheckBox* box : {elevationCheck_, prefectureCheck_, nameCheck_, classCheck_})
    connect(box, &QCheckBox::clicked, this, [this] { SyncInputs(); });
  connect(searchButton_, &QPushButton::clicked, this, [this] { RunSearch(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
  connect(showOnMapButton_, &QPushButton::clicked, this, [this] { ShowSelectionOnMap(); });
  connect(backButton_, &QPushButton::clicked, this, [this] { Reset(); });
  // Both signals are needed: moving with the keys changes the row without a click, and a click on
  // the row that is already current changes no row.
  connect(resultList_, &QListWidget::itemClicked, this, [this] { SelectResult(); });
  connect(resultList_, &QListWidget::currentRowChanged, this, [this] { SelectResult(); });
  message_ = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
  // Comes last because it places and hides the controls made above.
  Reset();
}

// Any value other than the municipality mode counts as the summit mode. The layout does not change
// until the next Reset.
void SearchDialog::SetMode(int mode) { mode_ = mode == kMunicipalitySearch ? kMunicipalitySearch : kSummitSearch; }

void SearchDialog::showEvent(QShowEvent* event) {
  Reset();
  QDialog::showEvent(event);
}

// Shows an input only while its box is ticked. The elevation band and the class also need the
// summit mode, since municipalities are not searched by them.
void SearchDialog::SyncInputs() {
  elevationBandCombo_->setVisible(elevationCheck_->isChecked() && mode_ == kSummitSearch);
  prefectureCombo_->setVisible(prefectureCheck_->isChecked());
  nameEdit_->setVisible(nameCheck_->isChecked());
  classCombo_->setVisible(classCheck_->isChecked() && mode_ == kSummitSearch);
}

void SearchDialog::Centre() {
  if (const QScreen* screen = this->screen()) {
    const QRect a = screen->availableGeometry();
    // Uses the present size, so callers resize first. On a free area of 1920 x 1080 the centre is
    // 959,539, and a dialog of 274 x 230 goes to 822,424.
    move(a.center() - QPoint(width() / 2, height() / 2));
  }
}

void SearchDialog::Reset() {
  QApplication::beep();
  resultList_->hide();
  countLabel_->hide();
  conditionLabel_->hide();
  showOnMapButton_->hide();
  backButton_->hide();
  selectedItemEdit_->hide();
  // Unticking raises no clicked signal; the inputs disappear through the SyncInputs call at the
  // end.
  for (QCheckBox* box : {elevationCheck_, prefectureCheck_, nameCheck_, classCheck_}) box->setChecked(false);
  const int inputWidth = 150;
  if (mode_ == kSummitSearch) {
    setWindowTitle(QStringLiteral("山岳の検索"));
    resize(274, 230);
    const int ys[] = {32, 59, 86, 112};
    QCheckBox* boxes[] = {elevationCheck_, prefectureCheck_, nameCheck_, classCheck_};
    QWidget* inputs[] = {elevationBandCombo_, prefectureCombo_, nameEdit_, classCombo_};
    // The three arrays run in parallel, one row per condition. The boxes are shown again because
    // the municipality layout hides two of them, while the inputs wait for their tick.
    for (int i = 0; i < 4; ++i) {
      boxes[i]->setGeometry(24, ys[i], 78, 20);
      boxes[i]->show();
      inputs[i]->setGeometry(104, ys[i] - 2, inputWidth, 22);
    }
    nameCheck_->setText(QStringLiteral("山　　名"));
    nameCheck_->setToolTip(QStringLiteral("山名に含まれる漢字、読み（カタカナ）で検索"));
    nameEdit_->clear();
    searchButton_->setGeometry(24, 153, 110, 28);
    cancelButton_->setGeometry(144, 153, 110, 28);
  } else {
    setWindowTitle(QStringLiteral("市町村の検索"));
    resize(274, 168);
    // Only two conditions remain, so they move up to the first two rows and the dialog is made
    // lower.
    elevationCheck_->hide();
    classCheck_->hide();
    prefectureCheck_->setGeometry(24, 32, 78, 20);
    nameCheck_->setGeometry(24, 59, 78, 20);
    prefectureCheck_->show();
    nameCheck_->show();
    prefectureCombo_->setGeometry(104, 30, inputWidth, 22);
    nameEdit_->setGeometry(104, 57, inputWidth, 22);
    nameCheck_->setText(QStringLiteral("市町村名"));
    nameCheck_->setToolTip(QStringLiteral("市町村名に含まれる漢字、読み（カタカナ）で検索"));
    searchButton_->setGeometry(24, 90, 110, 28);
    cancelButton_->setGeometry(144, 90, 110, 28);
  }
  searchButton_->show();
  cancelButton_->show();
  SyncInputs();
  Centre();
}

// Switches to the result layout with an empty list, so no line of an earlier search is left beside
// the new ones. The count and condition lines are placed here but shown by RunSearch once their
// texts are known.
void SearchDialog::ShowScanLayout() {
  resize(700, 500);
  Centre();
  resultList_->setGeometry(8, 27, 670, 380);
  resultList_->clear();
  resultList_->show();
  // The boxes and inputs are not hidden; the list is raised to cover them, as they lie within its
  // area.
  resultList_->raise();
  countLabel_->setGeometry(8, 5, 300, 20);
  conditionLabel_->setGeometry(310, 5, 380, 20);
  selectedItemEdit_->setGeometry(8, 420, 300, 24);
  selectedItemEdit_->show();
  showOnMapButton_->setGeometry(330, 418, 150, 28);
  backButton_->setGeometry(500, 418, 150, 28);
  showOnMapButton_->show();
  backButton_->show();
  searchButton_->hide();
  // The cancel button would also end up under the list, so it moves below it.
  cancelButton_->setGeometry(500, 456, 150, 28);
}

void SearchDialog::RunSearch() {
  selectedItemEdit_->clear();
  SearchSettings s;
  // Takes over the typed name. A ticked box with no text gives a message and is unticked, and the
  // search goes on with whatever other conditions are set.
  auto readText = [&]() {
    if (!nameCheck_->isChecked()) return;
    if (nameEdit_->text().isEmpty()) {
      message_(QStringLiteral("検索すべき文字が入力されていません"));
      nameCheck_->setChecked(false);
      SyncInputs();
      return;
    }
    s.SetText(nameEdit_->text());
  };
  if (prefectureCheck_->isChecked()) {
    s.prefectureOn = true;
    s.prefecture = prefectureCombo_->currentText();
  }
  if (mode_ == kSummitSearch) {
    if (elevationCheck_->isChecked()) s.SetBand(elevationBandCombo_->currentText());
    readText();
    if (classCheck_->isChecked()) s.SetClass(classCombo_->currentText());
    // Tests the collected settings rather than the boxes, so a name box without text does not
    // count as a condition. Returning before ShowScanLayout leaves the inputs in place for another
    // try.
    if (!s.bandOn && !s.prefectureOn && !s.textOn && !s.classOn) {
      message_(QStringLiteral("いずれかの検索条件を設定してください。"));
      return;
    }
    ShowScanLayout();
    result_ = ScanSummits(summitList_, s);
    resultList_->addItems(result_.listLines);
    // The lines are already in the list, so whatever was found stays visible behind an error
    // message.
    if (!result_.error.isEmpty()) message_(result_.error);
    countLabel_->setText(result_.countText);
    showOnMapButton_->setEnabled(!result_.hits.isEmpty());
    conditionLabel_->setText(result_.conditionText);
    countLabel_->show();
    conditionLabel_->show();
  } else {
    readText();
    // No condition means no search. This branch adds no message of its own; an empty name has
    // already been reported by readText.
    if (!s.prefectureOn && !s.textOn) return;
    ShowScanLayout();
    result_ = ScanMunicipalities(municipalityList_, s);
    resultList_->addItems(result_.listLines);
    countLabel_->setText(result_.countText);
    showOnMapButton_->setEnabled(!result_.hits.isEmpty());
    // The condition line is not filled for municipalities and stays hidden from the Reset.
    countLabel_->show();
  }
}

void SearchDialog::SelectResult() {
  // Clearing the list leaves no current item, and the edit then keeps its text; RunSearch empties
  // it at the start.
  if (QListWidgetItem* item = resultList_->currentItem()) selectedItemEdit_->setText(SelectedItemText(item->text()));
}

void SearchDialog::ShowSelectionOnMap() {
  const int row = resultList_->currentRow();
  // The row is used directly as the index into the hits, so both must keep the same order: row 2
  // is hits[2]. No selection gives -1, which the check catches together with rows beyond the last
  // hit.
  if (row < 0 || row >= result_.hits.size()) {
    message_(QStringLiteral("アイテムが選択されていません"));
    return;
  }
  // Stored before accept() ends the dialog, so the caller can read the record as soon as it sees
  // the accepted result.
  selectedRecord_ = result_.hits[row];
  accept();
}

}  // namespace tnb
