/*
 * Runs the fs operations against a small folder tree on disk and checks both the reply and what
 * the disk holds afterwards. The fixture's constructor publishes the operations and lays out the
 * tree again for each test, including links that stay inside the scope and links that leave it.
 * Requests go through the fixture's call, either directly or by way of two helpers: one for
 * operations that need just a path, one for writes. A refusal is judged by its kind and, where the
 * wording matters, by its message.
 */
#include "shell/plugins/fs_plugin.h"

#include <gtest/gtest.h>

#include "files/test_folder.h"
#include "shell/plugins/plugin_test_support.h"

namespace marrowlace::shell {
namespace {

namespace fs = std::filesystem;
using files::testing::bytes_of;
using files::testing::read_text;
using files::testing::write_text;
using testing::kind_of;
using testing::message_of;
using Kind = core::Reply::Kind;

class FsOperations : public testing::PluginFixture {
 protected:
  FsOperations() {
    // The empty sleeper makes any wait inside the operations return at once, so a retry costs the
    // tests no time.
    publish_fs_operations(operations, scope, [](std::chrono::milliseconds) {});
    write_text(root / "data/store.json", "{\"a\":1}");
    write_text(root / "docs/Marrowlace/owl.marrowlace", "chart");
    fs::create_directories(root / "docs/Marrowlace/sub");
    write_text(root / "outside/secret.txt", "secret");
    // Both links sit in a folder the interface may use, so their paths pass as written. Resolving
    // the link is what tells them apart: this one ends in outside, the next one back in data.
    fs::create_symlink(root / "outside/secret.txt", root / "data/leads-out.json");
    fs::create_symlink(root / "data/store.json", root / "data/leads-in.json");
  }

  core::Reply with_path(const std::string& name, const std::string& path) const {
    return call(name, nlohmann::json{{"path", path}});
  }

  // The body carries the raw bytes, so the path travels as a header and is percent-decoded on
  // arrival, unlike the JSON path of the other operations. The exclusive header is sent just when
  // asked for; without it an existing file is replaced.
  core::Reply write(const std::string& path, std::string_view text, bool exclusive = false) const {
    core::Headers headers{{"path", path}, {"content-type", "application/octet-stream"}};
    if (exclusive) headers["exclusive"] = "1";
    return call("fs/write_file", core::Bytes(bytes_of(text)), headers);
  }

  // No temporary sibling of the atomic writer is left in `folder`.
  bool no_temporary_files(const char* folder) const {
    for (const auto& name : root.names(root / folder)) {
      if (name.find(".vq-tmp-") != std::string::npos) return false;
    }
    return true;
  }
};

// One row of the scope table. Each row is sent as a lone JSON path, so writes and renames, which
// need more than that, are checked after the loop.
struct ScopeCase {
  const char* operation;
  const char* path;     // below the test folder; "!" first: taken as it is
  const char* refusal;  // empty: let through by the scope; else the rejection's kind
};

TEST_F(FsOperations, EveryPathIsJudgedAgainstTheGrantsScopesAsWrittenAndThroughLinks) {
  const ScopeCase cases[] = {
      {"fs/read_file", "data/store.json", ""},
      {"fs/read_file", "data/leads-in.json", ""},  // a link that stays inside
      {"fs/read_file", "docs/Marrowlace/owl.marrowlace", ""},
      {"fs/stat", "docs/Marrowlace/owl.marrowlace", ""},
      {"fs/exists", "docs/Marrowlace/sub/none", ""},
      {"fs/read_dir", "docs/Marrowlace", ""},
      {"fs/read_dir", "docs/Marrowlace/sub", "forbidden"},           // only the folder itself is listed
      {"fs/mkdir", "docs/Marrowlace", ""},                           // there already: "exists", but let through
      {"fs/remove", "docs/Marrowlace/owl.marrowlace", "forbidden"},  // read-only to the interface
      {"fs/read_file", "outside/secret.txt", "forbidden"},
      {"fs/read_file", "data/../outside/secret.txt", "forbidden"},
      {"fs/read_file", "data/leads-out.json", "forbidden"},
      {"fs/read_file", "data/file-access.json", "forbidden"},
      {"fs/remove", "data/file-access.json", "forbidden"},
      {"fs/read_file", "!data/store.json", "forbidden"},  // not absolute
      {"fs/read_file", "docs/other.txt", "forbidden"},
  };
  for (const ScopeCase& c : cases) {
    // Dropping the "!" leaves a relative path: "!data/store.json" is sent as "data/store.json",
    // while other rows get the test folder put in front.
    const std::string path = c.path[0] == '!' ? std::string(c.path + 1) : at(c.path);
    const auto reply = with_path(c.operation, path);
    SCOPED_TRACE(std::string(c.operation) + " " + c.path + ": " + reply.value.dump());
    if (*c.refusal == '\0') {
      // A row let through may still fail for another reason, as fs/mkdir does on a folder that
      // exists, so the test asks just that the scope did not refuse it.
      EXPECT_NE(kind_of(reply), "forbidden");
    } else {
      EXPECT_EQ(kind_of(reply), c.refusal);
      // The message repeats the path as it was sent, with its ".." steps or link name, not the
      // place it resolves to.
      EXPECT_EQ(message_of(reply), "forbidden path: " + path);
    }
  }
  // The refused removals in the table must also have had no effect on the disk.
  EXPECT_EQ(read_text(root / "data/file-access.json"), "[]");
  EXPECT_TRUE(fs::exists(root / "docs/Marrowlace/owl.marrowlace"));

  // Writing: the default charts folder is read-only, the denied records stay
  // out of reach, and a rename must be allowed at both ends.
  EXPECT_EQ(kind_of(write(at("docs/Marrowlace/owl.marrowlace"), "x")), "forbidden");
  EXPECT_EQ(kind_of(write(at("data/leads-out.json"), "x")), "forbidden");
  EXPECT_EQ(kind_of(write(at("data/file-access.json"), "x")), "forbidden");
  // The source is allowed and the target is not. Judging the source alone would let the store be
  // moved out of the scope.
  EXPECT_EQ(kind_of(call("fs/rename", nlohmann::json{{"from", at("data/store.json")}, {"to", at("outside/s")}})),
            "forbidden");
  EXPECT_EQ(read_text(root / "outside/secret.txt"), "secret");
  EXPECT_EQ(read_text(root / "data/store.json"), "{\"a\":1}");

  // NUL would cut the path short at the system call.
  const auto nul = with_path("fs/read_file", at("data/store.json") + std::string(1, '\0') + "x");
  // The part before the NUL names an allowed, existing file, so a shortened path would have been
  // read successfully. "invalid" rather than "forbidden" shows that the request is refused as
  // malformed.
  EXPECT_EQ(kind_of(nul), "invalid");
}

TEST_F(FsOperations, AFileAllowedWhileTheProgramRunsCanBeReadAndWritten) {
  // The operations were published before this grant, so they must consult the shared scope at each
  // call and not a copy taken at publishing.
  ASSERT_TRUE(scope->allow_file(root / "outside/secret.txt").ok());
  EXPECT_EQ(with_path("fs/read_file", at("outside/secret.txt")).bytes, bytes_of("secret"));
  EXPECT_EQ(write(at("outside/secret.txt"), "new").kind, Kind::json);
  EXPECT_EQ(read_text(root / "outside/secret.txt"), "new");
  // The grant covers one file, not its folder. This sibling does not exist either, yet the answer
  // is "forbidden" and not "locationGone", so the reply does not reveal what is there.
  EXPECT_EQ(kind_of(with_path("fs/read_file", at("outside/other.txt"))), "forbidden");
}

TEST_F(FsOperations, MissingFilesAnswerLocationGoneWithTheSystemsText) {
  for (const char* operation : {"fs/read_file", "fs/stat", "fs/read_dir", "fs/remove"}) {
    const auto reply = with_path(operation, at("data/none.json"));
    SCOPED_TRACE(operation);
    EXPECT_EQ(kind_of(reply), "locationGone");
    EXPECT_NE(message_of(reply).find("No such file or directory (os error 2)"), std::string::npos);
  }
  // For fs/exists a missing file is an ordinary answer, false, where the operations above reject.
  EXPECT_EQ(with_path("fs/exists", at("data/none.json")).value, false);
  EXPECT_EQ(with_path("fs/exists", at("data/store.json")).value, true);
  // A write does not create missing parent folders.
  EXPECT_EQ(kind_of(write(at("data/no-folder/store.json"), "x")), "locationGone");
  EXPECT_FALSE(fs::exists(root / "data/no-folder"));
}

TEST_F(FsOperations, ExclusiveWriteRefusesAnExistingFileAndLeavesItAsItWas) {
  // The same path is written three times: the first exclusive write creates it, the second is
  // refused and "first" stays, and the plain write then replaces it.
  EXPECT_EQ(write(at("data/new.json"), "first", true).kind, Kind::json);
  const auto again = write(at("data/new.json"), "second", true);
  EXPECT_EQ(kind_of(again), "exists");
  EXPECT_NE(message_of(again).find("File exists (os error 17)"), std::string::npos);
  EXPECT_EQ(read_text(root / "data/new.json"), "first");
  EXPECT_EQ(write(at("data/new.json"), "replaced").kind, Kind::json);
  EXPECT_EQ(read_text(root / "data/new.json"), "replaced");
  EXPECT_TRUE(no_temporary_files("data"));
}

TEST_F(FsOperations, AFailedWriteLeavesNoPartialFileBehind) {
  // The rename over a folder that holds a file fails after the bytes were
  // written to the temporary sibling.
  fs::create_directories(root / "data/busy.json");
  write_text(root / "data/busy.json/inside", "kept");
  const auto reply = write(at("data/busy.json"), "new bytes");
  // The target is a folder, so the final rename cannot succeed. What counts is that the folder
  // keeps its content and the temporary sibling is cleared away.
  EXPECT_EQ(reply.kind, Kind::rejection);
  EXPECT_EQ(read_text(root / "data/busy.json/inside"), "kept");
  EXPECT_TRUE(no_temporary_files("data"));

  // A percent-encoded path header is decoded once; a broken one is refused.
  EXPECT_EQ(write(at("data/with%20space.json"), "x").kind, Kind::json);
  EXPECT_EQ(read_text(root / "data/with space.json"), "x");
  // "%zz" is not a pair of hex digits. "%00" is well formed but decodes to NUL, so the NUL check
  // has to see the decoded path.
  EXPECT_EQ(kind_of(write(at("data/bad%zz.json"), "x")), "invalid");
  EXPECT_EQ(kind_of(write(at("data/nul%00.json"), "x")), "invalid");
}

TEST_F(FsOperations, FoldersAreMadeListedAndEmptiedAndStatusIsReported) {
  EXPECT_EQ(call("fs/mkdir", nlohmann::json{{"path", at("config/a/b")}, {"recursive", true}}).kind, Kind::json);
  // Repeating a recursive fs/mkdir succeeds. Without the flag the same folder is "exists", and a
  // missing parent, config/x, is "locationGone".
  EXPECT_EQ(call("fs/mkdir", nlohmann::json{{"path", at("config/a/b")}, {"recursive", true}}).kind, Kind::json);
  EXPECT_EQ(kind_of(call("fs/mkdir", nlohmann::json{{"path", at("config/a/b")}})), "exists");
  EXPECT_EQ(kind_of(call("fs/mkdir", nlohmann::json{{"path", at("config/x/y")}})), "locationGone");

  write_text(root / "config/a/z.json", "12345");
  fs::create_symlink(root / "config/a/z.json", root / "config/a/link");
  // Comparing the dumped text makes the order of entries and of keys count too. The link points at
  // a file but is reported as neither file nor folder, so the listing does not follow links.
  EXPECT_EQ(with_path("fs/read_dir", at("config/a")).value.dump(), nlohmann::ordered_json::parse(R"([
    {"name": "b", "isFile": false, "isDirectory": true},
    {"name": "link", "isFile": false, "isDirectory": false},
    {"name": "z.json", "isFile": true, "isDirectory": false}])")
                                                                       .dump());

  const auto status = with_path("fs/stat", at("config/a/z.json")).value;
  EXPECT_EQ(status["size"], 5);
  // The bound also catches a wrong unit: a time in seconds would be about a thousand times too
  // small to pass.
  EXPECT_GT(status["mtimeMs"].get<std::int64_t>(), 1'600'000'000'000);

  // Moving the file leaves config/a/link pointing at nothing, so the removal below also shows that
  // a dangling link can be removed.
  EXPECT_EQ(call("fs/rename", nlohmann::json{{"from", at("config/a/z.json")}, {"to", at("config/a/b/z.json")}}).kind,
            Kind::json);
  EXPECT_EQ(read_text(root / "config/a/b/z.json"), "12345");
  EXPECT_EQ(with_path("fs/remove", at("config/a/link")).kind, Kind::json);  // the link, not its target
  EXPECT_EQ(kind_of(with_path("fs/remove", at("config/a/b"))), "other");    // not empty
  // The file goes first, because the folder was refused while it still held something.
  EXPECT_EQ(with_path("fs/remove", at("config/a/b/z.json")).kind, Kind::json);
  EXPECT_EQ(with_path("fs/remove", at("config/a/b")).kind, Kind::json);
  EXPECT_EQ(root.names(root / "config/a"), std::vector<std::string>{});
}

TEST_F(FsOperations, ArgumentsOfTheWrongShapeAreRefusedByName) {
  EXPECT_EQ(message_of(call("fs/read_file", nlohmann::json::object())),
            "command fs/read_file missing required key path");
  // fs/write_file expects bytes with the path in a header, so a JSON body is malformed even though
  // its path is allowed, and no file may appear.
  EXPECT_EQ(kind_of(call("fs/write_file", nlohmann::json{{"path", at("data/x")}})), "invalid");
  EXPECT_FALSE(fs::exists(root / "data/x"));
}

}  // namespace
}  // namespace marrowlace::shell
