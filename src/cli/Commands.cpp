#include "cli/Commands.h"

namespace tnb::cli {

// Each command lives in its own Cmd*.cpp file; add it here.

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
  };
  return commands;
}

}  // namespace tnb::cli
