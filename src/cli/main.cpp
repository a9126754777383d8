// tnb: headless access to Tenbora's engines (rendering, queries); "tnb data …" runs tnb-data.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/CommandLine.h"

namespace {

// The data commands live in tnb-data beside tnb, so that only they load GDAL; it gets the same
// command line and answers as tnb would.
int RunDataProgram(char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string program = (error ? std::filesystem::path(argv[0]) : self).parent_path() / "tnb-data";
  std::fflush(nullptr);
  ::execv(program.c_str(), argv);
  std::fprintf(stderr, "tnb: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto commands = tnb::cli::AllCommands([argv](const QStringList&) { return RunDataProgram(argv); });
  return tnb::cli::RunCommandLine(argc, argv, commands);
}
