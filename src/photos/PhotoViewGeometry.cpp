/*
 * Works out which part of a photo is shown and how large, on a PhotoView that the caller keeps.
 * FitPhotoView starts the view, the wheel changes its scale and a drag its centre, neither of them
 * minding the photo's edges. VisiblePart corrects the centre afterwards, so it has to run before
 * each drawing.
 */
#include "photos/PhotoViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "geo/Numeric.h"

namespace tnb {
namespace {
// The backward wheel step as the viewer has always used it (1 / 1.05 in single precision).
constexpr double kWheelOut = 0.95238096;
constexpr double kWheelIn = 1.05;
}  // namespace

PhotoView FitPhotoView(const QSize& photo, const QSize& clientSize) {
  PhotoView v;
  v.photo = photo;
  v.area = QSize(std::max(1, clientSize.width() - 2 * kViewerMargin), std::max(1, clientSize.height() - 2 * kViewerMargin));
  if (photo.width() > 0 && photo.height() > 0)
    v.fitScale = std::min(static_cast<double>(v.area.width()) / photo.width(),
                          static_cast<double>(v.area.height()) / photo.height());
  v.scale = v.fitScale;
  v.centre = QPoint(photo.width() / 2, photo.height() / 2);
  return v;
}

void WheelPhotoView(PhotoView& view, bool forwards) {
  // A small photo can have a fit scale above 5, say 5.8 for 100 by 100 pixels in an area 580 high;
  // the upper bound then rises with it, since std::clamp needs its bounds in order.
  view.scale = std::clamp(view.scale * (forwards ? kWheelIn : kWheelOut), view.fitScale,
                          std::max(view.fitScale, kMaxViewerScale));
}

void DragPhotoView(PhotoView& view, const QPoint& pressCentre, const QPoint& pressPoint, const QPoint& pointer) {
  // Measured from the press, not from the last move, so rounding does not add up.
  view.centre = QPoint(pressCentre.x() - Trunc((pointer.x() - pressPoint.x()) / view.scale),
                       pressCentre.y() - Trunc((pointer.y() - pressPoint.y()) / view.scale));
}

PhotoViewPart VisiblePart(PhotoView& view) {
  PhotoViewPart part;
  part.shown = QSize(std::min(Trunc(view.photo.width() * view.scale), view.area.width()),
                     std::min(Trunc(view.photo.height() * view.scale), view.area.height()));
  const double w = part.shown.width() / view.scale, h = part.shown.height() / view.scale;
  const double left = std::clamp(view.centre.x() - w / 2, 0.0, std::max(0.0, view.photo.width() - w));
  const double top = std::clamp(view.centre.y() - h / 2, 0.0, std::max(0.0, view.photo.height() - h));
  // Without the corrected centre, the next drag would first have to undo the movement beyond the
  // edge.
  view.centre = QPoint(Trunc(left + w / 2), Trunc(top + h / 2));
  part.source = QRectF(left, top, w, h);
  return part;
}

}  // namespace tnb
