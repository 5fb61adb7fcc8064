/*
 * Checks the loader against the real library that the build fetched, and against damaged, missing
 * and unsuitable files. Success is judged by the returned pointer and by asking the dynamic loader
 * what is mapped; refusals are judged by error kind and text, and for altered libraries also by
 * nothing having been mapped. The slot tests use a RuntimeSlot of their own and count how often
 * the load function runs. Since a loaded runtime stays mapped, the checks on mapping need a
 * process in which no earlier test has loaded it.
 */
#include "models/runtime/runtime_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <atomic>
#include <thread>
#include <vector>

#include "models/runtime/pinned_file.h"
#include "models/runtime/runtime_test_support.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::models {
namespace {

// Whether a library of that name is mapped into the process (never loads it).
bool runtime_library_mapped() {
  // With RTLD_NOLOAD a handle comes back only if the library is already there. The loader also
  // matches the name stored inside the library, so a copy opened through a /proc path is found
  // too. The handle counts as a reference, which dlclose gives back.
  void* handle = ::dlopen("libonnxruntime.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  ::dlclose(handle);
  return true;
}

Bytes fetched_library_bytes() { return file_bytes(fetched_runtime_folder() / "libonnxruntime.so.1"); }

// Every test runs in a process of its own (CTest runs them one by one), so
// "never loaded" and "loaded once" hold per test.
TEST(LoadOnnxRuntime, LoadsTheFetchedLibraryFromItsCheckedBytesInMemory) {
  ASSERT_FALSE(runtime_library_mapped());
  auto runtime = load_onnx_runtime(fetched_runtime_folder(), fetched_runtime_entry());
  ASSERT_TRUE(runtime) << runtime.error().message;
  EXPECT_NE(runtime.value()->api().GetErrorMessage, nullptr);
  ASSERT_TRUE(runtime_library_mapped());

  // The mapped object is the sealed in-memory copy, not the file on disk.
  void* handle = ::dlopen("libonnxruntime.so.1", RTLD_NOW | RTLD_NOLOAD);
  link_map* map = nullptr;
  ASSERT_EQ(::dlinfo(handle, RTLD_DI_LINKMAP, &map), 0);
  // The prefix "/proc/self/fd/" is 14 characters long; the descriptor number after it varies and
  // is left out.
  EXPECT_EQ(std::string_view(map->l_name).substr(0, 14), "/proc/self/fd/");
  ::dlclose(handle);
}

// The background-removal manifest pins the very library the build fetches.
TEST(EnsureRuntime, LoadsTheLibraryThatTheManifestPins) {
  const auto entry = runtime_entry(SUBJECT_MANIFEST(), kRuntimePlatform);
  ASSERT_TRUE(entry);
  // File and digest are compared first, so a manifest that has drifted from the build shows up
  // here and not as a checksum failure below.
  EXPECT_EQ(entry->file, fetched_runtime_entry().file);
  EXPECT_EQ(entry->sha256, fetched_runtime_entry().sha256);
  auto runtime = ensure_runtime(fetched_runtime_folder());
  ASSERT_TRUE(runtime) << runtime.error().message;
  // The same pointer again shows that the second call read the slot, as a second load would have
  // made a new object.
  EXPECT_EQ(ensure_runtime(fetched_runtime_folder()).value(), runtime.value());
}

TEST(LoadOnnxRuntime, RefusesALibraryWithOneByteAlteredAndNeverLoadsIt) {
  TestFolder folder;
  Bytes bytes = fetched_library_bytes();
  // Makes sure a real library was read, which also keeps the index below within the bytes.
  ASSERT_GT(bytes.size(), 4096U);
  // Flipping one bit in the middle leaves the length and the file's header as they were, so the
  // digest is what has to notice.
  bytes[bytes.size() / 2] ^= 0x01;
  folder.write("libonnxruntime.so.1", bytes);

  auto runtime = load_onnx_runtime(folder.path(), fetched_runtime_entry());
  ASSERT_FALSE(runtime);
  EXPECT_EQ(runtime.error().code, ErrorKind::unavailable);
  EXPECT_EQ(runtime.error().message, "libonnxruntime.so.1 failed its checksum");
  EXPECT_FALSE(runtime_library_mapped());
}

TEST(LoadOnnxRuntime, NamesWhatIsMissing) {
  TestFolder folder;
  // The folder holds the good library, so the absent pin is the only possible cause of the
  // refusal.
  auto unpinned = load_onnx_runtime(fetched_runtime_folder(), std::nullopt);
  ASSERT_FALSE(unpinned);
  EXPECT_EQ(unpinned.error().message, "no ONNX Runtime is pinned for linux-x86_64");
  auto absent = load_onnx_runtime(folder.path(), fetched_runtime_entry());
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error().message, "libonnxruntime.so.1 is missing");
}

// Files that pass their pin but are no usable runtime.
struct NotARuntime {
  std::string label;
  Bytes bytes;
  // The part of the message that directly follows the library's path.
  std::string says;
};

// GoogleTest finds this by its name and prints a case as its label instead of its raw contents.
void PrintTo(const NotARuntime& c, std::ostream* out) { *out << c.label; }

class LoadOnnxRuntimeRefuses : public ::testing::TestWithParam<NotARuntime> {};

TEST_P(LoadOnnxRuntimeRefuses, ANonRuntimeEvenWhenPinned) {
  TestFolder folder;
  folder.write("libonnxruntime.so.1", GetParam().bytes);
  // The pin is computed from the very bytes written, so the checksum passes and the refusal has to
  // come from a later step.
  auto runtime = load_onnx_runtime(folder.path(), RuntimeEntry{"libonnxruntime.so.1", sha256_hex(GetParam().bytes)});
  ASSERT_FALSE(runtime);
  EXPECT_EQ(runtime.error().code, ErrorKind::unavailable);
  const std::string prefix = "ONNX Runtime could not be loaded: the library " +
                             (folder.path() / "libonnxruntime.so.1").string() + GetParam().says;
  // Only the beginning is compared, because the system's own reason may follow "could not be
  // opened: ".
  EXPECT_EQ(runtime.error().message.substr(0, prefix.size()), prefix);
}

Bytes system_library(const char* name) { return file_bytes(std::filesystem::path("/usr/lib/x86_64-linux-gnu") / name); }

// The text fails in dlopen. The other library is a real one that opens, and fails at the lookup of
// OrtGetApiBase. The labels become part of the test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadOnnxRuntimeRefuses,
    ::testing::Values(NotARuntime{"text", Bytes{'n', 'o', 't', ' ', 'E', 'L', 'F'}, " could not be opened: "},
                      NotARuntime{"other_library", system_library("libz.so.1"), " has no OrtGetApiBase"}),
    [](const auto& info) { return info.param.label; });

TEST(RuntimeSlot, KeepsAFailedLoadAndNeverTriesAgain) {
  TestFolder folder;
  Bytes bytes = fetched_library_bytes();
  bytes.back() ^= 0x80;
  folder.write("libonnxruntime.so.1", bytes);
  RuntimeSlot slot;
  int loads = 0;
  auto first = slot.get([&] {
    ++loads;
    return load_onnx_runtime(folder.path(), fetched_runtime_entry());
  });
  // Another family arrives with the good folder: it reads the slot.
  auto second = slot.get([&] {
    ++loads;
    return load_onnx_runtime(fetched_runtime_folder(), fetched_runtime_entry());
  });
  // The second function would have succeeded; a count of 1 proves it was never called.
  EXPECT_EQ(loads, 1);
  ASSERT_FALSE(first);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().code, ErrorKind::unavailable);
  EXPECT_EQ(second.error().message, "libonnxruntime.so.1 failed its checksum");
  EXPECT_FALSE(runtime_library_mapped());
}

TEST(RuntimeSlot, LoadsOnceForCallersArrivingTogether) {
  RuntimeSlot slot;
  std::atomic<int> loads = 0;
  // The size is fixed before any thread starts, so the references to the elements stay valid and
  // each thread writes only its own.
  std::vector<const OnnxRuntime*> seen(6, nullptr);
  std::vector<std::thread> callers;
  for (const OnnxRuntime*& got : seen) {
    callers.emplace_back([&] {
      auto runtime = slot.get([&] {
        ++loads;
        return load_onnx_runtime(fetched_runtime_folder(), fetched_runtime_entry());
      });
      // After a failed load the element stays null, which the check of seen[0] catches after the
      // joins.
      if (runtime) got = runtime.value();
    });
  }
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(loads.load(), 1);
  ASSERT_NE(seen[0], nullptr);
  for (const auto* runtime : seen) EXPECT_EQ(runtime, seen[0]);
}

}  // namespace
}  // namespace marrowlace::models
