/*
 * Gives a test a uniquely named directory under the system's temporary folder and deletes the
 * whole tree on destruction.
 */
#pragma once
// A fresh folder for one test's files, removed when the test ends.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace marrowlace::models {

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return bytes;
}

class TestFolder {
 public:
  TestFolder() {
    // `mkdtemp` replaces the six X in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "marrowlace-models-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  // Two copies would both delete the same directory.
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  ~TestFolder() { std::filesystem::remove_all(path_); }

  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    auto file = path_ / name;
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace marrowlace::models
