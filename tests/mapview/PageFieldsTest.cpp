// The meaning of the map page's hidden fields, the text helpers and the distance readout.
#include <gtest/gtest.h>

#include "mapview/PageFields.h"
#include "mapview/PageText.h"

namespace tnb {
namespace {

TEST(PageFields, ClickFillsTextsOnceAndFoldsLongitudeEastOfTheAntimeridian) {
  MapState map;
  uint8_t zoom = 12;
  // In order: clicked latitude and longitude, zoom, centre latitude and longitude, photo number.
  PageFieldValues f{"35.36123456789", "190.5", "", "35.36123456789", "190.5", ""};
  PageFieldOutcome o = InterpretPageFields(f, map, zoom);
  ASSERT_TRUE(o.clicked);
  EXPECT_EQ(o.latitudeText, "35.36123");
  // 190.5 lies past 180, so a full turn comes off: 190.5 - 360 = -169.5. The text is made from the
  // folded value.
  EXPECT_DOUBLE_EQ(o.lon, -169.5);
  EXPECT_EQ(o.longitudeText, "-169.5");
  // The page's full text is remembered, not the shortened 35.36123, so the next call can match it
  // against the field and see a repeated click.
  EXPECT_EQ(map.lastClickLatText, "35.36123456789");
  EXPECT_FALSE(o.zoomChanged);

  // The same latitude again (a second click on the same parallel) is not handled.
  f.lng = "139.1";
  o = InterpretPageFields(f, map, zoom);
  EXPECT_FALSE(o.clicked);
  // The centre still follows the page on every notification.
  EXPECT_DOUBLE_EQ(map.centreLon, 190.5);
}

TEST(PageFields, DragAndZoomUpdateOnlyCentreAndZoom) {
  MapState map;
  // The page still holds its last click, so the remembered text must equal it; otherwise this call
  // would count as a new click.
  map.lastClickLatText = "35.1";
  uint8_t zoom = 12;
  PageFieldOutcome o = InterpretPageFields({"35.1", "139.1", "", "35.2", "139.3", ""}, map, zoom);
  EXPECT_FALSE(o.clicked);
  EXPECT_TRUE(o.centreChanged);
  EXPECT_FALSE(o.zoomChanged);
  EXPECT_DOUBLE_EQ(map.centreLat, 35.2);
  EXPECT_DOUBLE_EQ(map.centreLon, 139.3);
  o = InterpretPageFields({"35.1", "139.1", "14", "35.2", "139.3", ""}, map, zoom);
  EXPECT_TRUE(o.zoomChanged);
  EXPECT_FALSE(o.centreChanged);
  EXPECT_EQ(zoom, 14);
  o = InterpretPageFields({"35.1", "139.1", "14", "35.2", "139.3", ""}, map, zoom);
  EXPECT_FALSE(o.zoomChanged);
}

TEST(PageFields, PhotoNumberHandledOnceUntilAnotherArrives) {
  MapState map;
  uint8_t zoom = 12;
  EXPECT_TRUE(InterpretPageFields({"", "", "", "", "", "3"}, map, zoom).photoClicked);
  EXPECT_FALSE(InterpretPageFields({"", "", "", "", "", "3"}, map, zoom).photoClicked);
  const PageFieldOutcome o = InterpretPageFields({"", "", "", "", "", "4"}, map, zoom);
  EXPECT_TRUE(o.photoClicked);
  EXPECT_EQ(o.photoNumber, 4);
}

TEST(PageFields, NonNumericFieldsAreIgnored) {
  MapState map;
  uint8_t zoom = 12;
  // One unreadable half drops the whole click: 139 would do as a longitude, but abc is no
  // latitude.
  const PageFieldOutcome o = InterpretPageFields({"abc", "139", "x", "y", "z", "w"}, map, zoom);
  EXPECT_FALSE(o.clicked);
  EXPECT_FALSE(o.photoClicked);
  EXPECT_EQ(zoom, 12);
  EXPECT_TRUE(map.lastClickLatText.isEmpty());
}

TEST(PageFields, DistanceReadoutFormats) {
  // dx and dy are screen pixels from the centre with y growing downwards, so -300 is north. At
  // zoom 15 and latitude 35 a pixel covers about 3.91 m: 20 pixels give 78 m and 300 give 1.17 Km.
  struct Case {
    double dx, dy;
    int zoom;
    const char* text;
  } cases[] = {
      {20, 0, 15, "中心からの距離と方位： 78 m  ,  90 °"},
      {0, -300, 15, "中心からの距離と方位： 1.17 Km  ,  0 °"},
      {0, 100, 9, "中心からの距離と方位： 25.05 Km  ,  180 °"},
      {-400, 0, 8, "中心からの距離と方位： 200 Km  ,  270 °"},
  };
  for (const Case& c : cases) EXPECT_EQ(DistanceReadoutText(c.dx, c.dy, c.zoom, 35.0).toStdString(), c.text);
}

TEST(PageFields, ClassSuffix) {
  EXPECT_EQ(SummitClassSuffix(1), "  《 100名山 》");
  EXPECT_EQ(SummitClassSuffix(3), "  《 300名山 》");
  EXPECT_EQ(SummitClassSuffix(4), "");
}

TEST(PageText, SlashPathUrlTextAndDateTimes) {
  EXPECT_EQ(ToSlashPath("C:\\a\\b c\\d.jpg"), "C:/a/b c/d.jpg");
  // A # or ? would end the path of a URL and a % starts an escape, so these are encoded while the
  // slashes stay.
  EXPECT_EQ(PathAsUrlText("/p/a#1?.jpg%"), "/p/a%231%3F.jpg%25");
  EXPECT_EQ(FormatPageDateTime(45415.0), "2024/05/03");
  EXPECT_EQ(FormatPageDateTime(45415.0 + (9 * 3600 + 2 * 60 + 30) / 86400.0), "2024/05/03 9:02:30");
  EXPECT_TRUE(IsPlainNumber("-35.5"));
  EXPECT_FALSE(IsPlainNumber("1);alert(1"));
  EXPECT_FALSE(IsPlainNumber("1e5"));
}

}  // namespace
}  // namespace tnb
