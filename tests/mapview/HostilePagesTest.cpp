// The map pages written with hostile summit names, photo file names and service addresses: each
// page's script passes node's syntax check, has the one block end it should, and, run against a
// stand-in for Leaflet, hands every name back whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "geo/TextEscaping.h"
#include "mapview/MainMapPage.h"
#include "mapview/SmallMapPage.h"
#include "support/HostileText.h"

namespace tnb {
namespace {

// Records the marker titles, popups and attributions a page's init() hands to Leaflet.
const char* const kLeafletStandIn = R"(
const seen = {titles: [], popups: [], attributions: []};
const anything = new Proxy(function () {}, {get: () => anything, apply: () => anything});
const fakeMarker = new Proxy({}, {get: (t, p) => p === 'bindPopup' ? (h) => { seen.popups.push(h); return fakeMarker; } : () => fakeMarker});
const L = new Proxy({}, {get: (t, p) => {
  if (p === 'marker') return (at, o) => { if (o && o.title !== undefined) seen.titles.push(o.title); return fakeMarker; };
  if (p === 'tileLayer') return (url, o) => { seen.attributions.push(String(o.attribution)); return anything; };
  return anything;
}});
const document = {getElementById: () => ({value: ''})};
)";

// The inline script of a page (the lines between "<script>" and its end).
QString InlineScript(const QStringList& page) {
  const qsizetype start = page.indexOf(QStringLiteral("<script>"));
  if (start < 0) return {};
  QStringList script;
  for (qsizetype i = start + 1; i < page.size() && !page[i].trimmed().startsWith(QLatin1String("</script>")); ++i)
    script << page[i];
  return script.join(QLatin1Char('\n'));
}

// Runs the page's script against the stand-in; what Leaflet was given, as JSON.
QJsonObject RunPage(const QStringList& page) {
  const QString whole = page.join(QLatin1Char('\n'));
  // Only the page's own script tags: none of the names opened or closed one.
  EXPECT_EQ(whole.count(QLatin1String("</script")), 2);
  EXPECT_EQ(whole.count(QLatin1String("<script")), 2);
  EXPECT_EQ(whole.count(QLatin1String("<!--")), 0);
  const QByteArray script = InlineScript(page).toUtf8();
  int status = 0;
  QByteArray out = test::RunNode(script, QStringLiteral("--check"), &status);
  EXPECT_EQ(status, 0) << out.toStdString();
  out = test::RunNode(kLeafletStandIn + script + "\ninit();\nprocess.stdout.write(JSON.stringify(seen));\n", QString(), &status);
  EXPECT_EQ(status, 0) << out.left(2000).toStdString();
  return QJsonDocument::fromJson(out).object();
}

QStringList Texts(const QJsonValue& array) {
  QStringList texts;
  for (const QJsonValue& v : array.toArray()) texts << v.toString();
  return texts;
}

ServiceSettings HostileServices() {
  ServiceSettings s = ServiceSettings::Defaults();
  s.gsiTerms = QStringLiteral("http://127.0.0.1:9/terms?a=1&b='x'\"><script>alert(1)</script>");
  s.osmLicence = QStringLiteral("http://127.0.0.1:9/c\\'\"</script>");
  s.gsiStd = QStringLiteral("http://127.0.0.1:9/std/{z}/{x}/{y}.png?'\");alert(1);//");
  s.leafletJs = QStringLiteral("leaflet/\"><script>alert(1)</script>.js");
  return s;
}

// The attribution links hold the addresses whole (the terms link is shown with the hill shading,
// which only the main page offers).
void ExpectServicesWhole(const QJsonObject& seen, const ServiceSettings& s, bool withTermsLink) {
  const QString attributions = Texts(seen.value("attributions")).join('\n');
  if (withTermsLink) {
    EXPECT_TRUE(attributions.contains("href='" + HtmlText(s.gsiTerms) + "'")) << attributions.toStdString();
  }
  EXPECT_TRUE(attributions.contains("href='" + HtmlText(s.osmLicence) + "'")) << attributions.toStdString();
}

class HostilePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveNode()) GTEST_SKIP() << "node is not installed";
    paths_ = AppPaths::ForDataFolder(dir_.path() + "/", dir_.path() + "/");
    QDir().mkpath(paths_.summitFolder);
    QDir().mkpath(paths_.workFolder);
  }
  QTemporaryDir dir_;
  AppPaths paths_;
};

TEST_F(HostilePagesTest, MainMapPageKeepsSummitNamesPhotoFileNamesAndAddressesInert) {
  // Summit names as a name list can hold them (one line, no commas or control characters).
  QStringList summitNames;
  QByteArray list;
  for (const QString& name : test::HostileNames()) {
    bool control = false;
    for (const QChar c : name) control = control || c.unicode() < 0x20 || c.unicode() == 0x7F;
    if (control || name.contains(QLatin1Char(','))) continue;
    summitNames << name;
    list += (name + QStringLiteral(",1234,35.5,138.5,1\r\n")).toUtf8();
  }
  QFile f(paths_.famousSummits);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(list);
  f.close();
  // Photo file names hold anything but "/" and NUL.
  MapPageContent content;
  content.photoFolder = QStringLiteral("/photos/it's <b>&\"\\/");
  for (const QString& name : test::HostileNames())
    if (!name.contains(QLatin1Char('/')) && !name.contains(QChar(0))) content.folderPhotos << name;
  content.exifReader = [](const QString&) { return PhotoExifTexts{"35.51234", "138.61234", "2024:05:03 <b>'\""}; };
  AppState state;
  state.mapLat = 35.5;
  state.mapLon = 138.5;
  state.mapZoom = 12;
  MapState map;
  map.summitMarkersOn = true;
  const ServiceSettings services = HostileServices();
  const MainMapPageResult page = ComposeMainMapPage(state, paths_, services, content, map);
  ASSERT_TRUE(page.ok) << page.error.toStdString();
  const QJsonObject seen = RunPage(page.lines);

  QStringList expectedTitles;
  for (const QString& name : summitNames) expectedTitles << name + QStringLiteral("  (1234 m)");
  EXPECT_EQ(Texts(seen.value("titles")), expectedTitles);
  const QStringList popups = Texts(seen.value("popups"));
  ASSERT_EQ(popups.size(), content.folderPhotos.size());
  for (qsizetype i = 0; i < popups.size(); ++i) {
    EXPECT_TRUE(popups[i].contains("<br>" + HtmlText(content.folderPhotos[i]) + " <br>")) << i;
    EXPECT_TRUE(popups[i].contains(HtmlText("2024:05:03 <b>'\""))) << i;
    EXPECT_EQ(popups[i].count('<'), 4) << "three line breaks and the picture, nothing else: " << popups[i].left(300).toStdString();
  }
  ExpectServicesWhole(seen, services, true);
  const QString head = page.lines.join('\n');
  EXPECT_TRUE(head.contains("<script src=\"" + HtmlText(services.leafletJs) + "\"></script>"));
}

TEST_F(HostilePagesTest, SmallMapPageKeepsAddressesInert) {
  const ServiceSettings services = HostileServices();
  for (int mode : {1, 2, 3}) {
    SmallMapRequest request;
    request.mode = mode;
    request.p1Lat = 35.5f;
    request.p1Lon = 138.5f;
    request.p2Lat = 35.6f;
    request.p2Lon = 138.6f;
    request.obsDataLat = 35.5f;
    request.obsDataLon = 138.5f;
    ExpectServicesWhole(RunPage(ComposeSmallMapPage(request, services)), services, false);
  }
}

}  // namespace
}  // namespace tnb
