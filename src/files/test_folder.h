/*
 * Creates a uniquely named directory on construction and deletes it on destruction, with small
 * helpers to list, read and write files in it. Tests build their paths with `operator/` and pass
 * them to the free functions, which accept paths outside the folder too. Reading and writing are
 * binary, so bytes arrive unchanged.
 */
#pragma once
// A private temporary folder for one test, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace marrowlace::files::testing {

class TestFolder {
 public:
  TestFolder() {
    // `mkdtemp` replaces the six X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "vq-files-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
  }
  ~TestFolder() {
    std::error_code ignored;
    // A test may have taken away the root's permissions, and without them its entries could not be
    // removed. The error codes keep the destructor from throwing.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would delete the same folder a second time, while the other object still uses it.
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return root_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return root_ / name; }

  // The names directly in `folder` (the root by default), sorted.
  std::vector<std::string> names(const std::filesystem::path& folder = {}) const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? root_ : folder)) {
      out.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so tests could not compare lists without this.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path root_;
};

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// A file that cannot be opened reads as an empty string.
inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier content; the parent folder must already exist.
inline void write_text(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace marrowlace::files::testing
