#pragma once
// The files a plan is saved as: the table "高低図.csv" for spreadsheets (CP932, as Japanese
// spreadsheet programs expect) and the route page that any browser opens from the user folder.
#include <QString>
#include <QStringList>

#include "geo/DemStore.h"
#include "routeplanner/RouteModel.h"

namespace tnb {

inline constexpr const char* kRouteCsvName = "高低図.csv";
inline constexpr const char* kRoutePageName = "行程図.html";
inline constexpr const char* kRoutePictureName = "高低図.jpg";
inline constexpr const char* kNoRouteMessage = "データがありません";

// The CSV lines; title is the file name without its extension.
QStringList ComposeRouteCsv(const RouteState& route, const QString& title);
// Writes the CSV whole (CP932, CR LF). Returns an empty text on success, else the error.
QString WriteRouteCsv(const RouteState& route, const QString& path);

// A Leaflet address of the services as a page outside the work folder reaches it: an address
// relative to the work folder becomes a file URL of that copy; a web address stays as it is.
QString AddressFromAnywhere(const QString& address, const QString& workFolder);

// The marker title's distance: "2.345 Km" from 1 km, else whole metres ("0 m", "850 m").
QString RouteMarkerDistance(float cumulativeKm);

// The route page lines; services carry the Leaflet addresses as the page should use them.
QStringList ComposeRoutePage(const RouteState& route, const ServiceSettings& services);
// Writes the page whole (UTF-8, CR LF) with the Leaflet addresses made reachable from anywhere.
QString WriteRoutePage(const RouteState& route, const ServiceSettings& services, const QString& workFolder,
                       const QString& path);

}  // namespace tnb
