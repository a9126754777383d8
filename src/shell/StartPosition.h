#pragma once
// The start-position file (work folder, 1.03): the stored map position, zoom and last folders.
// Its first line alone is read: "lat,lon,zoom,photoFolder,gpxFolder".
#include <QString>

#include "core/AppState.h"

namespace tnb {

inline constexpr double kDefaultMapLat = 35.36336;   // used when the file is missing or implausible
inline constexpr double kDefaultMapLon = 138.729614;
inline constexpr int kDefaultMapZoom = 12;
inline constexpr double kLowLatitudeLat = 35.363;    // replaces a stored latitude below 25
inline constexpr double kLowLatitudeLon = 138.73;

// Reads the file into mapLat, mapLon, mapZoom, savedZoom, photoFolder, gpxFolder.
// A missing or unreadable file, a first line of 30 characters or fewer, or a line whose
// latitude, longitude or zoom is not a number gives the defaults.
void LoadStartPosition(AppState& state, const QString& path);

// Restores the default position and zoom when mapLat is outside [10, 45.7] or mapLon outside [10, 146].
void CheckStartPosition(AppState& state);

// The line written at close: latitude text, longitude text (the picked point's fields, possibly
// empty), savedZoom (15 when below 5), photo folder, GPX folder. A text that would break the line
// (one containing "," or a line break) is written as an empty field.
QString StartPositionLine(const AppState& state, const QString& latText, const QString& lonText);

// Writes the line (UTF-8, CR LF) atomically under the data folder's lock: on failure (or while
// a build holds the folder) the previous file stays whole.
bool SaveStartPosition(const AppState& state, const QString& latText, const QString& lonText,
                       const QString& dataFolder, const QString& path);

}  // namespace tnb
