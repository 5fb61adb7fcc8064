// bench/store: a 128 MiB store file downloaded from the stand-in maker
// service (started here, over HTTPS on the loopback) by the program's
// download (streamed, checked, hashed, written, flushed and read back), in a
// child process per run so its peak memory growth can be read, against
// Debian's curl fetching the same stream into a file and sha256sum hashing
// it. Before any timing both sides must have the same bytes. Runs from
// STORE_BENCH_RUNS (default 5).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/testing/bench_figures.h"
#include "service/store_download.h"
#include "service/testing/maker_service.h"
#include "service/testing/store_tickets.h"

namespace {

using namespace marrowlace;
using marrowlace::bench::Clock;
using marrowlace::bench::ms_since;
using marrowlace::bench::report;
namespace fs = std::filesystem;

constexpr std::uint64_t kSize = service::kLargestStoreFile;

using Run = marrowlace::bench::ChildRun;

// The program's download in a child: its time and its peak memory above
// what it held when it started.
Run program_run(const service::ServiceEndpoint& endpoint, const std::string& document, const fs::path& local) {
  const auto ticket = *service::read_store_ticket(document);
  return marrowlace::bench::run_in_child(
      [&] {
        service::StoreDownloads downloads;
        return service::download_store_file(
            endpoint, local, {.document = document, .ticket = ticket, .bearer = "bench", .cancel_token = 1}, downloads,
            [](const std::string&, std::uint64_t, std::uint64_t) {});
      },
      [](const auto& bytes) { return bytes && bytes.value().size() == kSize; }, "the program's download failed");
}

// curl into a file, then sha256sum over it: the same fetch, write and hash.
double yardstick_run(const service::testing::MakerService& service, const std::string& document, const fs::path& out) {
  const std::string body = R"({"document":")" + document + R"("})";
  const std::string command = "curl -sS --fail --cacert '" + service.ca_file() +
                              "' -X POST -H 'authorization: Bearer bench' " +
                              "-H 'content-type: application/json' --data '" + body + "' -o '" + out.string() + "' '" +
                              service.url("/api/v2/store/stream") + "' && sha256sum '" + out.string() + "' > /dev/null";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("curl failed");
  return ms_since(start);
}

}  // namespace

int main() {
  try {
    const int runs = marrowlace::bench::runs_from_env("STORE_BENCH_RUNS", 5);
    const char* script = std::getenv("STORE_BENCH_SERVICE");
    if (script == nullptr) throw std::runtime_error("STORE_BENCH_SERVICE names no maker_service.mjs");
    const service::testing::MakerService service(script);
    service.script(
        {{"/api/v2/store/stream",
          {{"status", 200}, {"headers", {{"content-type", "application/octet-stream"}}}, {"pattern", kSize}}}});
    const std::string bytes = service::testing::pattern_bytes(kSize);
    const std::string document = service::testing::ticket_text(service::testing::ticket_fields(bytes));
    const service::ServiceEndpoint endpoint{.origin = service.origin(), .ca_file = service.ca_file()};
    const fs::path work = fs::temp_directory_path() / ("store-bench-" + std::to_string(getpid()));
    fs::create_directories(work);

    // Both sides first fetch the same bytes.
    program_run(endpoint, document, work / "local");
    yardstick_run(service, document, work / "curl.bin");
    const auto name = service::cache_name(*service::read_store_ticket(document));
    const auto ours = work / "local" / service::kStoreFolderName / (name + ".partial");
    std::ifstream a(ours, std::ios::binary);
    std::ifstream b(work / "curl.bin", std::ios::binary);
    const std::string got_ours((std::istreambuf_iterator<char>(a)), {});
    const std::string got_curl((std::istreambuf_iterator<char>(b)), {});
    if (got_ours != bytes || got_curl != bytes) throw std::runtime_error("the two downloads differ");
    std::printf("# %llu bytes, both sides alike\n", static_cast<unsigned long long>(kSize));

    std::vector<double> program_ms;
    std::vector<double> growth;
    std::vector<double> curl_ms;
    for (int i = 0; i < runs; ++i) {
      const auto run = program_run(endpoint, document, work / "local");
      program_ms.push_back(run.ms);
      growth.push_back(run.growth_mib);
      curl_ms.push_back(yardstick_run(service, document, work / "curl.bin"));
    }
    fs::remove_all(work);
    report("download of 128 MiB", program_ms, "ms");
    report("download of 128 MiB, yardstick (curl and sha256sum)", curl_ms, "ms");
    report("peak memory growth of the download", growth, "MiB");
    std::ranges::sort(program_ms);
    std::ranges::sort(curl_ms);
    std::printf("download of 128 MiB vs yardstick: %.2f\n", program_ms[runs / 2] / curl_ms[runs / 2]);
    std::ranges::sort(growth);
    std::printf("peak memory growth vs file size: %.2f\n", growth[runs / 2] / 128.0);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench/store: %s\n", failure.what());
    return 1;
  }
  return 0;
}
