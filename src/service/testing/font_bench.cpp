// bench/font-service: a font file fetched from the stand-in maker service
// (started here, over HTTPS on the loopback) by `fonts_api_get` into its
// answer frame, in a child process per run so its peak memory growth can be
// read, against Debian's curl fetching the same file out to /dev/null (its
// time, and its peak memory as GNU time reads it). Before any timing the
// frame's body must be the served bytes. The files: FONT_BENCH_FILE
// (bench/font-service gives a Debian font of about 16 MiB), then a generated
// 16 MiB file. Runs from FONT_BENCH_RUNS (default 5).

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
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
namespace fs = std::filesystem;

constexpr std::uint64_t kPatternSize = 16ULL << 20;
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
// above what it held when it started; its body must be `expected`.
Run program_run(const service::ServiceEndpoint& endpoint, const std::string& expected) {
  return marrowlace::bench::run_in_child([&] { return service::fonts_api_get(endpoint, kPath, std::nullopt); },
                                         [&](const auto& frame) { return frame && body_of(frame.value()) == expected; },
                                         "fonts_api_get did not answer the font");
}

// curl fetching the same file, its body written to /dev/null: the time
// until it has ended and its peak memory. The peak is read by GNU time, which
// starts curl from its own small process: a child forked from this one would
// count the pages it shares with this process (the served bytes among them).
Run yardstick_run(const service::testing::MakerService& service, const fs::path& peak_file) {
  const std::string url = service.url(kPath);
  const std::string command = "/usr/bin/time -f %M -o '" + peak_file.string() + "' curl -sS --fail --cacert '" +
                              service.ca_file() + "' -o /dev/null '" + url + "'";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("curl failed");
  const double ms = ms_since(start);
  std::ifstream in(peak_file);
  long kb = 0;
  if (!(in >> kb)) throw std::runtime_error("time gave no peak memory for curl");
  return {.ms = ms, .growth_mib = static_cast<double>(kb) / 1024.0};
}

}  // namespace

int main() {
  try {
    const int runs = marrowlace::bench::runs_from_env("FONT_BENCH_RUNS", 5);
    const char* script = std::getenv("FONT_BENCH_SERVICE");
    if (script == nullptr) throw std::runtime_error("FONT_BENCH_SERVICE names no maker_service.mjs");
    const service::testing::MakerService service(script);
    const service::ServiceEndpoint endpoint{.origin = service.origin(), .ca_file = service.ca_file()};
    const fs::path peak_file = fs::temp_directory_path() / ("font-bench-peak-" + std::to_string(getpid()));

    // Each file served as the font: Debian's font when given, then a
    // generated file of 16 MiB. Both sides fetch the same bytes, and the
    // frame first carries them.
    struct Served {
      std::string name;
      nlohmann::json answer;
      std::string bytes;
    };
    std::vector<Served> served;
    if (const char* file = std::getenv("FONT_BENCH_FILE")) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      if (bytes.empty()) throw std::runtime_error(std::string("FONT_BENCH_FILE cannot be read: ") + file);
      served.push_back({fs::path(file).filename().string(), {{"file", file}}, std::move(bytes)});
    }
    served.push_back({"16 MiB file", {{"pattern", kPatternSize}}, service::testing::pattern_bytes(kPatternSize)});

    for (const Served& font : served) {
      nlohmann::json answer = font.answer;
      answer["status"] = 200;
      answer["headers"] = {{"content-type", "font/ttf"}};
      service.script({{kPath, answer}});
      program_run(endpoint, font.bytes);
      yardstick_run(service, peak_file);
      std::printf("# %s: %zu bytes, the frame's body as served\n", font.name.c_str(), font.bytes.size());

      std::vector<double> program_ms;
      std::vector<double> program_mib;
      std::vector<double> curl_ms;
      std::vector<double> curl_mib;
      for (int i = 0; i < runs; ++i) {
        const auto ours = program_run(endpoint, font.bytes);
        program_ms.push_back(ours.ms);
        program_mib.push_back(ours.growth_mib);
        const auto curl = yardstick_run(service, peak_file);
        curl_ms.push_back(curl.ms);
        curl_mib.push_back(curl.growth_mib);
      }
      const std::string what = font.name + " through fonts_api_get";
      const double ms = report(what, program_ms, "ms");
      const double yard_ms = report(font.name + ", yardstick (curl)", curl_ms, "ms");
      const double mib = report("peak memory growth of fonts_api_get, " + font.name, program_mib, "MiB");
      const double yard_mib = report("peak memory of curl, " + font.name, curl_mib, "MiB");
      std::printf("%s vs yardstick: %.2f\n", what.c_str(), ms / yard_ms);
      std::printf("peak memory of fonts_api_get, %s vs yardstick: %.2f\n", font.name.c_str(), mib / yard_mib);
    }
    fs::remove(peak_file);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench/font-service: %s\n", failure.what());
    return 1;
  }
  return 0;
}
