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
  CheckBox1 = Named(new QCheckBox(QStringLiteral("標　　　高"), this), "CheckBox1");
  CheckBox2 = Named(new QCheckBox(QStringLiteral("都道府県"), this), "CheckBox2");
  CheckBox3 = Named(new QCheckBox(QStringLiteral("山　　名"), this), "CheckBox3");
  CheckBox4 = Named(new QCheckBox(QStringLiteral("名山区分"), this), "CheckBox4");
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  ComboBox2 = Named(new QComboBox(this), "ComboBox2");
  ComboBox3 = Named(new QComboBox(this), "ComboBox3");
  ComboBox1->addItems(ElevationBandItems());
  ComboBox2->addItems(PrefectureItems());
  ComboBox3->addItems(ClassItems());
  Edit1 = Named(new QLineEdit(this), "Edit1");
  Edit1->setReadOnly(true);
  Edit2 = Named(new QLineEdit(this), "Edit2");
  Button1 = Named(new QPushButton(QStringLiteral("検　　　　索"), this), "Button1");
  Button2 = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "Button2");
  Button3 = Named(new QPushButton(QStringLiteral("地図を表示"), this), "Button3");
  Button4 = Named(new QPushButton(QStringLiteral("戻　　る"), this), "Button4");
  Button5 = Named(new QPushButton(this), "Button5");
  Button5->hide();
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  QFont listFont(QStringLiteral("ＭＳ ゴシック"));
  listFont.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")});
  listFont.setPointSize(9);
  ListBox1->setFont(listFont);
  Label4 = Named(new QLabel(this), "Label4");
  Label4->setStyleSheet(QStringLiteral("color: red;"));
  Label3 = Named(new QLabel(this), "Label3");
  Label3->setStyleSheet(QStringLiteral("color: blue;"));
  // The condition line repeats the typed text: shown as typed, never read as markup.
  Label3->setTextFormat(Qt::PlainText);
  Label4->setTextFormat(Qt::PlainText);

  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
    connect(box, &QCheckBox::clicked, this, [this] { SyncInputs(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Reset(); });
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
  message_ = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
  Reset();
}

void SearchDialog::SetMode(int mode) { mode_ = mode == 2 ? 2 : 1; }

void SearchDialog::showEvent(QShowEvent* event) {
  Reset();
  QDialog::showEvent(event);
}

void SearchDialog::SyncInputs() {
  ComboBox1->setVisible(CheckBox1->isChecked() && mode_ == 1);
  ComboBox2->setVisible(CheckBox2->isChecked());
  Edit2->setVisible(CheckBox3->isChecked());
  ComboBox3->setVisible(CheckBox4->isChecked() && mode_ == 1);
}

void SearchDialog::Centre() {
  if (const QScreen* screen = this->screen()) {
    const QRect a = screen->availableGeometry();
    move(a.center() - QPoint(width() / 2, height() / 2));
  }
}

void SearchDialog::Reset() {
  QApplication::beep();
  ListBox1->hide();
  Label4->hide();
  Label3->hide();
  Button3->hide();
  Button4->hide();
  Edit1->hide();
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) box->setChecked(false);
  const int inputWidth = 150;
  if (mode_ == 1) {
    setWindowTitle(QStringLiteral("山岳の検索"));
    resize(274, 230);
    const int ys[] = {32, 59, 86, 112};
    QCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
    QWidget* inputs[] = {ComboBox1, ComboBox2, Edit2, ComboBox3};
    for (int i = 0; i < 4; ++i) {
      boxes[i]->setGeometry(24, ys[i], 78, 20);
      boxes[i]->show();
      inputs[i]->setGeometry(104, ys[i] - 2, inputWidth, 22);
    }
    CheckBox3->setText(QStringLiteral("山　　名"));
    CheckBox3->setToolTip(QStringLiteral("山名に含まれる漢字、読み（カタカナ）で検索"));
    Edit2->clear();
    Button1->setGeometry(24, 153, 110, 28);
    Button2->setGeometry(144, 153, 110, 28);
  } else {
    setWindowTitle(QStringLiteral("市町村の検索"));
    resize(274, 168);
    CheckBox1->hide();
    CheckBox4->hide();
    CheckBox2->setGeometry(24, 32, 78, 20);
    CheckBox3->setGeometry(24, 59, 78, 20);
    CheckBox2->show();
    CheckBox3->show();
    ComboBox2->setGeometry(104, 30, inputWidth, 22);
    Edit2->setGeometry(104, 57, inputWidth, 22);
    CheckBox3->setText(QStringLiteral("市町村名"));
    CheckBox3->setToolTip(QStringLiteral("市町村名に含まれる漢字、読み（カタカナ）で検索"));
    Button1->setGeometry(24, 90, 110, 28);
    Button2->setGeometry(144, 90, 110, 28);
  }
  Button1->show();
  Button2->show();
  SyncInputs();
  Centre();
}

void SearchDialog::ShowScanLayout() {
  resize(700, 500);
  Centre();
  ListBox1->setGeometry(8, 27, 670, 380);
  ListBox1->clear();
  ListBox1->show();
  ListBox1->raise();
  Label4->setGeometry(8, 5, 300, 20);
  Label3->setGeometry(310, 5, 380, 20);
  Edit1->setGeometry(8, 420, 300, 24);
  Edit1->show();
  Button3->setGeometry(330, 418, 150, 28);
  Button4->setGeometry(500, 418, 150, 28);
  Button3->show();
  Button4->show();
  Button1->hide();
  Button2->setGeometry(500, 456, 150, 28);
}

void SearchDialog::Button1Click() {
  Edit1->clear();
  SearchSettings s;
  auto readText = [&]() {
    if (!CheckBox3->isChecked()) return;
    if (Edit2->text().isEmpty()) {
      message_(QStringLiteral("検索すべき文字が入力されていません"));
      CheckBox3->setChecked(false);
      SyncInputs();
      return;
    }
    s.SetText(Edit2->text());
  };
  if (CheckBox2->isChecked()) {
    s.prefectureOn = true;
    s.prefecture = ComboBox2->currentText();
  }
  if (mode_ == 1) {
    if (CheckBox1->isChecked()) s.SetBand(ComboBox1->currentText());
    readText();
    if (CheckBox4->isChecked()) s.SetClass(ComboBox3->currentText());
    if (!s.bandOn && !s.prefectureOn && !s.textOn && !s.classOn) {
      message_(QStringLiteral("いずれかの検索条件を設定してください。"));
      return;
    }
    ShowScanLayout();
    result_ = ScanSummits(summitList_, s);
    ListBox1->addItems(result_.listLines);
    if (!result_.error.isEmpty()) message_(result_.error);
    Label4->setText(result_.countText);
    Button3->setEnabled(!result_.hits.isEmpty());
    Label3->setText(result_.conditionText);
    Label4->show();
    Label3->show();
  } else {
    readText();
    if (!s.prefectureOn && !s.textOn) return;
    ShowScanLayout();
    result_ = ScanMunicipalities(municipalityList_, s);
    ListBox1->addItems(result_.listLines);
    Label4->setText(result_.countText);
    Button3->setEnabled(!result_.hits.isEmpty());
    Label4->show();
  }
}

void SearchDialog::ListBox1Click() {
  if (QListWidgetItem* item = ListBox1->currentItem()) Edit1->setText(SelectedItemText(item->text()));
}

void SearchDialog::Button3Click() {
  const int row = ListBox1->currentRow();
  if (row < 0 || row >= result_.hits.size()) {
    message_(QStringLiteral("アイテムが選択されていません"));
    return;
  }
  selectedRecord_ = result_.hits[row];
  accept();
}

}  // namespace tnb
