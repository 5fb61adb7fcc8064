/*
 * Drives read_voice_model against real files in a test folder, with a pin computed from archive().
 * Each test puts a right, altered or absent file in place and checks the Fault. The fixture's
 * digest counts its calls, which shows whether a refusal came before hashing or because of it.
 */
#include "voice_model/voice_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "models/runtime/pinned_file.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::voice_model {
namespace {

using models::TestFolder;

// The product is cut to a byte, giving 3, 10, 17 and so on, repeating every 256 bytes;
// neighbouring bytes always differ.
Bytes archive() {
  Bytes bytes(4096);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// A resources folder with voice/ inside, a manifest entry pinned to
// archive(), and a digest that counts its calls.
class ReadVoiceModel : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(folder_.path() / "voice"); }

  std::filesystem::path place(const Bytes& bytes) const { return folder_.write("voice/model.zip", bytes); }

  // Goes through the counting digest, so digests_ rises only when the read and the length check
  // have passed.
  Result<Bytes, Fault> read() {
    return read_voice_model(folder_.path(), model_, [this](std::span<const std::uint8_t> bytes) {
      ++digests_;
      return models::sha256_hex(bytes);
    });
  }

  // An unexpected success is reported by the expectation; the fallback value then avoids asking a
  // successful result for its error.
  static Fault fault_of(const Result<Bytes, Fault>& result) {
    EXPECT_FALSE(result);
    return result ? Fault::failed : result.error().code;
  }

  TestFolder folder_;
  models::voice_model::ModelFile model_{"model.zip", models::sha256_hex(archive()), archive().size()};
  int digests_ = 0;
};

TEST_F(ReadVoiceModel, AnswersTheBytesOfTheRightFileOnEveryCall) {
  place(archive());
  for (int call = 0; call < 2; ++call) {
    auto result = read();
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value(), archive());
  }
  EXPECT_EQ(digests_, 2) << "each call checks the file again";
}

TEST_F(ReadVoiceModel, AnotherLengthIsDamagedWithoutHashing) {
  // The sizes are 4095, 4097 and 0. The middle one exactly fills the read's bound of the pinned
  // size plus one, and an empty file counts as damaged, not missing.
  for (const std::size_t size : {archive().size() - 1, archive().size() + 1, std::size_t{0}}) {
    Bytes bytes = archive();
    bytes.resize(size, 0x11);
    place(bytes);
    EXPECT_EQ(fault_of(read()), Fault::damaged) << size;
  }
  EXPECT_EQ(digests_, 0);
}

TEST_F(ReadVoiceModel, OneChangedByteIsDamaged) {
  Bytes bytes = archive();
  // Flipping one bit keeps the length, so only the digest can tell, hence the count of one below.
  bytes[1234] ^= 0x01;
  place(bytes);
  EXPECT_EQ(fault_of(read()), Fault::damaged);
  EXPECT_EQ(digests_, 1);
}

TEST_F(ReadVoiceModel, AnUpperCasePinIsNoMatch) {
  place(archive());
  for (auto& c : model_.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(fault_of(read()), Fault::damaged);
}

TEST_F(ReadVoiceModel, NoFileOrNoResourcesIsMissing) {
  // place() returns the path it wrote, so the file is removed again while voice/ stays.
  std::filesystem::remove(place(archive()));
  EXPECT_EQ(fault_of(read()), Fault::missing);
  // No voice folder at all.
  std::filesystem::remove(folder_.path() / "voice");
  EXPECT_EQ(fault_of(read()), Fault::missing);
  // This call passes sha256_hex directly, so the count below speaks for the two reads above.
  const auto unresolved = read_voice_model(models::unavailable("no folder"), model_, models::sha256_hex);
  EXPECT_EQ(fault_of(unresolved), Fault::missing);
  EXPECT_EQ(digests_, 0);
}

// A folder opens but cannot be read as a file, whoever runs the test
// (file modes would not stop a root run).
TEST_F(ReadVoiceModel, AFolderInItsPlaceFailed) {
  std::filesystem::create_directory(folder_.path() / "voice" / "model.zip");
  EXPECT_EQ(fault_of(read()), Fault::failed);
  EXPECT_EQ(digests_, 0);
}

// The same fixture reads twice, so a remembered refusal would make the second read fail.
TEST_F(ReadVoiceModel, TheRightFilePutBackIsAnsweredOnTheNextCall) {
  Bytes broken = archive();
  broken.pop_back();
  place(broken);
  EXPECT_EQ(fault_of(read()), Fault::damaged);
  place(archive());
  auto result = read();
  ASSERT_TRUE(result);
  EXPECT_EQ(result.value(), archive());
}

}  // namespace
}  // namespace marrowlace::voice_model
