/*
 * Sends requests through a Channel over the program's real access table and checks who may call
 * what, how the body becomes a payload, and on which thread it is read. Most tests use `send`,
 * which builds a fresh environment, runs the queued tasks and leaves the answer and the body-read
 * count in `Sent`. Tests that look between `handle` and the task's run build their own Channel and
 * drive the queue themselves. The last two suites cover the origin check for pages and the script
 * that carries an event.
 */
#include "core/channel.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "config/app_context.h"
#include "core/blocking_pool.h"
#include "core/dispatcher.h"
#include "core/page_event.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

// Built once on the first call and kept for the whole run, so the returned reference outlives each
// Channel and its tasks.
const config::AccessTable& table() {
  static const config::AppContext context = std::move(config::build_app_context(config::AssetTable{})).value();
  return context.access_table;
}

const SenderInfo kMain{"main", "main", true};

struct Sent {
  Answer answer;
  int body_reads = 0;
};

// Sends one request through a channel over the program's access table and
// command handler, with `operations` as the plugins' published operations.
void send(Sent& sent, const std::string& name, const SenderInfo& sender, const std::string& body = "",
          Headers headers = {}, const PluginOperations& operations = {}) {
  TestEnv t;
  const Channel channel(table(), operations, invoke_handler, t.env);
  channel.handle(IncomingRequest{name, sender, std::move(headers),
                                 [&sent, body] {
                                   ++sent.body_reads;
                                   return std::optional<Bytes>(Bytes(body.begin(), body.end()));
                                 },
                                 sent.answer.sink()});
  // A task command has only been queued so far; running the queue here means `sent` holds the
  // final answer and read count on return.
  t.tasks->run_all();
}

const Headers kJson = {{"content-type", "application/json"}};

struct RefusedCase {
  const char* label;
  const char* name;
  SenderInfo sender;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// The count is taken after `send` has run the queue, so a late read from a queued task would show
// too.
TEST_P(Refused, BeforeTheBodyIsRead) {
  Sent sent;
  send(sent, GetParam().name, GetParam().sender, R"({"approved":true})", kJson);
  EXPECT_EQ(sent.body_reads, 0);
  ASSERT_EQ(sent.answer.count, 1);
  EXPECT_EQ(sent.answer.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(sent.answer.text(), std::string("Command ") + GetParam().name + " not allowed by ACL");
}

// An unknown name and a forbidden sender get the same text, so the page cannot tell which names
// exist. Case counts: Platform_Info differs from the granted platform_info in nothing else and is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Senders, Refused,
    ::testing::Values(RefusedCase{"another window", "quit_reply", {"settings", "settings", true}},
                      RefusedCase{"a window of unknown label", "quit_reply", {"", "", true}},
                      RefusedCase{"another origin in main", "quit_reply", {"main", "main", false}},
                      RefusedCase{
                          "a task command from another window", "save_file_atomic", {"settings", "settings", true}},
                      RefusedCase{"a wrongly cased name", "Platform_Info", kMain},
                      RefusedCase{"an unknown name", "format_disk", kMain},
                      RefusedCase{"an operation that is not granted", "fs/size", kMain},
                      RefusedCase{"the process exit", "process/exit", kMain},
                      RefusedCase{"a granted operation from another origin", "fs/read_file", {"main", "main", false}}));

// The charset parameter must not stop the body from being parsed: taken as bytes, it would give
// the next test's rejection instead of null.
TEST(Channel, AnAllowedCommandGetsItsJsonPayload) {
  Sent sent;
  send(sent, "quit_reply", kMain, R"({"approved":true})", {{"content-type", "application/json; charset=utf-8"}});
  EXPECT_EQ(sent.body_reads, 1);
  EXPECT_EQ(sent.answer.reply->kind, Reply::Kind::json);
  EXPECT_TRUE(sent.answer.reply->value.is_null());
}

// No headers are sent, so the same JSON text reaches the command as raw bytes, and taking
// `approved` fails before any key is looked up.
TEST(Channel, WithoutTheJsonContentTypeThePayloadIsBytes) {
  Sent sent;
  send(sent, "quit_reply", kMain, R"({"approved":true})");
  EXPECT_EQ(sent.answer.text(),
            "command quit_reply expected a value for key approved but the IPC call used a bytes payload");
}

// An empty body becomes a null payload; null is no object, so the argument lookup reports the key
// as missing. The broken text never gets that far: its rejection names the payload, not a key.
TEST(Channel, AnEmptyJsonBodyIsNullAndAMalformedOneIsRefused) {
  Sent empty;
  send(empty, "quit_reply", kMain, "", kJson);
  EXPECT_EQ(empty.answer.text(), "command quit_reply missing required key approved");
  Sent malformed;
  send(malformed, "quit_reply", kMain, "{approved:", kJson);
  EXPECT_EQ(malformed.answer.text(), "command quit_reply was sent a payload that is not JSON");
}

// platform_info is granted, so the request passes the access check; with no plugin operations and
// a null handler nothing takes it, and the text differs from the ACL refusal.
TEST(Channel, AnswersNotFoundWhenNoHandlerTakesAnAllowedCommand) {
  TestEnv t;
  Answer answer;
  const Channel channel(table(), {}, nullptr, t.env);
  channel.handle({"platform_info", kMain, {}, [] { return std::optional<Bytes>(Bytes{}); }, answer.sink()});
  EXPECT_EQ(answer.text(), "Command platform_info not found");
}

TEST(Channel, AGrantedOperationNoPluginOffersIsUnavailable) {
  Sent sent;
  send(sent, "fs/read_file", kMain, "{}", kJson);
  EXPECT_EQ(sent.answer.text(), "plugin operation fs/read_file is not available yet");
}

// The expected 2 and 8 count the allow entries of the command scope and the global scope. Both
// come from the program's access table, so a change to the grants can change them. The path shows
// that request headers reach the operation.
TEST(Channel, APluginOperationRunsWithTheScopesOfItsGrants) {
  PluginOperations operations;
  operations.add("fs", "exists", {Runs::task, [](const PluginCall& call) {
                                    return Reply::json({{"command", call.command_scope.allow.size()},
                                                        {"global", call.global_scope.allow.size()},
                                                        {"path", call.request.headers.at("path")}});
                                  }});
  Sent sent;
  send(sent, "fs/exists", kMain, "", {{"path", "x"}}, operations);
  ASSERT_EQ(sent.answer.count, 1);
  EXPECT_EQ(sent.answer.reply->value.dump(), R"({"command":2,"global":8,"path":"x"})");
}

// An fs/exists that echoes its JSON payload. `std::get` throws on a bytes payload, so callers send
// the JSON content type.
PluginOperations task_operation() {
  PluginOperations operations;
  operations.add("fs", "exists", {Runs::task, [](const PluginCall& call) {
                                    return Reply::json(std::get<json>(call.request.payload));
                                  }});
  return operations;
}

struct WhereReadCase {
  const char* label;
  const char* name;
  bool read_by_the_pool;
};
void PrintTo(const WhereReadCase& c, std::ostream* os) { *os << c.label; }

class WhereRead : public ::testing::TestWithParam<WhereReadCase> {};

// The main thread hands a task on unread: a large body never holds up the
// "main" commands behind it.
TEST_P(WhereRead, ATaskBodyIsReadByThePoolAndAMainBodyAtOnce) {
  TestEnv t;
  Answer answer;
  int reads = 0;
  const PluginOperations operations = task_operation();
  const Channel channel(table(), operations, invoke_handler, t.env);
  channel.handle(IncomingRequest{GetParam().name, kMain, kJson,
                                 [&reads] {
                                   ++reads;
                                   const std::string body = R"({"approved":true})";
                                   return std::optional<Bytes>(Bytes(body.begin(), body.end()));
                                 },
                                 answer.sink()});
  // `handle` has returned but the queue has not run: a main body has been read once by now, a task
  // body not yet.
  EXPECT_EQ(reads, GetParam().read_by_the_pool ? 0 : 1);
  t.tasks->run_all();
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(answer.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, WhereRead,
                         ::testing::Values(WhereReadCase{"a main command", "quit_reply", false},
                                           WhereReadCase{"a task command", "save_file_atomic", true},
                                           WhereReadCase{"a task plugin operation", "fs/exists", true}));

TEST(Channel, ATaskBodyIsReadOnAPoolThread) {
  TestEnv t;
  t.env->tasks = std::make_shared<BlockingPool>(2);
  std::promise<std::thread::id> reader;
  std::promise<Reply> answered;
  const PluginOperations operations = task_operation();
  const Channel channel(table(), operations, invoke_handler, t.env);
  channel.handle(
      IncomingRequest{"fs/exists", kMain, kJson,
                      [&reader] {
                        reader.set_value(std::this_thread::get_id());
                        // The two characters are the JSON text 42, which the operation echoes as
                        // the number 42 checked below.
                        return std::optional<Bytes>(Bytes{'4', '2'});
                      },
                      std::make_shared<ReplyOnce>([&answered](Reply r) { answered.set_value(std::move(r)); })});
  EXPECT_NE(reader.get_future().get(), std::this_thread::get_id());
  EXPECT_EQ(answered.get_future().get().value, nlohmann::ordered_json(42));
}

// Work dropped before it runs (a pool that ends) still answers the page,
// which would otherwise wait for ever.
TEST(Channel, ARequestWhoseWorkIsDroppedIsAnsweredAsEndedWithoutAnAnswer) {
  TestEnv t;
  Answer answer;
  const PluginOperations operations = task_operation();
  const Channel channel(table(), operations, invoke_handler, t.env);
  channel.handle(IncomingRequest{"fs/exists", kMain, kJson,
                                 [] {
                                   return std::optional<Bytes>(Bytes{'4', '2'});
                                 },
                                 answer.sink()});
  EXPECT_EQ(answer.count, 0);
  // Discarding the taken work destroys the last reference to its ReplyOnce, whose destructor sends
  // the rejection.
  t.tasks->take();  // dropped unrun
  ASSERT_EQ(answer.count, 1);
  EXPECT_EQ(answer.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(answer.reply->value["message"], "the command ended without an answer");
}

// The sender's origin must equal the program's, and the page must begin with that origin and a
// slash. The localhost.evil page shares the first 15 characters and fails at the 16th, where a dot
// stands in place of the slash; the bare origin fails for want of one.
TEST(FromProgramPage, NeedsTheExactOriginAndAPageOfIt) {
  constexpr std::string_view app = "app://localhost";
  EXPECT_TRUE(from_program_page(app, "app://localhost/index.html", app));
  EXPECT_TRUE(from_program_page(app, "app://localhost/", app));
  EXPECT_FALSE(from_program_page("app://localhost.evil", "app://localhost/index.html", app));
  EXPECT_FALSE(from_program_page("http://example.com", "app://localhost/index.html", app));
  EXPECT_FALSE(from_program_page("", "app://localhost/index.html", app));
  EXPECT_FALSE(from_program_page("null", "app://localhost/index.html", app));
  EXPECT_FALSE(from_program_page(app, "https://example.com/", app));
  EXPECT_FALSE(from_program_page(app, "app://localhost.evil/", app));
  EXPECT_FALSE(from_program_page(app, "app://localhost", app));
  EXPECT_FALSE(from_program_page(app, "", app));
}

// Non-ASCII characters become escapes, among them U+2028, a line separator that older script
// engines did not accept raw inside a string literal. The typeof test makes the script do nothing
// in a page without the receiving function.
TEST(PageEvent, TheScriptCarriesNameAndPayloadAsAsciiJson) {
  const std::string script = page_event_script("open-files", {{"paths", {"/a/\u00e9\u2028</script>.marrowlace"}}});
  EXPECT_EQ(script,
            "typeof window.__marrowlaceEvent === \"function\" && window.__marrowlaceEvent(\"open-files\", "
            "{\"paths\":[\"/a/\\u00e9\\u2028</script>.marrowlace\"]});");
}

}  // namespace
}  // namespace marrowlace::core
