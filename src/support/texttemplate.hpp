#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A text-template engine for help texts: the part of the classic
// double-brace template language that our help and usage templates need.
//
// Language:
//   text {{pipeline}} text        prints the pipeline's value
//   {{.}} {{.A}} {{.A.B}}         the current value (dot) and its fields
//   {{$}} {{$x}} {{$x.A}}         variables; $ is the data given to Execute
//   {{$x := pipeline}}            declares a variable, prints nothing
//   {{if p}} .. {{else}} .. {{end}}
//   {{with p}} .. {{else}} .. {{end}}          dot becomes p's value inside
//   {{with $x := p}} .. {{end}}
//   {{range p}} .. {{else}} .. {{end}}         p a list or a map
//   {{range $e := p}} / {{range $i, $e := p}}  index (or map key) and element
//   {{f a b}} {{a | f b}} {{f (g a)}}          calls, pipes (the piped value
//                                              becomes the last argument), parentheses
//   "text with \t escapes", 123, -4, 0x1F, 017 (octal), 1.5, 1e6, true, false, nil
// Functions: or, not, len, ne, join (list of texts, separator) and
// trimTrailingWhitespaces (drops trailing Unicode white space).
// A variable lives until the {{end}} of the if/with/range it was declared in
// (or the end of the template); a branch does not see its sibling's variables.
// Truth: false, 0, "", an empty list or map and nil are false; anything else,
// every record included, is true.
namespace support::texttemplate {

/// A value the templates read: nil, boolean, whole number, floating-point
/// number, text, list, map or record. Lists, maps and records are immutable and cheap to copy.
///
/// Callers expose their data as records: `Value::Record({{"Name", name},
/// {"Flags", Value::List{...}}})`. A record has a fixed set of fields, and
/// naming a field it lacks is an execution error, so a misspelt field in a
/// template is reported instead of printing nothing. A record may carry its
/// printed form (what {{.}} prints), so one value can both print as a line of
/// help and offer fields. A map, in contrast, is keyed data: a missing key
/// reads as nil, `range` visits its keys in sorted order, and `len` counts them.
class Value {
 public:
  enum class Kind { kNil, kBool, kInt, kString, kList, kMap, kRecord, kFloat };
  using List = std::vector<Value>;
  using Map = std::map<std::string, Value, std::less<>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool value) : data_(value) {}
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) Value(I value)
      : data_(static_cast<std::int64_t>(value)) {}
  Value(double value) : data_(value) {}
  Value(std::string value) : data_(std::move(value)) {}
  Value(std::string_view value) : data_(std::string(value)) {}
  Value(const char* value) : data_(std::string(value)) {}
  Value(List items);
  Value(Map entries);

  /// A record with `fields`; {{.}} prints the field values like "{a b}".
  static Value Record(Map fields);
  /// A record with `fields` that prints as `printed`.
  static Value Record(Map fields, std::string printed);

  Kind kind() const;
  /// Lower-case name of the kind, used in error texts ("string", "record", ...).
  std::string_view KindName() const;
  bool IsTrue() const;
  /// The form {{.}} prints: "<no value>" for nil, "[a b]" for a list,
  /// "map[k:v]" for a map, the record's printed form for a record.
  std::string ToString() const;

  // Accessors; each requires the matching kind.
  bool AsBool() const { return std::get<bool>(data_); }
  std::int64_t AsInt() const { return std::get<std::int64_t>(data_); }
  double AsFloat() const { return std::get<double>(data_); }
  const std::string& AsString() const { return std::get<std::string>(data_); }
  const List& AsList() const { return *std::get<std::shared_ptr<const List>>(data_); }
  /// The entries of a map or the fields of a record.
  const Map& AsMap() const;

 private:
  struct RecordData;
  std::string Print(bool nested) const;

  std::variant<std::monostate, bool, std::int64_t, std::string, std::shared_ptr<const List>,
               std::shared_ptr<const Map>, std::shared_ptr<const RecordData>, double>
      data_;
};

/// A template text that cannot be parsed; what() is
/// "template: NAME:LINE: message".
class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A failure while executing a template (unknown field, wrong argument kind);
/// what() is "template: NAME:LINE:COLUMN: executing "NAME" at <ACTION>: message".
class ExecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How deep actions (if, with, range) and parentheses may nest in a template.
inline constexpr int kMaxNestingDepth = 1000;

/// A parsed template; parse once, execute any number of times.
class Template {
 public:
  /// Parses `text`; `name` appears in error texts. Throws ParseError.
  static Template Parse(std::string name, std::string_view text);

  /// Renders the template with `data` as dot and as $. Throws ExecError.
  std::string Execute(const Value& data) const;

  const std::string& name() const { return name_; }

 private:
  struct Tree;
  Template(std::string name, std::shared_ptr<const Tree> tree);

  std::string name_;
  std::shared_ptr<const Tree> tree_;
};

/// Parses and executes in one step.
std::string Render(std::string name, std::string_view text, const Value& data);

}  // namespace support::texttemplate
