// Runs a command several times as a whole process and prints the median (and range) of its
// wall time, CPU time (user + system) and peak resident memory, from the kernel's accounting of
// the finished child. Usage: tnb_process_bench RUNS LABEL COMMAND [ARG …]
// One warm-up run comes first and is not counted; the command's output is discarded.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Run {
  double wall = 0, cpu = 0, peakMb = 0;
  int status = 0;
};

Run RunOnce(char** command) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execvp(command[0], command);
    _exit(127);
  }
  Run r;
  rusage u{};
  wait4(pid, &r.status, 0, &u);
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  r.cpu = seconds(u.ru_utime) + seconds(u.ru_stime);
  r.peakMb = u.ru_maxrss / 1024.0;  // kilobytes on Linux
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tnb_process_bench RUNS LABEL COMMAND [ARG ...]\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* label = argv[2];
  char** command = argv + 3;
  RunOnce(command);  // warm-up: file cache
  std::vector<double> wall, cpu, peak;
  int failures = 0;
  for (int i = 0; i < runs; ++i) {
    const Run r = RunOnce(command);
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) ++failures;
    wall.push_back(r.wall);
    cpu.push_back(r.cpu);
    peak.push_back(r.peakMb);
  }
  auto range = [](const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return std::make_pair(*lo, *hi);
  };
  const auto [wLo, wHi] = range(wall);
  const auto [cLo, cHi] = range(cpu);
  std::printf("%-34s wall %.3f s (%.3f–%.3f)  cpu %.3f s (%.3f–%.3f)  peak %.1f MB  [median of %d%s]\n", label,
              Median(wall), wLo, wHi, Median(cpu), cLo, cHi, Median(peak), runs,
              failures ? ", SOME RUNS FAILED" : "");
  return failures ? 1 : 0;
}
