/*
 * Edits a copy of one registered link and gives it back only when the input passes. The
 * constructor fills the fields from the link; Accept parses them, checks the ranges and stores the
 * result in edited_ before closing. On bad input it sends a message to the sink, if there is one,
 * and leaves the dialog open with the text untouched.
 */
#include "photos/LinkEditDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "shell/NamedWidget.h"

namespace tnb {
namespace {

// A field for a whole number: digits with one leading "-".
QLineEdit* NumberField(QWidget* parent, const char* name, int value) {
  auto* edit = Named(new QLineEdit(QString::number(value), parent), name);
  // The pattern also admits an empty text, a lone "-" and any number of digits, so Accept still
  // has to check each conversion.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
  return edit;
}

}  // namespace

LinkEditDialog::LinkEditDialog(const PhotoTrackLink& link, MessageSink message, QWidget* parent)
    : QDialog(parent), link_(link), message_(std::move(message)) {
  setObjectName(QStringLiteral("TForm14"));
  setWindowTitle(QStringLiteral("登録済みリンクデータの編集"));
  auto* grid = new QGridLayout(this);

  titleEdit_ = Named(new QLineEdit(link.title, this), "Edit1");
  titleEdit_->setMinimumWidth(320);
  zoneEdit_ = NumberField(this, "Edit2", link.params.zoneHours);
  correctionEdit_ = NumberField(this, "Edit3", link.params.correctionSeconds);
  extraHoursEdit_ = NumberField(this, "Edit4", link.params.extraHours);
  struct Row {
    const char* labelName;
    const char* caption;
    QLineEdit* edit;
  };
  const Row rows[] = {
      {"Label1", "タイトル名", titleEdit_},
      {"Label2", "カメラ時差\u3000（通常日本は9時間）", zoneEdit_},
      {"Label3", "カメラの時刻誤差修正\u3000（秒）", correctionEdit_},
      {"Label4", "GPSデータ期間前後の写真取込\u3000（時間）", extraHoursEdit_},
  };
  // Counts the rows placed; after the loop it is 4, the row where the buttons go, across both
  // columns.
  int row = 0;
  for (const Row& r : rows) {
    grid->addWidget(Named(new QLabel(QString::fromUtf8(r.caption), this), r.labelName), row, 0);
    grid->addWidget(r.edit, row, 1);
    ++row;
  }

  relinkButton_ = NamedButton(this, "Button1", "上記条件で再リンクして表示");
  relinkButton_->setDefault(true);
  cancelButton_ = NamedButton(this, "Button2", "キャンセル");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(relinkButton_);
  buttons->addWidget(cancelButton_);
  grid->addLayout(buttons, row, 0, 1, 2);

  connect(relinkButton_, &QPushButton::clicked, this, &LinkEditDialog::Accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void LinkEditDialog::Accept() {
  bool zoneOk = false, correctionOk = false, extraOk = false;
  // The flag is false for an empty text, a lone "-" and a number too large for int, such as
  // 9999999999; all of them give the not-a-number message.
  const int zone = zoneEdit_->text().trimmed().toInt(&zoneOk);
  const int correction = correctionEdit_->text().trimmed().toInt(&correctionOk);
  const int extra = extraHoursEdit_->text().trimmed().toInt(&extraOk);
  if (!zoneOk || !correctionOk || !extraOk) {
    if (message_) message_(QString::fromUtf8(kLinkNotNumberMessage));
    return;
  }
  // Both ends of each range are allowed. The correction has no range of its own: whatever fits an
  // int passes.
  if (zone < kMinZoneHours || zone > kMaxZoneHours || extra < kNoExtraHours || extra > kMaxExtraHours) {
    if (message_) message_(QString::fromUtf8(kLinkOutOfRangeMessage));
    return;
  }
  PhotoTrackLink edited = link_;
  // The file cannot hold an empty title (it reads back as "0"): an emptied title keeps the old one.
  const QString title = titleEdit_->text().trimmed();
  if (!title.isEmpty()) edited.title = title;
  // The values are matched by position, so this order has to follow the member order of
  // LinkParameters.
  edited.params = {zone, correction, extra};
  edited_ = edited;
  accept();
}

}  // namespace tnb
