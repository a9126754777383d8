#pragma once
// The data folder of a tnb command: "--data DIR", else found beside the program like Tenbora's.
#include "cli/CliArgs.h"
#include "core/AppPaths.h"

namespace tnb::cli {

// Throws CliError when no data folder exists.
AppPaths ResolveDataPaths(const CliArgs& args);

}  // namespace tnb::cli
