// Prints how long the sun and moon searches take: the moon alignment search (601 days, goal
// 0.3 s), the sun alignment search (377 days, goal 0.2 s) and the yearly calendar data (goal 1 s),
// the best of five runs each, and the cost of one sun and one moon position. Each figure is given
// as wall-clock time and as the processor time of this thread (the shared machine's load shows
// in the first, not in the second).
// Usage: tnb_astro_bench
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

#include "astro/Alignment.h"
#include "astro/CalendarData.h"
#include "astro/DayCount.h"

namespace {

struct Seconds {
  double wall = 1e9, cpu = 1e9;
};

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

Seconds Best(const std::function<void()>& run, int times = 5) {
  Seconds best;
  for (int i = 0; i < times; ++i) {
    QElapsedTimer t;
    t.start();
    const double cpu0 = ThreadCpuSeconds();
    run();
    best.cpu = std::min(best.cpu, ThreadCpuSeconds() - cpu0);
    best.wall = std::min(best.wall, static_cast<double>(t.nsecsElapsed()) / 1e9);
  }
  return best;
}

}  // namespace

int main() {
  using namespace tnb;
  Ephemeris e;
  e.SetObserver(35.3606f, 138.7274f, 3776);  // a high summit: long dip, the same work as anywhere
  const double from = DayCountOf(2025, 1, 1);
  size_t count = 0;

  const Seconds moon = Best([&] { count = FindMoonAlignment(e, {240, 1}, from).matches.size(); });
  std::printf("moon alignment search, %d days: %.3f s wall, %.3f s cpu (goal 0.3 s), %zu matches\n",
              kMoonAlignment.days, moon.wall, moon.cpu, count);
  const Seconds sun = Best([&] { count = FindSunAlignment(e, {110, 1}, from).matches.size(); });
  std::printf("sun alignment search, %d days: %.3f s wall, %.3f s cpu (goal 0.2 s), %zu matches\n",
              kSunAlignment.days, sun.wall, sun.cpu, count);
  const Seconds calendar = Best([&] { count = ComputeCalendarDays(e, from).size(); });
  std::printf("yearly calendar data, %zu days: %.3f s wall, %.3f s cpu (goal 1 s)\n", count, calendar.wall,
              calendar.cpu);

  constexpr int kPositions = 100000;
  const Seconds sunPos = Best([&] {
    for (int i = 0; i < kPositions; ++i) {
      e.SetObservationTime(from + i / 1440.0);
      e.ComputeSun();
    }
  });
  const Seconds moonPos = Best([&] {
    for (int i = 0; i < kPositions; ++i) {
      e.SetObservationTime(from + i / 1440.0);
      e.ComputeMoon();
    }
  });
  std::printf("one sun position: %.2f us cpu, one moon position: %.2f us cpu\n", sunPos.cpu / kPositions * 1e6,
              moonPos.cpu / kPositions * 1e6);
  return 0;
}
