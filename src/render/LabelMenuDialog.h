#pragma once
// The choice dialog of a label (TForm8): five buttons captioned with the object's name.
#include <QDialog>
#include <array>

class QPushButton;

namespace tnb {

struct LabelCandidate;

enum class LabelChoice { kNone, kPanorama, kBirdsEye, kGoogleEarth, kSmallMap, kBackToMap };

class LabelMenuDialog : public QDialog {
  Q_OBJECT
 public:
  LabelMenuDialog(const LabelCandidate& object, bool birdsEyeAvailable, QWidget* parent = nullptr);

  LabelChoice choice() const { return choice_; }
  // Shows the dialog centred on the parent; kNone when closed without a choice.
  static LabelChoice Ask(const LabelCandidate& object, bool birdsEyeAvailable, QWidget* parent);

  std::array<QPushButton*, 5> buttons_{};  // in the order of LabelChoice after kNone

 private:
  LabelChoice choice_ = LabelChoice::kNone;
};

// The caption of the jump: the name, " (", the elevation and "m) からのパノラマ".
QString PanoramaFromObjectTitle(const QString& name, float elevation);

}  // namespace tnb
