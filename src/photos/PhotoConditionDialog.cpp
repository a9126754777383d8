/*
 * Asks which photos of a scanned folder to show and hands the answer back as an optional bool. Ask
 * builds the dialog from a finished scan, runs it modally and reads the radio buttons only after
 * acceptance. The captions and counts are static functions of the scan, evaluated once in the
 * constructor, so the open dialog does not follow later changes to the scan.
 */
#include "photos/PhotoConditionDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "photos/PhotoInfo.h"
#include "shell/NamedWidget.h"
#include "shell/TopmostDialogs.h"

namespace tnb {

QString PhotoConditionDialog::SameDayCaption(const PhotoFolderScan& scan) {
  // The formatted time has one space between date and clock, so the first section is the date:
  // "2024/05/03 09:10:11" gives "2024/05/03".
  const QString date = FormatPhotoDateTime(scan.chosenTime).section(QLatin1Char(' '), 0, 0);
  return QStringLiteral("撮影日（ ") + date + QStringLiteral(" ）のみ表示");
}

QString PhotoConditionDialog::AllCounts(const PhotoFolderScan& scan) {
  return QString::number(scan.withPosition) + QStringLiteral(" / ") + QString::number(scan.all.size());
}

QString PhotoConditionDialog::SameDayCounts(const PhotoFolderScan& scan) {
  return QString::number(scan.sameDayWithPosition) + QStringLiteral(" / ") + QString::number(scan.sameDay.size());
}

PhotoConditionDialog::PhotoConditionDialog(const PhotoFolderScan& scan, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm6"));
  setWindowTitle(QStringLiteral("画像表示条件選択"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(Named(new QLabel(QStringLiteral("（　位置情報付画像／全画像　）"), this), "Label1"), 0, 1);
  allButton_ = Named(new QRadioButton(QStringLiteral("フォルダー内の全画像表示"), this), "RadioButton1");
  sameDayButton_ = Named(new QRadioButton(SameDayCaption(scan), this), "RadioButton2");
  // Radio buttons with the same parent exclude each other, so checking this one settles the pair
  // and sameDayChosen needs to look at one button only.
  sameDayButton_->setChecked(true);
  allCountLabel_ = Named(new QLabel(AllCounts(scan), this), "Label2");
  sameDayCountLabel_ = Named(new QLabel(SameDayCounts(scan), this), "Label3");
  grid->addWidget(allButton_, 1, 0);
  grid->addWidget(allCountLabel_, 1, 1, Qt::AlignCenter);
  grid->addWidget(sameDayButton_, 2, 0);
  grid->addWidget(sameDayCountLabel_, 2, 1, Qt::AlignCenter);
  auto* ok = Named(new QPushButton(QStringLiteral("表　　　示"), this), "Button1");
  auto* cancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "Button2");
  ok->setDefault(true);
  grid->addWidget(ok, 3, 0);
  grid->addWidget(cancel, 3, 1);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool PhotoConditionDialog::sameDayChosen() const { return sameDayButton_->isChecked(); }

std::optional<bool> PhotoConditionDialog::Ask(const PhotoFolderScan& scan, QWidget* parent) {
  PhotoConditionDialog dialog(scan, parent);
  KeepOnTop(&dialog);  // above the photo viewer
  // Escape and closing the window reject as well, so they count as cancelling. Callers must test
  // for a value first, because a contained false means all the photos.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.sameDayChosen();
}

}  // namespace tnb
