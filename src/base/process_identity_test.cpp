/*
 * Checks process identities against real processes: the test program itself, and a forked child
 * that is killed, seen as a zombie and then reaped. The remaining cases alter the program's own
 * record, or point the look-up at a folder that does not exist.
 */
#include "base/process_identity.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace marrowlace::base {
namespace {

// A child that waits to be killed; the test reaps it.
pid_t start_child() {
  const pid_t child = fork();
  if (child == 0) {
    pause();
    // Should a handled signal end the pause, the child must stop here and not return into the test
    // code; _exit also skips the exit handlers copied from the parent.
    _exit(0);
  }
  return child;
}

TEST(ProcessIdentity, ThisProcessRunsWithItsOwnIdAndBoot) {
  const auto self = this_process();
  ASSERT_TRUE(self);
  EXPECT_EQ(self->pid, static_cast<std::uint32_t>(getpid()));
  EXPECT_GT(self->start, 0u);
  // A boot id is a UUID in text form, 32 digits and 4 hyphens, so 36 also shows that the line end
  // was removed.
  EXPECT_EQ(self->boot.size(), 36u);
  EXPECT_EQ(process_state(*self), ProcessState::running);
}

TEST(ProcessIdentity, AKilledProcessHasEndedBeforeAndAfterItIsReaped) {
  const pid_t child = start_child();
  ASSERT_GT(child, 0);
  const auto recorded = process_identity(static_cast<std::uint32_t>(child));
  ASSERT_TRUE(recorded);
  EXPECT_EQ(process_state(*recorded), ProcessState::running);
  kill(child, SIGKILL);
  // Until it is reaped the killed child stays a zombie: ended all the same.
  siginfo_t info{};
  // WNOWAIT waits for the child's death but leaves it unreaped, so that the next check meets a
  // zombie.
  ASSERT_EQ(waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(process_state(*recorded), ProcessState::ended);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(process_state(*recorded), ProcessState::ended);
}

TEST(ProcessIdentity, RecordsThatCannotBeCheckedOrNameAnotherProcess) {
  const auto self = this_process();
  ASSERT_TRUE(self);
  struct Case {
    const char* label;
    ProcessIdentity record;
    ProcessState state;
  };
  const Case cases[] = {
      {"another boot or computer",
       {self->pid, self->start, "00000000-0000-0000-0000-000000000000"},
       ProcessState::unknown},
      {"no boot at all", {self->pid, self->start, ""}, ProcessState::unknown},
      {"the id handed to a newer process", {self->pid, self->start + 1, self->boot}, ProcessState::ended},
      {"an id no process has", {4'000'000'000u, 1, self->boot}, ProcessState::ended},
      {"process id 0", {0, self->start, self->boot}, ProcessState::unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(process_state(c.record), c.state) << c.label;
  EXPECT_EQ(process_state(*self, "/no/such/proc"), ProcessState::unknown);
  EXPECT_FALSE(this_process("/no/such/proc"));
}

}  // namespace
}  // namespace marrowlace::base
