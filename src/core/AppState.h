#pragma once
// The application state shared by the views; owned by the main window and passed by reference.
#include <QString>
#include <cstdint>

#include "geo/Colour24.h"
#include "geo/GeoPos.h"
#include "geo/HorizonDip.h"
#include "geo/PlaceData.h"

namespace tnb {

// What the main window shows (AppState::screenMode).
enum ScreenMode : int { kMapScreen = 1, kPanoramaScreen = 2, kCameraScreen = 3, kBirdsEyeScreen = 4 };

// The value of the outside-Japan flag that a loaded GPS track or a photo scan gives when one of its
// positions lies west of 120° or east of 145° (photos: 150°) longitude. The position check gives
// kOutsideJapanByCheck (100); every reader of the flag only asks whether it is set (non-zero).
inline constexpr int kOutsideJapanByTrack = 1;

struct AppState {
  int screenMode = kMapScreen;  // a ScreenMode; 0 only transiently
  uint8_t drawStyle = 1;     // 1 photo-like, 2 watercolour, 4 ink painting, 6 pen drawing
  double mapLat = 35.36336;  // WGS84, from the start-position file
  double mapLon = 138.729614;
  uint8_t mapZoom = 12;      // at least 10 after loading
  uint8_t savedZoom = 12;    // zoom reported by the map page, written back at close
  QString photoFolder;
  QString gpxFolder;
  float obsLat = 0, obsLon = 0;        // panorama observer, Tokyo datum
  float obsLatWgs = 0, obsLonWgs = 0;  // the same observer, WGS84
  float obsElev = 0;                   // eye elevation, metres
  float cloudAlt = 0;                  // sea of clouds altitude; −10000 when off
  QString viewTitle;
  float viewAzimuth = 0;
  int pxPerDeg = 25;
  float terrainRange = 100;  // km
  float peakRange = 200;     // km
  int scrollX = 0;
  float magDecl = 0;         // degrees west
  int skyMode = 0;           // 0 day, 1 sunrise/sunset, 2 moon
  float darkFactor = 1;
  Colour24 waterColour = kWaterColour;
  Colour24 shoreColour = kShoreColour;
  Landmark landmark;
  int outsideJapan = 0;      // set (non-zero) when the last checked position, track or photo scan lies outside
                             // Japan: kOutsideJapanByCheck from the position check, kOutsideJapanByTrack
                             // from a track or a photo scan; 0 inside
  bool panoramaReady = false;  // a finished panorama is in the strip (reset at start)
  static constexpr float SUN_DIP_FACTOR = kSunDipFactor;
  static constexpr float MOON_DIP_FACTOR = kMoonDipFactor;
};

}  // namespace tnb
