/*
 * Matches photos to a GPS track by time and decides whether linking makes sense at all. Linking
 * turns track and photo times into whole seconds on the camera clock, keeps the photos near the
 * track's span, sorts them, and has Place interpolate a position for each. A photo too far from
 * the track gets its own position back. The two overlap checks work in days of Japan time instead
 * and do not use the link settings.
 */
#include "photos/LinkPhotos.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "geo/ExchangeSort.h"

namespace tnb {
namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kSecondsPerHour = 3600;
// Times below this (days) are not set.
constexpr double kUnsetTime = 10.0;

// Rounding to whole seconds makes times comparable exactly: 45000.25 days become 3888021600, a
// value that no longer fits 32 bits.
long long Seconds(double days) { return std::llround(days * static_cast<double>(kSecondsPerDay)); }

// Places one linked photo at its time F (seconds, camera clock) on the track whose point times are
// T (seconds, camera clock).
void Place(const GpsTrack& track, const std::vector<long long>& T, long long F, LinkedPhoto& photo) {
  const int n = track.count();
  long long gap = -1;
  if (F < T.front()) {
    photo.lat = track.points.first().lat;
    photo.lon = track.points.first().lon;
    gap = T.front() - F;
  } else if (F >= T.back()) {
    photo.lat = track.points.last().lat;
    photo.lon = track.points.last().lon;
    gap = F - T.back();
  } else {
    // Every pair around the time; in a track whose times go back, the last such pair holds.
    for (int p = 0; p + 1 < n; ++p) {
      // The interval is half open, so a time equal to a point's belongs to the pair starting
      // there. It also skips pairs with equal times, which would divide by zero below.
      if (!(T[p] <= F && F < T[p + 1])) continue;
      const TrackPoint& a = track.points[p];
      const TrackPoint& b = track.points[p + 1];
      // With T 100 and 200 and F 125, r is 0.25: latitudes 35.0 and 35.4 give 35.1, and the gap is
      // 25 seconds.
      const float r = static_cast<float>(static_cast<double>(F - T[p]) / static_cast<double>(T[p + 1] - T[p]));
      photo.lat = a.lat + (b.lat - a.lat) * r;
      photo.lon = a.lon + (b.lon - a.lon) * r;
      photo.matchedPoint = p + 1;
      gap = std::min(F - T[p], T[p + 1] - F);
    }
  }
  if (gap < 0) return;
  photo.gapMinutes = static_cast<double>(gap) / 60.0;
  // The limit itself still counts: 1800 seconds is on the track, 1801 is not. The position has
  // been overwritten in both cases, so the caller must restore it.
  photo.onTrack = gap <= kMaxTrackGapMinutes * 60LL;
}

}  // namespace

LinkedPhotoList LinkPhotosToTrack(const GpsTrack& track, const FolderPhotoList& photos, const LinkParameters& params) {
  LinkedPhotoList out;
  // Also guarantees that T is not empty for front() and back().
  if (track.count() <= kMinLinkTrackPoints || photos.empty()) return out;
  const long long zone = params.zoneHours * kSecondsPerHour;
  const long long extra = params.extraHours * kSecondsPerHour;
  std::vector<long long> T;
  T.reserve(static_cast<size_t>(track.count()));
  for (const TrackPoint& p : track.points) T.push_back(Seconds(p.time) + zone);
  const long long w0 = T.front() - extra, w1 = T.back() + extra;
  out.windowStart = static_cast<double>(w0) / static_cast<double>(kSecondsPerDay);

  std::vector<std::pair<long long, LinkedPhoto>> linked;
  for (const FolderPhoto& p : photos.photos) {
    const long long F = Seconds(p.time) + params.correctionSeconds;
    // w0 and w1 already include the extra hours, so this adds them a second time: with 1 hour and
    // a track from 10:00 to 12:00, photos from 08:00 to 14:00 are taken.
    if (F < w0 - extra || F > w1 + extra) continue;
    LinkedPhoto photo;
    photo.name = p.name;
    photo.time = static_cast<double>(F) / static_cast<double>(kSecondsPerDay);
    photo.lat = p.lat;
    photo.lon = p.lon;
    linked.emplace_back(F, photo);
  }
  ExchangeSort(linked, [](const auto& a, const auto& b) { return a.first < b.first; });

  for (auto& [F, photo] : linked) {
    // Saved first because Place overwrites both; a pair of zeros stands for no position.
    const float ownLat = photo.lat, ownLon = photo.lon;
    const bool ownPosition = ownLat != 0 || ownLon != 0;
    Place(track, T, F, photo);
    if (photo.onTrack) {
      photo.hasPosition = true;
      ++out.onTrack;
    } else {
      // Not on the track: the photo's own position, if it has one.
      photo.lat = ownLat;
      photo.lon = ownLon;
      // gapMinutes is left as Place set it, so the distance in time stays known for photos off the
      // track.
      photo.matchedPoint = 0;
      photo.hasPosition = ownPosition;
    }
    out.photos << photo;
  }
  return out;
}

bool LinkCheck(const GpsTrack& track, const FolderPhotoList& photos) {
  if (photos.empty() || track.empty()) return false;
  if (photos.earliest < kUnsetTime || photos.latest < kUnsetTime || track.firstTime < kUnsetTime ||
      track.lastTime < kUnsetTime)
    return false;
  // Two spans meet when each begins no later than the other ends; touching ends count.
  return track.firstTime + kJstOffsetDays <= photos.latest && track.lastTime + kJstOffsetDays >= photos.earliest;
}

bool TrackAndPhotosOverlap(const GpsTrack& track, const FolderPhotoList& photos) {
  if (photos.empty() || track.empty()) return false;
  const int n = track.count();
  const double g1 = track.points.first().time + kJstOffsetDays;
  // The sixth point from the end, index 94 of 100; tracks of five points or fewer use the first.
  const double g2 = track.points[n > 5 ? n - 6 : 0].time + kJstOffsetDays;
  const double t1 = track.points.first().time + kJstOffsetDays;
  const double tn = track.points.last().time + kJstOffsetDays;
  const auto within = [](double x, double lo, double hi) { return lo <= x && x <= hi; };
  return within(g1, photos.earliest, photos.latest) || within(g2, photos.earliest, photos.latest) ||
         within(photos.earliest, t1, tn) || within(photos.latest, t1, tn);
}

QString LinkedQuestion(int linked) {
  return QStringLiteral("%1 点の画像がリンクされました\r\n\r\nデータをリンクリストに登録しますか？\r\n"
                        "（登録すると次回からワンクリックで表示できます）")
      .arg(linked);
}

QString OffTrackNote(int offTrack) {
  if (offTrack <= 0) return QString();
  return QStringLiteral("%1 点の画像は軌跡のどの点からも%2分以上離れているため、軌跡上には置かず画像データの位置で表示します")
      .arg(offTrack)
      .arg(kMaxTrackGapMinutes);
}

QString TrackGapRule() {
  return QStringLiteral("軌跡のどの点からも%1分以上離れた時刻の写真は、軌跡上には置かず画像データの位置で表示します")
      .arg(kMaxTrackGapMinutes);
}

}  // namespace tnb
