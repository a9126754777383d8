#pragma once
// The progress bar of long drawings (Panel6): a 155 × 15 strip inside a small panel.
#include <QImage>
#include <QWidget>

namespace tnb {

class ProgressPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kStripWidth = 155;
  static constexpr int kStripHeight = 15;

  explicit ProgressPanel(QWidget* parent = nullptr);

  // percent < 0 hides the panel. Otherwise: below 5 the strip is cleared to white first; a blue bar
  // from the left edge to round(percent × strip width / 100) is drawn; the panel is placed at
  // left trunc((window width − panel width − 160) / 2), top 330, and shown.
  // May be called from any thread: calls from other threads are queued to the panel's thread.
  void ShowProgress(int percent);

  const QImage& strip() const { return strip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Q_INVOKABLE void ShowProgressHere(int percent);
  QImage strip_;
};

}  // namespace tnb
