#pragma once
// For tests: a folder of font files made at test time by fontTools
// (testing/make_fonts.py), and a fontconfig configuration that names only
// that folder's subfolders, so that the machine's own fonts never leak in.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace marrowlace::fonts::testing {

class FontTree {
 public:
  // A fresh folder; FONTCONFIG_FILE names its configuration, which lists
  // `folders` (relative to the tree) as the font folders.
  explicit FontTree(const std::vector<std::string>& folders = {"fonts"});
  ~FontTree();
  FontTree(const FontTree&) = delete;
  FontTree& operator=(const FontTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path at(const std::string& relative) const { return root_ / relative; }

  // Writes the fonts of `fonts` (make_fonts.py's entries; each "path" is
  // relative to the tree); fails the test when the maker fails.
  void make(nlohmann::json fonts) const;

 private:
  std::filesystem::path root_;
};

// Runs a shell command; its exit status.
int run(const std::string& command);

// The whole file.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path);

// A file written whole.
void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace marrowlace::fonts::testing
