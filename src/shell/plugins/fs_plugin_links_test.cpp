#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "files/test_folder.h"
#include "files/unique_fd.h"
#include "shell/plugins/fs_plugin.h"
#include "shell/plugins/plugin_test_support.h"

namespace marrowlace::shell {
namespace {

namespace fs = std::filesystem;
using files::testing::bytes_of;
using files::testing::read_text;
using files::testing::write_text;
using testing::kind_of;
using Kind = core::Reply::Kind;

class FsLinks : public testing::PluginFixture {
 protected:
  FsLinks() {
    publish_fs_operations(operations, scope, [](std::chrono::milliseconds) {});
    write_text(root / "outside/secret.txt", "secret");
  }

  core::Reply with_path(const std::string& name, const std::string& path) const {
    return call(name, nlohmann::json{{"path", path}});
  }
  core::Reply write(const std::string& path, std::string_view text) const {
    return call("fs/write_file", core::Bytes(bytes_of(text)),
                {{"path", path}, {"content-type", "application/octet-stream"}});
  }
  core::Reply rename(const std::string& from, const std::string& to) const {
    return call("fs/rename", nlohmann::json{{"from", from}, {"to", to}});
  }
};

// How a link in an allowed folder leads out: the name made in the folder
// and what it stands for when a path goes through it.
struct LinkCase {
  const char* name;
  bool to_file;  // the link stands for outside/secret.txt, else for the folder outside
};

// Every operation on a path through a link that leads out is refused, in
// every folder the interface may write, and nothing outside changes.
TEST_F(FsLinks, ALinkLeadingOutIsRefusedForEveryOperation) {
  const LinkCase links[] = {{"folder-link", false}, {"file-link", true}, {"proc-root", false}, {"chain", false}};
  for (const char* folder : {"config", "data"}) {
    const fs::path base = root / folder;
    fs::create_symlink(root / "outside", base / "folder-link");
    fs::create_symlink(root / "outside/secret.txt", base / "file-link");
    fs::create_symlink("/proc/self/root" + (root / "outside").string(), base / "proc-root");
    fs::create_symlink(base / "chain-2", base / "chain");
    fs::create_symlink(base / "proc-root", base / "chain-2");
    write_text(base / "inside.txt", "inside");

    for (const LinkCase& link : links) {
      const std::string through = (base / link.name).string();
      const std::string file = link.to_file ? through : through + "/secret.txt";
      const std::string fresh = link.to_file ? through : through + "/fresh.txt";
      SCOPED_TRACE(std::string(folder) + "/" + link.name);
      EXPECT_EQ(kind_of(with_path("fs/read_file", file)), "forbidden");
      EXPECT_EQ(kind_of(with_path("fs/stat", file)), "forbidden");
      EXPECT_EQ(kind_of(with_path("fs/exists", file)), "forbidden");
      EXPECT_EQ(kind_of(with_path("fs/remove", file)), "forbidden");
      EXPECT_EQ(kind_of(write(file, "x")), "forbidden");
      EXPECT_EQ(kind_of(write(fresh, "x")), "forbidden");
      EXPECT_EQ(kind_of(rename(file, (base / "taken.txt").string())), "forbidden");
      EXPECT_EQ(kind_of(rename((base / "inside.txt").string(), fresh)), "forbidden");
      if (!link.to_file) {
        EXPECT_EQ(kind_of(with_path("fs/read_dir", through)), "forbidden");
        EXPECT_EQ(kind_of(call("fs/mkdir", nlohmann::json{{"path", through + "/made"}, {"recursive", true}})),
                  "forbidden");
      }
    }
    EXPECT_EQ(read_text(base / "inside.txt"), "inside");
  }
  EXPECT_EQ(root.names(root / "outside"), std::vector<std::string>{"secret.txt"});
  EXPECT_EQ(read_text(root / "outside/secret.txt"), "secret");
}

// Swaps a folder inside the scope with a link to the folder outside, over
// and over, while the operations run: each one must judge the very folder
// it uses, so none may land outside or read from there.
TEST_F(FsLinks, AFolderSwappedForALinkNeverLetsAnOperationOut) {
  fs::create_directories(root / "data/swap");
  write_text(root / "data/swap/r.txt", "inside");
  write_text(root / "outside/r.txt", "outside");
  fs::create_symlink(root / "outside", root / "data/swap-alt");

  // The real folder, reached without its name however it is swapped.
  const files::UniqueFd real(::open((root / "data/swap").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(real.valid());
  const auto swap = [&] {
    const std::string a = (root / "data/swap").string(), b = (root / "data/swap-alt").string();
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
  };

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop.load()) swap();
  });
  int escapes = 0;
  const std::string folder = (root / "data/swap").string();
  const auto escaped = [&](const char* name) {
    if (!fs::exists(root / "outside" / name)) return false;
    fs::remove(root / "outside" / name);
    return true;
  };
  for (int i = 0; i < 400; ++i) {
    (void)write(folder + "/w.txt", "written");
    escapes += escaped("w.txt");
    const auto read = with_path("fs/read_file", folder + "/r.txt");
    if (read.kind == Kind::bytes && read.bytes == bytes_of("outside")) ++escapes;
    (void)call("fs/mkdir", nlohmann::json{{"path", folder + "/m"}});
    escapes += escaped("m");
    (void)call("fs/rename", nlohmann::json{{"from", folder + "/w.txt"}, {"to", folder + "/v.txt"}});
    escapes += escaped("v.txt");
    (void)with_path("fs/remove", folder + "/r.txt");
    if (!fs::exists(root / "outside/r.txt")) {
      ++escapes;
      write_text(root / "outside/r.txt", "outside");
    }
    // The inside copy may be removed, as it should: put it back.
    const files::UniqueFd again(::openat(real.get(), "r.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_EQ(::write(again.get(), "inside", 6), 6);
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(escapes, 0);

  // With the folder back in place the same operations go through.
  if (fs::is_symlink(root / "data/swap")) {
    ASSERT_TRUE(swap());
  }
  EXPECT_EQ(write(folder + "/w.txt", "written").kind, Kind::json);
  EXPECT_EQ(with_path("fs/read_file", folder + "/r.txt").bytes, bytes_of("inside"));
  EXPECT_EQ(read_text(root / "outside/r.txt"), "outside");
  EXPECT_EQ(root.names(root / "outside"), (std::vector<std::string>{"r.txt", "secret.txt"}));
}

TEST_F(FsLinks, ANameOverTheLimitIsRefusedAsTooLong) {
  const std::string long_name = (root / "data" / std::string(256, 'a')).string();
  for (const auto& reply : {with_path("fs/read_file", long_name), write(long_name, "x"),
                            call("fs/mkdir", nlohmann::json{{"path", long_name}})}) {
    EXPECT_EQ(kind_of(reply), "nameTooLong");
  }
  // A name at the limit is written whole: its temporary sibling's name is
  // shortened to fit, and no temporary file is left beside it.
  EXPECT_EQ(write((root / "data" / std::string(255, 'a')).string(), "x").kind, Kind::json);
  EXPECT_EQ(root.names(root / "data"), (std::vector<std::string>{std::string(255, 'a'), "file-access.json"}));
}

}  // namespace
}  // namespace marrowlace::shell
