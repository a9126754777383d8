/*
 * Offers five actions for a labelled object and returns the one picked. A click stores the
 * button's choice and accepts the dialog, which ends the modal loop in Ask, and Ask then reads the
 * choice back.
 */
#include "render/LabelMenuDialog.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "render/PanoramaLabels.h"

namespace tnb {

QString PanoramaFromObjectTitle(const QString& name, float elevation) {
  // Has a space before the bracket, unlike the first button's caption; lround turns 1234.5 into
  // 1235.
  return name + QStringLiteral(" (") + QString::number(std::lround(elevation)) + QStringLiteral("m) からのパノラマ");
}

LabelMenuDialog::LabelMenuDialog(const LabelCandidate& object, bool birdsEyeAvailable, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TForm8"));
  setWindowTitle(QStringLiteral("Tenbora"));
  const QString captions[5] = {
      object.name + QStringLiteral("(") + QString::number(std::lround(object.elevation)) +
          QStringLiteral("m) からのパノラマ"),
      object.name + QStringLiteral("を中心とする鳥瞰図"),
      object.name + QStringLiteral("を中心とするGoogle Earth表示"),
      object.name + QStringLiteral("付近の小地図をこの画面と併記"),
      object.name + QStringLiteral("を中心とする大地図画面に戻る"),
  };
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 5; ++i) {
    buttons_[i] = new QPushButton(captions[i], this);
    buttons_[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    buttons_[i]->setMinimumSize(360, 30);
    layout->addWidget(buttons_[i]);
    // Zero is kNone, so button i maps to i + 1: i = 2 gives kGoogleEarth. Captions and enum must
    // keep the same order.
    const auto choice = static_cast<LabelChoice>(i + 1);
    connect(buttons_[i], &QPushButton::clicked, this, [this, choice] {
      choice_ = choice;
      accept();
    });
  }
  // The bird's-eye view of an object opens from here once that view can be started.
  buttons_[1]->setEnabled(birdsEyeAvailable);
}

LabelChoice LabelMenuDialog::Ask(const LabelCandidate& object, bool birdsEyeAvailable, QWidget* parent) {
  LabelMenuDialog dialog(object, birdsEyeAvailable, parent);
  // Sized before the move, because centring subtracts half the dialog's width and height.
  dialog.adjustSize();
  if (parent) {
    const QWidget* w = parent->window();
    dialog.move(w->geometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  }
  dialog.exec();
  return dialog.choice();
}

}  // namespace tnb
