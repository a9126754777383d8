#pragma once
// The map and KML icons of the work folder's "ya" sub-folder, drawn by our own code.
#include <QImage>
#include <QString>
#include <vector>

namespace tnb::databuild {

struct NamedIcon {
  QString fileName;  // "redicon.png"
  QImage image;      // ARGB with transparency
};

// Map-page icons (camera, observer, summits by class, 36 travel arrows, landmark) and the KML
// icons (summits by class, huts, other names).
std::vector<NamedIcon> AllMapIcons();

}  // namespace tnb::databuild
