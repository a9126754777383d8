/*
 * Shows one body's alignment list and turns a clicked row back into its match. The constructor
 * builds the fixed layout, and setResult fills the list and keeps the result that the click
 * handler reads by row number.
 */
#include "astro/AlignmentListPanel.h"

#include <QLabel>
#include <QListWidget>

namespace tnb {

namespace {
constexpr int kPanelWidth = 330, kTitleHeight = 18, kListHeight = 150;
}

AlignmentListPanel::AlignmentListPanel(SkyBody body, QWidget* parent) : QFrame(parent), body_(body) {
  const bool sun = body == SkyBody::kSun;
  setObjectName(sun ? QStringLiteral("pnlSUN") : QStringLiteral("pnlMOON"));
  setFrameShape(QFrame::Panel);
  setAutoFillBackground(true);
  title_ = new QLabel(QString::fromUtf8(sun ? kSunAlignmentTitle : kMoonAlignmentTitle), this);
  title_->setGeometry(5, 2, kPanelWidth - 10, kTitleHeight);
  int top = kTitleHeight + 4;
  // Only the moon's panel has the legend line, which pushes its list 20 pixels further down.
  if (!sun) {
    auto* legend = new QLabel(QString::fromUtf8(kMoonShapeLegend), this);
    legend->setGeometry(5, top, kPanelWidth - 10, kTitleHeight);
    top += kTitleHeight + 2;
  }
  list_ = new QListWidget(this);
  list_->setObjectName(sun ? QStringLiteral("ListBox5") : QStringLiteral("ListBox4"));
  list_->setGeometry(5, top, kPanelWidth - 10, kListHeight);
  resize(kPanelWidth, top + kListHeight + 5);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    // Row n stands for match n, because the search appends one line for each match in the same
    // order.
    if (row >= 0 && row < static_cast<int>(result_.matches.size()))
      emit matchClicked(result_.matches[static_cast<size_t>(row)]);
  });
}

void AlignmentListPanel::setResult(const AlignmentResult& result) {
  result_ = result;
  list_->clear();
  list_->addItems(result_.lines);
}

}  // namespace tnb
