#pragma once
// Reading GPX files (versions 1.0 and 1.1) into a GpsTrack. Only track points count: each `trkpt`
// with a latitude and longitude attribute and a `time` child; `ele` is optional (0 without it).
// Points of all tracks and segments are joined in file order. The file is streamed through an XML
// reader, so quoting, letter case, namespace prefixes, CDATA and comments do not matter.
#include <QString>

#include "gps/GpsTrack.h"

class QIODevice;

namespace tnb {

// The most points kept from one file; reading stops there (a day at one point per second is 86 400).
inline constexpr int kMaxTrackPoints = 1'000'000;

// The messages of loading a track, shown to the user.
inline constexpr char kGpxFileMissingMessage[] = "GPSファイルが見つかりません";
inline constexpr char kGpxWrongExtensionMessage[] = "GPX以外には対応していません";
inline constexpr char kGpxNoPointsMessage[] = "GPSデータはありませんでした。";
inline constexpr char kGpxReadStoppedMessage[] = "GPSファイルを最後まで読めませんでした。読めた所までの軌跡を表示します。";

struct GpxReadResult {
  GpsTrack track;            // the points read (file and folder are left empty)
  bool outsideJapan = false; // a kept point lies west of 120° or east of 145° longitude
  int skippedPoints = 0;     // track points without time, or with a position or time that cannot be read
  bool complete = true;      // false when the reading stopped before the end of the document
  QString problem;           // why it stopped (not well-formed or truncated XML, too many points ...)
};

// Reads the track points of a GPX file. A missing file or anything but a regular file gives an
// empty track (with a problem text for the latter). Points read before a fault in the file are kept.
GpxReadResult ReadGpxPoints(const QString& path);
// The same from an open device, read sequentially to its end.
GpxReadResult ReadGpxPoints(QIODevice& device);

struct GpxLoadResult {
  GpxReadResult read;  // track.file and track.folder are set when the file was read
  QString message;     // for the user: missing file, wrong extension, no points, or reading stopped
                       // early (the points read are still there); empty when all went well
};

// The checked entry of the file dialog: the file must exist and its extension must be ".gpx" in
// any letter case; then the points are read and the first and last times set.
GpxLoadResult LoadGpxFile(const QString& path);
// The same without the extension check (a track named by a registered photo link).
GpxLoadResult ReadGpxTrack(const QString& path);

}  // namespace tnb
