/*
 * Runs the two graphics-pack commands against three packs made for the test: one readable, one too
 * large and one whose file is absent. The fixture writes the files to a temporary folder and fills
 * `offered`, which the offered_graphic_packs defined here returns in place of the product's list.
 * Each test sends its commands through `run`, which also checks that exactly one answer came back.
 */
#include "core/graphic_pack_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/graphic_packs.h"
#include "core/test_support.h"

namespace marrowlace::core {

namespace {
std::vector<OfferedPack> offered;
}  // namespace

// This test program's offered packs, in place of the product's none.
std::vector<OfferedPack> offered_graphic_packs() { return offered; }

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

class GraphicPackCommands : public ::testing::Test {
 protected:
  GraphicPackCommands() {
    folder_ = fs::temp_directory_path() / ("graphic-packs-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "spring.json") << R"({"format":"marrowlace.graphic-pack"})";
    std::ofstream big(folder_ / "big.json", std::ios::binary);
    // Seeking to 8 MiB and then writing one byte makes a file of 8388609 bytes, one byte over the
    // limit.
    big.seekp(std::streamoff{8} * 1024 * 1024);
    big.put('x');
    // gone.json is never written, so that pack is offered but not on disk, and the list itself is
    // still three long.
    offered = {{"spring", "Spring", 2, folder_ / "spring.json"},
               {"big", "Big", 1, folder_ / "big.json"},
               {"gone", "Gone", 1, folder_ / "gone.json"}};
  }
  ~GraphicPackCommands() override {
    offered.clear();
    fs::remove_all(folder_);
  }

  Reply run(std::string name, json payload) {
    auto answer = testing::send(t, std::move(name), std::move(payload));
    EXPECT_EQ(answer.count, 1);
    return *answer.reply;
  }

  TestEnv t;
  fs::path folder_;
};

TEST_F(GraphicPackCommands, ListsTheOfferedPacks) {
  const auto list = run("graphic_packs_offered", json::object()).value;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].dump(), R"({"id":"spring","name":"Spring","version":2,"downloaded":true})");
}

TEST_F(GraphicPackCommands, ReadsAnOfferedPackAndRefusesTheRest) {
  const auto read = run("graphic_pack_read", {{"id", "spring"}});
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), R"({"format":"marrowlace.graphic-pack"})");
  // `big` is on disk and fails on size alone; `../spring` is the id of no offered pack, so it is
  // missing like any unknown id.
  for (const auto& [id, rejection] : std::vector<std::pair<std::string, std::string>>{
           {"big", "store_download:content"},
           {"gone", "store_download:missing"},
           {"../spring", "store_download:missing"},
       }) {
    const auto reply = run("graphic_pack_read", {{"id", id}});
    EXPECT_EQ(reply.value, rejection) << id;
  }
}

}  // namespace
}  // namespace marrowlace::core
