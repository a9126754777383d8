#pragma once
// The zoom-up picture as saved: the picture with a white margin and its title above it.
#include <QImage>
#include <QString>

namespace tnb {

// (W + 40) × (H + 60): the title (18 points) centred at row 20, the picture at (20, 50).
QImage ComposeZoomUpExport(const QImage& picture, const QString& title);

}  // namespace tnb
