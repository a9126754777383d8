#pragma once
// The photo viewer's zoom and pan: the scale that fits the photo into the window, the wheel steps,
// the drag, and the part of the photo that is shown.
#include <QPoint>
#include <QRectF>
#include <QSize>

namespace tnb {

// The margin around the photo in the viewer window (pixels).
inline constexpr int kViewerMargin = 10;
inline constexpr double kMaxViewerScale = 5.0;

struct PhotoView {
  QSize photo;         // pixel size of the photo
  QSize area;          // the room for it: the window's client size less the margins
  double fitScale = 1;
  double scale = 1;
  QPoint centre;       // the view centre in photo pixels
};

// A fresh view of a photo in a window client area: the whole photo, centred.
PhotoView FitPhotoView(const QSize& photo, const QSize& clientSize);

// One wheel step forwards (zoom in, ×1.05) or backwards (÷1.05), within the fit scale and 5.
void WheelPhotoView(PhotoView& view, bool forwards);

// The centre while dragging: the centre at the press moved against the pointer's way.
void DragPhotoView(PhotoView& view, const QPoint& pressCentre, const QPoint& pressPoint, const QPoint& pointer);

// The shown size and the part of the photo copied into it. The part is kept within the photo and
// the centre is moved with it.
struct PhotoViewPart {
  QSize shown;
  QRectF source;
};
PhotoViewPart VisiblePart(PhotoView& view);

}  // namespace tnb
