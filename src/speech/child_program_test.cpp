/*
 * Runs real child programs to check that a waiting child holds until its input arrives, and that a
 * standby hands out a child started earlier only when the arguments match and it still runs. The
 * shell children print their own start time, which is compared with the moment the test asked for
 * them. Each child is pumped until it ends before its output is judged.
 */
#include "speech/child_program.h"

#include <gtest/gtest.h>

#include <thread>

#include "speech/espeak_synthesizer.h"

namespace marrowlace::speech {
namespace {

using namespace std::chrono_literals;
using SystemClock = std::chrono::system_clock;

// Gives the child its input and collects everything it writes.
std::string all_output(ChildProgram& child, std::string input) {
  child.give_input(std::move(input));
  for (;;) {
    // The wait bounds one pump, not the whole run: the loop goes on until the child ends or a pump
    // fails.
    auto running = child.pump(1000ms);
    if (!running) {
      ADD_FAILURE() << running.error().message;
      return {};
    }
    if (!running.value()) return child.output();
  }
}

// When a child of `/bin/sh -c "date +%s%N; …"` started.
SystemClock::time_point started_at(ChildProgram& child) {
  const std::string said = all_output(child, "");
  return SystemClock::time_point(std::chrono::duration_cast<SystemClock::duration>(
      std::chrono::nanoseconds(std::stoll(said.substr(0, said.find('\n'))))));
}

TEST(ChildProgram, AChildStartedWaitingGetsItsInputOnlyWhenGiven) {
  auto started = ChildProgram::start_waiting({"/bin/cat"});
  ASSERT_TRUE(started) << started.error().message;
  auto& child = *started.value();
  auto running = child.pump(100ms);
  ASSERT_TRUE(running);
  EXPECT_TRUE(running.value()) << "cat ended before its input came";
  EXPECT_EQ(all_output(child, "Row 2.\nRow 3."), "Row 2.\nRow 3.");
  EXPECT_EQ(child.exit_status(), 0);
}

TEST(EspeakStandby, TheNextChildIsStartedAheadWithTheSameArgumentsOnly) {
  const std::vector<std::string> waits = {"/bin/sh", "-c", "date +%s%N; exec cat"};
  const std::vector<std::string> other = {"/bin/sh", "-c", "date +%s%N; exec cat", "other"};
  // Ends at once: a standby of it has died by the time it would be used.
  const std::vector<std::string> ends = {"/bin/sh", "-c", "date +%s%N"};
  EspeakStandby standby;
  struct Case {
    const std::vector<std::string>& argv;
    bool ahead;
  };
  // Each take leaves a child waiting with its own arguments. The second and third `waits`
  // therefore match, `other` does not, and the next `waits` finds a child of `other`. The second
  // `ends` matches, but its child has already ended, so a new one is started.
  for (const auto& [argv, ahead] : {Case{waits, false}, Case{waits, true}, Case{waits, true}, Case{other, false},
                                    Case{waits, false}, Case{ends, false}, Case{ends, false}}) {
    // Makes a child started by the previous take about 500 ms old, well past the 200 ms the check
    // below asks for.
    std::this_thread::sleep_for(500ms);
    const auto asked = SystemClock::now();
    auto child = standby.take(argv);
    ASSERT_TRUE(child) << child.error().message;
    const auto started = started_at(*child.value());
    if (ahead) {
      EXPECT_LT(started, asked - 200ms) << argv.back();
    } else {
      EXPECT_GE(started, asked - 5ms) << argv.back();
    }
  }
}

TEST(EspeakStandby, AProgramThatCannotStartFailsItsTake) {
  EspeakStandby standby;
  auto child = standby.take({"/nonexistent/espeak-ng"});
  ASSERT_FALSE(child);
  EXPECT_EQ(child.error().code, ProgramError::start);
}

}  // namespace
}  // namespace marrowlace::speech
