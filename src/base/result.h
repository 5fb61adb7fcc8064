#pragma once
// A value or a typed error, for code that reports failures without throwing.

#include <string>
#include <utility>
#include <variant>

namespace marrowlace {

// An error code of some enum plus a message for people.
template <typename Code>
struct Error {
  Code code;
  std::string message;
};

template <typename T, typename Code>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
  Result(Error<Code> error) : data_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(data_); }
  const T& value() const& { return std::get<0>(data_); }
  T&& value() && { return std::get<0>(std::move(data_)); }
  const Error<Code>& error() const { return std::get<1>(data_); }

 private:
  std::variant<T, Error<Code>> data_;
};

// Result of an operation that yields nothing on success.
struct Done {};

}  // namespace marrowlace
