#pragma once
// What the user picked for exports, kept between the pick and the writes.
// Both are application states; their locks are held only to check and
// change the grant, never while a file is written.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace marrowlace {

// The one path last picked for a single export; the next write takes it,
// used or not.
struct ExportGrant {
  std::mutex lock;
  std::optional<std::filesystem::path> picked;
};

enum class FolderExportKind : std::uint8_t { pictures = 0, buyerCopies = 1, sizes = 2 };

struct FolderGrant {
  std::filesystem::path folder;
  // Names reported as already there, each of which one write may replace.
  std::set<std::string> replaceable;
  std::uint32_t limit = 0;      // the write budget of this grant
  std::uint32_t remaining = 0;  // writes left
  FolderExportKind kind = FolderExportKind::pictures;
};

// The folder picked for a batch export; one at a time for the program.
struct ExportFolderGrant {
  std::mutex lock;
  std::optional<FolderGrant> picked;
};

}  // namespace marrowlace
