/*
 * Checks the digest helper against known values, then runs read_pinned_model over a table of
 * situations on disk. Each case sets up a fresh folder, works out its pin, reads "model.onnx" and
 * expects either the bytes or one exact message. Files and pins both come from `filled`, so a case
 * departs from a good read only in what it names.
 */
#include "models/runtime/pinned_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "models/runtime/test_folder.h"

namespace marrowlace::models {
namespace {

// Written out rather than computed, so the empty_file case does not depend on sha256_hex for its
// pin.
constexpr std::string_view kEmptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The content depends on the size alone, which lets digest_of(n) pin what file_of(folder, n) wrote
// without reading it back.
Bytes filled(std::size_t size) {
  Bytes bytes(size, 0x5a);
  return bytes;
}

TEST(Sha256Hex, GivesLowerCaseHexOfTheDigest) {
  const std::string abc = "abc";
  EXPECT_EQ(sha256_hex({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()}),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256_hex({}), kEmptyDigest);
}

// One case: what lies at "model.onnx" (made by `place` in the folder), the
// pin, the cap, and the expected message (empty: the bytes are answered).
struct ReadCase {
  // Also becomes part of the test's name, so it must be unique and keep to letters, digits and
  // underscores.
  std::string label;
  std::function<void(const TestFolder&)> place;
  std::function<std::string(const TestFolder&)> pin;
  // Where a file is over the cap by one byte, its pin is still the right digest of all 65 bytes,
  // so only the size can be the reason for refusal.
  std::uint64_t cap;
  // The message shows which step refused. A folder can be opened for reading, and it is the read
  // that fails; a pipe without a writer gives an end of file at once, so its empty content gets as
  // far as the checksum.
  std::string message;
  // Used only when bytes are expected, to build the content they are compared with.
  std::size_t size = 0;
};

// GoogleTest finds this by its name and prints the label instead of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }

std::string digest_of(std::size_t size) { return sha256_hex(filled(size)); }

void file_of(const TestFolder& folder, std::size_t size) { folder.write("model.onnx", filled(size)); }

class ReadPinnedModel : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPinnedModel, AnswersTheBytesOrNamesTheFault) {
  const ReadCase& c = GetParam();
  TestFolder folder;
  c.place(folder);
  auto result = read_pinned_model(folder.path() / "model.onnx", c.pin(folder), c.cap);
  if (c.message.empty()) {
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(result.value(), filled(c.size));
  } else {
    // ASSERT, not EXPECT: without an error there is nothing to look at below, so the test has to
    // stop here.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ErrorKind::unavailable);
    EXPECT_EQ(result.error().message, c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadPinnedModel,
    ::testing::Values(
        ReadCase{"exactly_the_cap", [](auto& f) { file_of(f, 64); }, [](auto&) { return digest_of(64); }, 64, "", 64},
        ReadCase{"one_byte_over_the_cap", [](auto& f) { file_of(f, 65); }, [](auto&) { return digest_of(65); }, 64,
                 "model.onnx is larger than expected"},
        // Larger than the reader's first chunk: the buffer grows on the way.
        ReadCase{"several_chunks", [](auto& f) { file_of(f, (3 << 20) + 7); },
                 [](auto&) { return digest_of((3 << 20) + 7); }, 4 << 20, "", (3 << 20) + 7},
        ReadCase{"empty_file", [](auto& f) { file_of(f, 0); }, [](auto&) { return std::string(kEmptyDigest); }, 64, "",
                 0},
        ReadCase{"upper_case_pin", [](auto& f) { file_of(f, 10); },
                 [](auto&) {
                   std::string pin = digest_of(10);
                   // Only a to f change; digits stay, so the pin differs from the digest in letter
                   // case alone.
                   for (char& c : pin) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
                   return pin;
                 },
                 64, "", 10},
        ReadCase{"pin_one_character_short", [](auto& f) { file_of(f, 10); },
                 [](auto&) { return digest_of(10).substr(0, 63); }, 64, "model.onnx failed its checksum"},
        ReadCase{"pin_one_character_long", [](auto& f) { file_of(f, 10); }, [](auto&) { return digest_of(10) + "0"; },
                 64, "model.onnx failed its checksum"},
        ReadCase{"one_byte_altered",
                 [](auto& f) {
                   Bytes bytes = filled(10);
                   // Flips one bit, 0x5a to 0x5b, and leaves the size at 10, so only the digest
                   // can tell.
                   bytes[4] ^= 1;
                   f.write("model.onnx", bytes);
                 },
                 [](auto&) { return digest_of(10); }, 64, "model.onnx failed its checksum"},
        ReadCase{"missing", [](auto&) {}, [](auto&) { return digest_of(10); }, 64, "model.onnx is missing"},
        ReadCase{"a_folder", [](auto& f) { std::filesystem::create_directory(f.path() / "model.onnx"); },
                 [](auto&) { return digest_of(0); }, 64, "model.onnx could not be read: is a directory"},
        // The file system reports no size for a device: only the bounded read
        // keeps an endless stream from filling the memory.
        ReadCase{"endless_stream",
                 [](auto& f) { std::filesystem::create_symlink("/dev/zero", f.path() / "model.onnx"); },
                 [](auto&) { return digest_of(0); }, 1 << 20, "model.onnx is larger than expected"},
        // A pipe with no writer must not hold the reader at open.
        ReadCase{"pipe_without_writer", [](auto& f) { ::mkfifo((f.path() / "model.onnx").c_str(), 0600); },
                 [](auto&) { return digest_of(10); }, 64, "model.onnx failed its checksum"}),
    [](const auto& info) { return info.param.label; });

TEST(ReadPinnedModel, NamesAFileUnderAPathThatIsNoFolderMissing) {
  TestFolder folder;
  file_of(folder, 3);
  // Here a regular file stands where a folder is needed, so the open fails with ENOTDIR, not
  // ENOENT; both must read as missing. The message names the last part of the path.
  auto result = read_pinned_model(folder.path() / "model.onnx" / "inner.onnx", digest_of(3), 64);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "inner.onnx is missing");
}

}  // namespace
}  // namespace marrowlace::models
