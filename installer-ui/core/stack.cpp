/*
 * Pops and pushes text on the installer's linked stack, converting between its UTF-16 and the
 * program's UTF-8. Nodes are allocated and freed through the StackMemory passed in, which must
 * match the allocator of the nodes already on the stack.
 */
#include "stack.h"

#include <algorithm>
#include <cstring>

#include "text.h"

namespace vqui {

std::optional<std::string> pop_string(int string_size, stack_t** top, const StackMemory& memory) {
  if (top == nullptr || *top == nullptr || string_size <= 0) return std::nullopt;
  stack_t* node = *top;
  const auto limit = static_cast<std::size_t>(string_size);
  std::size_t length = 0;
  while (length < limit && node->text[length] != 0) ++length;
  // The text is copied out before the node is freed. A node with no zero within string_size units
  // is read only up to that limit.
  std::string text = utf16_to_utf8(std::u16string_view(node->text, length));
  *top = node->next;
  memory.release(node);
  return text;
}

bool push_string(int string_size, stack_t** top, std::string_view text, const StackMemory& memory) {
  if (top == nullptr || string_size <= 0) return false;
  const auto size = static_cast<std::size_t>(string_size);
  // Room for the installer's string size in UTF-16 units after the link.
  auto* node = static_cast<stack_t*>(memory.allocate(2 * size + 8));
  if (node == nullptr) return false;
  const std::u16string wide = utf8_to_utf16(text);
  // One unit is kept back for the terminating zero.
  const std::size_t units = std::min(wide.size(), size - 1);
  std::memcpy(node->text, wide.data(), units * sizeof(char16_t));
  node->text[units] = 0;
  node->next = *top;
  *top = node;
  return true;
}

std::int32_t pop_int(int string_size, stack_t** top, const StackMemory& memory) {
  const auto text = pop_string(string_size, top, memory);
  return text ? parse_int(*text) : 0;
}

}  // namespace vqui
