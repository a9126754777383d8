/*
 * Builds a modal dialog from a track and a photo list, and hands back the link settings or
 * nothing. The constructor reads both inputs to fill the summaries and the overlap warning and
 * keeps neither, so nothing on show is recomputed later. The fields start from a default
 * LinkParameters, and the link button reads them back into chosen_. Every other way out leaves
 * chosen_ empty, which is how Ask tells its caller not to link.
 */
#include "photos/LinkDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "photos/LinkPhotos.h"
#include "photos/PhotoInfo.h"
#include "shell/NamedWidget.h"
#include "shell/TopmostDialogs.h"

namespace tnb {
namespace {

// A read-only memo showing lines joined by "\r\n".
QPlainTextEdit* SummaryMemo(QWidget* parent, const char* name, const QString& text) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  const QString shown = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memo->setPlainText(shown);
  // Large enough for the whole text as laid out (the Japanese glyphs come from a fallback font).
  QTextDocument measure;
  // The copy has to use the memo's own font, or the measured size would belong to another one.
  // With no text width set it does not wrap, which matches the memo's NoWrap mode.
  measure.setDefaultFont(memo->font());
  measure.setPlainText(shown);
  const QSize textSize = measure.size().toSize();
  // Both frame edges plus 8 pixels of slack. The height is fixed, while the width is only a
  // minimum, so the memo can still widen with the dialog.
  const int frame = 2 * memo->frameWidth() + 8;
  memo->setMinimumWidth(textSize.width() + frame + 16);
  memo->setFixedHeight(textSize.height() + frame);
  return memo;
}

// A list of the whole numbers first..last, each item holding its number, with `selected` chosen.
QComboBox* NumberList(QWidget* parent, const char* name, int first, int last, int selected) {
  auto* box = Named(new QComboBox(parent), name);
  // The number is stored as item data too, so readers use currentData() and need not know the
  // offset of the list: in a list from -12, the number 9 sits at index 21.
  for (int v = first; v <= last; ++v) box->addItem(QString::number(v), v);
  // A number outside first..last is not found; the index is then -1 and the box shows no choice.
  box->setCurrentIndex(box->findData(selected));
  return box;
}

// The extra-hours row: the check box's caption leaves a gap after its first words, where the hour
// list sits.
QWidget* ExtraHoursRow(QWidget* parent, QCheckBox* check, QComboBox* hours) {
  // Must equal the start of the check box's caption set in the constructor, because its width
  // decides where the gap begins.
  static const QString kLead = QStringLiteral("GPS時刻の前後");
  auto* row = new QWidget(parent);
  // The hour list overlaps the check box, so it is given to the row second: later siblings are
  // stacked above earlier ones and get the mouse there.
  check->setParent(row);
  hours->setParent(row);
  const QSize checkSize = check->sizeHint();
  const QSize hoursSize = hours->sizeHint();
  // Both are centred in the height of the taller one: a check box 20 high beside a list 26 high is
  // placed at y = 3.
  const int height = std::max(checkSize.height(), hoursSize.height());
  check->setGeometry(0, (height - checkSize.height()) / 2, checkSize.width(), checkSize.height());
  // The caption begins after the indicator and its spacing, both of which depend on the widget
  // style.
  const int textStart = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                        check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
  const int gapStart = textStart + check->fontMetrics().horizontalAdvance(kLead) + 4;
  hours->setGeometry(gapStart, (height - hoursSize.height()) / 2, hoursSize.width(), hoursSize.height());
  // The children are placed by hand, without a layout, so the row has no size hint from them; this
  // minimum is what makes the dialog's column reserve the room.
  row->setMinimumSize(std::max(checkSize.width(), gapStart + hoursSize.width()), height);
  return row;
}

}  // namespace

// Counts a photo as having a position by its latitude flag alone.
QString LinkDialog::PhotoSummary(const FolderPhotoList& photos) {
  int withPosition = 0;
  for (const FolderPhoto& p : photos.photos)
    if (p.hasLatitude) ++withPosition;
  return QStringLiteral("写真フォルダー:=  ") + photos.folder + QStringLiteral("\r\n") +
         QStringLiteral("写真画像の点数：=  ") + QString::number(photos.count()) +
         QStringLiteral("点     (内\u3000位置情報あるもの:= ") + QString::number(withPosition) + QStringLiteral("点)") +
         QStringLiteral("\r\n") + QStringLiteral("撮影日時:=\u3000") + FormatPhotoDateTime(photos.earliest) +
         QStringLiteral(" ～ ") + FormatPhotoDateTime(photos.latest);
}

// Track times are shifted to Japan time before formatting. The ends are the first and last stored
// points, not a search for the earliest and latest; an empty track formats 0 for both without
// touching its points.
QString LinkDialog::TrackSummary(const GpsTrack& track) {
  const double first = track.empty() ? 0 : track.points.first().time + kJstOffsetDays;
  const double last = track.empty() ? 0 : track.points.last().time + kJstOffsetDays;
  return QStringLiteral("GPSファイル:= ") + track.file + QStringLiteral("\r\n") +
         QStringLiteral("GPS軌跡ポイント数:=  ") + QString::number(track.count()) + QStringLiteral("\r\n") +
         QStringLiteral("GPSデータ期間:= ") + FormatPhotoDateTime(first) + QStringLiteral(" ～") +
         FormatPhotoDateTime(last) + QStringLiteral("\r\n") + QStringLiteral("（日本時間換算）");
}

LinkDialog::LinkDialog(const GpsTrack& track, const FolderPhotoList& photos, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm12"));
  setWindowTitle(QStringLiteral("写真とGPSデータのリンク"));
  auto* column = new QVBoxLayout(this);

  photoSummary_ = SummaryMemo(this, "Memo1", PhotoSummary(photos));
  trackSummary_ = SummaryMemo(this, "Memo4", TrackSummary(track));
  column->addWidget(photoSummary_);
  column->addWidget(trackSummary_);

  overlapWarning_ = Named(new QLabel(QString::fromUtf8(kLinkNoOverlapMessage), this), "Label4");
  QPalette warningColours = overlapWarning_->palette();
  warningColours.setColor(QPalette::WindowText, Qt::red);
  overlapWarning_->setPalette(warningColours);
  overlapWarning_->setVisible(!TrackAndPhotosOverlap(track, photos));
  column->addWidget(overlapWarning_);

  showWithoutLinkButton_ = NamedButton(this, "Button1", "リンクしないで表示");
  showWithoutLinkButton_->setToolTip(QStringLiteral("撮影位置は画像データで表示"));
  column->addWidget(showWithoutLinkButton_);
  linkButton_ = NamedButton(this, "Button2", "下記条件でGPSデータと写真データとリンク");
  linkButton_->setToolTip(QStringLiteral("撮影位置はGPSの軌跡上に配置"));
  // Enter links, unless another button has the focus.
  linkButton_->setDefault(true);
  column->addWidget(linkButton_);

  const LinkParameters defaults;
  auto* zoneRow = new QHBoxLayout;
  zoneRow->addWidget(Named(new QLabel(QStringLiteral("カメラ時差\u3000(日本＝９）"), this), "Label1"));
  zoneBox_ = NumberList(this, "ComboBox1", kMinZoneHours, kMaxZoneHours, defaults.zoneHours);
  zoneRow->addWidget(zoneBox_);
  zoneRow->addStretch();
  column->addLayout(zoneRow);

  auto* correctionRow = new QHBoxLayout;
  correctionRow->addWidget(Named(new QLabel(QStringLiteral("カメラ時刻補正\u3000（秒）"), this), "Label2"));
  // The nine-digit limit below keeps the largest entry, 999999999, under the int maximum of
  // 2147483647, so toInt() cannot overflow.
  correctionEdit_ = Named(new QLineEdit(QString::number(defaults.correctionSeconds), this), "Edit1");
  // Digits with one leading "-"; nine digits at most, so that every text typed is a whole number.
  correctionEdit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), correctionEdit_));
  correctionRow->addWidget(correctionEdit_);
  correctionRow->addStretch();
  column->addLayout(correctionRow);

  // The run of full-width spaces is the room for the hour list; a wider list needs more of them,
  // or it covers the words that follow.
  extraHoursCheck_ = NamedCheck(this, "CheckBox1", "GPS時刻の前後\u3000\u3000\u3000\u3000\u3000\u3000\u3000時j間の写真を加える");
  extraHoursCheck_->setChecked(true);
  extraHoursBox_ = NumberList(this, "ComboBox2", kMinExtraHours, kMaxExtraHours, defaults.extraHours);
  // Moves both widgets from the dialog into the row, which owns them from here on.
  column->addWidget(ExtraHoursRow(this, extraHoursCheck_, extraHoursBox_));
  gapRuleLabel_ = Named(new QLabel(TrackGapRule(), this), "Label5");
  gapRuleLabel_->setWordWrap(true);
  column->addWidget(gapRuleLabel_);

  connect(showWithoutLinkButton_, &QPushButton::clicked, this, [this] {
    chosen_.reset();
    reject();
  });
  connect(linkButton_, &QPushButton::clicked, this, [this] {
    LinkParameters params;
    params.zoneHours = zoneBox_->currentData().toInt();
    // An empty text or a lone "-" is no correction.
    params.correctionSeconds = correctionEdit_->text().toInt();
    // An unchecked box overrides whatever hour is still selected in the list.
    params.extraHours = extraHoursCheck_->isChecked() ? extraHoursBox_->currentData().toInt() : kNoExtraHours;
    chosen_ = params;
    accept();
  });
}

std::optional<LinkParameters> LinkDialog::Ask(const GpsTrack& track, const FolderPhotoList& photos, QWidget* parent) {
  LinkDialog dialog(track, photos, parent);
  // Has to come before exec(), which does not return until the dialog is closed.
  KeepOnTop(&dialog);  // above the photo viewer
  dialog.exec();
  return dialog.chosen();
}

}  // namespace tnb
