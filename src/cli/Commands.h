#pragma once
// The tnb subcommands. Each takes the words after its own name and returns the exit status;
// bad arguments throw CliError (exit status 2).
#include <QStringList>
#include <functional>
#include <vector>

namespace tnb::cli {

struct Command {
  const char* name;     // "mesh", "data build" (several words allowed)
  const char* summary;  // what it does, one line for "tnb --help"
  const char* options;  // every option it takes, for "tnb --help" and "tnb <command> --help"
  std::function<int(const QStringList& args)> run;
  bool drawsPictures = false;  // needs a GUI application (QPainter text on pictures)
};

// The data commands (the builder and the importers): their names, summaries and options.
// tnb lists them and hands them to tnb-data, the only program that links GDAL, which runs them.
std::vector<Command> DataCommandEntries();
// The data commands with the functions that run them (tnb-data only).
std::vector<Command> DataCommands();
// Every subcommand, in the order "tnb --help" lists them; the data commands run runData.
std::vector<Command> AllCommands(const std::function<int(const QStringList& args)>& runData);

}  // namespace tnb::cli
