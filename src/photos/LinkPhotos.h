#pragma once
// Placing the photos of a folder on a GPS track by their shooting times: the camera clock is the
// GPS time (UTC) plus the camera's zone offset, corrected by a number of seconds, and each photo
// gets the position interpolated between the two track points around its time.
#include <QString>
#include <QVector>

#include "gps/GpsTrack.h"
#include "photos/PhotoFolder.h"
#include "photos/PhotoTrackLink.h"

namespace tnb {

// A photo farther than this in time from every track point (before the track, after it, or in a
// gap of the recording) is not put on the track.
inline constexpr int kMaxTrackGapMinutes = 30;
// A track needs more points than this to take photos.
inline constexpr int kMinLinkTrackPoints = 5;

struct LinkedPhoto {
  QString name;           // file name in the photo folder
  double time = 0;        // shooting time + correction (camera clock, days since 1899-12-30)
  bool onTrack = false;   // placed on the track (lat, lon from the track)
  bool hasPosition = false;  // lat, lon are valid (on the track, or the photo's own position)
  float lat = 0, lon = 0;
  int matchedPoint = 0;   // 1-based track point before the photo; 0 before or after the track
  double gapMinutes = 0;  // time to the nearest track point
};

struct LinkedPhotoList {
  QVector<LinkedPhoto> photos;  // sorted by time
  int onTrack = 0;              // photos placed on the track
  double windowStart = 0;       // W₀ = first track time + Z − E hours (camera clock)
  int count() const { return static_cast<int>(photos.size()); }
};

// The photos of the list whose (corrected) time lies within 2·E hours of the track's span are
// linked; those within kMaxTrackGapMinutes of a track point get a position on the track, the others
// keep their own position when they have one. An empty result when the track has no more than
// kMinLinkTrackPoints points or no photos are listed; photos that cannot be read are left out.
LinkedPhotoList LinkPhotosToTrack(const GpsTrack& track, const FolderPhotoList& photos, const LinkParameters& params);

// Whether the link dialog is offered: photos and a track are loaded, their times are set, and the
// track's span in Japan time meets the photos' span.
bool LinkCheck(const GpsTrack& track, const FolderPhotoList& photos);

// Whether the track and the photos cover the same time (else the dialog warns that they differ).
bool TrackAndPhotosOverlap(const GpsTrack& track, const FolderPhotoList& photos);

// The messages of linking.
inline constexpr char kLinkNoOverlapMessage[] = "両者のデータ期間が異なるため リンクできません！";
inline constexpr char kLinkNothingLinkedMessage[] = "リンクできる画像がないので撮影位置は画像データで表示します";
inline constexpr char kLinkRegistrationCancelledMessage[] = "登録を中止しました";
inline constexpr char kLinkListEmptyMessage[] = "登録されたデータはありません";
// The question after linking N photos.
QString LinkedQuestion(int linked);
// The note on photos too far from the track to be placed on it ("" when none).
QString OffTrackNote(int offTrack);
// The rule itself, as the link dialog states it.
QString TrackGapRule();

}  // namespace tnb
