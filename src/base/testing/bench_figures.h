#pragma once
// For benches: the timings and figures every bench program prints, one line
// per figure as "name: median unit (min–max, N runs)".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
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

// A value in kB from /proc/self/status ("VmRSS", "VmHWM"); 0 when absent.
inline long status_kb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  }
  return 0;
}

}  // namespace marrowlace::bench
