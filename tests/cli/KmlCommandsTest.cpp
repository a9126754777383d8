// tnb kml and the landmark option of the panorama commands, on a small synthetic data folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>

#include "support/RunTnb.h"
#include "geo/GeoPos.h"
#include "support/DataFolder.h"

namespace tnb {
namespace {

// Builds a flat synthetic data folder with two summits around one position, runs tnb on it and
// checks the KML file or the panorama text it produces. The constants give the viewpoint on the
// data datum, in which the folder is built. SetUp converts it once to the map datum, and At turns
// that into the options passed to tnb, so positions on the command line are on the map datum.
constexpr double kLat = 35.0 + 2.5 / 60, kLon = 138.75 + 0.0625;  // Tokyo datum

class KmlCli : public ::testing::Test {
 protected:
  void SetUp() override {
    TNB_SKIP_WITHOUT_TNB();
    // The box reaches past the 5′ × 7.5′ mesh cell centred on the viewpoint on all four sides.
    folder.WriteTiles(kLat - 0.05, kLon - 0.08, kLat + 0.05, kLon + 0.08, [](double, double) { return test::Terrain{5, 0}; });
    const GeoPos near = test::Offset(kLat, kLon, 3, 0);
    folder.AddSummit("R&D山", "アールアンドディー", 800, near.lat, near.lon, 1);
    const GeoPos far = test::Offset(kLat, kLon, 9.5, 0);
    folder.AddSummit("遠山", "トオヤマ", 900, far.lat, far.lon, 2);
    wgs = ShiftToMapDatum(kLat, kLon).pos;
  }
  static QString Tnb() { return test::TnbPath(); }
  int Run(const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start(Tnb(), QStringList{"--data", folder.root()} + args);
    // Returns -1 on a time-out or a failed start, which also satisfies the tests that expect a
    // non-zero code.
    if (!p.waitForFinished(120000)) return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
  }
  QStringList At() const { return {"--lat", QString::number(wgs.lat, 'f', 7), "--lon", QString::number(wgs.lon, 'f', 7)}; }

  test::DataFolder folder;
  GeoPos wgs;
};

TEST_F(KmlCli, FullFileWithTheNamesAroundAndTheLandmark) {
  const QString out = folder.root() + "place.kml";
  // The landmark lies farther off than the summit 遠山, which is left out of the file, yet it must
  // appear.
  const GeoPos lm = ShiftToMapDatum(test::Offset(kLat, kLon, 15, 0).lat, kLon).pos;
  QString text;
  ASSERT_EQ(Run(QStringList{"kml"} + At() +
                    QStringList{"--view", "90", "--landmark", QString("%1,%2,300").arg(lm.lat, 0, 'f', 6).arg(lm.lon, 0, 'f', 6),
                                "--out", out},
                &text),
            0)
      << text.toStdString();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The file starts with the UTF-8 byte order mark, and its lines end in CR LF.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.contains("  <heading>90</heading>\r\n"));
  QXmlStreamReader xml(bytes);
  QStringList names;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("name"))
      names << xml.readElementText();
  // atEnd is also true after a parse error, so the loop may have stopped early; this check tells
  // the two apart.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(names.contains("R"));  // a summit's name ends at its "&"
  EXPECT_FALSE(names.contains(QStringLiteral("遠山")));
  EXPECT_TRUE(names.contains(QStringLiteral("ランドマーク")));
  EXPECT_NE(Run(QStringList{"kml"} + At() + QStringList{"--out", folder.root() + "x.txt"}), 0);
}

TEST_F(KmlCli, LandmarkAppearsInThePanorama) {
  const GeoPos lm = ShiftToMapDatum(test::Offset(kLat, kLon, 0, 5).lat, test::Offset(kLat, kLon, 0, 5).lon).pos;
  QString text;
  ASSERT_EQ(Run(QStringList{"visible"} + At() +
                    QStringList{"--elev", "5", "--landmark", QString("%1,%2,500").arg(lm.lat, 0, 'f', 6).arg(lm.lon, 0, 'f', 6)},
                &text),
            0)
      << text.toStdString();
  // The height given is above the ground: 5 m of terrain plus 500 gives 505.
  EXPECT_TRUE(text.contains("LANDMARK\tランドマーク\t500\t505")) << text.toStdString();
  // The landmark here lacks its third part, the height.
  EXPECT_NE(Run(QStringList{"visible"} + At() + QStringList{"--elev", "5", "--landmark", "35,139"}, &text), 0);
  EXPECT_TRUE(text.contains("--landmark must be LAT,LON,HEIGHT"));
}

}  // namespace
}  // namespace tnb
