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
};

// Every subcommand, in the order "tnb --help" lists them (defined in Commands.cpp).
const std::vector<Command>& AllCommands();

}  // namespace tnb::cli
