#pragma once
// The command line shared by tnb and tnb-data: an optional leading "--data DIR", the longest
// matching command name, per-command help, and one line with exit status 2 for bad arguments.
#include <vector>

#include "cli/Commands.h"

namespace tnb::cli {

int RunCommandLine(int argc, char** argv, const std::vector<Command>& commands);

}  // namespace tnb::cli
