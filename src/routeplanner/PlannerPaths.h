#pragma once
// The folders of the route planner, derived from where its program file lies (TNB_DATA/20/).
#include <QString>

namespace tnb {

struct PlannerPaths {
  QString programFolder;   // TNB_DATA/20/
  QString dataFolder;      // TNB_DATA/
  QString baseFolder;      // the folder holding TNB_DATA
  QString tileFolder;      // TNB_DATA/01/
  QString workFolder;      // TNB_DATA/10/
  QString routeMapPage;    // TNB_DATA/10/smap.html
  QString demCache;        // TNB_DATA/20/dem10b.txt
  QString userDataFolder;  // マイデータ/ beside Tenbora's program file

  // programFolder: the folder of the route planner's program file.
  static PlannerPaths ForProgramFolder(const QString& programFolder);
};

}  // namespace tnb
