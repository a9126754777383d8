#pragma once
// The data-folder paths, resolved once at start-up and read-only afterwards.
// Folder paths end with "/".
#include <QString>
#include <QStringList>
#include <optional>

namespace tnb {

struct AppPaths {
  QString programFolder;   // folder of the program file
  QString dataFolder;      // TNB_DATA/
  QString tileFolder;      // 01/   .bh2 elevation tiles
  QString summitFolder;    // 03/   .033 summit files, 03.03
  QString declinationTable;// 03/1307.03
  QString placeIndex;      // 03/150.03
  QString famousSummits;   // 03/1230.03
  QString nationalSummits; // 03/1308.033
  QString municipalities;  // 03/11.03
  QString placeFolder;     // 50/   .50 place-name files
  QString workFolder;      // 10/
  QString startPosition;   // 10/1.03
  QString demCache;        // 10/dem10b.txt
  QString linkList;        // 10/linklist.csv
  QString tempPicture;     // 10/temp.jpg
  QString skyPicture;      // 10/11.10
  QString lensPicture;     // 10/12.10
  QString moonPicture;     // 10/13.10
  QString kmlFile;         // 10/gefile.kml
  QString kmlTemplate;     // 10/ansi.t
  QString mapPage;         // 10/gmapfile1.html
  QString routeMapPage;    // 10/smap.html
  QString smallMapPage;    // 10/ssmap.html
  QString servicesIni;     // 10/services.ini
  QString toolsFolder;     // 20/
  QString routePlanner;    // 20/tbr_map
  QString helpFolder;      // help/
  QString helpPage;        // help/tnb_help.html
  QString userDataFolder;  // <program folder>/マイデータ/

  // All paths from a data folder (plain concatenation, no normalisation).
  static AppPaths ForDataFolder(const QString& dataFolder, const QString& programFolder = QString());
};

// The folders where the data folder may be, in the order they are tried: "TNB_DATA" beside the
// program, then "TNB_DATA" in the product folder, the program's path cut after its last folder
// named exactly "Tenbora" (a program in …/Tenbora/bin/ uses …/Tenbora/TNB_DATA/).
QStringList DataFolderCandidates(const QString& programFolder);

// The first of the candidates that exists (ending with "/"); empty when none does.
std::optional<QString> FindDataFolder(const QString& programFolder);

}  // namespace tnb
