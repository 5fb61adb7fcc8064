/*
 * Tests the store folder on real files in a temporary directory, and the ticket reader on texts
 * built from a set of valid fields. The folder tests open the store anew for each call, so one
 * step affects the next only through what is on disk. Limits are tested with sparse files of set
 * ages, links with a target outside the store folder, and cached and pending copies with bytes
 * that do or do not match their ticket.
 */
#include "service/store_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "service/testing/store_tickets.h"

namespace marrowlace::service {
namespace {

namespace fs = std::filesystem;
using testing::pattern_bytes;
using testing::ticket_fields;
using testing::ticket_text;

class StoreFiles : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run side by side apart, and remove_all clears
  // what an earlier run with the same id left. The store folder is made here because folder()
  // opens it without creating it.
  StoreFiles() {
    local_ = fs::temp_directory_path() / ("store-files-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(local_);
    fs::create_directories(local_ / kStoreFolderName);
  }
  ~StoreFiles() override { fs::remove_all(local_); }

  fs::path in_store(const std::string& name) const { return local_ / kStoreFolderName / name; }
  StoreFolder folder() const {
    auto opened = StoreFolder::open(local_, false);
    EXPECT_TRUE(opened.ok());
    return std::move(opened).value();
  }
  // A file of `size` bytes (sparse: only its length counts) written `age`
  // seconds before a fixed moment.
  void place(const std::string& name, std::uint64_t size, int age) const {
    std::ofstream(in_store(name)).close();
    fs::resize_file(in_store(name), size);
    // Set last, because resizing the file would set its write time to the present. A larger `age`
    // means an older file: 40 gives 1,699,999,960. The two equal values are the access and the
    // write time.
    const struct timespec times[2] = {{1'700'000'000 - age, 0}, {1'700'000'000 - age, 0}};
    ::utimensat(AT_FDCWD, in_store(name).c_str(), times, 0);
  }
  // Opening the stream empties an existing file, so a second write replaces the first one
  // entirely.
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(in_store(name), std::ios::binary) << bytes;
  }
  // Counts entries of every kind, links and folders included, unlike make_room.
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(local_ / kStoreFolderName), {}));
  }

  fs::path local_;
};

// The ticket carries the size and digest of `bytes`, so a copy with any other content must fail
// its check.
StoreTicket ticket_for(std::string_view bytes) { return *read_store_ticket(ticket_text(ticket_fields(bytes))); }

TEST_F(StoreFiles, TheBudgetDeletesPendingCopiesAndTheOldestFilesUntilTheNewOneFits) {
  place("a.partial", 10, 0);
  place(".partial", 10, 0);
  place("partial", 10, 40);  // no suffix: an ordinary file, and the oldest
  fs::create_directory(in_store("folder.partial"));
  place("old", 200'000'000, 30);
  place("mid", 200'000'000, 20);
  place("new", 100'000'000, 10);
  // The regular files without the suffix sum to 500,000,010 bytes, and 634,217,738 with the new
  // one, against a budget of 536,870,912. Deleting "partial" leaves 634,217,728, still too much;
  // deleting "old" leaves 434,217,728, which fits, so "mid" stays.
  ASSERT_TRUE(folder().make_room(134'217'728).ok());
  EXPECT_FALSE(fs::exists(in_store("a.partial")));
  EXPECT_FALSE(fs::exists(in_store(".partial")));
  EXPECT_TRUE(fs::is_directory(in_store("folder.partial")));
  // 500 MB + 128 MiB is over 512 MiB: the oldest go until it fits.
  EXPECT_FALSE(fs::exists(in_store("partial")));
  EXPECT_FALSE(fs::exists(in_store("old")));
  EXPECT_TRUE(fs::exists(in_store("mid")));
  EXPECT_TRUE(fs::exists(in_store("new")));
  // A file that can never fit empties the folder and still fails.
  EXPECT_EQ(folder().make_room(kStoreBudget + 1).error().code, StoreCode::storage);
  EXPECT_FALSE(fs::exists(in_store("mid")));
  // The budget is inclusive: with no regular file left, exactly kStoreBudget bytes are accepted.
  EXPECT_TRUE(folder().make_room(kStoreBudget).ok());
}

TEST_F(StoreFiles, FourThousandNinetySixFilesLoseTheOldestOnly) {
  // A higher number is an older file, so f4095 is the oldest. The files hold one byte each, so
  // only the count limit can force a deletion.
  for (int i = 0; i < 4'096; ++i) place("f" + std::to_string(i), 1, i);
  ASSERT_TRUE(folder().make_room(1).ok());
  EXPECT_EQ(files(), 4'095U);
  EXPECT_FALSE(fs::exists(in_store("f4095")));
  EXPECT_TRUE(fs::exists(in_store("f4094")));
}

TEST_F(StoreFiles, LinksAreNeitherFollowedNorCountedNorDeleted) {
  const auto outside = local_ / "outside";
  std::ofstream(outside).close();
  // The target alone is as large as the whole budget. If a link counted with its target's size,
  // the make_room call below would have to delete something.
  fs::resize_file(outside, kStoreBudget);
  fs::create_symlink(outside, in_store("link"));
  fs::create_symlink(outside, in_store("link.partial"));
  ASSERT_TRUE(folder().make_room(kStoreBudget).ok());
  EXPECT_TRUE(fs::is_symlink(in_store("link")));
  EXPECT_TRUE(fs::is_symlink(in_store("link.partial")));
  EXPECT_EQ(fs::file_size(outside), kStoreBudget);

  // A link in the cached copy's place is no cached copy, and is not read.
  const std::string bytes = "chart";
  const auto ticket = ticket_for(bytes);
  // The target now holds exactly the bytes the ticket asks for, so only its being a link can keep
  // the copy from being accepted.
  std::ofstream(outside, std::ios::binary) << bytes;
  fs::create_symlink(outside, in_store(cache_name(ticket)));
  const auto cached = folder().cached(ticket);
  ASSERT_TRUE(cached.ok());
  EXPECT_FALSE(cached.value().has_value());
  // Nor is a link in the pending copy's place promoted.
  fs::create_symlink(outside, in_store(pending_name(ticket)));
  // promote finds no regular file of the pending name and returns before its cleanup applies, so
  // the link is still there afterwards.
  EXPECT_EQ(folder().promote(ticket).error().code, StoreCode::storage);
  EXPECT_TRUE(fs::is_symlink(in_store(pending_name(ticket))));
  // A store folder that is itself a link is refused.
  fs::rename(local_ / kStoreFolderName, local_ / "real");
  fs::create_directory_symlink(local_ / "real", local_ / kStoreFolderName);
  // Passing true for `create` makes no difference: the link is neither replaced nor followed.
  EXPECT_EQ(StoreFolder::open(local_, true).error().code, StoreCode::storage);
}

TEST_F(StoreFiles, CachedCopiesAreVerifiedAndADamagedOneStays) {
  const std::string bytes = pattern_bytes(1000);
  const auto ticket = ticket_for(bytes);
  const auto name = cache_name(ticket);
  auto none = folder().cached(ticket);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value().has_value());

  write(name, bytes);
  auto sound = folder().cached(ticket);
  ASSERT_TRUE(sound.ok() && sound.value().has_value());
  EXPECT_EQ(std::string(sound.value()->begin(), sound.value()->end()), bytes);

  // One byte too few, one too many, and one changed. The size check catches the first two; the
  // third keeps its 1,000 bytes, so only the digest can tell.
  for (const std::string& damaged : {bytes.substr(1), bytes + "x", std::string(bytes).replace(5, 1, "?")}) {
    write(name, damaged);
    EXPECT_EQ(folder().cached(ticket).error().code, StoreCode::integrity);
    EXPECT_TRUE(fs::exists(in_store(name)));
  }
  EXPECT_EQ(StoreFolder::open(local_ / "elsewhere", false).error().code, StoreCode::storage);
  EXPECT_EQ(StoreFolder::open(std::nullopt, true).error().code, StoreCode::storage);
}

TEST_F(StoreFiles, PromotionVerifiesReplacesAndDiscardTouchesOnlyThePendingCopy) {
  const std::string bytes = pattern_bytes(5000);
  const auto ticket = ticket_for(bytes);
  const auto cached = cache_name(ticket);
  const auto pending = pending_name(ticket);

  EXPECT_EQ(folder().promote(ticket).error().code, StoreCode::storage);

  // 4,000 of the 5,000 bytes, as after a download that was cut off. The failed promotion also
  // removes the pending copy.
  write(pending, bytes.substr(0, 4000));
  EXPECT_EQ(folder().promote(ticket).error().code, StoreCode::integrity);
  EXPECT_FALSE(fs::exists(in_store(pending)));

  // The older copy does not match the ticket, and promote replaces it without checking it.
  write(cached, "an older copy");
  write(pending, bytes);
  ASSERT_TRUE(folder().promote(ticket).ok());
  EXPECT_FALSE(fs::exists(in_store(pending)));
  EXPECT_EQ(fs::file_size(in_store(cached)), bytes.size());

  folder().discard(ticket);  // no pending copy: nothing to do
  write(pending, bytes);
  folder().discard(ticket);
  EXPECT_FALSE(fs::exists(in_store(pending)));
  EXPECT_TRUE(fs::exists(in_store(cached)));

  // Something of the cached name that is not a file blocks the promotion.
  fs::remove(in_store(cached));
  // remove_file refuses a folder, so promote fails before the rename and still drops the pending
  // copy, although its bytes were right.
  fs::create_directory(in_store(cached));
  write(pending, bytes);
  EXPECT_EQ(folder().promote(ticket).error().code, StoreCode::storage);
  EXPECT_FALSE(fs::exists(in_store(pending)));
}

TEST(StoreTicket, ReadsTheFieldsAndNamesTheFileByItsIdentity) {
  const auto fields = ticket_fields("abc");
  const auto ticket = read_store_ticket(ticket_text(fields));
  ASSERT_TRUE(ticket);
  EXPECT_EQ(identity_text(*ticket), "L1/3/round/m/native_pattern/" + sha256_hex("abc"));
  EXPECT_EQ(cache_name(*ticket), sha256_hex(identity_text(*ticket)));
  EXPECT_EQ(ticket->byte_count, 3U);
  EXPECT_EQ(ticket->media_type, "application/octet-stream");
  // Another version, another name.
  auto other = fields;
  // The version is part of the identity text, so the same bytes under another version are cached
  // as a separate file.
  other["version"] = 4;
  EXPECT_NE(cache_name(*read_store_ticket(ticket_text(other))), cache_name(*ticket));

  // This helper and the next change a copy of the valid fields, so each case differs from a
  // readable ticket in one field only.
  const auto without = [&](const char* key) {
    auto changed = fields;
    changed.erase(key);
    return ticket_text(changed);
  };
  const auto with = [&](const char* key, const nlohmann::json& value) {
    auto changed = fields;
    changed[key] = value;
    return ticket_text(changed);
  };
  // Roughly in the order of the reader's steps: text that is not unpadded base64url, JSON that is
  // no object or is cut short, then fields missing, of the wrong type or with a malformed digest.
  // The last one is a single character over the length limit.
  const std::vector<std::string> unreadable = {
      "",
      "!!!",
      ticket_text(fields) + "=",
      testing::base64url("[1,2]"),
      testing::base64url("{\"listingId\":"),
      without("mediaType"),
      without("sha256"),
      with("version", -1),
      with("version", 1.5),
      with("byteCount", "3"),
      with("listingId", 7),
      with("sha256", std::string(64, 'A')),
      with("sha256", std::string(63, 'a')),
      std::string(kLongestTicket + 1, 'a'),
  };
  // The message shows only the first 80 characters, since the longest case has 16,385.
  for (const auto& text : unreadable) EXPECT_FALSE(read_store_ticket(text)) << text.substr(0, 80);
}

}  // namespace
}  // namespace marrowlace::service
