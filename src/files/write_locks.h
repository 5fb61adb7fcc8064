#pragma once
// The process-wide registry of per-path write locks. A path's lock exists
// while some writer holds it; the registry keeps only weak references and
// prunes the dead ones as writers come and go.

#include <filesystem>
#include <memory>
#include <mutex>

namespace marrowlace::files {

// The lock shared by every writer of `target` at the moment. The key is the
// canonical folder joined with the file name, so two spellings of one folder
// share a lock; letter case counts, as it does on the file system.
std::shared_ptr<std::mutex> write_lock_for(const std::filesystem::path& target);

}  // namespace marrowlace::files
