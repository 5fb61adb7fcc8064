/*
 * Exercises the three keyring calls against a real keyring daemon on a session bus started for the
 * test, and then against a bus address that leads nowhere. The fixture points the environment at a
 * temporary home, starts the bus, then the keyring, and polls until the keyring is usable. That
 * order matters, since each process inherits the environment as it stands when it starts.
 */
#include "service/account_keyring.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace marrowlace::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Serves only as the key a token is kept under; the keyring calls never connect to it.
constexpr const char* kOrigin = "https://127.0.0.1:9";

// The first line a shell command prints.
std::string first_line(const std::string& command) {
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {};
  std::array<char, 512> line{};
  std::string text = fgets(line.data(), line.size(), out) != nullptr ? line.data() : "";
  // Reads the remaining output away, so the command can finish writing before `pclose` waits for
  // it.
  while (fgets(line.data(), line.size(), out) != nullptr) {
  }
  pclose(out);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool on_path(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null").c_str()) == 0;
}

// A private session bus with an unlocked keyring of its own (a test
// password, files under a temporary home), so the tests never touch the
// user's keyring.
class PrivateKeyring : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("dbus-daemon") || !on_path("gnome-keyring-daemon") || !on_path("dbus-send")) {
      GTEST_SKIP() << "dbus-daemon, dbus-send or gnome-keyring-daemon is not installed";
    }
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    home_ = fs::temp_directory_path() / ("keyring-test-" + std::to_string(getpid()));
    fs::create_directories(home_ / "run");
    fs::permissions(home_ / "run", fs::perms::owner_all);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);
    // The address is printed to standard output, which `first_line` returns, while the process id
    // goes through descriptor 3 into a file, so the two cannot mix.
    const std::string bus =
        first_line("dbus-daemon --session --fork --print-address=1 --print-pid=3 3>" + (home_ / "bus.pid").string());
    ASSERT_FALSE(bus.empty());
    bus_pid_ = std::stoi(first_line("cat " + (home_ / "bus.pid").string()));
    // Set before the keyring starts, because the daemon, `dbus-send` and libsecret in this process
    // all find the private bus through it.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    // `$!` is the id of the pipeline's last command, the keyring daemon. Its output goes to
    // /dev/null because a daemon holding the pipe open would keep `first_line` waiting for the end
    // of it.
    keyring_pid_ =
        std::stoi(first_line("printf test-password | gnome-keyring-daemon --foreground --unlock --components=secrets "
                             ">/dev/null 2>&1 & echo $!"));
    // Ready once the keyring owns its name (asking the name before then
    // would have the bus start another keyring) and its unlocked login
    // collection is there.
    const std::string ready =
        "dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "
        "string:org.freedesktop.secrets | grep -q 'boolean true' && dbus-send --session --print-reply "
        "--dest=org.freedesktop.secrets /org/freedesktop/secrets "
        "org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Service string:Collections 2>/dev/null "
        "| grep -q collection/login";
    // Up to 200 tries with 50 ms between them, so about 10 seconds of sleeping at most before the
    // last check below decides.
    for (int tries = 0; tries < 200 && std::system(ready.c_str()) != 0; ++tries) std::this_thread::sleep_for(50ms);
    ASSERT_EQ(std::system(ready.c_str()), 0) << "the keyring did not join the private bus";
  }

  void TearDown() override {
    for (const pid_t pid : {keyring_pid_, bus_pid_}) {
      // An id still at 0 means that set-up ended before that process was started; `kill` with 0
      // would signal the test's own process group.
      if (pid > 0) kill(pid, SIGTERM);
    }
    if (!home_.empty()) fs::remove_all(home_);
  }

 private:
  fs::path home_;
  pid_t bus_pid_ = 0;
  pid_t keyring_pid_ = 0;
};

TEST_F(PrivateKeyring, KeepsReadsAndClearsTheTokenOfOneOrigin) {
  auto none = keyring_token_get(kOrigin);
  ASSERT_TRUE(none.ok()) << none.error().message;
  EXPECT_EQ(none.value(), std::nullopt);

  // The second store uses the same attributes as the first and so replaces it, which the read
  // after the loop confirms.
  for (const char* token : {"first-token", "second-token"}) {
    const auto stored = keyring_token_set(kOrigin, token);
    ASSERT_TRUE(stored.ok()) << stored.error().message;
  }
  auto kept = keyring_token_get(kOrigin);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(kept.value(), "second-token");
  // Another origin's token is another secret.
  auto other = keyring_token_get("https://example.invalid");
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(other.value(), std::nullopt);

  ASSERT_TRUE(keyring_token_clear(kOrigin).ok());
  auto cleared = keyring_token_get(kOrigin);
  ASSERT_TRUE(cleared.ok());
  EXPECT_EQ(cleared.value(), std::nullopt);
  EXPECT_TRUE(keyring_token_clear(kOrigin).ok());
}

TEST(KeyringWithoutBus, EveryCallAnswersUnavailable) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/marrowlace-bus", 1);
  const auto get = keyring_token_get(kOrigin, 2s);
  const auto set = keyring_token_set(kOrigin, "token", 2s);
  const auto clear = keyring_token_clear(kOrigin, 2s);
  for (const auto* error : {&get.error(), &set.error(), &clear.error()}) {
    EXPECT_EQ(error->code, ServiceErrorKind::unavailable);
    EXPECT_TRUE(error->message.starts_with("the keyring is unavailable: ")) << error->message;
    // The secret handed to the set call is the word "token" itself, so its absence shows that the
    // message does not carry it.
    EXPECT_EQ(error->message.find("token"), std::string::npos);
  }
}

}  // namespace
}  // namespace marrowlace::service
