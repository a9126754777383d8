/*
 * Settles which data folder a command works on: the one named by --data, or else one found by
 * searching from the program's folder. A named folder that does not exist is an error and does not
 * fall back to the search.
 */
#include "cli/DataFolderOption.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tnb::cli {

// Needs the application object to exist, as applicationDirPath depends on it; RunCommandLine
// creates it before running a command.
AppPaths ResolveDataPaths(const CliArgs& args) {
  const QString programFolder = QCoreApplication::applicationDirPath() + "/";
  if (auto given = args.text("data")) {
    if (!QFileInfo(*given).isDir()) throw CliError(("no data folder at " + *given).toStdString());
    return AppPaths::ForDataFolder(*given, programFolder);
  }
  auto found = FindDataFolder(programFolder);
  if (!found)
    throw CliError(("no data folder (TNB_DATA) found at " + DataFolderCandidates(programFolder).join(" or ") +
                    "; give --data DIR")
                       .toStdString());
  return AppPaths::ForDataFolder(*found, programFolder);
}

}  // namespace tnb::cli
