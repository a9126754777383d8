/*
 * Builds the daily panel's widgets and fills them for the picked date. A date change, whether by
 * the user, the today button or setPickedDate, ends in UpdateDailyPanel, which recomputes data_
 * through the ephemeris and writes the labels, button states and phase picture. The panel keeps a
 * reference to the ephemeris, so that object must outlive it. Button clicks for paths and closing
 * are passed on as signals.
 */
#include "astro/DailyPanel.h"

#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "astro/DayCount.h"

namespace tnb {

namespace {

constexpr int kPanelWidth = 250, kPanelHeight = 215;
constexpr int kMoonPictureSize = 60;

// The parent owns the label, so nothing here deletes it. The palette is copied, changed in its
// text colour and set back, which leaves its other colours as they were.
QLabel* MakeLabel(QWidget* parent, const char* name, const QColor& colour, int x, int y, int w, int h) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(x, y, w, h);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint, int x, int y) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, 56, 24);
  if (hint) button->setToolTip(QString::fromUtf8(hint));
  return button;
}

}  // namespace

// Builds and wires the widgets without computing anything: the data labels stay empty until the
// first refresh, because the picker's starting date is in place before its signal is connected.
DailyPanel::DailyPanel(Ephemeris& ephemeris, QString moonPictureFile, QWidget* parent)
    : QFrame(parent), ephemeris_(ephemeris), moonPictureFile_(std::move(moonPictureFile)) {
  setObjectName(QStringLiteral("pnlmoonage"));
  setFrameShape(QFrame::Panel);
  setAutoFillBackground(true);
  resize(kPanelWidth, kPanelHeight);

  auto* title = new QLabel(QStringLiteral("太陽と月のデータ"), this);
  title->setGeometry(5, 3, 150, 16);

  datePicker_ = new QDateEdit(this);
  datePicker_->setObjectName(QStringLiteral("DateTimePicker1"));
  datePicker_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  datePicker_->setCalendarPopup(true);
  datePicker_->setGeometry(5, 22, 110, 24);

  sunriseLabel_ = MakeLabel(this, "Label13", Qt::red, 5, 52, 170, 16);
  sunsetLabel_ = MakeLabel(this, "Label14", Qt::red, 5, 70, 170, 16);
  moonriseLabel_ = MakeLabel(this, "Label15", Qt::blue, 5, 88, 170, 16);
  moonsetLabel_ = MakeLabel(this, "Label16", Qt::blue, 5, 106, 170, 16);

  moonImage_ = new QLabel(this);
  moonImage_->setObjectName(QStringLiteral("Image5"));
  moonImage_->setGeometry(180, 52, kMoonPictureSize, kMoonPictureSize);

  daylightLabel_ = MakeLabel(this, "Label38", Qt::black, 5, 138, 80, 30);
  moonAgeLabel_ = MakeLabel(this, "Label11", Qt::black, 5, 167, 80, 30);

  sunriseButton_ = MakeButton(this, "Button25", "日の出", "上部に示す日の太陽の位置を表示", 90, 140);
  sunsetButton_ = MakeButton(this, "Button19", "日の入", nullptr, 150, 140);
  moonriseButton_ = MakeButton(this, "Button26", "月の出", "上部に示す日の月の位置を表示", 90, 168);
  moonsetButton_ = MakeButton(this, "Button20", "月の入", nullptr, 150, 168);
  todayButton_ = MakeButton(this, "Button27", "今日", "日付を今日に戻す", 120, 22);
  closeButton_ = new QPushButton(QStringLiteral("X"), this);
  closeButton_->setObjectName(QStringLiteral("Panel3"));
  closeButton_->setGeometry(kPanelWidth - 24, 2, 20, 20);
  closeButton_->setStyleSheet(QStringLiteral("color: white; background-color: red;"));

  connect(sunriseButton_, &QPushButton::clicked, this, &DailyPanel::sunriseRequested);
  connect(sunsetButton_, &QPushButton::clicked, this, &DailyPanel::sunsetRequested);
  connect(moonriseButton_, &QPushButton::clicked, this, &DailyPanel::moonriseRequested);
  connect(moonsetButton_, &QPushButton::clicked, this, &DailyPanel::moonsetRequested);
  connect(closeButton_, &QPushButton::clicked, this, &DailyPanel::closeRequested);
  connect(todayButton_, &QPushButton::clicked, this, &DailyPanel::setPickedDateToToday);  // Button27Click
  // The refresh runs before the panel's own signal, so a receiver can already read the new day
  // through data().
  connect(datePicker_, &QDateEdit::dateChanged, this, [this] {  // DateTimePicker1Change
    UpdateDailyPanel();
    emit dateChanged(pickedDate());
  });
}

// Visibility is separate from the enabled state: a moon button shown again stays disabled on a day
// without its event.
void DailyPanel::setPathButtonsVisible(bool visible) {
  for (QPushButton* b : {sunriseButton_, sunsetButton_, moonriseButton_, moonsetButton_}) b->setVisible(visible);
}

double DailyPanel::pickedDate() const { return DayCountOf(datePicker_->date()); }

void DailyPanel::setPickedDate(double day) {
  const QDate date = DateOfDayCount(day);
  // QDateEdit emits nothing when given the date it already has, so the refresh is called directly;
  // the panel's dateChanged is not emitted in that case.
  if (date == datePicker_->date())
    UpdateDailyPanel();
  else
    datePicker_->setDate(date);  // the change refreshes
}

void DailyPanel::setPickedDateToToday() { setPickedDate(TodayInJapan()); }

bool DailyPanel::UpdateDailyPanel() {
  data_ = ComputeDailyData(ephemeris_, pickedDate());
  sunriseLabel_->setText(data_.sunriseLine);
  sunsetLabel_->setText(data_.sunsetLine);
  moonriseLabel_->setText(data_.moonriseLine);
  moonriseButton_->setEnabled(data_.hasMoonrise);
  moonsetLabel_->setText(data_.moonsetLine);
  moonsetButton_->setEnabled(data_.hasMoonset);

  // data_ already describes the new day if this read fails, so data() and the age and daylight
  // labels can differ until a later refresh succeeds.
  const QImage sheet(moonPictureFile_);
  if (sheet.isNull()) {
    emit moonPictureUnreadable(QStringLiteral("Cannot read the moon picture %1").arg(moonPictureFile_));
    return false;
  }
  // The 59-pixel cell leaves one column at the right and one row at the bottom of the 60-pixel
  // picture, which keep this black fill.
  QPixmap picture(kMoonPictureSize, kMoonPictureSize);
  picture.fill(Qt::black);
  {
    // The inner block ends the painter before the label takes the pixmap, which must not be shared
    // while it is painted on.
    QPainter painter(&picture);
    // Moon age 10 is column 2, row 1 of the sheet, so its cell is copied from x 187, y 58.
    painter.drawImage(QPoint(0, 0), sheet, QRect(MoonCellOrigin(data_.moonCell), QSize(kMoonCellSize, kMoonCellSize)));
  }
  moonImage_->setPixmap(picture);
  moonAgeLabel_->setText(data_.moonAgeText);
  daylightLabel_->setText(data_.daylightText);
  return true;
}

}  // namespace tnb
