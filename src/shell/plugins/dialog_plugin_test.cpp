/*
 * Runs the dialog operations against scripted dialogs, with the file-system operations published
 * on the same scope, so a pick made through one can be seen to open a path for the other. The
 * tests set `picked`, call an operation by name, then look at the reply, the options the dialog
 * received and the scope. The last test covers the folder answers of `PathPlugin`, which needs
 * neither dialogs nor an app.
 */
#include "shell/plugins/dialog_plugin.h"

#include <gtest/gtest.h>

#include "shell/plugins/basic.h"
#include "shell/plugins/fs_plugin.h"
#include "shell/plugins/plugin_test_support.h"

namespace marrowlace::shell {
namespace {

namespace fs = std::filesystem;
using files::testing::write_text;
using testing::kind_of;
using testing::message_of;

// Dialogs that answer what the test set and remember what they were asked.
class ScriptedDialogs final : public files::Dialogs, public files::OpenDialogs {
 public:
  // The answer of both dialogs: open returns the whole list, save its first entry, and an empty
  // list stands for a cancel.
  std::vector<fs::path> picked;
  files::OpenDialogOptions opened;
  files::SaveDialogOptions saved;

  std::vector<fs::path> open(const files::OpenDialogOptions& options) override {
    opened = options;
    return picked;
  }
  files::DialogAnswer save_file(const files::SaveDialogOptions& options) override {
    saved = options;
    // The default answer is not of the kind `path`, which the save operation turns into null.
    if (picked.empty()) return {};
    return {files::DialogAnswer::Kind::path, picked.front()};
  }
  files::DialogAnswer pick_folder(const files::FolderDialogOptions&) override { return {}; }
};

class DialogOperations : public testing::PluginFixture {
 protected:
  DialogOperations() {
    // One object plays both the save and the open dialogs. The scope is shared with the
    // file-system operations on the next line; with separate scopes a pick would never become
    // readable.
    publish_dialog_operations(operations, {dialogs, dialogs, scope});
    publish_fs_operations(operations, scope);
    write_text(root / "outside/a.marrowlace", "a");
    write_text(root / "outside/b.marrowlace", "b");
  }
  // Initialised before the constructor's body runs, so the pointer is set when the operations copy
  // it.
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

TEST_F(DialogOperations, PickedFilesBecomeReadableAndTheAnswerFollowsMultiple) {
  // Shows that the file is out of reach at first, so the read that succeeds later is owed to the
  // pick.
  EXPECT_EQ(kind_of(call("fs/read_file", nlohmann::json{{"path", at("outside/a.marrowlace")}})), "forbidden");
  dialogs->picked = {root / "outside/a.marrowlace", root / "outside/b.marrowlace"};
  const auto many = call("dialog/open", nlohmann::json::parse(R"({"title": "Open", "defaultPath": null,
      "directory": false, "multiple": true,
      "filters": [{"name": "Charts", "extensions": ["marrowlace"]}, {"name": "All", "extensions": ["*"]}]})"));
  EXPECT_EQ(many.value, nlohmann::ordered_json::array({at("outside/a.marrowlace"), at("outside/b.marrowlace")}));
  EXPECT_EQ(dialogs->opened.title, "Open");
  ASSERT_EQ(dialogs->opened.filters.size(), 2u);
  EXPECT_EQ(dialogs->opened.filters[1].extensions, std::vector<std::string>{"*"});
  // Reads the second pick, which shows that the grant covers the whole list and not just its first
  // entry.
  EXPECT_EQ(call("fs/read_file", nlohmann::json{{"path", at("outside/b.marrowlace")}}).kind, core::Reply::Kind::bytes);
  // A sibling the user did not pick stays out of reach.
  EXPECT_EQ(kind_of(call("fs/read_file", nlohmann::json{{"path", at("outside/c.marrowlace")}})), "forbidden");

  dialogs->picked = {root / "outside/a.marrowlace"};
  // The same kind of pick without `multiple` answers plain text instead of a list.
  EXPECT_EQ(call("dialog/open", nlohmann::json{{"title", "Open"}, {"multiple", false}}).value,
            at("outside/a.marrowlace"));
  dialogs->picked.clear();
  EXPECT_EQ(call("dialog/open", nlohmann::json{{"title", "Open"}}).value, nullptr);
  // `rfind` from position 0 tests for a prefix, so the rest of the message may change freely.
  EXPECT_EQ(message_of(call("dialog/open", nlohmann::json{{"filters", "png"}})).rfind("invalid args `filters`", 0), 0u);
}

TEST_F(DialogOperations, SaveStartsInTheDefaultPathsFolderWithItsNameAndAllowsThePick) {
  dialogs->picked = {root / "outside/new.marrowlace"};
  const auto reply =
      call("dialog/save", nlohmann::json{{"title", "Save"}, {"defaultPath", at("outside/owl.marrowlace")}});
  // The answer is what the user picked, not the default path that was proposed.
  EXPECT_EQ(reply.value, at("outside/new.marrowlace"));
  EXPECT_EQ(dialogs->saved.start_folder, root / "outside");
  EXPECT_EQ(dialogs->saved.suggested_name, "owl.marrowlace");
  EXPECT_TRUE(scope->is_allowed(root / "outside/new.marrowlace"));

  // A folder is where the dialog starts; a bare name is only proposed.
  call("dialog/save", nlohmann::json{{"defaultPath", at("outside")}});
  // The folder exists because the fixture wrote files into it, so it is taken whole rather than
  // split into "outside" and its parent.
  EXPECT_EQ(dialogs->saved.start_folder, root / "outside");
  EXPECT_EQ(dialogs->saved.suggested_name, "");
  call("dialog/save", nlohmann::json{{"defaultPath", "owl.marrowlace"}});
  // A bare name has an empty parent path, which is not absolute, so no start folder is passed on.
  EXPECT_EQ(dialogs->saved.start_folder, std::nullopt);
  EXPECT_EQ(dialogs->saved.suggested_name, "owl.marrowlace");

  dialogs->picked.clear();
  EXPECT_EQ(call("dialog/save", nlohmann::json{{"title", "Save"}}).value, nullptr);
}

TEST_F(DialogOperations, SaveGivesANameWithoutTheFiltersEndingTheFirstOneAndAllowsThatPath) {
  const nlohmann::json charts = {{{"name", "Charts"}, {"extensions", {"marrowlace"}}}};
  // Covers a name without an ending, one with an ending the filter lacks, and one whose ending
  // differs only in case and therefore stays.
  const struct {
    const char* typed;
    const char* answered;
  } cases[] = {
      {"outside/catcross", "outside/catcross.marrowlace"},
      {"outside/catcross.mlace", "outside/catcross.mlace.marrowlace"},
      {"outside/Owl.MARROWLACE", "outside/Owl.MARROWLACE"},
  };
  for (const auto& c : cases) {
    dialogs->picked = {root / c.typed};
    EXPECT_EQ(call("dialog/save", nlohmann::json{{"filters", charts}}).value, at(c.answered)) << c.typed;
    // Asks about the completed path, the one the caller will write, rather than the typed one.
    EXPECT_TRUE(scope->is_allowed(root / c.answered)) << c.typed;
  }
  // every file, or no filter: the name as typed
  dialogs->picked = {root / "outside/notes"};
  const nlohmann::json any = {{{"name", "All"}, {"extensions", {"*"}}}};
  // The "*" filter matches before an ending can be added; without filters the name is returned
  // even earlier.
  EXPECT_EQ(call("dialog/save", nlohmann::json{{"filters", any}}).value, at("outside/notes"));
  EXPECT_EQ(call("dialog/save", nlohmann::json::object()).value, at("outside/notes"));
}

TEST(PathOperations, ResolveDirectoryAnswersEachKnownFolder) {
  // The third folder is empty to stand for a system without one. The home folder is given here
  // because `initialize`, which would look it up, is not called.
  const PathPlugin plugin({"/c", "/d", ""}, "/home/u");
  const auto resolve = [&](const char* directory) {
    const core::CommandRequest request{"path/resolve_directory", nlohmann::json{{"directory", directory}}, {}};
    // Empty lists are enough, since `resolve_directory` reads nothing but the request.
    const config::ScopeLists none;
    return plugin.resolve_directory(core::PluginCall{request, none, none});
  };
  EXPECT_EQ(resolve("appConfig").value, "/c");
  EXPECT_EQ(resolve("appLocalData").value, "/d");
  EXPECT_EQ(resolve("home").value, "/home/u");
  EXPECT_EQ(kind_of(resolve("document")), "notFound");  // no Documents folder on this system
  // A name outside the known four is a caller's mistake, told apart from a known folder that is
  // absent.
  EXPECT_EQ(kind_of(resolve("cache")), "invalid");
}

}  // namespace
}  // namespace marrowlace::shell
