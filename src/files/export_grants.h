#pragma once
// What the user picked for exports, kept between the pick and the write.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace marrowlace {

// The one path last picked for a single export; used once.
struct ExportGrant {
  std::mutex lock;
  std::optional<std::filesystem::path> picked;
};

enum class FolderExportKind { pictures, buyerCopies, sizes };

struct PickedExportFolder {
  std::filesystem::path folder;
  FolderExportKind kind;
  std::set<std::string> written;  // names written into the folder
  std::size_t remaining = 0;
  std::size_t max = 0;
};

// The folder picked for a batch export.
struct ExportFolderGrant {
  std::mutex lock;
  std::optional<PickedExportFolder> picked;
};

}  // namespace marrowlace
