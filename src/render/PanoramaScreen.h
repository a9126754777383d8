#pragma once
// The panorama screen (pnlPAN): the strip window, the control column (Panel7) with the camera mark,
// the landmark button and the option boxes, the help memos and the sun-and-moon panels.
#include "shell/ViewScreen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tnb {

class ImageBox;

class PanoramaScreen : public ViewScreen {
 public:
  explicit PanoramaScreen(QWidget* parent = nullptr);

  void PrepareLayout(int screenMode, const ViewContent& content) override;
  void LayOut(const ScreenContext& context) override;

  // The map screen shows no sun-and-moon views: both boxes are cleared there.
  void ClearSunMoonChecks();
  void SetSunMoonCalendarChecked(bool checked);
  bool shortHints() const;
  // The camera screen narrows the control column to this width.
  void SetControlColumnWidth(int width);
  int pictureWidth() const;

  ImageBox* picture_ = nullptr;             // Image1
  QWidget* controlColumn_ = nullptr;        // Panel7
  QLabel* titleLabel_ = nullptr;
  QWidget* northIndicator_ = nullptr;
  QLabel* infoLabel_ = nullptr;
  QWidget* zoomUpHelpPanel_ = nullptr;      // Panel1
  QPlainTextEdit* zoomUpHelpMemo_ = nullptr;// Memo4
  QPlainTextEdit* sunMoonHintMemo_ = nullptr;  // Memo5
  QPlainTextEdit* helpMemo_ = nullptr;      // Memo7
  ImageBox* cameraMark_ = nullptr;          // Image9
  QPushButton* landmarkButton_ = nullptr;   // Button40
  QCheckBox* cloudSeaCheck_ = nullptr;      // CheckBox3 雲海
  QComboBox* cloudAltitudeCombo_ = nullptr; // ComboBox2
  QCheckBox* shortHintCheck_ = nullptr;     // CheckBox5
  QCheckBox* sunMoonDataCheck_ = nullptr;   // CheckBox6 太陽・月　データ表示
  QCheckBox* sunMoonCalendarCheck_ = nullptr;  // CheckBox14 太陽・月の暦
  QCheckBox* photoShowCheck_ = nullptr;     // CheckBox7 写真表示
  QPushButton* photoReleaseButton_ = nullptr;  // 写真解放
  QWidget* sunMoonDailyPanel_ = nullptr;    // pnlSunMoonDaily
  QWidget* moonAgePanel_ = nullptr;         // pnlMoonAge
  QWidget* moonPathPanel_ = nullptr;        // pnlMoonPath
  QWidget* sunPathPanel_ = nullptr;         // pnlSunPath
  QWidget* sunMoonLists_ = nullptr;         // lstSunMoon
  QPushButton* sunriseButton_ = nullptr;    // Button25 日の出
  QPushButton* sunsetButton_ = nullptr;     // Button19 日の入
  QPushButton* moonriseButton_ = nullptr;   // Button26 月の出
  QPushButton* moonsetButton_ = nullptr;    // Button20 月の入

 private:
  void CreateControlColumn();
  void CreateSunMoonPanels();
};

}  // namespace tnb
