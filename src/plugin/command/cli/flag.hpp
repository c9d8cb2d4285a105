#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The options of a framework command. A flag is a plain record naming the
// option, its usage text and the field it fills:
//
//   cli::StringFlag{.Name = "i, instance", .Usage = T("Instance name."), .Destination = &Instance}
//   cli::IntFlag{.Name = "page", .Usage = T("Page number."), .Value = 1, .Destination = &page}
//
// Name holds every name of the option separated by commas ("i, instance"):
// one-letter names are typed with one dash, longer ones with two (either form
// is accepted on the command line). Value is the default, written to the
// destination before parsing. A flag without destination is parsed and
// checked only; its value can still be read from the cli::Context.
namespace quarn::cli {

/// An option taking a text.
struct StringFlag {
  std::string Name{};
  std::string Usage{};
  std::string Value{};
  std::string* Destination = nullptr;
  bool Hidden = false;
};

/// An option without value: present is true ("--unset=false" also works).
struct BoolFlag {
  std::string Name{};
  std::string Usage{};
  bool* Destination = nullptr;
  bool Hidden = false;
};

/// An option taking a whole number, written in decimal, within 64 bits.
struct IntFlag {
  std::string Name{};
  std::string Usage{};
  std::int64_t Value = 0;
  std::int64_t* Destination = nullptr;
  bool Hidden = false;
};

/// An option taking a finite floating-point number, written in decimal.
struct Float64Flag {
  std::string Name{};
  std::string Usage{};
  double Value = 0;
  double* Destination = nullptr;
  bool Hidden = false;
};

/// An option that may be repeated; each occurrence adds one text (never split
/// at commas). Given on the command line, the values replace the default.
struct StringSliceFlag {
  std::string Name{};
  std::string Usage{};
  std::vector<std::string> Value{};
  std::vector<std::string>* Destination = nullptr;
  bool Hidden = false;
};

using Flag = std::variant<StringFlag, BoolFlag, IntFlag, Float64Flag, StringSliceFlag>;

/// The full name as declared ("i, instance").
const std::string& FlagName(const Flag& flag);

/// The usage text.
const std::string& FlagUsage(const Flag& flag);

/// Whether the help leaves the flag out.
bool FlagHidden(const Flag& flag);

/// Whether the option takes no value.
bool IsBoolFlag(const Flag& flag);

/// The names of the flag, each trimmed of blanks, in declared order.
std::vector<std::string> FlagNames(const Flag& flag);

/// The flag's line of help: each name with its dashes (and " value" unless a
/// boolean), joined with ", ", a tab, then the usage text with the default
/// noted as " (default: ...)" where one shows (numbers always, texts and lists
/// when not empty), trimmed of surrounding white space.
std::string FlagString(const Flag& flag);

/// The number as the help writes it: the shortest digits that read back the
/// same, in exponent form below 1e-4 and from 1e6 ("0.5", "3", "1e+06").
std::string FormatFloat(double value);

/// A double-quoted text with backslash escapes, as help shows text defaults.
std::string QuoteText(std::string_view text);

}  // namespace quarn::cli
