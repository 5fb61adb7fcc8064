/*
 * Checks the font commands against a folder holding a single known font, so the expected list does
 * not depend on what else is installed. The key for reading bytes is taken from the list's own
 * answer, as a real caller would do it.
 */
#include "core/system_font_commands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/dispatcher.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

class SystemFontCommands : public ::testing::Test {
 protected:
  // Needs the DejaVu Sans file at this system path; copy_file throws if it is missing, and the
  // tests fail in set-up.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("marrowlace-font-commands-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder_ / "DejaVuSans.ttf",
                  fs::copy_options::overwrite_existing);
    // Replaces the source of font folders before any scan. The path is captured by copy, so the
    // function does not depend on the fixture.
    t_.state<SystemFontsState>().folders = [folder = folder_] { return std::vector<fs::path>{folder}; };
  }
  void TearDown() override { fs::remove_all(folder_); }

  Answer send(std::string name, json arguments) {
    Answer answer;
    CommandRequest request{std::move(name), std::move(arguments), {}};
    EXPECT_TRUE(invoke_handler(t_.env, request, answer.sink()));
    // Checked before the queue is run: a command that did its work at once would leave nothing
    // waiting.
    EXPECT_EQ(t_.tasks->pending(), 1u);  // on the pool for blocking work
    t_.tasks->run_all();
    return answer;
  }

  TestEnv t_;
  fs::path folder_;
};

TEST_F(SystemFontCommands, ListTheFamiliesAndAnswerAFacesBytes) {
  const Answer listed = send("system_fonts_list", {{"refresh", false}});
  ASSERT_EQ(listed.reply->kind, Reply::Kind::json);
  ASSERT_EQ(listed.reply->value.size(), 1u);
  EXPECT_EQ(listed.reply->value[0]["family"], "DejaVu Sans");
  const auto key = listed.reply->value[0]["faces"][0]["key"].get<std::string>();

  const Answer bytes = send("system_font_bytes", {{"key", key}});
  ASSERT_EQ(bytes.reply->kind, Reply::Kind::bytes);
  std::ifstream in(folder_ / "DejaVuSans.ttf", std::ios::binary);
  // The answer must be the whole file, byte for byte.
  EXPECT_EQ(bytes.reply->bytes, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

TEST_F(SystemFontCommands, RejectWithBareTexts) {
  // The two keys differ only in the case of their letters. Upper case is refused as malformed,
  // while lower case is a proper key that matches no font.
  const Answer upper = send("system_font_bytes", {{"key", "0123456789ABCDEF01234567"}});
  ASSERT_EQ(upper.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(upper.reply->value, json("not a font key"));
  const Answer gone = send("system_font_bytes", {{"key", "0123456789abcdef01234567"}});
  EXPECT_EQ(gone.reply->value, json("that font is no longer on this computer"));

  t_.state<SystemFontsState>().folders = []() -> std::vector<fs::path> { throw std::runtime_error("stopped"); };
  // Refresh is true so that a scan kept from before cannot answer and the throwing folder source
  // is reached.
  const Answer stopped = send("system_fonts_list", {{"refresh", true}});
  ASSERT_EQ(stopped.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(stopped.reply->value, json("the font scan stopped"));
}

}  // namespace
}  // namespace marrowlace::core
