#pragma once
// Editing a registered link (TForm14, "登録済みリンクデータの編集"): its title, the camera's zone offset,
// the clock correction and the extra hours; "上記条件で再リンクして表示" accepts them when the three are
// numbers in range.
#include <QDialog>
#include <functional>
#include <optional>

#include "photos/PhotoTrackLink.h"

class QLineEdit;
class QPushButton;

namespace tnb {

class LinkEditDialog : public QDialog {
  Q_OBJECT
 public:
  using MessageSink = std::function<void(const QString& text)>;
  LinkEditDialog(const PhotoTrackLink& link, MessageSink message, QWidget* parent = nullptr);

  // The link with the edited title and settings (the other fields as given), or nothing when cancelled.
  std::optional<PhotoTrackLink> edited() const { return edited_; }

  QLineEdit* titleEdit_;       // タイトル名
  QLineEdit* zoneEdit_;        // カメラ時差　（通常日本は9時間）
  QLineEdit* correctionEdit_;  // カメラの時刻誤差修正　（秒）
  QLineEdit* extraHoursEdit_;  // GPSデータ期間前後の写真取込　（時間）
  QPushButton* relinkButton_;  // 上記条件で再リンクして表示
  QPushButton* cancelButton_;  // キャンセル

 private:
  void Accept();

  PhotoTrackLink link_;
  MessageSink message_;
  std::optional<PhotoTrackLink> edited_;
};

inline constexpr char kLinkNotNumberMessage[] = "数値でない文字が入力されています。半角で入力してください";
inline constexpr char kLinkOutOfRangeMessage[] = "時差は-12～12、前後の時間は0～10の整数で入力してください";

}  // namespace tnb
