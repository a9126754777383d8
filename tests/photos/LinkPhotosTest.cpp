// Placing photos on a track by time: interpolation, the extra hours, the gap beyond which a photo
// stays off the track, and when the link is offered.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "gps/TrackTime.h"
#include "photos/LinkPhotos.h"
#include "photos/PhotoInfo.h"

namespace tnb {
namespace {

// Points of 2019-10-05 (UTC): 10-minute steps, two points 20 s apart around 01:30, and a recording
// gap from 01:50 to 04:00.
GpsTrack Track() {
  // Latitudes rise with time, so a wrong neighbour or a wrong fraction shows up as a different
  // position. The 20-second pair has a wide step of 0.02 degrees to make the interpolated value
  // easy to tell from either end.
  const std::vector<std::pair<const char*, float>> points = {
      {"01:00:00", 35.00f}, {"01:10:00", 35.01f}, {"01:20:00", 35.02f}, {"01:29:50", 35.03f}, {"01:30:10", 35.05f},
      {"01:40:00", 35.06f}, {"01:50:00", 35.07f}, {"04:00:00", 35.20f}, {"04:10:00", 35.21f}};
  GpsTrack track;
  for (const auto& [clock, lat] : points) {
    TrackPoint p;
    // The parse result is dereferenced unchecked, so each clock text above has to be a valid time.
    p.time = *ParseGpxTime(QStringLiteral("2019-10-05T%1Z").arg(clock));
    p.lat = lat;
    // The longitude has the same offset from 138 as the latitude has from 35: 35.04 goes with
    // 138.04.
    p.lon = 138.0f + (lat - 35.0f);
    track.points << p;
  }
  // The track is built by hand, so its time span has to be filled in here, after the points are in
  // place.
  track.firstTime = track.points.first().time;
  track.lastTime = track.points.last().time;
  return track;
}

// The clock text is what the camera shows; the zone hours given to the linking turn it into track
// time, so 10:30:00 with zone 9 is 01:30:00 UTC. A latitude of 0 stands for a photo without a
// position of its own.
FolderPhoto Photo(const char* name, const char* jst, float lat = 0, float lon = 0) {
  FolderPhoto p;
  p.name = name;
  p.time = *ParsePhotoDateTime(QStringLiteral("2019/10/05 %1").arg(jst));
  p.hasLatitude = lat != 0;
  p.lat = lat;
  p.lon = lon;
  return p;
}

// Callers pass at least one photo, in time order: the earliest and latest times are copied from
// the two ends, without sorting. A case with no photos uses a plain FolderPhotoList instead.
FolderPhotoList Photos(std::initializer_list<FolderPhoto> photos) {
  FolderPhotoList list;
  list.folder = "/photos/";
  for (const FolderPhoto& p : photos) list.photos << p;
  list.earliest = list.photos.first().time;
  list.latest = list.photos.last().time;
  return list;
}

// The pointer leads into the list passed in, so that list must outlive it. A null result means the
// photo was not linked at all, which differs from being linked but off the track.
const LinkedPhoto* Find(const LinkedPhotoList& list, const char* name) {
  for (const LinkedPhoto& p : list.photos)
    if (p.name == name) return &p;
  return nullptr;
}

TEST(LinkPhotos, MidpointAndCorrection) {
  const GpsTrack track = Track();
  const FolderPhotoList photos = Photos({Photo("mid.jpg", "10:30:00")});
  // 10:30:00 less nine hours is 01:30:00 UTC, 10 s into the 20 s between 01:29:50 (35.03) and
  // 01:30:10 (35.05), hence halfway: 35.04.
  const LinkedPhotoList mid = LinkPhotosToTrack(track, photos, {9, 0, 1});
  ASSERT_EQ(mid.count(), 1);
  EXPECT_TRUE(mid.photos[0].onTrack);
  EXPECT_EQ(mid.photos[0].matchedPoint, 4);
  EXPECT_FLOAT_EQ(mid.photos[0].lat, 35.04f);  // r = 0.5
  EXPECT_FLOAT_EQ(mid.photos[0].lon, 138.04f);

  // The correction is added to the photo's time: 10:30:00 - 10 s = 10:29:50, which is the very
  // second of points[3]. The position is therefore compared exactly, and the time in the result is
  // the corrected one.
  const LinkedPhotoList early = LinkPhotosToTrack(track, photos, {9, -10, 1});
  ASSERT_EQ(early.count(), 1);
  EXPECT_EQ(early.photos[0].lat, track.points[3].lat);  // r = 0: exactly the first of the two
  EXPECT_EQ(early.photos[0].lon, track.points[3].lon);
  EXPECT_EQ(FormatPhotoDateTime(early.photos[0].time), "2019/10/05 10:29:50");

  // A camera on UTC sees the same photo nine hours earlier on the track's clock.
  const FolderPhotoList utcPhotos = Photos({Photo("utc.jpg", "01:30:00")});
  // With zone 0 the clock text 01:30:00 is already UTC, so the photo lands on the same midpoint as
  // mid.jpg.
  const LinkedPhotoList utc = LinkPhotosToTrack(track, utcPhotos, {0, 0, 1});
  ASSERT_EQ(utc.count(), 1);
  EXPECT_FLOAT_EQ(utc.photos[0].lat, 35.04f);
}

TEST(LinkPhotos, ExtraHoursAndTheGapRule) {
  const GpsTrack track = Track();  // 10:00 to 13:10 JST
  const FolderPhotoList photos = Photos({
      Photo("before2h10.jpg", "07:50:00"),
      Photo("before1h50.jpg", "08:10:00", 36.5f, 139.5f),
      Photo("before1h50b.jpg", "08:10:00"),
      Photo("before20.jpg", "09:40:00"),
      Photo("inGap.jpg", "12:00:00", 36.0f, 139.0f),
      Photo("after20.jpg", "13:30:00"),
      Photo("after2h30.jpg", "15:40:00"),
  });
  // With extraHours 1 the window still takes in a photo 1 h 50 min before the track but not one 2
  // h 10 min before, so it reaches further than the single hour given.
  const LinkedPhotoList linked = LinkPhotosToTrack(track, photos, {9, 0, 1});
  EXPECT_EQ(Find(linked, "before2h10.jpg"), nullptr);
  EXPECT_EQ(Find(linked, "after2h30.jpg"), nullptr);
  ASSERT_EQ(linked.count(), 5);
  // Being linked and being on the track are counted apart: five photos fall within the window, but
  // just before20.jpg and after20.jpg are near enough to a point to be placed.
  EXPECT_EQ(linked.onTrack, 2);

  const LinkedPhoto* before20 = Find(linked, "before20.jpg");
  ASSERT_TRUE(before20);
  EXPECT_TRUE(before20->onTrack);
  // Outside the recorded span nothing is extrapolated: 20 minutes before the start gives the first
  // point's position, and 20 minutes after the end gives the last one's.
  EXPECT_EQ(before20->lat, track.points.first().lat);
  EXPECT_EQ(before20->matchedPoint, 0);
  const LinkedPhoto* after20 = Find(linked, "after20.jpg");
  ASSERT_TRUE(after20);
  EXPECT_TRUE(after20->onTrack);
  EXPECT_EQ(after20->lat, track.points.last().lat);

  // Linked within the extra hours but too far from any point: not put on the track.
  const LinkedPhoto* far = Find(linked, "before1h50.jpg");
  ASSERT_TRUE(far);
  EXPECT_FALSE(far->onTrack);
  // From 08:10 to the track's start at 10:00 is 110 minutes.
  EXPECT_DOUBLE_EQ(far->gapMinutes, 110.0);
  EXPECT_TRUE(far->hasPosition);  // keeps its own position
  EXPECT_FLOAT_EQ(far->lat, 36.5f);
  const LinkedPhoto* farWithout = Find(linked, "before1h50b.jpg");
  ASSERT_TRUE(farWithout);
  EXPECT_FALSE(farWithout->hasPosition);
  const LinkedPhoto* gap = Find(linked, "inGap.jpg");  // 70 min after 01:50, 60 min before 04:00 UTC
  ASSERT_TRUE(gap);
  EXPECT_FALSE(gap->onTrack);
  // The gap is the distance to the nearer neighbour, 60 and not 70 minutes. Since 20 minutes was
  // accepted above and 60 is refused here, the limit lies between them.
  EXPECT_DOUBLE_EQ(gap->gapMinutes, 60.0);
  // This is also the value for before20.jpg, which is on the track, so a 0 here does not tell the
  // two cases apart; onTrack does.
  EXPECT_EQ(gap->matchedPoint, 0);
  EXPECT_FLOAT_EQ(gap->lon, 139.0f);

  // Sorted by time.
  for (int i = 1; i < linked.count(); ++i) EXPECT_LE(linked.photos[i - 1].time, linked.photos[i].time);
  // 08:10 on the photo clock is 23:10 of 4 October in UTC, yet the text gives 5 October: the date
  // is that of the photo clock.
  EXPECT_EQ(LinkDateText(linked.windowStart), "2019/10/05");
  EXPECT_FALSE(OffTrackNote(3).isEmpty());
  EXPECT_TRUE(OffTrackNote(0).isEmpty());
}

TEST(LinkPhotos, NothingWithAShortTrackOrNoPhotos) {
  GpsTrack track = Track();
  // Five points are too few to link to, while the nine of the full track suffice in the other
  // tests. The first and last times keep their values for nine points.
  track.points.resize(5);
  EXPECT_EQ(LinkPhotosToTrack(track, Photos({Photo("a.jpg", "10:05:00")}), {}).count(), 0);
  EXPECT_EQ(LinkPhotosToTrack(Track(), FolderPhotoList{}, {}).count(), 0);
}

// A hand-edited link list can carry any whole numbers: extreme settings link nothing or everything,
// without overflow (the sanitizer build runs this).
TEST(LinkPhotos, ExtremeSettingsOfAnEditedLine) {
  // Both photos lie inside the track, 5 minutes after its start and 10 before its end, so ordinary
  // settings would link both.
  const FolderPhotoList photos = Photos({Photo("a.jpg", "10:05:00"), Photo("b.jpg", "13:00:00")});
  const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // A huge zone or correction moves the photos far out of the window, and negative extra hours
  // shrink it until neither fits. In the last row the zone and the correction pull in opposite
  // directions, and the equally huge extra hours cover what remains of the shift.
  const struct {
    LinkParameters params;
    int linked;
  } cases[] = {
      {{kMax, 0, 1}, 0}, {{kMin, 0, 1}, 0}, {{9, kMax, 1}, 0}, {{9, kMin, 1}, 0},
      {{9, 0, kMax}, 2}, {{9, 0, kMin}, 0}, {{9, 0, -1}, 0},  {{kMax, kMax, kMax}, 2},
  };
  for (const auto& c : cases) {
    const LinkedPhotoList linked = LinkPhotosToTrack(Track(), photos, c.params);
    EXPECT_EQ(linked.count(), c.linked) << c.params.zoneHours << " " << c.params.correctionSeconds << " "
                                        << c.params.extraHours;
    // A linked photo must carry finite coordinates even when it is off the track.
    for (const LinkedPhoto& p : linked.photos) EXPECT_TRUE(std::isfinite(p.lat) && std::isfinite(p.lon));
  }
}

TEST(LinkPhotos, WhenTheLinkIsOffered) {
  const GpsTrack track = Track();  // 10:00 to 13:10 JST
  EXPECT_TRUE(LinkCheck(track, Photos({Photo("a.jpg", "09:00:00"), Photo("b.jpg", "10:30:00")})));
  EXPECT_TRUE(LinkCheck(track, Photos({Photo("a.jpg", "13:00:00"), Photo("b.jpg", "18:00:00")})));
  // One minute short of the track's start is already too early, and 13:11 below is one minute too
  // late: the extra hours play no part in offering the link.
  EXPECT_FALSE(LinkCheck(track, Photos({Photo("a.jpg", "06:00:00"), Photo("b.jpg", "09:59:00")})));
  EXPECT_FALSE(LinkCheck(track, Photos({Photo("a.jpg", "13:11:00"), Photo("b.jpg", "18:00:00")})));
  EXPECT_FALSE(LinkCheck(GpsTrack{}, Photos({Photo("a.jpg", "10:00:00")})));

  EXPECT_TRUE(TrackAndPhotosOverlap(track, Photos({Photo("a.jpg", "09:00:00"), Photo("b.jpg", "10:30:00")})));
  // Photos taken wholly within the track count too, although neither end of the track lies between
  // them.
  EXPECT_TRUE(TrackAndPhotosOverlap(track, Photos({Photo("a.jpg", "11:00:00"), Photo("b.jpg", "11:10:00")})));
  EXPECT_FALSE(TrackAndPhotosOverlap(track, Photos({Photo("a.jpg", "14:00:00"), Photo("b.jpg", "15:00:00")})));
}

}  // namespace
}  // namespace tnb
