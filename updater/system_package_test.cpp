/*
 * Tests the choice of installer, the sorting of its answers, the program runner and the lock
 * check. The first two run on tables of cases with a faked file system, runner and lock, so no
 * package is installed and no authentication is asked for. The runner's test starts real programs,
 * and the lock test takes a real lock on a temporary file and looks for it in /proc/locks.
 */
#include "updater/system_package.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

namespace marrowlace::updater {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// `present` is the whole file system as the search sees it: a path not listed does not exist. An
// empty `command` means that no installer is to be found.
struct FindCase {
  const char* name;
  std::set<std::string> present;
  Words command;
};

class Finding : public ::testing::TestWithParam<FindCase> {};

TEST_P(Finding, PackageKitWhereItRunsElsePkexecWithAptElseNone) {
  const auto found = find_package_installer([](const fs::path& p) { return GetParam().present.count(p.string()) > 0; });
  EXPECT_EQ(found.command, GetParam().command);
}

const std::set<std::string> kPackageKit = {"/usr/bin/pkcon", "/run/dbus/system_bus_socket",
                                           "/usr/share/dbus-1/system-services/org.freedesktop.PackageKit.service"};
const Words kPkcon = {"/usr/bin/pkcon", "--noninteractive", "install-local"};
const Words kPkexec = {"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--yes", "--no-remove"};

// The second case has pkcon but neither the bus socket nor the service file, so the search must
// fall through to pkexec. pkexec without apt-get is not enough either and gives an empty command.
// The last argument names each case in the test's output; gtest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Systems, Finding,
                         ::testing::Values(FindCase{"packageKit", kPackageKit, kPkcon},
                                           FindCase{"packageKitWithoutItsBus",
                                                    {"/usr/bin/pkcon", "/usr/bin/pkexec", "/usr/bin/apt-get"},
                                                    kPkexec},
                                           FindCase{"pkexecWithApt", {"/usr/bin/pkexec", "/usr/bin/apt-get"}, kPkexec},
                                           FindCase{"pkexecWithoutApt", {"/usr/bin/pkexec"}, {}},
                                           FindCase{"nothing", {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One answer of the installer and the outcome it must lead to. `locked_after` is the lock's state
// once the installer has run; before the run the lock is always free in these cases.
struct OutcomeCase {
  const char* name;
  InstallerAnswers answers;
  ProgramRun run;
  bool locked_after;
  std::optional<UpdaterError> error;  // none: installed
  std::string says;                   // part of the failure's text
};

class Outcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcomes, TheInstallersAnswerIsSorted) {
  const auto& c = GetParam();
  Words ran;
  int lock_checks = 0;
  const SystemPackageInstall how{{{"/usr/bin/tool", "install"}, c.answers},
                                 [&](const Words& argv) {
                                   ran = argv;
                                   // install_system_package asks for the lock before the run and
                                   // again after a failure that is no refusal. The counter makes
                                   // the first answer false, so the runner is reached, and later
                                   // answers `locked_after`.
                                   return c.run;
                                 },
                                 [&] { return lock_checks++ > 0 && c.locked_after; }};
  const auto result = install_system_package("/run/user/1/u/M-1.1.0.deb", how);
  // The package's path must be added as the last argument, after the installer's own words.
  EXPECT_EQ(ran, (Words{"/usr/bin/tool", "install", "/run/user/1/u/M-1.1.0.deb"}));
  if (!c.error) {
    EXPECT_TRUE(result);
    return;
  }
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, *c.error);
  // Only a part of the message has to match, so a case may state just the words that set it apart.
  EXPECT_NE(result.error().message.find(c.says), std::string::npos) << result.error().message;
}

// "Not authorized" with a capital N checks that case is ignored, and the blank line ending "bad
// package" checks that the last line with text is quoted. lockedByAnother and lockWordsOnly both
// end with status 100 and similar words; only the lock's state tells them apart. notStarted has
// status -1, so its message carries no status.
INSTANTIATE_TEST_SUITE_P(
    Answers, Outcomes,
    ::testing::Values(OutcomeCase{"installed", InstallerAnswers::pkexec, {0, ""}, false, std::nullopt, ""},
                      OutcomeCase{
                          "dismissed",
                          InstallerAnswers::pkexec,
                          {126, "Error executing command as another user: Request dismissed"},
                          false,
                          UpdaterError::NotInstalled,
                          "downloaded, not installed: the authentication was dismissed; the verified package at path "
                          "\"/run/user/1/u/M-1.1.0.deb\""},
                      OutcomeCase{"notAuthorized",
                                  InstallerAnswers::pkexec,
                                  {127, ""},
                                  false,
                                  UpdaterError::NotInstalled,
                                  "the authentication was refused"},
                      OutcomeCase{"packageKitNotAuthorized",
                                  InstallerAnswers::packagekit,
                                  {1, "Fatal error: Not authorized"},
                                  false,
                                  UpdaterError::NotInstalled,
                                  "downloaded, not installed"},
                      // pkcon's 126 is no answer of pkexec's.
                      OutcomeCase{"packageKitFailure",
                                  InstallerAnswers::packagekit,
                                  {126, "Fatal error: bad package\n\n"},
                                  false,
                                  UpdaterError::InstallFailed,
                                  "the package installer failed with status 126: Fatal error: bad package"},
                      OutcomeCase{"lockedByAnother",
                                  InstallerAnswers::pkexec,
                                  {100, "E: Could not get lock /var/lib/dpkg/lock-frontend."},
                                  true,
                                  UpdaterError::InstallerBusy,
                                  kInstallerBusy},
                      // A lock message in the output without a lock held is no lock.
                      OutcomeCase{"lockWordsOnly",
                                  InstallerAnswers::pkexec,
                                  {100, "E: Could not get lock"},
                                  false,
                                  UpdaterError::InstallFailed,
                                  "with status 100: E: Could not get lock"},
                      OutcomeCase{"notStarted",
                                  InstallerAnswers::pkexec,
                                  {-1, ""},
                                  false,
                                  UpdaterError::InstallFailed,
                                  "the package installer failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemInstall, NoInstallerOrAHeldLockStartsNothing) {
  bool ran = false;
  const ProgramRunner runner = [&](const Words&) {
    ran = true;
    return ProgramRun{0, ""};
  };
  // The empty command is noticed before the lock is asked for, and the failure still names the
  // package's path so that the user can find it.
  const auto none = install_system_package("/u/M.deb", {{}, runner, [] { return false; }});
  ASSERT_FALSE(none);
  EXPECT_EQ(
      none.error().message,
      "downloaded, not installed: this system has no package installer; the verified package at path \"/u/M.deb\"");
  // Here the lock is held at the first check already, so the busy error must come without the
  // runner being called; `ran` covers both calls.
  const auto locked = install_system_package("/u/M.deb", {{{"/usr/bin/tool"}}, runner, [] { return true; }});
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error().code, UpdaterError::InstallerBusy);
  EXPECT_FALSE(ran);
}

TEST(RunProgram, ExitStatusAndBothStreamsWithoutAShellOrPath) {
  const auto run = run_program({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(run.status, 3);
  // Both streams write into one pipe, so the text comes in the order it was written.
  EXPECT_EQ(run.output, "out\nerr\n");
  EXPECT_EQ(run_program({"sh", "-c", "exit 0"}).status, -1);  // no PATH search
  // This path is absolute and passes the check that stops "sh" above; here the start itself fails,
  // which must give -1 as well.
  EXPECT_EQ(run_program({"/nonexistent/program"}).status, -1);
  // The argument reaches the program as one word, whatever it holds.
  EXPECT_EQ(run_program({"/bin/echo", "a; exit 9 $(x)"}).output, "a; exit 9 $(x)\n");
}

std::string proc_locks() {
  std::ifstream in("/proc/locks");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Follows one file through unlocked, locked and unlocked again, so that a match is due to the lock
// and not to the file's mere existence.
TEST(Locks, AHeldLockOnALockFileIsSeenInProcLocks) {
  // The process id in the name keeps test runs going on at the same time from sharing the file.
  const fs::path file = fs::temp_directory_path() / ("updater-lock-" + std::to_string(::getpid()));
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(lock_held({file}, proc_locks()));
  // The zeroed start and length, counted from SEEK_SET, make the lock cover the whole file, even
  // while it is empty.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_SETLK fails at once instead of waiting if the lock cannot be had. A process loses its POSIX
  // locks on a file when it closes any descriptor of it, so `fd` stays open until the last check;
  // lock_held only calls stat and leaves the lock alone.
  ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
  // The missing file comes first to show that it is skipped and does not end the search.
  EXPECT_TRUE(lock_held({"/nonexistent/lock", file}, proc_locks()));
  lock.l_type = F_UNLCK;
  ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
  EXPECT_FALSE(lock_held({file}, proc_locks()));
  ::close(fd);
  fs::remove(file);
}

}  // namespace
}  // namespace marrowlace::updater
