// Starts the real program (with the end-to-end test pages in place of the
// interface) under the display and reads what the page reports on its
// console, which tracing sends to standard output. Needs a display: ./test
// runs it under Xvfb.
#include <gtest/gtest.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, declared here
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/testing/beside_program.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCheck = "CONSOLE LOG e2e check ";
constexpr std::string_view kDone = "CONSOLE LOG e2e done ";

struct ProgramRun {
  nlohmann::json checks = nlohmann::json::object();  // check name -> what the page saw
  std::size_t expected = 0;                          // checks the page said it made; 0 when it never finished
  std::string log;                                   // everything the program wrote
};

// Runs the program in a private home until the page reports, then ends it.
ProgramRun run_program(const std::vector<std::string>& args) {
  const fs::path home = fs::temp_directory_path() / ("vq-e2e-" + std::to_string(getpid()));
  fs::create_directories(home);
  const std::string program = marrowlace::beside_program(MARROWLACE_E2E_BINARY).string();
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    setenv("MARROWLACE_TRACE", "1", 1);
    setenv("HOME", home.c_str(), 1);
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      setenv(xdg, (home / xdg).c_str(), 1);
    }
    // No session bus: the program runs on its own rather than handing over
    // to a copy that may already run on this desktop.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  ProgramRun run;
  FILE* err = fdopen(pipe_fds[0], "r");
  char* line = nullptr;
  std::size_t capacity = 0;
  while (getline(&line, &capacity, err) > 0) {
    std::string text(line);
    run.log += text;
    if (const auto at = text.find(kCheck); at != std::string::npos) {
      const std::string rest = text.substr(at + kCheck.size());
      const auto space = rest.find(' ');
      run.checks[rest.substr(0, space)] = nlohmann::json::parse(rest.substr(space + 1));
    } else if (const auto done = text.find(kDone); done != std::string::npos) {
      run.expected = std::stoul(text.substr(done + kDone.size()));
      break;
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  // The web engine's helper processes inherit the program's output and keep
  // writing into the home until they notice the program has gone: read to
  // the end of the output, which comes when the last of them has ended, and
  // only then remove the home.
  while (getline(&line, &capacity, err) > 0) run.log += line;
  free(line);
  fclose(err);
  fs::remove_all(home);
  return run;
}

TEST(EndToEnd, CommandsFromThePageOfTheRealProgram) {
  const ProgramRun run = run_program({"marrowlace_e2e", "marrowlace:open?chart=7", "--verbose"});
  ASSERT_NE(run.expected, 0u) << run.log;
  ASSERT_EQ(run.checks.size(), run.expected) << run.log;
  const auto& r = run.checks;

  EXPECT_EQ(r["platform_info"]["status"], 200);
  EXPECT_EQ(r["platform_info"]["value"], nlohmann::json({{"os", "linux"}}));

  EXPECT_EQ(r["wrong_case"]["status"], 400);
  EXPECT_EQ(r["wrong_case"]["value"], "Command Platform_Info not allowed by ACL");
  EXPECT_EQ(r["missing_key"]["value"], "command quit_reply missing required key approved");
  EXPECT_EQ(r["job_max"]["status"], 200);
  EXPECT_EQ(r["job_max"]["value"], nullptr);
  EXPECT_TRUE(r["job_too_big"]["value"].get<std::string>().starts_with("invalid args `job` for command `ai_cancel`: "));
  EXPECT_EQ(r["bytes_for_json"]["value"],
            "command quit_reply expected a value for key approved but the IPC call used a bytes payload");

  // A rejected command arrives as the CommandError object, kind first.
  const auto& error = r["refused_picture"];
  EXPECT_EQ(error["status"], 400);
  EXPECT_EQ(error["type"], "application/json");
  ASSERT_TRUE(error["value"].is_object());
  EXPECT_EQ(error["value"].size(), 2u);
  EXPECT_EQ(error["value"]["kind"], "invalid");
  EXPECT_EQ(error["value"]["message"], "missing or bad x-vq-job header");

  // The offline voice model is not installed: a bare "missing", no CommandError.
  EXPECT_EQ(r["voice_model"]["status"], 400);
  EXPECT_EQ(r["voice_model"]["value"], "missing");

  // Speech: the system's voices through the channel, and a refusal whole.
  const auto& speech = r["speech"];
  EXPECT_EQ(speech["status"], 200) << speech.dump();
  EXPECT_GT(speech["count"], 100);
  EXPECT_EQ(speech["us"], nlohmann::json({{"id", "gmw/en-US"}, {"name", "English (America)"}, {"lang", "en-US"}}));
  EXPECT_EQ(speech["refused"]["status"], 400);
  EXPECT_EQ(speech["refused"]["value"], nlohmann::json({{"kind", "invalid"}, {"message", "nothing to say"}}));

  // A first save from the page lands in the charts folder (Documents/Marrowlace
  // of the private home); a second create-only save finds it there.
  const auto& save = r["chart_save"];
  EXPECT_TRUE(save["folder"]["path"].get<std::string>().ends_with("/Documents/Marrowlace"));
  EXPECT_EQ(save["folder"]["writable"], true);
  EXPECT_EQ(save["first"]["status"], 200);
  EXPECT_EQ(save["first"]["value"], nullptr);
  EXPECT_EQ(save["again"]["status"], 400);
  EXPECT_EQ(save["again"]["value"].dump(), R"({"kind":"exists","message":"a file with that name already exists"})");

  // A task's body is read off the main thread and arrives whole.
  EXPECT_EQ(r["large_task_body"], nlohmann::json({{"saved", 200}, {"info", 200}, {"read", 200}, {"same", true}}));

  EXPECT_EQ(r["app_version"]["value"], "1.0.2");
  EXPECT_EQ(r["deep_links"]["value"], nlohmann::json::array({"marrowlace:open?chart=7"}));
  EXPECT_EQ(r["not_granted"]["value"], "Command fs/size not allowed by ACL");
}

}  // namespace
