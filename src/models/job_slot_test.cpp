/*
 * Drives a single-job slot through start, cancel, registering a run ender and finish, then checks
 * the tickets' flags and the number left in the slot. The run enders are lambdas that count, set a
 * flag or throw, so no model run is needed.
 */
#include "models/job_slot.h"

#include <gtest/gtest.h>

namespace marrowlace::models {
namespace {

TEST(JobSlot, ASecondStartCancelsTheFirstAndEndsItsRun) {
  JobSlot slot;
  int ended = 0;
  const auto first = slot.start(1);
  slot.set_run_ender(first, [&ended] { ++ended; });
  const auto second = slot.start(2);
  EXPECT_TRUE(first.cancelled());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(second.cancelled());
  EXPECT_EQ(slot.running(), 2U);

  // The first job's end leaves the second in the slot, and the first can no
  // longer register a run.
  slot.finish(first);
  // The slot now holds the second ticket, so this lambda is dropped and `ended` stays 1 through
  // the cancel below.
  slot.set_run_ender(first, [&ended] { ++ended; });
  EXPECT_EQ(slot.running(), 2U);
  slot.cancel();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(second.cancelled());
}

TEST(JobSlot, CancelsOnlyTheJobWithTheGivenNumber) {
  JobSlot slot;
  const auto job = slot.start(5);
  slot.cancel(4);
  EXPECT_FALSE(job.cancelled());
  slot.cancel(5);
  EXPECT_TRUE(job.cancelled());
  EXPECT_EQ(slot.running(), 5U);  // a cancel never empties the slot
  slot.finish(job);
  EXPECT_EQ(slot.running(), std::nullopt);
}

TEST(JobSlot, AnOldJobWithTheSameNumberLeavesTheNewOneAlone) {
  JobSlot slot;
  const auto before_reload = slot.start(1);
  const auto after_reload = slot.start(1);
  // Both jobs are number 1; the tickets differ in their cancel flag object, which is what finish
  // compares.
  slot.finish(before_reload);
  EXPECT_EQ(slot.running(), 1U);
  slot.finish(after_reload);
  EXPECT_EQ(slot.running(), std::nullopt);
}

TEST(JobSlot, ARunRegisteredAfterTheCancelIsEndedAtOnce) {
  JobSlot slot;
  const auto job = slot.start(3);
  slot.cancel(3);
  bool ended = false;
  slot.set_run_ender(job, [&ended] { ended = true; });
  EXPECT_TRUE(ended);
}

TEST(JobSlot, ARunThatCannotBeEndedStillLeavesTheJobCancelled) {
  JobSlot slot;
  const auto job = slot.start(3);
  // The exception must stay inside the slot, with the flag set before the ender runs.
  slot.set_run_ender(job, [] { throw std::runtime_error("run already gone"); });
  EXPECT_NO_THROW(slot.cancel());
  EXPECT_TRUE(job.cancelled());
}

}  // namespace
}  // namespace marrowlace::models
