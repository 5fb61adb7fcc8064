// bench/font-service: a 16 MiB font file fetched from the stand-in maker
// service (started here, over HTTPS on the loopback) by `fonts_api_get` into
// its answer frame, in a child process per run so its peak memory growth can
// be read, against Debian's curl fetching the same file into memory and out
// to /dev/null, measured alike (its time and its peak memory, from the
// child's resource usage). Before any timing the frame's body must be the
// served bytes. Runs from FONT_BENCH_RUNS (default 5).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/testing/bench_figures.h"
#include "service/font_api.h"
#include "service/testing/maker_service.h"
#include "service/testing/store_tickets.h"

namespace {

using namespace marrowlace;
using marrowlace::bench::Clock;
using marrowlace::bench::ms_since;
using marrowlace::bench::report;

constexpr std::uint64_t kSize = 16ULL << 20;
constexpr const char* kPath = "/api/v1/fonts/google/roboto/latin-400-normal.ttf";

using Run = marrowlace::bench::ChildRun;  // for curl, growth_mib is its whole peak

// The frame's body: what follows the header length and the header.
std::string body_of(const std::vector<std::uint8_t>& frame) {
  if (frame.size() < 4) return {};
  std::uint32_t header = 0;
  std::memcpy(&header, frame.data(), 4);  // little-endian, as the machine
  if (frame.size() < 4 + std::size_t{header}) return {};
  return {frame.begin() + 4 + header, frame.end()};
}

// One fetch by `fonts_api_get` in a child: its time and its peak memory
// above what it held when it started; checks the body against `expected`
// when given.
Run program_run(const service::ServiceEndpoint& endpoint, const std::string* expected = nullptr) {
  return marrowlace::bench::run_in_child([&] { return service::fonts_api_get(endpoint, kPath, std::nullopt); },
                                         [&](const auto& frame) {
                                           return frame && body_of(frame.value()).size() == kSize &&
                                                  (!expected || body_of(frame.value()) == *expected);
                                         },
                                         "fonts_api_get did not answer the font");
}

// curl fetching the same file, its body written to /dev/null: the time
// until it has ended and its peak memory.
Run yardstick_run(const service::testing::MakerService& service) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const std::string url = service.url(kPath);
    execlp("curl", "curl", "-sS", "--fail", "--cacert", service.ca_file().c_str(), "-o", "/dev/null", url.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("curl failed");
  }
  return {.ms = ms_since(start), .growth_mib = static_cast<double>(usage.ru_maxrss) / 1024.0};
}

}  // namespace

int main() {
  try {
    const char* wanted = std::getenv("FONT_BENCH_RUNS");
    const int runs = std::max(1, wanted == nullptr ? 5 : std::atoi(wanted));
    const char* script = std::getenv("FONT_BENCH_SERVICE");
    if (script == nullptr) throw std::runtime_error("FONT_BENCH_SERVICE names no maker_service.mjs");
    const service::testing::MakerService service(script);
    service.script({{kPath, {{"status", 200}, {"headers", {{"content-type", "font/ttf"}}}, {"pattern", kSize}}}});
    const service::ServiceEndpoint endpoint{.origin = service.origin(), .ca_file = service.ca_file()};

    // The frame first carries the served bytes.
    const std::string bytes = service::testing::pattern_bytes(kSize);
    program_run(endpoint, &bytes);
    yardstick_run(service);
    std::printf("# %llu bytes, the frame's body as served\n", static_cast<unsigned long long>(kSize));

    std::vector<double> program_ms;
    std::vector<double> program_mib;
    std::vector<double> curl_ms;
    std::vector<double> curl_mib;
    for (int i = 0; i < runs; ++i) {
      const auto ours = program_run(endpoint);
      program_ms.push_back(ours.ms);
      program_mib.push_back(ours.growth_mib);
      const auto curl = yardstick_run(service);
      curl_ms.push_back(curl.ms);
      curl_mib.push_back(curl.growth_mib);
    }
    const double ms = report("font of 16 MiB through fonts_api_get", program_ms, "ms");
    const double yard_ms = report("font of 16 MiB, yardstick (curl)", curl_ms, "ms");
    const double mib = report("peak memory growth of fonts_api_get", program_mib, "MiB");
    const double yard_mib = report("peak memory of curl", curl_mib, "MiB");
    std::printf("font of 16 MiB through fonts_api_get vs yardstick: %.2f\n", ms / yard_ms);
    std::printf("peak memory of fonts_api_get vs yardstick: %.2f\n", mib / yard_mib);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench/font-service: %s\n", failure.what());
    return 1;
  }
  return 0;
}
