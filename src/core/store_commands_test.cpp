/*
 * Drives the store commands against a temporary local-data folder, checking answers together with
 * what is left on disk. Tickets are built from the bytes they describe, and a pending copy is
 * written by hand where a finished download is needed, since no download can succeed here. The
 * store folder itself is left uncreated at first, because several answers depend on whether it
 * exists.
 */
#include "core/store_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/dispatcher.h"
#include "core/test_support.h"
#include "files/files_context.h"
#include "service/store_files.h"
#include "service/testing/store_tickets.h"

namespace marrowlace::core {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using service::testing::ticket_fields;
using service::testing::ticket_text;
using testing::Answer;
using testing::TestEnv;

// The store commands through the dispatcher, with the local-data folder in
// a temporary folder and a service where nothing listens.
class StoreCommands : public ::testing::Test {
 protected:
  // The folder is cleared but not created, so leftovers of an earlier process with the same id
  // cannot count as a store. The context must be registered before the first command, which looks
  // up the local-data folder through it.
  StoreCommands() {
    local_ = fs::temp_directory_path() / ("store-commands-" + std::to_string(::getpid()));
    fs::remove_all(local_);
    auto context = std::make_shared<files::FilesContext>();
    context->places.local_data = local_;
    t.env->states.manage(std::move(context));
  }
  ~StoreCommands() override { fs::remove_all(local_); }

  Reply run(std::string name, json payload) {
    CommandRequest request{std::move(name), std::move(payload), {}};
    Answer answer;
    EXPECT_TRUE(invoke_handler(t.env, request, answer.sink()));
    t.tasks->run_all();
    EXPECT_EQ(answer.count, 1);
    return *answer.reply;
  }
  fs::path store() const { return local_ / service::kStoreFolderName; }

  TestEnv t;
  fs::path local_;
};

TEST_F(StoreCommands, CachedCopiesComeBackAsRawBytesAndThePendingCopyIsPromoted) {
  const std::string bytes = "chart bytes";
  const auto document = ticket_text(ticket_fields(bytes));
  const auto ticket = *service::read_store_ticket(document);
  // Nothing downloaded yet: no folder, no copy.
  EXPECT_TRUE(run("store_asset_cached", {{"document", document}}).value.is_null());
  // Discarding with no store folder is already done, so it answers null; promoting has nothing to
  // work on and rejects with the storage code.
  EXPECT_TRUE(run("store_asset_discard", {{"document", document}}).value.is_null());
  EXPECT_EQ(run("store_asset_promote", {{"document", document}}).value, "store_download:storage");

  fs::create_directories(store());
  // The name comes from the ticket, so the command finds this file exactly as it would find a
  // downloaded one.
  std::ofstream(store() / service::pending_name(ticket), std::ios::binary) << bytes;
  EXPECT_TRUE(run("store_asset_promote", {{"document", document}}).value.is_null());
  const auto cached = run("store_asset_cached", {{"document", document}});
  // ASSERT stops the test here if the reply is not bytes, since the comparison below would then
  // mean nothing.
  ASSERT_EQ(cached.kind, Reply::Kind::bytes);
  EXPECT_EQ(std::string(cached.bytes.begin(), cached.bytes.end()), bytes);
}

TEST_F(StoreCommands, AFailedDownloadRejectsWithItsBareCodeAndFreesTheFlag) {
  const auto document = ticket_text(ticket_fields("x"));
  std::vector<json> events;
  t.env->emit = [&](std::string_view, const json& payload) { events.push_back(payload); };
  // The same token is used twice. The second round must fail with the same network code, which
  // shows that the first left nothing behind to block a new download.
  for (int i = 0; i < 2; ++i) {
    const auto reply = run("store_asset_download", {{"document", document}, {"bearer", "tok"}, {"cancel", 3}});
    ASSERT_EQ(reply.kind, Reply::Kind::rejection);
    EXPECT_EQ(reply.value, "store_download:network");
  }
  EXPECT_TRUE(events.empty());
  // is_empty throws for a missing path, so this shows both that the attempt created the store
  // folder and that it left no partial file there.
  EXPECT_TRUE(fs::is_empty(store()));
  // An argument missing is the bridge's own text.
  EXPECT_EQ(run("store_asset_download", {{"document", document}}).value,
            "command store_asset_download missing required key bearer");
}

// Even rounds change one byte of a valid ticket; odd rounds build up to 299 random bytes from
// nothing. The fixed seed makes a failing round repeatable.
TEST_F(StoreCommands, RandomTicketsAreRefusedBeforeAnyFileIsTouched) {
  std::mt19937 random(11);
  const auto valid = ticket_text(ticket_fields("abc"));
  for (int i = 0; i < 200; ++i) {
    std::string document = i % 2 == 0 ? valid : "";
    const auto length = random() % 300;
    if (i % 2 == 0) {
      document[random() % document.size()] = static_cast<char>(random());  // one byte changed
    } else {
      for (std::size_t k = 0; k < length; ++k) document.push_back(static_cast<char>(random()));
    }
    // A changed byte can leave the ticket readable, for instance when the random byte equals the
    // old one. Such rounds prove nothing about refusal and are skipped.
    if (service::read_store_ticket(document)) continue;
    for (const char* command :
         {"store_asset_download", "store_asset_cached", "store_asset_promote", "store_asset_discard"}) {
      // One payload serves all four commands; bearer and cancel matter only to the download. The
      // ticket is read first, so the integrity code must come back from each.
      const auto reply = run(command, {{"document", document}, {"bearer", "tok"}, {"cancel", 1}});
      EXPECT_EQ(reply.value, "store_download:integrity") << command;
    }
  }
  EXPECT_FALSE(fs::exists(store()));
  // The cancel never rejects, whatever it is given.
  for (const json& payload : {json::object(), json{{"cancel", 4}}, json{{"cancel", "x"}}, json{{"cancel", -1}}}) {
    // A token of the wrong form, such as text or a negative number, is treated as no token at all.
    EXPECT_TRUE(run("store_asset_cancel", payload).value.is_null());
  }
}

}  // namespace
}  // namespace marrowlace::core
