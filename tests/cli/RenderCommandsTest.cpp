// tnb render panorama and tnb visible on a small synthetic data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "geo/GeoPos.h"
#include "support/DataFolder.h"
#include "support/RunTnb.h"

namespace tnb {
namespace {

// Runs the panorama, zoomup, birdseye and visible commands against one synthetic landscape whose
// geometry can be worked out by hand, and compares pixels, picture sizes and JSON with it. The
// landscape is built once for the suite and shared through static members, so tests add pictures
// to the folder but leave its tiles and names alone. Tnb puts the shared --data option in front of
// a command, and Where supplies the observer's position and ground height. The test for damaged
// tiles uses a data folder of its own for that reason.
class RenderCommands : public ::testing::Test {
 protected:
  // Observer: 35.0417 N, 138.8125 E in the data datum; a 300 m cone 3 km south of it.
  static constexpr double kLat = 35.0 + 2.5 / 60, kLon = 138.75 + 0.0625;
  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite, so it is valid
  // only between the two.
  static test::DataFolder* folder;
  // The observer in the map datum, which the command line expects; kLat and kLon are in the datum
  // of the data folder.
  static GeoPos wgs;

  static void SetUpTestSuite() {
    folder = new test::DataFolder;
    const GeoPos front = test::Offset(kLat, kLon, -3, 0);
    folder->WriteTiles(kLat - 0.1, kLon - 0.15, kLat + 0.1, kLon + 0.15, [&](double lat, double lon) {
      // Offsets from the peak in kilometres. A degree of latitude is taken as 111.12 km, and a
      // degree of longitude is shortened by the cosine of the latitude, without which the cone
      // would be an ellipse.
      const double dn = (lat - front.lat) * 111.12, de = (lon - front.lon) * 111.12 * std::cos(kLat * kDegToRad);
      // The height falls by 300 m per kilometre and stops at 5 m. At the peak it is 300, at 0.5 km
      // 150, and from about 0.98 km outwards 5, so the observer 3 km away stands on the 5 m plain.
      return test::Terrain{static_cast<int>(std::max(5.0, 300 * (1 - std::sqrt(dn * dn + de * de)))), 0};
    });
    folder->AddSummit("前山", "マエヤマ", 300, front.lat, front.lon, 1);
    wgs = ShiftToMapDatum(kLat, kLon).pos;
  }
  static void TearDownTestSuite() {
    // Clearing the pointer after the delete keeps a stale address from being reused if the suite
    // is set up again, as with --gtest_repeat.
    delete folder;
    folder = nullptr;
  }
  void SetUp() override { TNB_SKIP_WITHOUT_TNB(); }
  static test::TnbRun Tnb(const QStringList& args) { return test::RunTnb(QStringList{"--data", folder->root()} + args); }
  static QStringList Where() {
    // The ground height is fixed at 5 m, and the expected eye elevation of 15 is 10 m above it.
    // Tests that supply their own --elev take only the first four entries.
    return {"--lat", QString::number(wgs.lat, 'f', 7), "--lon", QString::number(wgs.lon, 'f', 7), "--elev", "5"};
  }
};
test::DataFolder* RenderCommands::folder = nullptr;
GeoPos RenderCommands::wgs;

TEST_F(RenderCommands, StylesReachTheDrawing) {
  const QString photo = folder->root() + "photo.jpg", pen = folder->root() + "pen.jpg";
  test::TnbRun r = Tnb(QStringList{"render", "panorama"} + Where() + QStringList{"--style", "photo", "--seed", "1", "--out", photo});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("eye elevation m: 15")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("visible summits: 1")) << r.out.toStdString();
  r = Tnb(QStringList{"render", "panorama"} + Where() + QStringList{"--style", "pen", "--out", pen});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QImage a(photo), b(pen);
  // The full circle is 9000 pixels wide, or 25 per degree, so the cone due south belongs at x =
  // 180 × 25 = 4500. Column 4000 is azimuth 160, and row 20 is close to the top edge, well up in
  // the sky.
  ASSERT_EQ(a.size(), QSize(9000, 700));
  // The pen drawing has a white sky; the photo-like one the sky picture (or its blue stand-in).
  EXPECT_GT(qGray(b.pixel(4000, 20)), 245);
  // Only a fully saturated blue, with blue 255 and red 0, fails this check.
  EXPECT_LT(qBlue(a.pixel(4000, 20)) - qRed(a.pixel(4000, 20)), 255);
  EXPECT_NE(a.pixel(4000, 20), b.pixel(4000, 20));
  // A window centred on an azimuth.
  r = Tnb(QStringList{"render", "panorama"} + Where() +
          QStringList{"--view", "180", "--width", "800", "--title", "前山の眺め", "--out", pen});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // --width narrows the picture, while the height of 700 stays as in the full panorama.
  EXPECT_EQ(QImage(pen).size(), QSize(800, 700));
}

TEST_F(RenderCommands, ThePictureFormatFollowsTheExtension) {
  // The upper-case extension is deliberate: the format has to be chosen without regard to case.
  const QString png = folder->root() + "view.PNG";
  test::TnbRun r = Tnb(QStringList{"render", "panorama"} + Where() + QStringList{"--view", "90", "--width", "400", "--out", png});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QFile file(png);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Looks at the file's own signature, because QImage can recognise a format by content and would
  // load a JPEG stored under a .png name.
  EXPECT_TRUE(file.read(8).startsWith("\x89PNG")) << "a .png name gets PNG bytes";
  EXPECT_EQ(QImage(png).size(), QSize(400, 700));
  const QString jpeg = folder->root() + "view.jpeg";
  r = Tnb(QStringList{"render", "panorama"} + Where() + QStringList{"--view", "90", "--width", "400", "--out", jpeg});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QFile jpegFile(jpeg);
  ASSERT_TRUE(jpegFile.open(QIODevice::ReadOnly));
  EXPECT_TRUE(jpegFile.read(3).startsWith("\xff\xd8\xff"));
  // An extension of no known picture format is refused before anything is drawn or written.
  const QString gif = folder->root() + "view.gif";
  r = Tnb(QStringList{"render", "panorama"} + Where() + QStringList{"--out", gif});
  // Exit code 2, a message that lists the usable extensions, and no file left under the refused
  // name.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(".png")) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(gif));
}

TEST_F(RenderCommands, EachCommandPrintsItsOwnUsage) {
  test::TnbRun r = Tnb(QStringList{"render", "panorama", "--help"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("usage: tnb render panorama")) << r.out.toStdString();
  for (const char* option : {"--range", "--threads", "--out", "--view"}) EXPECT_TRUE(r.out.contains(option)) << option;
  r = Tnb(QStringList{"visible", "-h"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.startsWith("usage: tnb visible")) << r.out.toStdString();
  // The whole list names every option of every command.
  r = Tnb(QStringList{"--help"});
  EXPECT_EQ(r.exitCode, 0);
  // These options belong to different commands, so finding them together shows that the general
  // help covers more than one command's usage.
  for (const char* option : {"--range", "--threads", "--seed", "--land-cover", "--timeout-ms", "--leaflet"})
    EXPECT_TRUE(r.out.contains(option)) << option;
}

TEST_F(RenderCommands, BadInputAndCloudsAboveTheEye) {
  const QString out = folder->root() + "x.jpg";
  // "what" is both the label of the case and the text that has to appear on stderr. The last two
  // cases cut Where() to its first four entries, so that their own --elev is the only one on the
  // line.
  struct Case {
    QStringList args;
    const char* what;
  } cases[] = {
      {QStringList{"--style", "oil"} + Where(), "unknown style"},
      {QStringList{"--lat", "40", "--lon", "116", "--elev", "5"}, "outside Japan"},
      {QStringList{"--angle", "sideways"} + Where(), "unknown angle"},
      {QStringList{"--summit-labels", "7"} + Where(), "--summit-labels"},
      {Where().mid(0, 4) + QStringList{"--elev", "-100"}, "--elev"},
      {Where().mid(0, 4) + QStringList{"--elev", "20000"}, "--elev"},
  };
  for (const auto& c : cases) {
    const test::TnbRun r = Tnb(QStringList{"render", "panorama", "--out", out} + c.args);
    EXPECT_NE(r.exitCode, 0) << c.what;
    EXPECT_TRUE(r.err.contains(c.what)) << r.err.toStdString();
    // Counts line breaks after trimming, so 0 means a single line. Qt may add its own warning
    // about XDG_RUNTIME_DIR in a bare environment, and only then is a second line accepted.
    EXPECT_EQ(r.err.trimmed().count('\n'), r.err.contains("XDG_RUNTIME_DIR") ? 1 : 0) << r.err.toStdString();
  }
  const test::TnbRun noData =
      test::RunTnb(QStringList{"--data", folder->root() + "missing", "render", "panorama", "--out", out} + Where());
  EXPECT_NE(noData.exitCode, 0);
  // Clouds above the eye: the message, and a drawing without clouds.
  const test::TnbRun r = Tnb(QStringList{"render", "panorama", "--cloud", "1000", "--out", out} + Where());
  // For a panorama, clouds at 1000 m above an eye at 15 m are a warning: the drawing is still made
  // and the command succeeds. zoomup refuses the same situation.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("現在地の高度より雲海設定高度が高いため描画できません")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("雲海なしで描画します"));
  EXPECT_TRUE(QFileInfo(out).isFile());
}

TEST_F(RenderCommands, ZoomupListsTheSummitAndRefusesBadLenses) {
  const QString out = folder->root() + "zoom.png";
  // The cone stands 3 km south, 5.4° up: at 200 mm, tilted up 5°, it fills the middle of the picture.
  test::TnbRun r = Tnb(QStringList{"render", "zoomup"} + Where() +
                       QStringList{"--azimuth", "180", "--tilt", "5", "--focal", "200", "--size", "600x400", "--seed", "2",
                                   "--out", out,
                                   "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject json = r.json();
  EXPECT_EQ(json["width"].toInt(), 600);
  EXPECT_EQ(json["height"].toInt(), 400);
  const QJsonArray visible = json["visible"].toArray();
  ASSERT_EQ(visible.size(), 1);
  const QJsonObject cone = visible[0].toObject();
  EXPECT_EQ(cone["name"].toString(), QString::fromUtf8("前山"));
  // Looking along azimuth 180 at a summit due south puts it at half the width of 600.
  EXPECT_NEAR(cone["x"].toInt(), 300, 3);
  EXPECT_NEAR(cone["azimuth"].toDouble(), 180, 0.1);
  EXPECT_NEAR(cone["distance_km"].toDouble(), 3, 0.05);
  // The tip is 300 − 15 = 285 m above the eye at 3000 m, and atan(0.095) is about 5.4°.
  EXPECT_GT(cone["angle"].toDouble(), 5);
  EXPECT_EQ(QImage(out).size(), QSize(600, 400));
  // The bad values are a zero focal length, a fractional one, a distance of 120, a size without a
  // height, and clouds above the eye. The message must name the option or, for the clouds, the
  // cloud height.
  struct Case {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"--focal", "0"}, "--focal"},
      {{"--focal", "35.5"}, "--focal"},
      {{"--distance", "120"}, "--distance"},
      {{"--size", "600"}, "--size"},
      {{"--cloud", "800"}, "雲海高度"},  // the clouds above the eye
  };
  for (const Case& c : cases) {
    r = Tnb(QStringList{"render", "zoomup"} + Where() + QStringList{"--azimuth", "180", "--out", out} + c.args);
    EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
  }
}

TEST_F(RenderCommands, AnObserverTileThatIsNotAWholeTileIsCalledDamaged) {
  test::DataFolder damaged;
  // MeshCodeOf takes longitude first. It gets the data-datum position, since that decides which
  // tile file the command will look for, even though the command itself is given the map-datum
  // one.
  const QString tile = damaged.paths().tileFolder + MeshCodeOf(static_cast<float>(kLon), static_cast<float>(kLat)).second + ".bh2";
  const auto run = [&] {
    // No --elev here: the command then has to take the ground height from the tile, which is what
    // this test needs it to attempt.
    return test::RunTnb(QStringList{"--data", damaged.root(), "visible", "--lat", QString::number(wgs.lat, 'f', 7), "--lon",
                                    QString::number(wgs.lon, 'f', 7)});
  };
  test::TnbRun r = run();
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("no elevation tile at this position")) << r.err.toStdString();
  // A FIFO in the tile's place used to hang the command; a text file is too short to be a tile.
  ASSERT_EQ(::mkfifo(QFile::encodeName(tile).constData(), 0600), 0);
  r = run();
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("elevation tile at this position is damaged")) << r.err.toStdString();
  // The FIFO has to go before the text file is opened under the same name; otherwise this test
  // would itself block while opening it for writing.
  QFile::remove(tile);
  QFile text(tile);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a tile\r\n");
  text.close();
  r = run();
  EXPECT_TRUE(r.err.contains("damaged")) << r.err.toStdString();
}

TEST_F(RenderCommands, VisibleListsTheSummitWithItsDirection) {
  const test::TnbRun r = Tnb(QStringList{"visible", "--json"} + Where());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject top = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(top["eye_elevation"].toDouble(), 15);
  const QJsonArray list = top["visible"].toArray();
  ASSERT_EQ(list.size(), 1);
  const QJsonObject s = list[0].toObject();
  EXPECT_EQ(s["name"].toString(), QString("前山"));
  EXPECT_EQ(s["kind"].toInt(), 1);
  // The map-datum observer and the data-datum summit have to be brought into one datum first;
  // without that, the direction and the distance at only 3 km would miss these tolerances.
  EXPECT_NEAR(s["azimuth"].toDouble(), 180, 0.1);
  EXPECT_NEAR(s["distance_km"].toDouble(), 3, 0.05);
  EXPECT_GT(s["elevation_angle"].toDouble(), 5);
  // 180° at 25 pixels per degree, the same scale as the full panorama picture.
  EXPECT_NEAR(s["x"].toInt(), 4500, 3);
}

}  // namespace
}  // namespace tnb

namespace tnb {
namespace {

TEST_F(RenderCommands, BirdseyeListsTheVisibleNamesWithTheirPixels) {
  const QString out = folder->root() + "birdseye.jpg";
  // No ground height is given, so it is left to the data folder, and no --azimuth either.
  const QStringList at = {"--lat", QString::number(wgs.lat, 'f', 7), "--lon", QString::number(wgs.lon, 'f', 7)};
  test::TnbRun r = Tnb(QStringList{"render", "birdseye"} + at +
                       QStringList{"--angle", "10", "--range", "wide", "--size", "640x480", "--json", "--out", out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject o = r.json();
  EXPECT_EQ(o["size"].toObject()["width"].toInt(), 640);
  EXPECT_EQ(o["size"].toObject()["height"].toInt(), 480);
  const QJsonArray visible = o["visible"].toArray();
  ASSERT_EQ(visible.size(), 1) << r.out.toStdString();
  const QJsonObject summit = visible[0].toObject();
  EXPECT_EQ(summit["name"].toString(), QString("前山"));
  // Straight ahead of the eye, below the centre in the middle of the picture.
  EXPECT_NEAR(summit["x"].toInt(), 320, 5);
  EXPECT_GT(summit["y"].toInt(), 240);
  EXPECT_LT(summit["y"].toInt(), 480);
  EXPECT_EQ(QImage(out).size(), QSize(640, 480));

  // One bad value at a time: an angle and a range name that are not offered, a size without a
  // height, and 360, which lies just past the last accepted azimuth.
  for (const QStringList& bad : {QStringList{"--angle", "35"}, QStringList{"--range", "far"},
                                 QStringList{"--size", "640"}, QStringList{"--azimuth", "360"}}) {
    r = Tnb(QStringList{"render", "birdseye"} + at + bad + QStringList{"--out", out});
    EXPECT_NE(r.exitCode, 0) << bad.join(' ').toStdString();
    EXPECT_FALSE(r.err.isEmpty());
  }
}

}  // namespace
}  // namespace tnb
