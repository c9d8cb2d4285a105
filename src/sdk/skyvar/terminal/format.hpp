#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// The printf-style formatting of the terminal's operations.
//
// How callers pass values: the format text first, then the values as
// ordinary C++ arguments, one per conversion:
//
//   ui.Say("%s: %d records", name, count);
//   ui.Warn("%s", error);                 // a std::exception prints its what()
//   ui.Say("%v", crn);                    // a type with String() prints that
//
// A value may be a text (std::string, std::string_view, const char*), any
// integer type except the character types, float or double, bool, a
// std::exception, or an object with a String() member returning a text. A
// plain `char` is refused at compile time: pass std::string(1, c) for a
// character or an int for its code.
//
// Conversions: %v (the value's natural form; a floating-point number as its
// shortest exact text, with an exponent below 1e-4 and from 1e6 on:
// 0.5, 100000, 1e+06), %s, %q (quoted text), %d, %x,
// %X, %f, %F, %e, %g, %t (bool) and %% for a percent sign; flags "-", "+",
// " ", "0", a width and a precision ("%-10s", "%04d", "%.2f", "%.3s").
// Widths and text precisions count characters, not bytes. A conversion
// that does not fit its value, a missing value, a surplus value or a lone
// "%" at the end never throws: it prints a marker in its place
// ("%!d(string=abc)", "%!s(MISSING)", "%!(EXTRA int=3)", "%!(NOVERB)") so
// the mistake is visible in the output without losing the message.
//
// The terminal operations print a text given WITHOUT values as it is: a
// translated or server-supplied message is never read as a format, so a "%"
// in it prints as "%". Only pass a format together with values.
namespace sdk::terminal {

/// One value for a printf-style conversion, kept in its own kind.
class FormatArg {
 public:
  enum class Kind { Text, Signed, Unsigned, Float, Bool };

  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
  FormatArg(char* text) : FormatArg(static_cast<const char*>(text)) {}
  // Any other pointer would silently print as a bool.
  template <typename T>
  FormatArg(T*) = delete;
  FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}
  FormatArg(char) = delete;
  template <std::signed_integral I>
  requires(!std::same_as<I, char> && !std::same_as<I, wchar_t>) FormatArg(I value)
      : kind_(Kind::Signed), signed_(value) {}
  template <std::unsigned_integral U>
  requires(!std::same_as<U, bool> && !std::same_as<U, char8_t> && !std::same_as<U, char16_t> &&
           !std::same_as<U, char32_t>) FormatArg(U value)
      : kind_(Kind::Unsigned), unsigned_(value) {}
  template <std::floating_point F>
  FormatArg(F value)
      : kind_(Kind::Float), float_(static_cast<double>(value)), single_(std::same_as<F, float>) {}
  FormatArg(const std::exception& error) : kind_(Kind::Text), text_(error.what()) {}
  template <typename T>
  requires requires(const T& v) {
    { v.String() } -> std::convertible_to<std::string>;
  }
  FormatArg(const T& value) : kind_(Kind::Text), text_(value.String()) {}

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  std::int64_t signedValue() const { return signed_; }
  std::uint64_t unsignedValue() const { return unsigned_; }
  double floatValue() const { return float_; }
  bool boolValue() const { return bool_; }
  /// A float rather than a double: its shortest form has fewer digits.
  bool single() const { return single_; }

 private:
  Kind kind_;
  std::string text_;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  double float_ = 0;
  bool bool_ = false;
  bool single_ = false;
};

/// `format` with its conversions filled from `args` (rules above).
std::string SprintfArgs(std::string_view format, std::span<const FormatArg> args);

/// `format` with its conversions filled from `values` (rules above). With no
/// values the format is still read: "%%" becomes "%".
template <typename... Values>
std::string Sprintf(std::string_view format, const Values&... values) {
  if constexpr (sizeof...(Values) == 0) {
    return SprintfArgs(format, {});
  } else {
    const FormatArg args[] = {FormatArg(values)...};
    return SprintfArgs(format, args);
  }
}

namespace detail {

/// The message of a terminal operation: the text unchanged without values,
/// else the text as a format filled with the values.
template <typename... Values>
std::string Message(std::string_view format, const Values&... values) {
  if constexpr (sizeof...(Values) == 0) {
    return std::string(format);
  } else {
    return Sprintf(format, values...);
  }
}

}  // namespace detail

}  // namespace sdk::terminal
