/*
 * Checks the hand-over rule of the queue: paths gather in arrival order until `take` empties it,
 * later ones are refused, and `reopen` lets them gather again.
 */
#include "open_files/pending_open_files.h"

#include <gtest/gtest.h>

namespace marrowlace {
namespace {

using Paths = std::vector<std::string>;

TEST(PendingOpenFiles, QueuesUntilTakenThenRefuses) {
  PendingOpenFiles pending;
  EXPECT_TRUE(pending.queue_unless_delivered({"/a.marrowlace"}));
  // The repeated path is kept on purpose in the expected list: the queue does not drop duplicates.
  EXPECT_TRUE(pending.queue_unless_delivered({"/b.png", "/a.marrowlace"}));
  EXPECT_EQ(pending.take(), (Paths{"/a.marrowlace", "/b.png", "/a.marrowlace"}));
  EXPECT_EQ(pending.take(), Paths{});
  EXPECT_FALSE(pending.queue_unless_delivered({"/c.png"}));
  EXPECT_EQ(pending.take(), Paths{});
}

TEST(PendingOpenFiles, AReloadingPageFindsWhatArrivedMeanwhile) {
  PendingOpenFiles pending;
  EXPECT_EQ(pending.take(), Paths{});
  pending.reopen();
  EXPECT_TRUE(pending.queue_unless_delivered({"/during-reload.marrowlace"}));
  EXPECT_EQ(pending.take(), Paths{"/during-reload.marrowlace"});
  EXPECT_FALSE(pending.queue_unless_delivered({"/after.png"}));
}

}  // namespace
}  // namespace marrowlace
