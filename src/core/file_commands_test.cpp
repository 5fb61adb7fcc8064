/*
 * Drives the file commands by name through the dispatcher and compares the replies and the files
 * on disk. Each test goes through run, which sends one request, drains the queued tasks and
 * returns the single answer. The fixture's dialogs and scope stand in for the user's choices and
 * earlier grants.
 */
#include "core/file_commands.h"

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "core/test_support.h"
#include "files/files_fixture.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

// The file commands through the dispatcher, over a file world in a
// temporary folder.
class FileCommands : public files::testing::FilesFixture {
 protected:
  // The handlers find their context by its type among the states, so it must be managed before the
  // first run.
  FileCommands() { t.env->states.manage(std::make_shared<files::FilesContext>(context)); }

  Reply run(std::string name, Payload payload, Headers headers = {}) {
    CommandRequest request{std::move(name), std::move(payload), std::move(headers)};
    Answer answer;
    EXPECT_TRUE(invoke_handler(t.env, request, answer.sink()));
    // A handler may leave its work in the task queue, so the queue is emptied before the reply is
    // read.
    t.tasks->run_all();
    EXPECT_EQ(answer.count, 1);
    return *answer.reply;
  }

  TestEnv t;
};

TEST_F(FileCommands, SaveAChartThenRefuseACreateOnlySaveOfTheSameName) {
  const auto info = run("charts_folder_info", json{{"probe", true}});
  ASSERT_EQ(info.kind, Reply::Kind::json);
  const std::string folder = info.value["path"];
  // The %2F is decoded to a slash, so the file lands directly in the charts folder.
  const Headers headers{{"path", folder + "%2FOwl.marrowlace"}, {"exclusive", "1"}};
  EXPECT_TRUE(run("save_file_atomic", Bytes{'o', 'w', 'l'}, headers).value.is_null());
  EXPECT_EQ(files::testing::read_text(default_folder() / "Owl.marrowlace"), "owl");
  // The headers are unchanged, so the file from the first save now makes the exclusive one fail.
  const auto again = run("save_file_atomic", Bytes{'x'}, headers);
  EXPECT_EQ(again.kind, Reply::Kind::rejection);
  EXPECT_EQ(again.value.dump(), R"({"kind":"exists","message":"a file with that name already exists"})");
}

TEST_F(FileCommands, AJsonPayloadIsNoRawBody) {
  const auto reply = run("save_recovery_atomic", json::object(), {{"name", "a.json"}});
  EXPECT_EQ(reply.value.dump(), R"({"kind":"invalid","message":"expected a raw byte body"})");
}

TEST_F(FileCommands, ExportOptionsAreTakenAsARecord) {
  dialogs->will_answer(root / "Owl");
  // The options also work as an array in field order. The dialog answers Owl, and the reply
  // carries the added extension, Owl.png.
  const auto picked = run("pick_export_path", json{{"options", json::array({"png", "T", "Owl", "Pictures"})}});
  EXPECT_EQ(picked.value, (root / "Owl.png").string());
  // An empty record is an invalid value, while the last request lacks the key itself and gets
  // another text.
  const auto missing = run("pick_export_folder", json{{"options", json::object()}});
  EXPECT_EQ(missing.kind, Reply::Kind::rejection);
  EXPECT_TRUE(missing.value.get<std::string>().starts_with("invalid args `options` for command `pick_export_folder`"));
  EXPECT_EQ(run("pick_export_path", json::object()).value, "command pick_export_path missing required key options");
}

TEST_F(FileCommands, RenamesAnswerTheNewPath) {
  files::testing::write_text(root / "Owl.marrowlace", "owl");
  scope->files.push_back(root / "Owl.marrowlace");
  const auto renamed =
      run("rename_chart", json{{"path", (root / "Owl.marrowlace").string()}, {"newName", "Fox.marrowlace"}});
  EXPECT_EQ(renamed.value, (root / "Fox.marrowlace").string());
  EXPECT_EQ(run("remember_file_access", json{{"paths", {(root / "Fox.marrowlace").string()}}}).value,
            nlohmann::ordered_json::array({(root / "Fox.marrowlace").string()}));
}

}  // namespace
}  // namespace marrowlace::core
