#pragma once
// The help page: opened with the desktop's web browser where the desktop has one for HTML pages,
// else in a window of the program's own.
#include <QString>
#include <QWidget>

class QWebEngineView;

namespace tnb {

// True when the desktop can open an HTML page with a program of its own (xdg-open and a
// default application for text/html).
bool DesktopOpensHtml();

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  void ShowPage(const QString& path);  // loads the page and brings the window to the front
  QWebEngineView* view() const { return view_; }

 private:
  QWebEngineView* view_;
};

}  // namespace tnb
