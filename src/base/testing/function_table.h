#pragma once
// For tests of a table of functions bound from a library opened at run
// time (base/shared_library.h): the table's slots that are still null. A
// loader that reports success yet leaves one unbound (a slot added without
// its bind) fails only when that function is first called.

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace marrowlace {

template <class Table>
int null_slots(const Table& table) {
  static_assert(std::is_trivially_copyable_v<Table> && sizeof(Table) % sizeof(void (*)()) == 0,
                "a table holds function pointers only");
  std::array<std::uintptr_t, sizeof(Table) / sizeof(std::uintptr_t)> slots{};
  std::memcpy(slots.data(), &table, sizeof(Table));
  int nulls = 0;
  for (const std::uintptr_t slot : slots) nulls += slot == 0 ? 1 : 0;
  return nulls;
}

}  // namespace marrowlace
