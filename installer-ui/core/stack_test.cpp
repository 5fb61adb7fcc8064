/*
 * Tests the string stack, and with it the parse_int and trim helpers. Nodes come from a counting
 * allocator, and the fixture drains the stack after each test and expects the count to return to
 * zero, so a leak or a double release fails the test that caused it. Items are laid down directly
 * in UTF-16, as the installer would leave them, so pops are tested without relying on push_string.
 */
#include "stack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "text.h"

namespace vqui {
namespace {

// Nodes allocated and not yet released. It is shared by all the tests, so SetUp resets it.
int live_nodes = 0;

const StackMemory kCounted{
    [](std::size_t bytes) -> void* {
      ++live_nodes;
      // calloc supplies the zeroed memory that StackMemory promises.
      return std::calloc(1, bytes);
    },
    [](void* block) {
      --live_nodes;
      std::free(block);
    },
};

// A stack as the installer leaves it, made of UTF-16 items; the first is on top.
class Stack : public testing::Test {
 protected:
  void SetUp() override { live_nodes = 0; }
  void TearDown() override {
    // A string size of 1 is enough to unlink and free a node, whatever its length. An empty item
    // still answers a string, so the loop stops only when the stack is empty.
    while (pop_string(1, &top, kCounted)) {
    }
    EXPECT_EQ(live_nodes, 0);
  }
  // Appends at the bottom, so items pop in the order they were added. The text's terminating zero
  // comes from the zeroed block, so the text must be shorter than `size`.
  void add_below(std::u16string_view text, int size = 1024) {
    auto* node = static_cast<stack_t*>(kCounted.allocate(2 * size + 8));
    std::memcpy(node->text, text.data(), text.size() * 2);
    stack_t** slot = &top;
    while (*slot) slot = &(*slot)->next;
    *slot = node;
  }
  stack_t* top = nullptr;
};

TEST_F(Stack, PopsInOrderAndConvertsToUtf8) {
  add_below(u"caf\u00e9 \U0001F9F6");
  add_below(u"");
  EXPECT_EQ(pop_string(1024, &top, kCounted), "caf\u00e9 \U0001F9F6");
  // An empty item is an empty string, distinct from the missing item below.
  EXPECT_EQ(pop_string(1024, &top, kCounted), "");
  EXPECT_EQ(pop_string(1024, &top, kCounted), std::nullopt);
}

TEST_F(Stack, PopReadsAtMostTheStringSize) {
  add_below(u"abcdef");
  // All three units are text, with no place kept for a zero. The node goes as a whole, so "def" is
  // not left behind.
  EXPECT_EQ(pop_string(3, &top, kCounted), "abc");
}

TEST_F(Stack, UnpairedSurrogatesBecomeReplacementCharacters) {
  add_below(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00));
  EXPECT_EQ(pop_string(1024, &top, kCounted), "a\uFFFDb\uFFFD");
}

TEST_F(Stack, NothingMovesWithoutRoomOrStack) {
  add_below(u"kept");
  EXPECT_EQ(pop_string(0, &top, kCounted), std::nullopt);
  EXPECT_EQ(pop_string(-5, &top, kCounted), std::nullopt);
  EXPECT_EQ(pop_string(1024, nullptr, kCounted), std::nullopt);
  EXPECT_FALSE(push_string(0, &top, "x", kCounted));
  EXPECT_FALSE(push_string(1024, nullptr, "x", kCounted));
  // The refused calls neither freed the existing node nor left a new one allocated.
  EXPECT_EQ(live_nodes, 1);
  EXPECT_EQ(pop_string(1024, &top, kCounted), "kept");
}

TEST_F(Stack, PushCutsToOneUnitLessThanTheStringSizeAndLinksOnTop) {
  add_below(u"under");
  // Size 4 leaves room for three units. The accented letter counts as one unit, though it takes
  // two bytes in UTF-8, so the cut falls after the "u".
  EXPECT_TRUE(push_string(4, &top, "\u00e9tude", kCounted));
  EXPECT_EQ(pop_string(1024, &top, kCounted), "\u00e9tu");
  EXPECT_TRUE(push_string(1024, &top, "\U0001F9F6", kCounted));
  EXPECT_EQ(pop_string(1024, &top, kCounted), "\U0001F9F6");
  EXPECT_EQ(pop_string(1024, &top, kCounted), "under");
}

TEST_F(Stack, PopIntReadsTheTopItemAndIsZeroWithoutOne) {
  add_below(u" 0x1F ");
  EXPECT_EQ(pop_int(1024, &top, kCounted), 31);
  // The same 0 as for an item that reads as zero: pop_int does not tell an empty stack apart.
  EXPECT_EQ(pop_int(1024, &top, kCounted), 0);
}

struct IntCase {
  const char* text;
  std::int32_t value;
};

class ParseInt : public testing::TestWithParam<IntCase> {};

TEST_P(ParseInt, ReadsHandlesAsTheInstallerWritesThem) { EXPECT_EQ(parse_int(GetParam().text), GetParam().value); }

// Decimal values are taken in 64 bits and cut to the low 32: 4294967297 is 2^32 + 1 and gives 1,
// and 2^63 - 1 has all low bits set and gives -1. One more, 2^63, is out of range and gives 0.
// Stray characters, a lone sign or prefix, and an inner space also give 0.
INSTANTIATE_TEST_SUITE_P(Cases, ParseInt,
                         testing::Values(IntCase{"12345", 12345}, IntCase{"  +42\t", 42}, IntCase{"-7", -7},
                                         // A handle of 2^31 or more arrives whole as its low 32 bits.
                                         IntCase{"2147483648", static_cast<std::int32_t>(0x80000000u)},
                                         IntCase{"4294967297", 1}, IntCase{"9223372036854775807", -1},
                                         IntCase{"-9223372036854775808", 0}, IntCase{"9223372036854775808", 0},
                                         IntCase{"0x", 0}, IntCase{"0X+00000000ffffffff", -1}, IntCase{"0xAbC", 0xABC},
                                         IntCase{"0x100000000", 0}, IntCase{"0x-1", 0}, IntCase{"0x1g", 0},
                                         IntCase{"12a", 0}, IntCase{"", 0}, IntCase{"+", 0}, IntCase{"--1", 0},
                                         IntCase{"1 2", 0}));

TEST(Trim, DropsUnicodeWhiteSpaceOnly) {
  // White space is removed at the ends only; the space between the letters stays.
  EXPECT_EQ(trim("\u3000\u00A0 a b\u2029\u0085"), "a b");
  EXPECT_EQ(trim("\u200Bx\u200B"), "\u200Bx\u200B");  // a zero-width space is not white space
  EXPECT_EQ(trim(" \t "), "");
}

}  // namespace
}  // namespace vqui
