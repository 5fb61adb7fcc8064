/*
 * Checks the atomic writer on real files in a TestFolder, and its retry loop on made-up errors. A
 * write test saves through atomic_write or atomic_write_new, then looks at what is left: content,
 * mode, error and the names in the folder, where a stray temporary file would show. Retry tests
 * pass a recording sleeper, so the full back-off is checked without waiting for it. Two pieces of
 * process-wide state matter here: the temporary-name counter, which tests read from a probe name
 * instead of assuming its value, and the umask, which must be put back after use.
 */
#include "files/atomic_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "files/test_folder.h"

namespace marrowlace::files {
namespace {

using namespace std::chrono_literals;
using testing::bytes_of;
using testing::read_text;
using testing::TestFolder;
using testing::write_text;

// Records the sleeps between rename attempts instead of sleeping.
struct SleepLog {
  std::vector<std::chrono::milliseconds> sleeps;
  Sleeper sleeper() {
    // The returned Sleeper holds a pointer to this log, so the log has to outlive it and stay
    // where it is.
    return [this](std::chrono::milliseconds time) { sleeps.push_back(time); };
  }
};

TEST(AtomicTempPath, NamesTheSiblingFromNameProcessAndCounter) {
  const auto first = atomic_temp_path("/charts/a.marrowlace");
  const auto second = atomic_temp_path("/charts/a.marrowlace");
  ASSERT_TRUE(first && second);
  const std::string prefix = ".a.marrowlace.vq-tmp-" + std::to_string(::getpid()) + "-";
  ASSERT_TRUE(first->filename().string().starts_with(prefix));
  const auto number = std::stoull(first->filename().string().substr(prefix.size()));
  // The counter's start depends on what ran earlier in the process, so only the step of one
  // between two calls is checked.
  EXPECT_EQ(*second, std::filesystem::path("/charts") / (prefix + std::to_string(number + 1)));
  // A trailing slash leaves an empty file name, which is refused before a counter number is used
  // up.
  EXPECT_EQ(atomic_temp_path("/charts/"), std::nullopt);
}

// Every name the file system accepts can be written, up to its 255 bytes,
// with the temporary name cut where needed (never inside a character).
TEST(AtomicWrite, NamesUpToTheFileSystemsLimitAreWritable) {
  TestFolder folder;
  const std::string extension = ".marrowlace";
  // The lengths straddle the point where cutting starts. With a five-digit process id and a
  // two-digit counter the suffix takes 16 bytes, leaving 255 - 1 - 16 = 238 for the name: 200 fits
  // whole, 239 and up are cut.
  for (const std::size_t length : {std::size_t{200}, std::size_t{239}, std::size_t{240}, std::size_t{255}}) {
    const std::string name = std::string(length - extension.size(), 'n') + extension;
    const auto target = folder / name;
    ASSERT_TRUE(atomic_write(target, bytes_of("chart"), 3).ok()) << length;
    EXPECT_EQ(read_text(target), "chart");
    // The second save goes over an existing file of the same long name, so replacing is covered as
    // well as creating.
    ASSERT_TRUE(atomic_write(target, bytes_of("again"), 3).ok()) << length;
    EXPECT_LE(atomic_temp_path(target)->filename().string().size(), 255U);
  }
  // "é" is two bytes: the cut falls before it, not in its middle.
  std::string wide;
  for (int i = 0; i < 120; ++i) wide += "\xC3\xA9";
  const auto temp = atomic_temp_path(folder / (wide + ".chart"))->filename().string();
  EXPECT_LE(temp.size(), 255U);
  // Drops the leading dot and everything from the suffix on, leaving the part of the target's name
  // that survived the cut.
  const std::string kept = temp.substr(1, temp.find(".vq-tmp-") - 1);
  EXPECT_EQ(kept.size() % 2, 0U);
  EXPECT_TRUE(wide.starts_with(kept));
  // Four files for the four lengths; the wide name was only turned into a temporary name, not
  // written.
  EXPECT_EQ(folder.names().size(), 4U);
}

TEST(AtomicWrite, CreatesThenReplacesLeavingNoTemporaryFile) {
  TestFolder folder;
  const auto target = folder / "Owl.marrowlace";
  ASSERT_TRUE(atomic_write(target, bytes_of("first"), 3).ok());
  ASSERT_TRUE(atomic_write(target, bytes_of("second, longer"), 3).ok());
  EXPECT_EQ(read_text(target), "second, longer");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"Owl.marrowlace"});
}

TEST(AtomicWrite, NewFilesAreOwnerOnlyUnderAPrivateUmaskAndReplacedFilesKeepTheirMode) {
  TestFolder folder;
  // 0666 less 077 is 0600, the owner-only mode expected below.
  const mode_t old_mask = ::umask(077);
  ASSERT_TRUE(atomic_write(folder / "new.png", bytes_of("x"), 3).ok());
  ::umask(old_mask);
  EXPECT_EQ(std::filesystem::status(folder / "new.png").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  write_text(folder / "old.png", "old");
  ::chmod((folder / "old.png").c_str(), 0644);
  ASSERT_TRUE(atomic_write(folder / "old.png", bytes_of("new"), 3).ok());
  struct stat info {};
  ::stat((folder / "old.png").c_str(), &info);
  // The temporary file starts as 0600, so 0644 here means the old file's mode was copied onto it
  // before the rename.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(AtomicWrite, TwoThreadsWritingOnePathLeaveOneCompleteFile) {
  TestFolder folder;
  const auto target = folder / "race.marrowlace";
  // The two contents differ in length as well as in letter, so a mix or a short write equals
  // neither.
  const std::string a(64UL * 1024, 'a');
  const std::string b(96UL * 1024, 'b');
  auto writer = [&](const std::string& content) {
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(atomic_write(target, bytes_of(content), 3).ok());
  };
  std::thread one(writer, a);
  std::thread two(writer, b);
  one.join();
  two.join();
  const std::string result = read_text(target);
  EXPECT_TRUE(result == a || result == b) << "torn file of " << result.size() << " bytes";
  EXPECT_EQ(folder.names(), std::vector<std::string>{"race.marrowlace"});
}

TEST(AtomicWrite, AMissingFolderIsLocationGoneAndLeavesNothing) {
  TestFolder folder;
  const auto written = atomic_write(folder / "gone" / "Owl.marrowlace", bytes_of("x"), 3);
  ASSERT_FALSE(written.ok());
  // Opening the parent folder fails first, so no temporary file is attempted.
  EXPECT_EQ(file_error_from(written.error()).code, FileFailure::locationGone);
  EXPECT_TRUE(folder.names().empty());
}

TEST(AtomicWrite, APathWithoutFileNameIsRefused) {
  const auto written = atomic_write("/tmp/", bytes_of("x"), 3);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(file_error_from(written.error()).message, "path has no file name");
}

TEST(AtomicWrite, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
  TestFolder folder;
  write_text(folder / "victim", "untouched");
  const auto target = folder / "Owl.marrowlace";
  // The next temporary name is the one after this probe.
  const auto probe = atomic_temp_path(target)->filename().string();
  const auto dash = probe.rfind('-');
  // The probe used up number n, so the write below tries n + 1 first. Another call that takes a
  // number in between would make the link miss its mark.
  const auto next = probe.substr(0, dash + 1) + std::to_string(std::stoull(probe.substr(dash + 1)) + 1);
  std::filesystem::create_symlink(folder / "victim", folder / next);

  // Exclusive creation fails on the link with already-exists, and the writer moves on to the
  // number after it.
  ASSERT_TRUE(atomic_write(target, bytes_of("chart"), 3).ok());
  EXPECT_EQ(read_text(target), "chart");
  EXPECT_EQ(read_text(folder / "victim"), "untouched");
}

TEST(AtomicWrite, ALinkAtTheTargetIsReplacedNotFollowed) {
  TestFolder folder;
  write_text(folder / "victim", "untouched");
  std::filesystem::create_symlink(folder / "victim", folder / "Owl.marrowlace");
  // Renaming over a link replaces the link itself, whatever it points to.
  ASSERT_TRUE(atomic_write(folder / "Owl.marrowlace", bytes_of("chart"), 3).ok());
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "Owl.marrowlace"));
  EXPECT_EQ(read_text(folder / "Owl.marrowlace"), "chart");
  EXPECT_EQ(read_text(folder / "victim"), "untouched");
}

TEST(AtomicWrite, ARenameThatKeepsFailingIsRetriedThenCleanedUp) {
  TestFolder folder;
  // A folder with content in the target's place refuses every rename.
  std::filesystem::create_directories(folder / "Owl.marrowlace" / "inside");
  SleepLog log;
  const auto written = atomic_write(folder / "Owl.marrowlace", bytes_of("x"), retries::chart_save, log.sleeper());
  ASSERT_FALSE(written.ok());
  // Three extra attempts make four renames with a sleep between each pair, and none after the
  // last.
  EXPECT_EQ(log.sleeps, (std::vector<std::chrono::milliseconds>{80ms, 160ms, 240ms}));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"Owl.marrowlace"});
}

struct ScheduleCase {
  const char* caller;
  unsigned retries;
  int attempts;
  // The sum of all sleeps, 80 ms x r(r + 1) / 2 for r retries: ten retries give 80 x 55 = 4400 ms.
  std::chrono::milliseconds longest_total;
};

// GoogleTest finds this by its name and argument types, and prints the caller instead of the
// struct's raw bytes.
void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.caller; }

class RetrySchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(RetrySchedule, SleepsEightyMillisecondsTimesTheAttempt) {
  SleepLog log;
  int attempts = 0;
  const auto error = retry_with_backoff(
      [&] {
        ++attempts;
        // Any error other than not-found would do: it keeps the loop going until the retries run
        // out.
        return std::make_error_code(std::errc::device_or_resource_busy);
      },
      GetParam().retries, log.sleeper());
  EXPECT_EQ(error, std::errc::device_or_resource_busy);
  EXPECT_EQ(attempts, GetParam().attempts);
  std::chrono::milliseconds total{0};
  for (std::size_t i = 0; i < log.sleeps.size(); ++i) {
    EXPECT_EQ(log.sleeps[i], kRetryStep * (i + 1));
    total += log.sleeps[i];
  }
  EXPECT_EQ(total, GetParam().longest_total);
}

// Attempts and totals are written out by hand, so changing a retry constant fails here until its
// new longest wait is entered too. The callers' names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Callers, RetrySchedule,
                         ::testing::Values(ScheduleCase{"chart_save", retries::chart_save, 4, 480ms},
                                           ScheduleCase{"exclusive", retries::exclusive_first_save, 11, 4400ms},
                                           ScheduleCase{"recovery", retries::recovery, 6, 1200ms},
                                           ScheduleCase{"records", retries::record_files, 4, 480ms},
                                           ScheduleCase{"single_export", retries::single_export, 4, 480ms},
                                           ScheduleCase{"folder_export", retries::folder_export, 4, 480ms}),
                         [](const auto& info) { return std::string(info.param.caller); });

TEST(RetryWithBackoff, StopsAtTheFirstSuccess) {
  SleepLog log;
  int attempts = 0;
  const auto error = retry_with_backoff(
      [&] { return ++attempts < 4 ? std::make_error_code(std::errc::permission_denied) : std::error_code(); }, 3,
      log.sleeper());
  EXPECT_FALSE(error);
  // Success comes on the fourth and last allowed attempt, so all three sleeps happen and none
  // follows it.
  EXPECT_EQ(log.sleeps, (std::vector<std::chrono::milliseconds>{80ms, 160ms, 240ms}));
}

TEST(RetryWithBackoff, NotFoundIsFinalAtOnce) {
  SleepLog log;
  int attempts = 0;
  const auto error = retry_with_backoff(
      [&] {
        ++attempts;
        return std::error_code(ENOENT, std::system_category());
      },
      3, log.sleeper());
  EXPECT_EQ(error.value(), ENOENT);
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(log.sleeps.empty());
}

TEST(AtomicWriteNew, WritesANewNameAndLeavesAnExistingFileAlone) {
  TestFolder folder;
  ASSERT_TRUE(atomic_write_new(folder / "New.marrowlace", bytes_of("fresh")).ok());
  EXPECT_EQ(read_text(folder / "New.marrowlace"), "fresh");

  const auto again = atomic_write_new(folder / "New.marrowlace", bytes_of("other"));
  ASSERT_FALSE(again.ok());
  // The system's own error number must come through unchanged, so that a caller can tell a taken
  // name from other failures.
  EXPECT_EQ(again.error().code.value(), EEXIST);
  EXPECT_EQ(read_text(folder / "New.marrowlace"), "fresh");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"New.marrowlace"});
}

// Sets the process's umask for one test and puts the old one back.
class WithUmask {
 public:
  explicit WithUmask(mode_t mask) : old_(::umask(mask)) {}
  // Runs also when a failed ASSERT returns early from the test, so the mask does not leak into
  // later tests.
  ~WithUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. If stat
  // fails, the zeroed struct gives mode 0.
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(AtomicWriteModes, ANewFileGetsTheUmasksModeAndAnExistingOneKeepsItsOwn) {
  const std::pair<mode_t, mode_t> masks[] = {{022, 0644}, {077, 0600}};
  for (const auto& [mask, expected] : masks) {
    SCOPED_TRACE(mask);
    TestFolder folder;
    // Declared after the folder, so the folder is made under the old mask and the mask is restored
    // before the folder object is destroyed.
    const WithUmask umask(mask);
    ASSERT_TRUE(atomic_write(folder / "new.marrowlace", bytes_of("x"), 0).ok());
    EXPECT_EQ(mode_of(folder / "new.marrowlace"), expected);
    // The first save must not pass on the mode of its own placeholder, so it is held to the same
    // expected mode as a plain new file.
    ASSERT_TRUE(atomic_write_new(folder / "first.marrowlace", bytes_of("x")).ok());
    EXPECT_EQ(mode_of(folder / "first.marrowlace"), expected);

    write_text(folder / "kept.marrowlace", "old");
    // Neither mask yields 0640 for a new file, so finding it after the save shows that the mode
    // was carried over.
    std::filesystem::permissions(folder / "kept.marrowlace", static_cast<std::filesystem::perms>(0640));
    ASSERT_TRUE(atomic_write(folder / "kept.marrowlace", bytes_of("new"), 0).ok());
    EXPECT_EQ(mode_of(folder / "kept.marrowlace"), 0640u);
    EXPECT_EQ(read_text(folder / "kept.marrowlace"), "new");
  }
}

}  // namespace
}  // namespace marrowlace::files
