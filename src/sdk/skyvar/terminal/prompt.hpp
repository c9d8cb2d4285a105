#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/skyvar/terminal/format.hpp"
#include "sdk/skyvar/terminal/shared_writer.hpp"

// One question on the terminal, answered into a caller's variable.
namespace sdk::terminal {

/// A required answer was left empty.
class ErrInputEmpty : public std::runtime_error {
 public:
  ErrInputEmpty() : std::runtime_error("input is empty") {}
};

/// A whole-number answer that is not one, or does not fit the destination.
class ErrInputNotNumber : public std::runtime_error {
 public:
  ErrInputNotNumber() : std::runtime_error("input is not a number") {}
};

/// A floating-point answer that is not one, or does not fit the destination.
class ErrInputNotFloatNumber : public std::runtime_error {
 public:
  ErrInputNotFloatNumber() : std::runtime_error("input is not a floating point number") {}
};

/// A yes/no answer other than y, n, yes or no (any letter case).
class ErrInputNotBool : public std::runtime_error {
 public:
  ErrInputNotBool() : std::runtime_error("input must be 'y', 'n', 'yes' or 'no'") {}
};

/// A choice number outside 1 to the number of choices.
class ErrInputOutOfRange : public std::runtime_error {
 public:
  ErrInputOutOfRange() : std::runtime_error("input is out of range") {}
};

/// The answer could not be read, the end of input with nothing read included:
/// the translated "Could not read from input: " and the reason.
class InputReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A check of the raw answer, run before it is converted. It refuses the
/// answer by throwing: the exception's what() is shown before the question is
/// asked again, or with NoLoop the exception itself reaches the caller.
using ValidateFunc = std::function<void(const std::string& answer)>;

/// How a question behaves; all off by default.
struct PromptOptions {
  /// An empty answer is not accepted.
  bool Required = false;
  /// Read without echo when the input is a terminal.
  bool HideInput = false;
  /// Show the message without any default or hint.
  bool HideDefault = false;
  /// Give up with the first wrong answer's error instead of asking again.
  bool NoLoop = false;
  /// Checks the answer before conversion; may be empty.
  terminal::ValidateFunc ValidateFunc = nullptr;
};

/// The destination types of a question: bool, the integer types (not the
/// character types), float, double and std::string. std::any holding one of
/// these works as well (see Prompt::Resolve).
template <typename T>
concept PromptValue = std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T, float> ||
    std::same_as<T, double> ||
    (std::integral<T> && !std::same_as<T, char> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
     !std::same_as<T, char16_t> && !std::same_as<T, char32_t>);

namespace detail {

/// A destination seen without its type: its kind, how it shows now and how
/// an answer is converted and stored.
struct Destination {
  enum class Kind { Bool, Number, Text };
  Kind kind = Kind::Text;
  /// Only a std::string itself can take the answer of a choices question.
  bool plainText = false;
  /// The destination's type as the refusal of a choices question names it.
  std::string typeName;
  /// The current value as the question shows it.
  std::string current;
  bool currentBool = false;
  /// Converts the answer and stores it, or throws an ErrInput... error and
  /// leaves the destination as it was.
  std::function<void(const std::string& answer)> store;
};

bool ParseBool(const std::string& answer);
std::int64_t ParseSigned(const std::string& answer, std::int64_t min, std::int64_t max);
std::uint64_t ParseUnsigned(const std::string& answer, std::uint64_t max);
double ParseFloat(const std::string& answer, bool single);

template <PromptValue T>
std::string TypeName() {
  if constexpr (std::same_as<T, bool>) {
    return "bool";
  } else if constexpr (std::same_as<T, std::string>) {
    return "string";
  } else if constexpr (std::same_as<T, float>) {
    return "float32";
  } else if constexpr (std::same_as<T, double>) {
    return "float64";
  } else if constexpr (std::signed_integral<T>) {
    return std::string("int").append(std::to_string(sizeof(T) * 8));
  } else {
    return std::string("uint").append(std::to_string(sizeof(T) * 8));
  }
}

/// The answer converted to T; numbers out of T's range are refused.
template <PromptValue T>
T Convert(const std::string& answer) {
  if constexpr (std::same_as<T, bool>) {
    return ParseBool(answer);
  } else if constexpr (std::same_as<T, std::string>) {
    return answer;
  } else if constexpr (std::floating_point<T>) {
    return static_cast<T>(ParseFloat(answer, std::same_as<T, float>));
  } else if constexpr (std::signed_integral<T>) {
    return static_cast<T>(ParseSigned(answer, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else {
    return static_cast<T>(ParseUnsigned(answer, std::numeric_limits<T>::max()));
  }
}

template <PromptValue T>
Destination Describe(const T& value) {
  Destination d;
  d.typeName = std::string("*").append(TypeName<T>());
  if constexpr (std::same_as<T, bool>) {
    d.kind = Destination::Kind::Bool;
    d.currentBool = value;
  } else if constexpr (std::same_as<T, std::string>) {
    d.current = value;
  } else {
    d.kind = Destination::Kind::Number;
    d.current = Sprintf("%v", value);
  }
  return d;
}

template <PromptValue T>
Destination MakeDestination(T& value) {
  Destination d = Describe(value);
  d.plainText = std::same_as<T, std::string>;
  d.store = [&value](const std::string& answer) { value = Convert<T>(answer); };
  return d;
}

/// The destination of a holder; throws std::runtime_error when it holds no
/// value or a value of another type.
Destination MakeDestination(std::any& holder);

}  // namespace detail

/// One question: free text, a number, yes/no, or one of a numbered list of
/// choices. Made by NewPrompt, NewChoicesPrompt or the UI's Prompt and
/// ChoicesPrompt, used for one Resolve.
class Prompt {
 public:
  /// A question for `message` (with `choices` when not empty) reading from
  /// `reader` and writing to `writer`. `readerFd` is the descriptor behind
  /// `reader` (-1 when there is none); the input counts as a terminal only
  /// when it is one.
  Prompt(std::string message, std::vector<std::string> choices, std::optional<PromptOptions> options,
         std::istream& reader, std::shared_ptr<detail::SharedWriter> writer, int readerFd);

  /// Asks until an answer is accepted and stores it in `destination`; an empty
  /// answer to a question that is not Required leaves it as it was. Throws
  /// InputReadError when the input cannot be read, the ErrInput... errors or
  /// the ValidateFunc's exception when NoLoop is set, and std::runtime_error
  /// when a choices question gets a destination other than std::string.
  template <PromptValue T>
  void Resolve(T& destination) {
    Ask(detail::MakeDestination(destination));
  }

  /// As above for a holder: the answer is converted to the type it holds and
  /// replaces its value. A holder that is empty or holds another type is
  /// refused with std::runtime_error before anything is written.
  void Resolve(std::any& destination);

 private:
  void Ask(const detail::Destination& destination);
  void AskValue(const detail::Destination& destination);
  void AskChoice(const detail::Destination& destination);
  std::string ReadAnswer(const std::string& question);
  std::string ReadLine();

  std::string message_;
  std::vector<std::string> choices_;
  PromptOptions options_;
  std::istream& reader_;
  std::shared_ptr<detail::SharedWriter> writer_;
  int readerFd_;
};

/// A question on the standard input and output.
Prompt NewPrompt(std::string message, std::optional<PromptOptions> options = std::nullopt);

/// A choices question on the standard input and output.
Prompt NewChoicesPrompt(std::string message, std::vector<std::string> choices,
                        std::optional<PromptOptions> options = std::nullopt);

}  // namespace sdk::terminal
