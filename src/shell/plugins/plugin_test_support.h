#pragma once
// Plugin operations called as the channel calls them: with the program's
// access table judging the request from the window "main", and the scopes
// of the grants that let it through. Base folders sit in a temporary
// folder: "config", "data" (with the denied grants file), "docs" (with the
// default charts folder "Marrowlace") and "outside", which no scope covers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/app_context.h"
#include "core/channel.h"
#include "core/fs_runtime_scope.h"
#include "files/test_folder.h"

namespace marrowlace::shell::testing {

namespace fs = std::filesystem;

class PluginFixture : public ::testing::Test {
 protected:
  PluginFixture() {
    for (const char* folder : {"config", "data", "docs/Marrowlace", "outside"}) fs::create_directories(root / folder);
    files::testing::write_text(root / "data/file-access.json", "[]");
  }

  static const config::AccessTable& table() {
    static const config::AppContext context = std::move(config::build_app_context(config::AssetTable{})).value();
    return context.access_table;
  }

  // Calls "<plugin>/<operation>" with a JSON payload or raw bytes and headers.
  core::Reply call(const std::string& name, core::Payload payload, core::Headers headers = {}) const {
    const config::CommandKey key = config::command_key(name);
    auto grants = config::judge(table(), key, config::Sender{"main", "", true});
    if (!grants) return core::Reply::reject(grants.error().message);
    const core::PluginOperation* op = operations.find(key);
    if (!op) return core::Reply::reject("no operation " + name);
    const core::CommandRequest request{name, std::move(payload), std::move(headers)};
    return op->body(core::PluginCall{request, config::command_scope(table(), grants.value()),
                                     config::global_scope(table(), key.plugin)});
  }

  std::string at(const char* below) const { return (root / below).string(); }

  files::testing::TestFolder root;
  std::shared_ptr<core::FsRuntimeScope> scope = std::make_shared<core::FsRuntimeScope>(
      config::global_scope(table(), "fs"), config::BaseFolders{root / "config", root / "data", root / "docs"});
  core::PluginOperations operations;
};

// The kind of a {"kind", "message"} rejection; empty for anything else.
inline std::string kind_of(const core::Reply& reply) {
  if (reply.kind != core::Reply::Kind::rejection || !reply.value.is_object()) return "";
  return reply.value["kind"].get<std::string>();
}

inline std::string message_of(const core::Reply& reply) {
  if (reply.value.is_string()) return reply.value.get<std::string>();
  return reply.value.is_object() ? reply.value["message"].get<std::string>() : "";
}

}  // namespace marrowlace::shell::testing
