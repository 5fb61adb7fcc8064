#include "files/write_locks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace marrowlace::files {

namespace {

std::filesystem::path lock_key(const std::filesystem::path& target) {
  if (!target.has_parent_path()) return target;
  std::error_code error;
  const auto folder = std::filesystem::canonical(target.parent_path(), error);
  return error ? target : folder / target.filename();
}

// The registry's own lock is held only to look up or add an entry, never
// while a per-path lock is taken or a file is touched.
class Registry {
 public:
  std::shared_ptr<std::mutex> lock_for(const std::filesystem::path& key) {
    std::lock_guard guard(mutex_);
    std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [entry_key, weak] : entries_) {
      if (entry_key == key) {
        if (auto lock = weak.lock()) return lock;
      }
    }
    auto lock = std::make_shared<std::mutex>();
    entries_.emplace_back(key, lock);
    return lock;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::filesystem::path, std::weak_ptr<std::mutex>>> entries_;
};

}  // namespace

std::shared_ptr<std::mutex> write_lock_for(const std::filesystem::path& target) {
  static Registry registry;
  return registry.lock_for(lock_key(target));
}

}  // namespace marrowlace::files
