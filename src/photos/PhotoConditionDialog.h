#pragma once
// The display-condition dialog of a photo folder scan (TForm6, "画像表示条件選択"): all the photos of
// the folder, or only those shot on the chosen photo's day, each with its counts of photos with a
// position and of all photos.
#include <QDialog>
#include <optional>

#include "photos/PhotoFolder.h"

class QRadioButton;
class QLabel;

namespace tnb {

class PhotoConditionDialog : public QDialog {
  Q_OBJECT
 public:
  PhotoConditionDialog(const PhotoFolderScan& scan, QWidget* parent = nullptr);

  // The choice: true for the chosen day's photos only; nothing when cancelled.
  static std::optional<bool> Ask(const PhotoFolderScan& scan, QWidget* parent);
  bool sameDayChosen() const;

  // The date text of the same-day choice and the count texts ("with position / all").
  static QString SameDayCaption(const PhotoFolderScan& scan);
  static QString AllCounts(const PhotoFolderScan& scan);
  static QString SameDayCounts(const PhotoFolderScan& scan);

  QRadioButton* allButton_;      // フォルダー内の全画像表示
  QRadioButton* sameDayButton_;  // 撮影日（ … ）のみ表示
  QLabel* allCountLabel_;
  QLabel* sameDayCountLabel_;
};

}  // namespace tnb
