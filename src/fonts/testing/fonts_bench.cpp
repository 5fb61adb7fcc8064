// bench/fonts: the installed-font scan of the folders fontconfig names (the
// configuration FONTCONFIG_FILE points at), fresh each run, against
// fontconfig rebuilding its cache of the same folders, and the list answered
// again from the stored scan. The yardstick is fc-cache -f's own work done
// in this process (each folder rescanned and its cache written, subfolders
// followed), because the fc-cache program sleeps 2 s after writing so that
// later changes get later timestamps; the program's whole time is printed
// beside it. Before any timing, both sides must
// have found the same files and the same faces (fontconfig's named instances
// of variable fonts left aside). Runs from FONTS_BENCH_RUNS (default 5).

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/bench_figures.h"
#include "fonts/system_font_scan.h"
#include "fonts/system_fonts.h"

namespace {

using namespace marrowlace;
using marrowlace::bench::report;
using marrowlace::bench::timed;

void fc_cache() {
  char program[] = "fc-cache";
  char force[] = "-f";
  char* argv[] = {program, force, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("fc-cache could not be started");
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("fc-cache failed");
}

// What fc-cache -f does for a folder: scans it, writes its cache, and goes
// on with the subfolders the scan found.
void fontconfig_rescan(FcConfig* config, const std::string& folder) {
  FcCache* cache = FcDirCacheRead(reinterpret_cast<const FcChar8*>(folder.c_str()), FcTrue, config);
  if (!cache) throw std::runtime_error("fontconfig could not cache " + folder);
  for (int i = 0; i < FcCacheNumSubdir(cache); ++i)
    fontconfig_rescan(config, reinterpret_cast<const char*>(FcCacheSubdir(cache, i)));
  FcDirCacheUnload(cache);
}

// The files and the (file, face index) pairs fontconfig lists from its cache.
std::pair<std::size_t, std::size_t> fontconfig_counts() {
  const std::unique_ptr<FILE, int (*)(FILE*)> list(popen("fc-list --format '%{index}\\t%{file}\\n'", "r"), pclose);
  if (!list) throw std::runtime_error("fc-list could not be started");
  std::set<std::string> files;
  std::set<std::pair<long, std::string>> faces;
  char line[4096];
  while (std::fgets(line, sizeof line, list.get())) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const auto tab = text.find('\t');
    if (tab == std::string::npos) continue;
    const long index = std::strtol(text.c_str(), nullptr, 10);
    const auto file = text.substr(tab + 1);
    files.insert(file);
    if (index >> 16 == 0) faces.insert({index, file});
  }
  return {files.size(), faces.size()};
}

}  // namespace

int main() {
  const int runs = marrowlace::bench::runs_from_env("FONTS_BENCH_RUNS", 5);
  try {
    auto folders = fonts::font_folders();
    const auto files = fonts::font_files(folders);
    fc_cache();
    const auto [their_files, their_faces] = fontconfig_counts();
    const auto our_faces = fonts::scan_system_fonts(folders).keys.size();
    if (files.size() != their_files || our_faces != their_faces)
      throw std::runtime_error("the two sides found different fonts: " + std::to_string(files.size()) + " files, " +
                               std::to_string(our_faces) + " faces against fontconfig's " +
                               std::to_string(their_files) + " files, " + std::to_string(their_faces) + " faces");
    std::printf("# %zu font files, %zu faces in %zu folder(s), both sides alike\n", files.size(), our_faces,
                folders.size());

    const double ours = report("scan of the font folders", timed(runs, [&] { fonts::scan_system_fonts(folders); }));
    const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfig(), FcConfigDestroy);
    if (!config) throw std::runtime_error("no fontconfig configuration");
    const double theirs = report("fontconfig cache rebuild of the same folders", timed(runs, [&] {
                                   for (const auto& folder : folders) fontconfig_rescan(config.get(), folder);
                                 }));
    report("fc-cache -f program, its 2 s sleep included", timed(runs, fc_cache));

    SystemFontsState state;
    state.folders = [&] { return folders; };
    std::printf("# the list holds %zu families\n", fonts::stored_scan(state, false)->families.size());
    const auto list_spans = timed(std::max(runs, 20), [&] {
      const auto answer = fonts::families_json(fonts::stored_scan(state, false)->families).dump();
      if (answer.size() < 2) throw std::runtime_error("an empty list");
    });
    report("cached list", list_spans);
    std::printf("scan of the font folders vs yardstick: %.2f\n", ours / theirs);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench/fonts: %s\n", failure.what());
    return 1;
  }
  return 0;
}
