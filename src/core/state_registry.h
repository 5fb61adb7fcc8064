#pragma once
// Application state shared by all commands: one value per type, registered
// once, alive for the whole process.

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace marrowlace {

class StateRegistry {
 public:
  // False when a state of this type is already managed (the value is dropped).
  template <typename T>
  bool manage(std::shared_ptr<T> value) {
    const auto [it, inserted] = states_.try_emplace(std::type_index(typeid(T)), std::move(value));
    if (inserted) order_.push_back(std::type_index(typeid(T)));
    return inserted;
  }

  // The managed state of type T, or null.
  template <typename T>
  std::shared_ptr<T> get() const {
    const auto it = states_.find(std::type_index(typeid(T)));
    return it == states_.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second);
  }

  // Types in the order they were put under management.
  const std::vector<std::type_index>& order() const { return order_; }

 private:
  std::unordered_map<std::type_index, std::any> states_;
  std::vector<std::type_index> order_;
};

}  // namespace marrowlace
