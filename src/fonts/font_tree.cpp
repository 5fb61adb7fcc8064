/*
 * Builds a temporary tree of fonts and points fontconfig at it through an environment variable.
 * The constructor writes the configuration and sets the variable, `make` then has a Python script
 * create the font files, and the destructor undoes both. The variable belongs to the whole
 * process, so trees must not overlap in time: a second one redirects the first, and destroying
 * either unsets it.
 */
#include "fonts/font_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/testing/beside_program.h"

namespace marrowlace::fonts::testing {

namespace fs = std::filesystem;

int run(const std::string& command) {
  // `system` returns a wait status, not an exit code. A shell that was killed or could not be
  // started gives -1, which no exit code equals.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

FontTree::FontTree(const std::vector<std::string>& folders) {
  std::string pattern = (fs::temp_directory_path() / "marrowlace-fonts-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  root_ = pattern;
  std::ofstream config(root_ / "fonts.conf");
  config << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
  for (const auto& folder : folders) {
    fs::create_directories(root_ / folder);
    config << "  <dir>" << (root_ / folder).string() << "</dir>\n";
  }
  config << "  <cachedir>" << (root_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
  // Flushes the configuration to disk before anything is told to read it.
  config.close();
  setenv("FONTCONFIG_FILE", (root_ / "fonts.conf").c_str(), 1);
}

FontTree::~FontTree() {
  unsetenv("FONTCONFIG_FILE");
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void FontTree::make(nlohmann::json fonts) const {
  // `fonts` is a copy, so making the paths absolute does not change the caller's value.
  for (auto& font : fonts) {
    font["path"] = (root_ / font["path"].get<std::string>()).string();
    fs::create_directories(fs::path(font["path"].get<std::string>()).parent_path());
  }
  const auto input = root_ / "fonts.json";
  // The unnamed stream closes at the end of this statement, so the file is complete when the maker
  // reads it.
  std::ofstream(input) << fonts.dump();
  const auto maker = beside_program(MARROWLACE_FONT_MAKER).string();
  // The quotes keep paths with spaces whole. A failed assertion returns from `make` only; the
  // calling test runs on, marked as failed.
  ASSERT_EQ(run("/usr/bin/python3 '" + maker + "' < '" + input.string() + "'"), 0) << fonts.dump();
}

}  // namespace marrowlace::fonts::testing
