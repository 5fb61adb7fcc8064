/*
 * Keeps the list of remembered chart files as a JSON array and replays it into the scope at
 * start-up. An update takes grants_update, reads the whole record, changes the list in memory and
 * writes it back whole. remember_file_access filters paths and hands them to add_file_grants,
 * which takes the lock itself. Reading takes no lock, so the functions that update can call it
 * while they hold the mutex.
 */
#include "files/file_grants.h"

#include <algorithm>
#include <mutex>

#include "base/diagnostics.h"
#include "files/charts_folder.h"
#include "files/file_names.h"
#include "files/records.h"

namespace marrowlace::files {

namespace {

// One read-modify-write of file-access.json at a time: the window thread
// (remember, forget, rename) and the export pool (new size charts) both
// update it.
std::mutex grants_update;

// Both callers hold grants_update here, since the list they pass is only current as long as no
// other update runs.
void write_file_grants(const FilesContext& context, const std::vector<std::filesystem::path>& grants) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& path : grants) list.push_back(path_text(path));
  // Losing the record costs only the grants of the next start; this run's
  // scope already holds them.
  if (auto written = write_record(context.places, kFileGrantsRecord, list, context.sleep); !written) {
    diagnostic("could not remember chart file access: " + file_error_from(written.error()).message);
  }
}

// Uses same_path, so "/a/b" and "/a//b" count as one entry. The scan is linear, which the cap on
// the list keeps short.
bool contains(const std::vector<std::filesystem::path>& paths, const std::filesystem::path& path) {
  return std::any_of(paths.begin(), paths.end(), [&](const auto& other) { return same_path(other, path); });
}

}  // namespace

std::vector<std::filesystem::path> read_file_grants(const FilePlaces& places) {
  std::vector<std::filesystem::path> grants;
  const auto record = read_record(places, kFileGrantsRecord);
  if (!record || !record->is_array()) return grants;
  for (const auto& entry : *record) {
    // One entry that is not text discards the whole list, even entries already accepted; a text
    // that fails the path rules below costs only itself.
    if (!entry.is_string()) return {};
    std::filesystem::path path(entry.get<std::string>());
    if (is_plain_absolute(path) && has_chart_extension(path)) grants.push_back(std::move(path));
  }
  return grants;
}

void add_file_grants(const FilesContext& context, const std::vector<std::filesystem::path>& paths) {
  std::lock_guard guard(grants_update);
  std::vector<std::filesystem::path> grants;
  // New paths go in before the older ones are read, which puts them in front and makes an older
  // duplicate the one that is skipped: adding c3 to c1, c2, c3 gives c3, c1, c2.
  for (const auto& path : paths) {
    if (!contains(grants, path)) grants.push_back(path);
  }
  for (auto& older : read_file_grants(context.places)) {
    if (!contains(grants, older)) grants.push_back(std::move(older));
  }
  // Cuts from the back, so the oldest entries go first.
  if (grants.size() > kMaxFileGrants) grants.resize(kMaxFileGrants);
  write_file_grants(context, grants);
}

// The answer holds the accepted paths in input order, duplicates included, while the record keeps
// each once. Refused paths are left out without an error.
std::vector<std::string> remember_file_access(const FilesContext& context, const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> selected;
  std::vector<std::string> answer;
  for (const auto& text : paths) {
    const std::filesystem::path path(text);
    if (is_chart_path_allowed(context, path) && has_chart_extension(path)) {
      selected.push_back(path);
      answer.push_back(path_text(path));
    }
  }
  // grants_update must not be held at this call: add_file_grants locks it, and a std::mutex cannot
  // be locked twice by one thread. With nothing selected the record stays untouched.
  if (!selected.empty()) add_file_grants(context, selected);
  return answer;
}

void forget_file_access(const FilesContext& context, const std::vector<std::string>& paths) {
  // Built before the lock is taken, so the mutex covers only the read, the removal and the write.
  std::vector<std::filesystem::path> forgotten(paths.begin(), paths.end());
  std::lock_guard guard(grants_update);
  auto grants = read_file_grants(context.places);
  const auto removed = std::erase_if(grants, [&](const auto& path) { return contains(forgotten, path); });
  if (removed > 0) write_file_grants(context, grants);
}

void restore_file_grants(const FilesContext& context) {
  if (!context.scope) return;
  if (auto chosen = chosen_charts_folder(context.places)) {
    if (auto allowed = context.scope->allow_folder(*chosen); !allowed) {
      diagnostic("could not restore the chosen charts folder: " + allowed.error().message);
    }
  }
  // A refusal is reported and the loop goes on, so one bad entry does not cost the grants after
  // it.
  for (const auto& path : read_file_grants(context.places)) {
    if (auto allowed = context.scope->allow_file(path); !allowed) {
      diagnostic("could not restore access to a remembered chart: " + allowed.error().message);
    }
  }
}

}  // namespace marrowlace::files
