// tnb-data: the data-folder builder and the importers, started by "tnb data …".
#include "cli/CommandLine.h"

int main(int argc, char** argv) { return tnb::cli::RunCommandLine(argc, argv, tnb::cli::DataCommands()); }
