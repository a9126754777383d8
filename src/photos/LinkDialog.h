#pragma once
// The link dialog (TForm12, "写真とGPSデータのリンク"), offered when a loaded track and a listed photo
// folder cover the same hours: a summary of the photos and of the track, the camera's zone offset,
// its clock correction and the extra hours, and the two ways out: place the photos on the track with
// these settings, or show them with their own positions.
#include <QDialog>
#include <optional>

#include "gps/GpsTrack.h"
#include "photos/PhotoFolder.h"
#include "photos/PhotoTrackLink.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tnb {

class LinkDialog : public QDialog {
  Q_OBJECT
 public:
  LinkDialog(const GpsTrack& track, const FolderPhotoList& photos, QWidget* parent = nullptr);

  // The settings to link with, or nothing for "リンクしないで表示" (and a closed dialog).
  static std::optional<LinkParameters> Ask(const GpsTrack& track, const FolderPhotoList& photos, QWidget* parent);
  std::optional<LinkParameters> chosen() const { return chosen_; }

  // The two summaries (lines joined by "\r\n"): the photo folder's and the track's.
  static QString PhotoSummary(const FolderPhotoList& photos);
  static QString TrackSummary(const GpsTrack& track);

  QPlainTextEdit* photoSummary_;       // Memo1
  QPlainTextEdit* trackSummary_;       // Memo4
  QComboBox* zoneBox_;                 // カメラ時差　(日本＝９）: −12..12
  QLineEdit* correctionEdit_;          // カメラ時刻補正　（秒）
  QCheckBox* extraHoursCheck_;         // GPS時刻の前後 … 時間の写真を加える
  QComboBox* extraHoursBox_;           // 1..10
  QLabel* overlapWarning_;             // 両者のデータ期間が異なるため リンクできません！
  QLabel* gapRuleLabel_;               // photos far from every track point stay off the track
  QPushButton* showWithoutLinkButton_; // リンクしないで表示
  QPushButton* linkButton_;            // 下記条件でGPSデータと写真データとリンク

 private:
  std::optional<LinkParameters> chosen_;
};

}  // namespace tnb
