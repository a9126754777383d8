#pragma once
// The zoom-up drawing conditions (pnlCAMctrl): the lens slider and focal length, the raised eye
// point, the sea of clouds, the pen width and the save button. The camera screen shows it; the
// panorama screen shows it too while a zoom-up frame is armed, so it floats over both.
#include <QImage>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tnb {

class ImageBox;

class CameraControlPanel : public QWidget {
 public:
  static constexpr int kWidth = 140;
  static constexpr int kHeight = 269;

  // lensPicturePath: the lens picture of the data folder (12.10); a missing file leaves the slider blank.
  CameraControlPanel(const QString& lensPicturePath, QWidget* parent);

  double focalLength() const { return focalLength_; }
  void SetFocalLength(double focalLength);  // 50–400 mm; redraws the lens slider
  const QImage& lensPicture() const { return lensPicture_; }

  ImageBox* lensSlider_ = nullptr;            // Image7
  QLineEdit* focalLengthEdit_ = nullptr;      // Edit11
  QCheckBox* aboveCheck_ = nullptr;           // CheckBox8 上空
  QComboBox* eyeAltitudeCombo_ = nullptr;     // ComboBox1
  QCheckBox* cloudSeaCheck_ = nullptr;        // CheckBox4 雲海
  QComboBox* cloudAltitudeCombo_ = nullptr;   // ComboBox3
  QLabel* penWidthLabel_ = nullptr;           // Label28
  QComboBox* penWidthCombo_ = nullptr;        // ComboBox4
  QPushButton* saveButton_ = nullptr;         // Button32 画像を保存

 private:
  QImage lensPicture_;
  double focalLength_ = 100;
};

}  // namespace tnb
