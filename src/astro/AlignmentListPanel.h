#pragma once
// The list of alignment dates of one body: the sun's panel ("pnlSUN" with "ListBox5") or the
// moon's ("pnlMOON" with "ListBox4" and the legend of the moon's shapes). A click on a line
// signals its match; the screen moves the daily panel and redraws the path.
#include <QFrame>

#include "astro/Alignment.h"

class QLabel;
class QListWidget;

namespace tnb {

class AlignmentListPanel : public QFrame {
  Q_OBJECT
 public:
  explicit AlignmentListPanel(SkyBody body, QWidget* parent = nullptr);

  SkyBody body() const { return body_; }
  // Replaces the list and the match table with a search's result.
  void setResult(const AlignmentResult& result);
  const AlignmentResult& result() const { return result_; }

 signals:
  void matchClicked(const tnb::AlignmentMatch& match);  // ListBox5Click / ListBox4Click

 private:
  SkyBody body_;
  AlignmentResult result_;
  QLabel* title_;
  QListWidget* list_;
};

}  // namespace tnb
