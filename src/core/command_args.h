#pragma once
// Taking a command's named arguments out of its JSON payload. The key is the
// parameter's name in lowerCamelCase; keys no parameter names are ignored.
// Conversions are strict: a flag only from true or false, an unsigned
// integer only from a JSON integer in range, a text only from a string.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/result.h"
#include "core/command.h"

namespace marrowlace::core {

// The message of each error is the rejection text the interface receives.
enum class ArgError { missing_key, bytes_payload, invalid };

namespace detail {

// The value under `key`: null when the key is missing; an error when the
// payload is raw bytes.
Result<const nlohmann::json*, ArgError> lookup(const CommandRequest& request, std::string_view key);
Error<ArgError> missing_key(const CommandRequest& request, std::string_view key);
Error<ArgError> invalid(const CommandRequest& request, std::string_view key, std::string_view expected,
                        const nlohmann::json& found);

template <typename T>
struct Converter;

template <>
struct Converter<std::string> {
  static std::string expected() { return "a string"; }
  static std::optional<std::string> from(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
  }
};

template <>
struct Converter<bool> {
  static std::string expected() { return "a boolean"; }
  static std::optional<bool> from(const nlohmann::json& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
  }
};

template <typename U>
requires std::is_same_v<U, std::uint32_t> || std::is_same_v<U, std::uint64_t>
struct Converter<U> {
  static std::string expected() { return sizeof(U) == 4 ? "an unsigned 32-bit integer" : "an unsigned 64-bit integer"; }
  static std::optional<U> from(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
      const auto n = v.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(static_cast<U>(-1))) return std::nullopt;
      return static_cast<U>(n);
    }
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<U>(v.get<std::int64_t>());
    return std::nullopt;  // negative, fractional or not a number
  }
};

template <>
struct Converter<double> {
  static std::string expected() { return "a number"; }
  static std::optional<double> from(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    return v.get<double>();
  }
};

template <typename T>
struct Converter<std::vector<T>> {
  static std::string expected() { return "a list of which each element is " + Converter<T>::expected(); }
  static std::optional<std::vector<T>> from(const nlohmann::json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<T> out;
    for (const auto& element : v) {
      auto converted = Converter<T>::from(element);
      if (!converted) return std::nullopt;
      out.push_back(std::move(*converted));
    }
    return out;
  }
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace detail

// The argument `key` converted to T. std::optional<T> takes a missing key or
// null as none.
template <typename T>
Result<T, ArgError> take(const CommandRequest& request, std::string_view key) {
  auto found = detail::lookup(request, key);
  if (!found) return found.error();
  const nlohmann::json* value = found.value();
  if constexpr (detail::IsOptional<T>::value) {
    using Inner = typename T::value_type;
    if (!value || value->is_null()) return T{};
    auto converted = detail::Converter<Inner>::from(*value);
    if (!converted) return detail::invalid(request, key, detail::Converter<Inner>::expected() + " or null", *value);
    return T{std::move(*converted)};
  } else {
    if (!value) return detail::missing_key(request, key);
    auto converted = detail::Converter<T>::from(*value);
    if (!converted) return detail::invalid(request, key, detail::Converter<T>::expected(), *value);
    return std::move(*converted);
  }
}

}  // namespace marrowlace::core
