#pragma once
// The registered links (TForm13, "GPSと画像のリンク情報"): the lines of the link list, newest or oldest
// first, the details of the selected line, and "消去" (removes every copy of the selected line and
// rewrites the list through the writer), "上記条件でリンクして表示", "データを修正して表示" and "キャンセル".
#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tnb {

class LinkListDialog : public QDialog {
  Q_OBJECT
 public:
  // Rewrites the link list with the given lines; false (with the reason) when it could not.
  using ListWriter = std::function<bool(const QStringList& lines, QString* error)>;
  using MessageSink = std::function<void(const QString& text)>;

  LinkListDialog(const QStringList& lines, ListWriter writer, MessageSink message, QWidget* parent = nullptr);

  enum class Action { kShow, kEdit };
  struct Choice {
    Action action = Action::kShow;
    QString line;  // the selected link line as read
  };
  // The line to show (or to edit first), or nothing when cancelled.
  std::optional<Choice> choice() const { return choice_; }

  // The lines in the order shown.
  QStringList shownLines() const { return shown_; }

  // A line of the list box and the details of a line (Memo1), from the fields of a link line.
  static QString ListText(const QString& line);
  static QString DetailText(const QString& line);

  QListWidget* linkList_;          // ListBox1
  QRadioButton* newestFirstButton_;  // 新しいデータ順
  QRadioButton* oldestFirstButton_;  // 旧いデータ順
  QPlainTextEdit* detailMemo_;     // Memo1
  QPushButton* deleteButton_;      // 消去
  QPushButton* showButton_;        // 上記条件でリンクして表示
  QPushButton* editButton_;        // データを修正して表示
  QPushButton* cancelButton_;      // キャンセル

 private:
  void FillList();
  QString selectedLine() const;
  void Tell(const QString& text) const;
  void DeleteSelected();
  // Closes with the selected line for the action; without a selection asks for one.
  void Choose(Action action);

  QStringList lines_;  // as read (every line, in file order until sorted)
  QStringList shown_;
  ListWriter writer_;
  MessageSink message_;
  std::optional<Choice> choice_;
};

inline constexpr char kLinkSelectToDeleteMessage[] = "消去するデータを選択してから実行してください";
inline constexpr char kLinkSelectToEditMessage[] = "リンクファイル名を選択してください）";
// Shown when the list could not be rewritten and the writer gave no reason.
inline constexpr char kLinkListNotWrittenMessage[] = "リンクリストを書き込めませんでした";

}  // namespace tnb
