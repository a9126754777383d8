/*
 * Turns a data folder and a program folder into the full set of file paths, and searches for the
 * data folder itself. FindDataFolder walks the list from DataFolderCandidates, and its result can
 * go straight into ForDataFolder, since both use the same trailing slash. Only the search touches
 * the disk; building the paths is plain string joining and does not check that a file exists.
 */
#include "core/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace tnb {

namespace {
// An empty folder stays empty, so that joining gives a relative path such as "TNB_DATA/" instead
// of one at the file-system root.
QString WithSlash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}
}  // namespace

AppPaths AppPaths::ForDataFolder(const QString& dataFolder, const QString& programFolder) {
  AppPaths p;
  p.programFolder = WithSlash(programFolder);
  p.dataFolder = WithSlash(dataFolder);
  p.tileFolder = p.dataFolder + "01/";
  p.summitFolder = p.dataFolder + "03/";
  p.declinationTable = p.summitFolder + "1307.03";
  p.placeIndex = p.summitFolder + "150.03";
  p.famousSummits = p.summitFolder + "1230.03";
  p.nationalSummits = p.summitFolder + "1308.033";
  p.municipalities = p.summitFolder + "11.03";
  p.placeFolder = p.dataFolder + "50/";
  p.workFolder = p.dataFolder + "10/";
  p.startPosition = p.workFolder + "1.03";
  p.demCache = p.workFolder + "dem10b.txt";
  p.linkList = p.workFolder + "linklist.csv";
  p.tempPicture = p.workFolder + "temp.jpg";
  p.skyPicture = p.workFolder + "11.10";
  p.lensPicture = p.workFolder + "12.10";
  p.moonPicture = p.workFolder + "13.10";
  p.kmlFile = p.workFolder + "gefile.kml";
  p.kmlTemplate = p.workFolder + "ansi.t";
  p.mapPage = p.workFolder + "gmapfile1.html";
  p.routeMapPage = p.workFolder + "smap.html";
  p.smallMapPage = p.workFolder + "ssmap.html";
  p.servicesIni = p.workFolder + "services.ini";
  p.toolsFolder = p.dataFolder + "20/";
  p.routePlanner = p.toolsFolder + "tbr_map";
  p.helpFolder = p.dataFolder + "help/";
  p.helpPage = p.helpFolder + "tnb_help.html";
  p.userDataFolder = p.programFolder + QString::fromUtf8("マイデータ") + "/";
  return p;
}

QStringList DataFolderCandidates(const QString& programFolderIn) {
  const QString programFolder = WithSlash(programFolderIn);
  QStringList candidates{programFolder + "TNB_DATA/"};
  // The path cut after the last folder named exactly "Tenbora" (a folder whose name merely begins
  // with it, such as a checkout "Tenbora-src", does not count).
  const QStringList parts = programFolder.split(QLatin1Char('/'));
  // The search runs from the end, so the innermost match wins: "/opt/Tenbora/bin/" splits into "",
  // opt, Tenbora, bin, "", stops at index 2 and yields "/opt/Tenbora/TNB_DATA/".
  for (qsizetype i = parts.size() - 1; i >= 0; --i) {
    if (parts[i] != QLatin1String("Tenbora")) continue;
    const QString product = parts.mid(0, i + 1).join(QLatin1Char('/')) + QLatin1Char('/');
    // A program directly in that folder gives the same path twice, so the second is left out.
    if (product + "TNB_DATA/" != candidates.front()) candidates << product + "TNB_DATA/";
    break;
  }
  return candidates;
}

std::optional<QString> FindDataFolder(const QString& programFolder) {
  for (const QString& candidate : DataFolderCandidates(programFolder))
    if (QFileInfo(candidate).isDir()) return candidate;
  return std::nullopt;
}

}  // namespace tnb
