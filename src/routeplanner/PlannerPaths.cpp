#include "routeplanner/PlannerPaths.h"

#include <QFileInfo>

namespace tnb {

namespace {
QString WithSlash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}
// The folder above a folder path that ends with "/" (itself when it has none).
QString ParentFolder(const QString& folder) {
  const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'), folder.size() - 2);
  return cut < 0 ? folder : folder.left(cut + 1);
}
}  // namespace

PlannerPaths PlannerPaths::ForProgramFolder(const QString& programFolder) {
  PlannerPaths p;
  p.programFolder = WithSlash(programFolder);
  // The program lies in TNB_DATA/20/: the data folder is the one above it and the base folder
  // the one above that (a folder named "20" higher up the path does not count).
  p.dataFolder = ParentFolder(p.programFolder);
  p.baseFolder = ParentFolder(p.dataFolder);
  p.tileFolder = p.dataFolder + QStringLiteral("01/");
  p.workFolder = p.dataFolder + QStringLiteral("10/");
  p.routeMapPage = p.workFolder + QStringLiteral("smap.html");
  p.demCache = p.programFolder + QStringLiteral("dem10b.txt");
  // Tenbora keeps the user's files in マイデータ beside its own program file: in the base folder,
  // or in its bin/ folder where the programs are laid out that way.
  const QString tenboraFolder =
      QFileInfo(p.baseFolder + QStringLiteral("bin/tenbora")).isFile() ? p.baseFolder + QStringLiteral("bin/") : p.baseFolder;
  p.userDataFolder = tenboraFolder + QStringLiteral("マイデータ/");
  return p;
}

}  // namespace tnb
