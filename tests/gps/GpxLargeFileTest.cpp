// A GPX file of 300 MB is read in bounded memory and time: the reading stops at the most points
// kept, with the points read so far.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "gps/GpxReader.h"

namespace tnb {
namespace {

TEST(GpxLargeFile, StopsAtTheMostPointsKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("huge.gpx");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><trkseg>\n");
    const QByteArray point =
        "<trkpt lat=\"35.123456\" lon=\"138.123456\"><ele>1234.5</ele><time>2020-01-02T03:04:05Z</time></trkpt>\n";
    QByteArray block;
    for (int i = 0; i < 10000; ++i) block += point;
    while (f.size() < 300LL * 1024 * 1024) ASSERT_EQ(f.write(block), block.size());
    f.write("</trkseg></trk></gpx>\n");
  }
  QElapsedTimer timer;
  timer.start();
  const GpxReadResult r = ReadGpxPoints(path);
  std::printf("read %d points of a 300 MB file in %lld ms\n", r.track.count(), timer.elapsed());
  EXPECT_EQ(r.track.count(), kMaxTrackPoints);
  EXPECT_FALSE(r.complete);
  EXPECT_FALSE(r.problem.isEmpty());
}

}  // namespace
}  // namespace tnb
