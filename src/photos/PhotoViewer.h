#pragma once
// The photo viewer (TForm5): a window above the others showing the current photo fitted into it,
// zoomed by the wheel and moved by dragging, with the control strip at its right edge (clock,
// previous/next, slide show, counter, panorama, Google Earth, end) and the information box with
// the jump bar. It shows what it is given; the photo lists and their cursor belong to the caller,
// which hears the user's requests through the signals.
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "photos/PhotoInfo.h"
#include "photos/PhotoNavigation.h"
#include "photos/PhotoViewGeometry.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tnb {

class PhotoViewer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kStripWidth = 74;       // GroupBox1 at the right edge
  static constexpr int kStripReach = 200;      // the strip shows while the pointer is this near the right edge
  static constexpr int kClockSize = 42;        // Image2
  static constexpr int kDefaultSlideSeconds = 5;

  explicit PhotoViewer(QWidget* parent = nullptr);

  // One photo to show: the decoded picture (the upright copy where the photo asks for a turn), its
  // facts, its file name and size, and where it stands in the list shown. A hidden viewer stays hidden.
  struct Shown {
    QImage picture;
    PhotoInfo info;
    QString fileName;
    qint64 fileBytes = 0;
    PhotoCursor cursor;
    bool canDrawPanorama = false;  // the photo has a position within Japan's longitudes
  };
  void ShowPhoto(const Shown& shown);
  // The jump bar's read-out for position k of the list (the date of the photo there, or its name).
  void SetJumpBarReader(std::function<QString(int k)> reader) { jumpBarText_ = std::move(reader); }

  // The slide show: a photo every interval while it runs; the play button is red then, else yellow.
  void StartSlideShow();
  void StopSlideShow();
  bool slideShowRunning() const { return slideTimer_.isActive(); }
  int slideIntervalMs() const { return slideTimer_.interval(); }

  const PhotoView& view() const { return view_; }
  const QImage& shownPicture() const { return shownPicture_; }  // what Image1 shows now
  const QImage& clockPicture() const { return clockPicture_; }  // Image2
  // The clock face for a "YYYY/MM/DD hh:mm:ss" text, on a square of the given size.
  static QImage DrawClock(const QString& dateTime, int size);
  // The information list's lines for a photo.
  static QStringList InformationLines(const PhotoInfo& info, const QString& fileName, qint64 fileBytes);

  // Controls, named as the screen names them.
  QLabel* picture_;               // Image1
  QLabel* noPositionLabel_;       // Label1 撮影位置データはありません
  QGroupBox* strip_;              // GroupBox1
  QLabel* clock_;                 // Image2
  QComboBox* intervalCombo_;      // ComboBox1 画像切替 … 秒
  QPushButton* previousButton_;   // ＜
  QPushButton* nextButton_;       // ＞
  QPushButton* playButton_;       // 》
  QPushButton* pauseButton_;      // ||
  QPlainTextEdit* timeMemo_;      // Memo1
  QPlainTextEdit* dateMemo_;      // Memo2
  QPlainTextEdit* counterMemo_;   // Memo3
  QPushButton* panoramaButton_;   // パノラマ
  QPushButton* googleEarthButton_;  // Google Earth
  QPushButton* releaseButton_;    // the black button
  QGroupBox* infoBox_;            // GroupBox2
  QWidget* jumpBar_;              // Panel6
  QWidget* jumpMarker_;           // Panel7
  QListWidget* infoList_;         // ListBox1
  QLabel* jumpReadout_;           // Memo4

 signals:
  void stepRequested(int delta);      // −1, 0 or +1 from the current photo
  void jumpRequested(int index);      // the list's index chosen on the jump bar
  void backToStartRequested();        // || with the right button
  void panoramaRequested();
  void googleEarthRequested();
  void releaseRequested();
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateControls();
  void Refit();
  void DrawPicture();
  void PlaceStrip();
  void PointerAt(const QPoint& posInWindow);
  void SetPlayColour(bool running);
  void PressJumpBar(const QPoint& at, bool rightButton);
  void MoveOverJumpBar(const QPoint& at);

  Shown shown_;
  bool hasPhoto_ = false;
  PhotoView view_;
  std::optional<QPoint> dragPress_;  // the press point while dragging
  QPoint dragCentre_;                // the view centre at the press
  QImage shownPicture_;
  QImage clockPicture_;
  QTimer slideTimer_;
  std::function<QString(int)> jumpBarText_;
};

}  // namespace tnb
