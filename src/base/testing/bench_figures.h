#pragma once
// For benches: the timings and figures every bench program prints, one line
// per figure as "name: median unit (min–max, N runs)".

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace marrowlace::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Prints the figure's line and answers its median.
inline double report(const std::string& name, std::vector<double> values, const char* unit = "ms") {
  std::ranges::sort(values);
  const double median = values[values.size() / 2];
  std::printf("%s: %.2f %s (%.2f–%.2f, %zu runs)\n", name.c_str(), median, unit, values.front(), values.back(),
              values.size());
  return median;
}

// Times `work` once unmeasured (warming caches) and then `runs` times, in ms.
inline std::vector<double> timed(int runs, const std::function<void()>& work) {
  work();
  std::vector<double> spans;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    work();
    spans.push_back(ms_since(start));
  }
  return spans;
}

// The runs a bench makes: the environment variable `name` when set (at
// least 1), else `fallback`.
inline int runs_from_env(const char* name, int fallback) {
  const char* asked = std::getenv(name);
  return asked != nullptr ? std::max(1, std::atoi(asked)) : fallback;
}

// A value in kB from /proc/self/status ("VmRSS", "VmHWM"); 0 when absent.
inline long status_kb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  }
  return 0;
}

// One run of work done in a child process of its own, so that the peak
// memory read is the work's alone.
struct ChildRun {
  double ms = 0;
  double growth_mib = 0;  // the child's peak above what it held at the start
};

// Runs `work` in a forked child, timing it and reading its peak memory, then
// `check` over its answer (outside the timing). A child whose check fails or
// that sends nothing throws `failed`.
template <typename Work, typename Check>
ChildRun run_in_child(const Work& work, const Check& check, const char* failed) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const long before = status_kb("VmRSS");
    const auto start = Clock::now();
    const auto answer = work();
    ChildRun run{.ms = ms_since(start), .growth_mib = static_cast<double>(status_kb("VmHWM") - before) / 1024.0};
    if (!check(answer)) run.ms = -1;
    (void)!write(pipe_fds[1], &run, sizeof run);
    _exit(0);
  }
  close(pipe_fds[1]);
  ChildRun run;
  const bool got = read(pipe_fds[0], &run, sizeof run) == sizeof run;
  close(pipe_fds[0]);
  waitpid(child, nullptr, 0);
  if (!got || run.ms < 0) throw std::runtime_error(failed);
  return run;
}

}  // namespace marrowlace::bench
