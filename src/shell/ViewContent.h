#pragma once
// What the screens show, as far as the window's layout depends on it.
namespace tnb {

struct ViewContent {
  bool linkedPhotos = false;     // photos linked to a track exist
  bool photosListed = false;     // a photo folder list is loaded
  int trackPoints = 0;           // points of the loaded GPS track
  bool photoViewerOpen = false;  // the photo viewer window is visible
  bool trackLoaded() const { return trackPoints > 5; }
};

}  // namespace tnb
