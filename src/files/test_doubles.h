/*
 * Implements the scope and dialog interfaces in memory, with public members that a test fills
 * before the call and reads after it. In the scope, a successful allow appends to the same lists
 * that `is_allowed` searches, so a grant takes effect at once. Both kinds of dialog draw from one
 * queue, so answers must be queued in the order the dialogs will open.
 */
#pragma once
// Stand-ins for the shell's file-system scope and the system dialogs, for
// tests: the scope keeps plain lists, the dialogs answer from a script and
// record what they were asked.

#include <deque>
#include <filesystem>
#include <set>
#include <vector>

#include "files/dialogs.h"
#include "files/file_names.h"
#include "files/file_scope.h"

namespace marrowlace::files::testing {

class ListScope final : public FileScope {
 public:
  std::vector<std::filesystem::path> files, folders, forbidden;
  bool refuse = false;  // every allow fails

  bool is_forbidden(const std::filesystem::path& path) const override { return listed(forbidden, path); }
  // A folder grant covers its direct children only: with `/a` in `folders`, `/a/b` is allowed but
  // `/a/b/c` is not. `forbidden` is not consulted here, so a path can be both allowed and
  // forbidden.
  bool is_allowed(const std::filesystem::path& path) const override {
    return listed(files, path) || listed(folders, path.parent_path());
  }
  Result<Done, ScopeError> allow_file(const std::filesystem::path& path) override { return add(files, path); }
  Result<Done, ScopeError> allow_folder(const std::filesystem::path& folder) override { return add(folders, folder); }

 private:
  static bool listed(const std::vector<std::filesystem::path>& list, const std::filesystem::path& path) {
    for (const auto& entry : list) {
      if (same_path(entry, path)) return true;
    }
    return false;
  }
  Result<Done, ScopeError> add(std::vector<std::filesystem::path>& list, const std::filesystem::path& path) const {
    // A refusal leaves the list unchanged, so a later `is_allowed` gives the same answer as
    // before.
    if (refuse) return Error<ScopeError>{ScopeError::unusablePath, "pattern refused"};
    list.push_back(path);
    return Done{};
  }
};

class ScriptedDialogs final : public Dialogs {
 public:
  std::deque<DialogAnswer> answers;  // cancelled when empty
  std::vector<SaveDialogOptions> save_requests;
  std::vector<FolderDialogOptions> folder_requests;

  void will_answer(const std::filesystem::path& path) { answers.push_back({DialogAnswer::Kind::path, path}); }
  void will_cancel() { answers.push_back({}); }
  void will_answer_no_path() { answers.push_back({DialogAnswer::Kind::notAPath, {}}); }

  DialogAnswer save_file(const SaveDialogOptions& options) override {
    // Recorded before the answer is drawn, so a request with no scripted answer is still seen.
    save_requests.push_back(options);
    return next();
  }
  DialogAnswer pick_folder(const FolderDialogOptions& options) override {
    folder_requests.push_back(options);
    return next();
  }

 private:
  DialogAnswer next() {
    if (answers.empty()) return {};
    // Copied out first, because `pop_front` destroys the element.
    DialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace marrowlace::files::testing
