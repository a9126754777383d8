/*
 * Shows the registered link lines and lets the user delete one or pick one to show or edit.
 * FillList sorts lines_ into shown_ and fills the list box from it, so a row number in the box is
 * also an index into shown_; selectedLine relies on that to get back the raw line. Deleting goes
 * through the writer first and changes the dialog only when that succeeds. Picking stores the line
 * and the action in choice_ and closes, and the caller acts on it.
 */
#include "photos/LinkListDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "photos/PhotoTrackLink.h"
#include "shell/NamedWidget.h"

namespace tnb {

QString LinkListDialog::ListText(const QString& line) {
  // value() gives an empty string for a field that is not there, so a short line shows blanks
  // instead of reading past the end of the list.
  const QStringList f = SplitLinkLine(line);
  return QStringLiteral("  ") + f.value(0) + QStringLiteral("        ") + f.value(1) +
         QStringLiteral("\u3000\u3000\u3000\u3000\u3000\u3000") + f.value(2);
}

QString LinkListDialog::DetailText(const QString& line) {
  const QStringList f = SplitLinkLine(line);
  return QStringLiteral("データタイトル：  ") + f.value(1) + QStringLiteral("\r\n\r\n") +
         QStringLiteral("GPSデータ開始年月：\u3000") + f.value(0) + QStringLiteral("\r\n") +
         QStringLiteral("GPSファイル名：\u3000") + f.value(2) + QStringLiteral("\r\n") +
         QStringLiteral("画像フォルダー名：\u3000") + f.value(3) + QStringLiteral("\r\n") + QStringLiteral("時差= ") +
         f.value(4) + QStringLiteral("時間   カメラ時間誤差= ") + f.value(5) +
         QStringLiteral("秒  \u3000前後の時間追加= ") + f.value(6) + QStringLiteral("時間") + QStringLiteral("\r\n") +
         QStringLiteral("リンク画像数= ") + f.value(7) + QStringLiteral("     登録日= ") + f.value(8);
}

LinkListDialog::LinkListDialog(const QStringList& lines, ListWriter writer, MessageSink message, QWidget* parent)
    : QDialog(parent), lines_(lines), writer_(std::move(writer)), message_(std::move(message)) {
  setObjectName(QStringLiteral("TForm13"));
  setWindowTitle(QStringLiteral("GPSと画像のリンク情報"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(Named(new QLabel(QStringLiteral("GPSの軌跡と写真データのリンク済リスト"), this), "Label1"));

  linkList_ = Named(new QListWidget(this), "ListBox1");
  linkList_->setSelectionMode(QAbstractItemView::SingleSelection);
  linkList_->setMinimumSize(640, 200);
  column->addWidget(linkList_);

  auto* orderGroup = Named(new QGroupBox(QStringLiteral("表示順序"), this), "RadioGroup1");
  auto* orderRow = new QHBoxLayout(orderGroup);
  newestFirstButton_ = Named(new QRadioButton(QStringLiteral(" 新しいデータ順"), orderGroup), "RadioButton1");
  oldestFirstButton_ = Named(new QRadioButton(QStringLiteral(" 旧いデータ順"), orderGroup), "RadioButton2");
  // Set before the toggled signal is connected, so FillList does not run until the constructor
  // calls it with all the widgets in place.
  newestFirstButton_->setChecked(true);
  orderRow->addWidget(newestFirstButton_);
  orderRow->addWidget(oldestFirstButton_);

  detailMemo_ = Named(new QPlainTextEdit(this), "Memo1");
  detailMemo_->setReadOnly(true);
  detailMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Seven lines, the number DetailText produces counting the blank one after the title, plus 12
  // pixels for the margins.
  detailMemo_->setFixedHeight(detailMemo_->fontMetrics().lineSpacing() * 7 + 12);

  auto* middle = new QHBoxLayout;
  middle->addWidget(orderGroup);
  middle->addWidget(detailMemo_, 1);
  column->addLayout(middle);

  deleteButton_ = NamedButton(this, "Button1", "消去");
  QPalette deleteColours = deleteButton_->palette();
  deleteColours.setColor(QPalette::ButtonText, Qt::red);
  deleteButton_->setPalette(deleteColours);
  showButton_ = NamedButton(this, "Button2", "上記条件でリンクして表示");
  editButton_ = NamedButton(this, "Button3", "データを修正して表示");
  cancelButton_ = NamedButton(this, "Button4", "キャンセル");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {deleteButton_, showButton_, editButton_, cancelButton_}) buttons->addWidget(b);
  column->addLayout(buttons);

  // Enter shows the selected link; it never deletes.
  for (QPushButton* b : {deleteButton_, editButton_, cancelButton_}) b->setAutoDefault(false);
  showButton_->setDefault(true);
  // The details follow the selected line (the line the buttons act on).
  connect(linkList_, &QListWidget::itemSelectionChanged, this, [this] {
    const QString line = selectedLine();
    detailMemo_->setPlainText(line.isEmpty() ? QString()
                                             : DetailText(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  });
  // One connection is enough: the two buttons share a parent and exclude each other, so picking
  // either one toggles this one.
  connect(newestFirstButton_, &QRadioButton::toggled, this, [this] { FillList(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(showButton_, &QPushButton::clicked, this, [this] { Choose(Action::kShow); });
  connect(editButton_, &QPushButton::clicked, this, [this] { Choose(Action::kEdit); });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  FillList();
}

void LinkListDialog::FillList() {
  // Sorts from lines_ each time and replaces shown_ before the rows, as the two must match index
  // for index.
  shown_ = SortLinkLines(lines_, newestFirstButton_->isChecked());
  linkList_->clear();
  for (const QString& line : shown_) linkList_->addItem(ListText(line));
  // No row is selected after a refill, so the old details must not stay on show.
  detailMemo_->clear();
}

// An empty string means that nothing is selected, and the callers test for just that. It goes by
// the selection, not the current item, which can exist without being selected.
QString LinkListDialog::selectedLine() const {
  const QList<QListWidgetItem*> selected = linkList_->selectedItems();
  if (selected.isEmpty()) return QString();
  return shown_.value(linkList_->row(selected.first()));
}

void LinkListDialog::Tell(const QString& text) const {
  if (message_) message_(text);
}

void LinkListDialog::DeleteSelected() {
  const QString line = selectedLine();
  if (line.isEmpty()) {
    Tell(QString::fromUtf8(kLinkSelectToDeleteMessage));
    return;
  }
  // Starts from shown_, the lines in the sorted order, not from lines_.
  const QStringList remaining = RemoveLinkLine(shown_, line);
  QString error;
  // On failure lines_ and the list stay as they were, so the dialog keeps showing the line and the
  // user can try again. The writer's own reason is preferred over the general message.
  if (!writer_(remaining, &error)) {
    Tell(error.isEmpty() ? QString::fromUtf8(kLinkListNotWrittenMessage) : error);
    return;
  }
  // Without this, the next change of order would bring the deleted line back.
  lines_ = remaining;
  FillList();
}

void LinkListDialog::Choose(Action action) {
  const QString line = selectedLine();
  if (line.isEmpty()) {
    Tell(QString::fromUtf8(kLinkSelectToEditMessage));
    return;
  }
  // The raw line is handed over, not the text of the list box, so that the caller can still split
  // it into its fields.
  choice_ = Choice{action, line};
  accept();
}

}  // namespace tnb
