// The installer's string stack: a singly linked list of nodes, each a pointer
// to the next node followed by zero-terminated UTF-16 text of at most
// `string_size` units. The installer allocates the nodes; so does a push.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vqui {

struct stack_t {
  stack_t* next;
  char16_t text[1];  // NOLINT(modernize-avoid-c-arrays): the node's text runs on past the declared unit
};

// How nodes are allocated and freed: GlobalAlloc(GPTR) and GlobalFree inside
// the installer, calloc and free in native tests. `allocate` answers zeroed
// memory or null.
struct StackMemory {
  void* (*allocate)(std::size_t bytes);
  void (*release)(void* block);
};

// The top item's text as UTF-8, unlinked and freed; nothing when there is no
// stack, no item or no room (a string size of 0 or less).
std::optional<std::string> pop_string(int string_size, stack_t** top, const StackMemory& memory);

// Pushes text cut to string_size - 1 units. Answers false when nothing could be pushed.
bool push_string(int string_size, stack_t** top, std::string_view text, const StackMemory& memory);

// pop_string read as parse_int; 0 without an item.
std::int32_t pop_int(int string_size, stack_t** top, const StackMemory& memory);

}  // namespace vqui
