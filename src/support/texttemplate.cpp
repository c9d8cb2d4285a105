/*
 * Implements a small text-template language in three passes: a Lexer cuts the text into literal
 * text and the tokens between {{ and }}, a Parser turns those tokens into a tree of text, action,
 * if, with and range nodes while checking variables, functions and nesting depth, and an Executor
 * walks the tree against a Value, appending text and printed values to one output string. Value
 * holds nil, bool, int, string, list, map, record or float data in a variant and prints itself in
 * the classic printer's forms. Tokens, tree nodes and both error kinds refer to byte offsets in
 * the template text, so Template keeps that text beside its tree. Parse errors give the template
 * name and line; execution errors add the column and the source of the failing command.
 */
#include "support/texttemplate.hpp"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace support::texttemplate {

// ---------------------------------------------------------------- values

namespace {

// The classic printer's %v of a float: the shortest digits that read back
// the same, in exponent form (at least two exponent digits) when the decimal
// exponent is below -4 or 6 and more, so 1e6 prints as 1e+06.
std::string FormatFloat(double value) {
  // Handled first because the digit parsing below assumes to_chars wrote a mantissa and an
  // exponent.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char buf[64];
  // Scientific to_chars with no precision gives the shortest digits that read back the same, e.g.
  // 1234.5 as 1.2345e+03.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.remove_prefix(1);
  }
  auto e = sci.find('e');
  int exp10 = 0;
  // The exponent's sign is skipped only when it is '+', since integer from_chars accepts a leading
  // '-' but not '+'.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  // Zero keeps its sign, so -0.0 prints as -0.
  if (digits == "0") return sign + "0";
  // E.g. 1e6 has digits "1" and exponent 6 and prints as 1e+06; 0.00001 has exponent -5 and prints
  // as 1e-05.
  if (exp10 < -4 || exp10 >= 6) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "." + digits.substr(1);
    return fmt::format("{}{}e{}{:02d}", sign, mantissa, exp10 < 0 ? '-' : '+', std::abs(exp10));
  }
  // point is how many digits stand before the decimal point: 123.45 gives digits 12345 and point
  // 3, so 123.45; 0.001 gives point -2, so "0." then two zeros then 1; 1500 gives digits 15 and
  // point 4, so 15 then two zeros.
  int point = exp10 + 1;
  if (point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  if (static_cast<std::size_t>(point) >= digits.size())
    return sign + digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." +
         digits.substr(static_cast<std::size_t>(point));
}

}  // namespace

// A record's fields, looked up like a map's, and an optional fixed text that replaces the braced
// field list when the record is printed.
struct Value::RecordData {
  Map fields;
  std::optional<std::string> printed;
};

// Lists and maps are held through shared pointers to const data, so copies of a Value share one
// container.
Value::Value(List items) : data_(std::make_shared<const List>(std::move(items))) {}
Value::Value(Map entries) : data_(std::make_shared<const Map>(std::move(entries))) {}

Value Value::Record(Map fields) {
  Value v;
  v.data_ = std::make_shared<const RecordData>(RecordData{std::move(fields), std::nullopt});
  return v;
}

// With printed text the record prints as that text, whatever its fields.
Value Value::Record(Map fields, std::string printed) {
  Value v;
  v.data_ = std::make_shared<const RecordData>(RecordData{std::move(fields), std::move(printed)});
  return v;
}

// Kind values are the variant's alternative indices, so the order of data_'s alternatives decides
// every kind.
Value::Kind Value::kind() const {
  return static_cast<Kind>(data_.index());
}

std::string_view Value::KindName() const {
  static constexpr std::string_view kNames[] = {"nil",  "bool", "int",    "string",
                                                "list", "map",  "record", "float"};
  // Indexed by the same alternative index, so the names follow the variant's order, with float
  // last.
  return kNames[data_.index()];
}

// A record answers with its fields, so field lookup and truth treat records and maps alike.
const Value::Map& Value::AsMap() const {
  if (kind() == Kind::kRecord) return std::get<std::shared_ptr<const RecordData>>(data_)->fields;
  return *std::get<std::shared_ptr<const Map>>(data_);
}

// Truth follows zero and emptiness; a record is true even with no fields, and a NaN float is true
// because it compares unequal to zero.
bool Value::IsTrue() const {
  switch (kind()) {
    case Kind::kNil:
      return false;
    case Kind::kBool:
      return AsBool();
    case Kind::kInt:
      return AsInt() != 0;
    case Kind::kFloat:
      return AsFloat() != 0;
    case Kind::kString:
      return !AsString().empty();
    case Kind::kList:
      return !AsList().empty();
    case Kind::kMap:
      return !AsMap().empty();
    case Kind::kRecord:
      return true;
  }
  return false;
}

std::string Value::ToString() const {
  return Print(false);
}

std::string Value::Print(bool nested) const {
  switch (kind()) {
    case Kind::kNil:
      // The classic printer tells a missing value at the top from a nil inside a container.
      return nested ? "<nil>" : "<no value>";
    case Kind::kBool:
      return AsBool() ? "true" : "false";
    case Kind::kInt:
      return std::to_string(AsInt());
    case Kind::kFloat:
      return FormatFloat(AsFloat());
    case Kind::kString:
      return AsString();
    case Kind::kList: {
      std::string out = "[";
      bool first = true;
      for (const auto& item : AsList()) {
        if (!first) out += ' ';
        first = false;
        // Elements print nested, so a nil inside a list shows <nil>, not <no value>.
        out += item.Print(true);
      }
      return out + "]";
    }
    case Kind::kMap: {
      std::string out = "map[";
      bool first = true;
      for (const auto& [key, item] : AsMap()) {
        if (!first) out += ' ';
        first = false;
        // Each entry prints as key:value in the Map's iteration order, e.g. map[a:1 b:<nil>].
        out += key + ":" + item.Print(true);
      }
      return out + "]";
    }
    case Kind::kRecord: {
      const auto& record = *std::get<std::shared_ptr<const RecordData>>(data_);
      if (record.printed) return *record.printed;
      std::string out = "{";
      bool first = true;
      for (const auto& [key, item] : record.fields) {
        if (!first) out += ' ';
        first = false;
        // Only field values are printed, not their names: fields a=1 and b="x" print as {1 x}.
        out += item.Print(true);
      }
      return out + "}";
    }
  }
  return {};
}

// ---------------------------------------------------------------- tokens

namespace {

// kLeft and kRight are the action delimiters, kField a chain such as .A.B, kVariable a name
// starting with $, and kDeclare the := operator.
enum class Tok {
  kText,
  kLeft,
  kRight,
  kDot,
  kField,
  kVariable,
  kIdent,
  kString,
  kNumber,
  kLParen,
  kRParen,
  kPipe,
  kComma,
  kDeclare,
  kEOF
};

struct Token {
  Tok type;
  std::size_t pos;                 // byte offset in the template text
  std::size_t end;                 // one past the token's last byte
  std::string value;               // text of a text token, decoded string, name of ident/variable
  std::vector<std::string> chain;  // field names of a field or a variable
};

bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Adds double quotes without escaping anything; used only to build error texts.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  return out + "\"";
}

struct Position {
  std::size_t line;
  std::size_t column;
};

Position LocationOf(std::string_view text, std::size_t pos) {
  pos = std::min(pos, text.size());
  auto before = text.substr(0, pos);
  auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  auto nl = before.rfind('\n');
  auto column = nl == std::string_view::npos ? pos + 1 : pos - nl;
  return {line, column};
}

[[noreturn]] void ThrowParseError(std::string_view name, std::string_view text, std::size_t pos,
                                  std::string_view message) {
  // Parse errors name only the line, not the column.
  throw ParseError(fmt::format("template: {}:{}: {}", name, LocationOf(text, pos).line, message));
}

class Lexer {
 public:
  Lexer(std::string_view name, std::string_view text) : name_(name), text_(text) {}

  // Everything up to the next {{ becomes one text token, then LexAction consumes through its }};
  // an EOF token always ends the list, and the parser relies on it to stop.
  std::vector<Token> Run() {
    while (pos_ < text_.size()) {
      auto left = text_.find("{{", pos_);
      if (left == std::string_view::npos) left = text_.size();
      if (left > pos_)
        tokens_.push_back({Tok::kText, pos_, left, std::string(text_.substr(pos_, left - pos_)), {}});
      if (left == text_.size()) break;
      tokens_.push_back({Tok::kLeft, left, left + 2, {}, {}});
      pos_ = left + 2;
      LexAction(left);
    }
    tokens_.push_back({Tok::kEOF, text_.size(), text_.size(), {}, {}});
    return std::move(tokens_);
  }

 private:
  void LexAction(std::size_t left) {
    for (;;) {
      while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
      // An action still open at the end of the text is reported at its opening {{.
      if (pos_ >= text_.size()) Fail(left, "unclosed action");
      if (text_.substr(pos_, 2) == "}}") {
        tokens_.push_back({Tok::kRight, pos_, pos_ + 2, {}, {}});
        pos_ += 2;
        return;
      }
      const std::size_t start = pos_;
      const char c = text_[pos_];
      if (c == '(' || c == ')' || c == '|' || c == ',') {
        ++pos_;
        Tok type = c == '(' ? Tok::kLParen : c == ')' ? Tok::kRParen : c == '|' ? Tok::kPipe : Tok::kComma;
        tokens_.push_back({type, start, pos_, std::string(1, c), {}});
        // A closing parenthesis must be followed by a delimiter too, while an opening one may
        // touch the next word, as in (.A).
        if (type == Tok::kRParen) CheckTerminator();
      } else if (c == ':') {
        // A colon is only valid as the first half of :=.
        if (text_.substr(pos_, 2) != ":=") Fail(start, "expected :=");
        pos_ += 2;
        tokens_.push_back({Tok::kDeclare, start, pos_, ":=", {}});
      } else if (c == '"') {
        LexString();
      } else if (c == '.') {
        // A dot followed by a letter starts a field chain; otherwise it stands for the current
        // value, so ".5" lexes as a dot and then fails in CheckTerminator on the 5.
        if (pos_ + 1 < text_.size() && IsIdentStart(text_[pos_ + 1])) {
          // The end offset stays 0 until Finish records it after the word.
          tokens_.push_back({Tok::kField, start, 0, {}, LexChain()});
        } else {
          ++pos_;
          tokens_.push_back({Tok::kDot, start, 0, ".", {}});
        }
        Finish();
      } else if (c == '$') {
        ++pos_;
        std::string name(1, '$');
        // A lone $ gives the name "$" because LexIdent may return nothing; "$x.A" gives name "$x"
        // and chain A.
        name += LexIdent();
        tokens_.push_back({Tok::kVariable, start, 0, std::move(name), LexChain()});
        Finish();
      } else if (IsDigit(c) ||
                 ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]))) {
        ++pos_;
        // An exponent's sign belongs to the number (1e+6); hexadecimal digits hold no exponent.
        const auto lead = start + (IsDigit(c) ? 0 : 1);
        // OR-ing 0x20 lowers an ASCII letter, so both 0x and 0X mark hexadecimal; then a sign
        // after e is not taken in, and "0x1e+5" stops at "0x1e" and fails on the '+'.
        const bool hex = lead + 1 < text_.size() && text_[lead] == '0' && (text_[lead + 1] | 0x20) == 'x';
        // The text is taken loosely, letters, digits, dots and underscores alike, and ParseNumber
        // decides later, so "12ab" is one token that fails as bad number syntax.
        while (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.' ||
                                       (!hex && (text_[pos_] == '+' || text_[pos_] == '-') &&
                                        (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E'))))
          ++pos_;
        tokens_.push_back({Tok::kNumber, start, 0, std::string(text_.substr(start, pos_ - start)), {}});
        Finish();
      } else if (IsIdentStart(c)) {
        tokens_.push_back({Tok::kIdent, start, 0, LexIdent(), {}});
        Finish();
      } else {
        // Any other character cannot begin a word and ends the parse.
        Fail(start, fmt::format("unexpected {} in action", Quoted(std::string_view(&text_[pos_], 1))));
      }
    }
  }

  // Returns an empty name when no identifier character is at pos_.
  std::string LexIdent() {
    const auto start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // Reads ".A.B..." at pos_ into its names.
  std::vector<std::string> LexChain() {
    std::vector<std::string> chain;
    // The chain stops at a dot not followed by a letter, so ".A.5" yields chain A and then fails
    // on the dot in CheckTerminator.
    while (pos_ + 1 < text_.size() && text_[pos_] == '.' && IsIdentStart(text_[pos_ + 1])) {
      ++pos_;
      chain.push_back(LexIdent());
    }
    return chain;
  }

  // start is the offset of the opening quote, where unterminated-string errors point.
  void LexString() {
    const auto start = pos_++;
    std::string value;
    for (;;) {
      // A quoted string may not span lines.
      if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(start, "unterminated quoted string");
      const char c = text_[pos_];
      if (static_cast<unsigned char>(c) >= 0x80) {
        // A byte that starts no valid UTF-8 sequence reads as U+FFFD, as an escape-decoded constant does.
        utf8proc_int32_t cp = -1;
        auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text_.data() + pos_),
                                  static_cast<utf8proc_ssize_t>(text_.size() - pos_), &cp);
        if (n <= 0) {
          value += "\xEF\xBF\xBD";
          ++pos_;
        } else {
          value.append(text_.substr(pos_, static_cast<std::size_t>(n)));
          pos_ += static_cast<std::size_t>(n);
        }
        continue;
      }
      ++pos_;
      if (c == '"') break;
      if (c != '\\') {
        value += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail(start, "unterminated quoted string");
      const char e = text_[pos_++];
      // An escape letter's index in kEscapes picks its meaning in kMeanings, so both strings must
      // keep the same order and length.
      static constexpr std::string_view kEscapes = "ntrabfv\\\"";
      static constexpr std::string_view kMeanings = "\n\t\r\a\b\f\v\\\"";
      if (auto i = kEscapes.find(e); i != std::string_view::npos) {
        value += kMeanings[i];
        continue;
      }
      Fail(pos_ - 2, "bad escape in quoted string");
    }
    // The token ends after the closing quote, so error texts quote the string with its quotes.
    tokens_.push_back({Tok::kString, start, pos_, std::move(value), {}});
    CheckTerminator();
  }

  // Records the end of the token just read and checks what follows it.
  void Finish() {
    // Word tokens are pushed with end 0; this fills it in.
    tokens_.back().end = pos_;
    CheckTerminator();
  }

  // A word must be followed by a blank, a delimiter or the end of the action,
  // so that ".A(" or "$x.5" are reported instead of being split silently.
  void CheckTerminator() {
    // At the end of the text nothing is checked here; LexAction then reports the unclosed action.
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    // The colon is allowed so that "$x:=1" needs no blank before :=.
    if (IsBlank(c) || c == ')' || c == '|' || c == ',' || c == ':' || text_.substr(pos_, 2) == "}}") return;
    Fail(pos_, fmt::format("unexpected {} in action", Quoted(std::string_view(&text_[pos_], 1))));
  }

  [[noreturn]] void Fail(std::size_t pos, std::string_view message) const {
    ThrowParseError(name_, text_, pos, message);
  }

  std::string_view name_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::vector<Token> tokens_;
};

}  // namespace

// ---------------------------------------------------------------- tree

// Outside the anonymous namespace: a template (Template::Tree, declared in
// the header) holds its tree.
struct Pipeline;

// One operand of a command.
struct Arg {
  // name holds a variable ("$x") or function name, fields the chain read from dot or from the
  // variable, constant the value of a string, number, true, false or nil, and pipe a parenthesized
  // pipeline.
  enum class Kind { kDot, kField, kVariable, kConstant, kFunction, kPipeline } kind;
  std::string name;                 // variable ("$x") or function name
  std::vector<std::string> fields;  // chain read from dot or from the variable
  Value constant;
  std::shared_ptr<const Pipeline> pipe;
  std::size_t pos = 0;  // source span, for error texts
  std::size_t end = 0;
};

// The first argument is a function word or a single operand; pos and end span the command's source
// for error texts.
struct Command {
  std::vector<Arg> args;
  std::size_t pos = 0;
  std::size_t end = 0;
};

// decl names the variables the pipeline declares (one, or two in a range), cmds the commands
// joined by |.
struct Pipeline {
  std::vector<std::string> decl;
  std::vector<Command> cmds;
};

// text is used by text nodes, pipe by actions and controls; list is the body and else_list the
// else branch.
struct Node {
  enum class Kind { kText, kAction, kIf, kWith, kRange } kind;
  std::string text;
  Pipeline pipe;
  std::vector<Node> list;
  std::vector<Node> else_list;
};

namespace {

// A number constant as the classic parser reads it: a whole number in
// decimal, or with a 0x, 0o or 0b prefix, or octal after a leading 0 (so 010
// is 8 and 09 no number); underscores only between digits; a number with a
// point or an exponent is floating-point. Nothing when the text is no number.
std::optional<Value> ParseNumber(std::string_view text) {
  bool negative = false;
  // The sign is kept aside and applied after the digits are read, so the magnitude is parsed
  // unsigned.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int base = 10;
  std::string_view body = text;
  // A base prefix needs a leading 0 and a second character, so a lone 0 stays decimal.
  if (text.size() > 1 && text[0] == '0') {
    char p = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
    if (p == 'x' || p == 'o' || p == 'b') {
      base = p == 'x' ? 16 : p == 'o' ? 8 : 2;
      body = text.substr(2);
      // One underscore right after the prefix is allowed, as in 0x_FF.
      if (!body.empty() && body.front() == '_') body.remove_prefix(1);
    } else if (text.find_first_of(".eE") == std::string_view::npos) {
      base = 8;
      body = text.substr(1);
    }
  }
  std::string digits;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '_') {
      digits += body[i];
      continue;
    }
    // An underscore must stand between two hexadecimal-digit characters: first, last or doubled
    // underscores make the text no number.
    if (i == 0 || i + 1 == body.size() || body[i - 1] == '_' ||
        !std::isxdigit(static_cast<unsigned char>(body[i - 1])) ||
        !std::isxdigit(static_cast<unsigned char>(body[i + 1])))
      return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  // Only a decimal text with a point or exponent is floating-point; a hexadecimal 0x1e stays an
  // integer.
  if (base == 10 && digits.find_first_of(".eE") != std::string::npos) {
    double f = 0;
    auto [ptr, ec] = std::from_chars(first, last, f);
    // The whole text must be read, start with a digit and fit a double, so 1e400 is refused as out
    // of range.
    if (ec != std::errc() || ptr != last || !std::isdigit(static_cast<unsigned char>(digits.front())))
      return std::nullopt;
    return Value(negative ? -f : f);
  }
  std::uint64_t u = 0;
  // from_chars reports an error for values beyond 64 bits, which makes the text no number.
  auto [ptr, ec] = std::from_chars(first, last, u, base);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  if (negative) {
    // The negative range reaches INT64_MAX + 1 so -9223372036854775808 is accepted; 0 - u wraps in
    // unsigned arithmetic and converts to the negative value.
    if (u > static_cast<std::uint64_t>(INT64_MAX) + 1) return std::nullopt;
    return Value(static_cast<std::int64_t>(0 - u));
  }
  // A positive whole number above INT64_MAX is refused.
  if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return Value(static_cast<std::int64_t>(u));
}

// The only names the parser accepts as functions; Call treats any name not matched earlier as
// trimTrailingWhitespaces, so a name added here without its own branch there would run as that.
const std::vector<std::string_view> kFunctions = {"join", "len", "ne",
                                                  "not",  "or",  "trimTrailingWhitespaces"};

}  // namespace

// The text is kept beside the nodes because their offsets and the executor's error texts index
// into it.
struct Template::Tree {
  std::string text;
  std::vector<Node> root;
};

namespace {

class Parser {
 public:
  Parser(const std::string& name, std::string_view text) : name_(name), text_(text) {}

  std::vector<Node> Run() {
    tokens_ = Lexer(name_, text_).Run();
    // $ is always in scope, matching the executor binding it to the data before walking.
    vars_ = {"$"};
    Stop stop;
    auto nodes = ParseList(stop);
    // An end or else at the top level has no control to close.
    if (stop.kind == Stop::kEnd) Fail(stop.pos, "unexpected {{end}}");
    if (stop.kind == Stop::kElse) Fail(stop.pos, "unexpected {{else}}");
    return nodes;
  }

 private:
  struct Stop {
    enum Kind { kEOF, kEnd, kElse } kind = kEOF;
    std::size_t pos = 0;
  };

  [[noreturn]] void Fail(std::size_t pos, std::string_view message) const {
    ThrowParseError(name_, text_, pos, message);
  }

  // Peek never runs past the list because the lexer closes every action with }} and ends with EOF.
  const Token& Peek() const { return tokens_[next_]; }
  const Token& Next() { return tokens_[next_++]; }

  std::string Describe(const Token& t) const {
    switch (t.type) {
      case Tok::kRight:
        return "\"}}\"";
      case Tok::kEOF:
        return "EOF";
      default:
        return Quoted(text_.substr(t.pos, t.end - t.pos));
    }
  }

  void ExpectRight(std::string_view context) {
    const auto& t = Next();
    if (t.type != Tok::kRight) Fail(t.pos, fmt::format("unexpected {} in {}", Describe(t), context));
  }

  // Parses nodes up to {{end}}, {{else}} or the end of the text; `stop` says which.
  std::vector<Node> ParseList(Stop& stop) {
    std::vector<Node> nodes;
    for (;;) {
      const auto& t = Next();
      if (t.type == Tok::kEOF) {
        stop = {Stop::kEOF, t.pos};
        return nodes;
      }
      if (t.type == Tok::kText) {
        nodes.push_back({Node::Kind::kText, t.value, {}, {}, {}});
        continue;
      }
      // t is "{{"
      const auto& word = Peek();
      if (word.type == Tok::kIdent && (word.value == "end" || word.value == "else")) {
        Next();
        // Nothing may follow the keyword, so "{{else if}}" fails with an unexpected "if" in else.
        ExpectRight(word.value);
        // The stop keeps the offset of that action's {{ for later error texts.
        stop = {word.value == "end" ? Stop::kEnd : Stop::kElse, t.pos};
        return nodes;
      }
      if (word.type == Tok::kIdent && (word.value == "if" || word.value == "with" || word.value == "range")) {
        Next();
        nodes.push_back(ParseControl(word.value, t.pos));
        continue;
      }
      // Any other action is a pipeline, which consumes its own closing }}.
      Node action{Node::Kind::kAction, {}, ParsePipeline("command", Tok::kRight), {}, {}};
      nodes.push_back(std::move(action));
    }
  }

  // Every nested action and parenthesis costs the parser and the executor
  // stack, so a template cannot nest without end.
  void Deeper(std::size_t pos) {
    // Depth counts open controls and parentheses; going past kMaxNestingDepth ends the parse.
    if (++depth_ > kMaxNestingDepth) Fail(pos, "max expression depth exceeded");
  }

  Node ParseControl(const std::string& keyword, std::size_t pos) {
    Deeper(pos);
    // Variables declared in the control's pipeline or body go out of scope at its end.
    const auto mark = vars_.size();
    Node node{keyword == "if"     ? Node::Kind::kIf
              : keyword == "with" ? Node::Kind::kWith
                                  : Node::Kind::kRange,
              {},
              ParsePipeline(keyword, Tok::kRight),
              {},
              {}};
    const auto declared = vars_.size();
    Stop stop;
    node.list = ParseList(stop);
    if (stop.kind == Stop::kElse) {
      // The else branch drops variables declared in the if body but keeps those declared in the
      // control's pipeline.
      vars_.resize(declared);
      node.else_list = ParseList(stop);
      // A second else in the same control fails, since only one else branch is kept.
      if (stop.kind == Stop::kElse) Fail(stop.pos, "expected end; found {{else}}");
    }
    // A missing end is reported at the control's opening {{.
    if (stop.kind == Stop::kEOF)
      Fail(pos, fmt::format("unexpected EOF: {{{{{}}}}} without {{{{end}}}}", keyword));
    vars_.resize(mark);
    --depth_;
    return node;
  }

  // Parses a pipeline and the token that closes it (`close`: "}}" or ")").
  Pipeline ParsePipeline(const std::string& context, Tok close) {
    Pipeline pipe;
    // Declarations are only read in a }}-closed pipeline, from a bare variable with no field
    // chain.
    if (Peek().type == Tok::kVariable && Peek().chain.empty() && close == Tok::kRight) {
      // The next token exists because a variable inside an action is always followed by at least
      // the closing }}.
      const auto after = tokens_[next_ + 1].type;
      if (after == Tok::kDeclare || after == Tok::kComma) ParseDeclaration(pipe, context);
    }
    for (;;) {
      pipe.cmds.push_back(ParseCommand(context, close));
      if (Peek().type != Tok::kPipe) break;
      Next();
    }
    const auto& t = Next();
    if (t.type != close) {
      // A parenthesis closed by }} is reported as unclosed rather than as an unexpected token.
      if (close == Tok::kRParen && t.type == Tok::kRight) Fail(t.pos, "unclosed left paren");
      Fail(t.pos, fmt::format("unexpected {} in {}", Describe(t), context));
    }
    // Only functions take arguments or a piped value.
    for (std::size_t i = 0; i < pipe.cmds.size(); ++i) {
      const auto& first = pipe.cmds[i].args.front();
      if (first.kind == Arg::Kind::kFunction) continue;
      if (first.kind == Arg::Kind::kConstant && first.constant.kind() == Value::Kind::kNil)
        Fail(first.pos, "nil is not a command");
      if (pipe.cmds[i].args.size() > 1)
        Fail(first.pos, fmt::format("can't give argument to non-function {}", Source(first)));
      if (i > 0) Fail(first.pos, fmt::format("can't give piped value to non-function {}", Source(first)));
    }
    // Declared names enter scope only after the whole pipeline, so "{{$x := $x}}" fails unless an
    // outer $x exists.
    for (const auto& v : pipe.decl) vars_.push_back(v);
    return pipe;
  }

  std::string_view Source(const Arg& arg) const { return text_.substr(arg.pos, arg.end - arg.pos); }

  // Only a range may declare two variables, as in "$i, $e :=".
  void ParseDeclaration(Pipeline& pipe, const std::string& context) {
    pipe.decl.push_back(Next().value);
    if (Peek().type == Tok::kComma) {
      const auto& comma = Next();
      if (context != "range") Fail(comma.pos, fmt::format("too many declarations in {}", context));
      if (Peek().type != Tok::kVariable || !Peek().chain.empty())
        Fail(Peek().pos, fmt::format("unexpected {} in declaration", Describe(Peek())));
      pipe.decl.push_back(Next().value);
    }
    const auto& t = Next();
    if (t.type != Tok::kDeclare) Fail(t.pos, fmt::format("unexpected {} in declaration", Describe(t)));
  }

  Command ParseCommand(const std::string& context, Tok close) {
    Command cmd;
    cmd.pos = Peek().pos;
    for (;;) {
      const auto& t = Peek();
      // Stops at any closing token, not just its own, so a stray ) or }} is diagnosed by the
      // caller.
      if (t.type == close || t.type == Tok::kPipe || t.type == Tok::kRight || t.type == Tok::kRParen) break;
      Next();
      cmd.end = t.end;
      switch (t.type) {
        case Tok::kDot:
          cmd.args.push_back({Arg::Kind::kDot, {}, {}, {}, nullptr});
          break;
        case Tok::kField:
          cmd.args.push_back({Arg::Kind::kField, {}, t.chain, {}, nullptr});
          break;
        case Tok::kVariable:
          // Variables are checked against those in scope at parse time, so an undefined one never
          // reaches execution.
          if (std::find(vars_.begin(), vars_.end(), t.value) == vars_.end())
            Fail(t.pos, fmt::format("undefined variable {}", Quoted(t.value)));
          cmd.args.push_back({Arg::Kind::kVariable, t.value, t.chain, {}, nullptr});
          break;
        case Tok::kString:
          cmd.args.push_back({Arg::Kind::kConstant, {}, {}, Value(t.value), nullptr});
          break;
        case Tok::kNumber: {
          // The lexer's loose number text is validated here.
          auto number = ParseNumber(t.value);
          if (!number) Fail(t.pos, fmt::format("bad number syntax: {}", Quoted(t.value)));
          cmd.args.push_back({Arg::Kind::kConstant, {}, {}, std::move(*number), nullptr});
          break;
        }
        case Tok::kIdent:
          if (t.value == "true" || t.value == "false") {
            cmd.args.push_back({Arg::Kind::kConstant, {}, {}, Value(t.value == "true"), nullptr});
          } else if (t.value == "nil") {
            cmd.args.push_back({Arg::Kind::kConstant, {}, {}, Value(), nullptr});
          } else if (std::find(kFunctions.begin(), kFunctions.end(), t.value) != kFunctions.end()) {
            cmd.args.push_back({Arg::Kind::kFunction, t.value, {}, {}, nullptr});
          } else if (t.value == "if" || t.value == "else" || t.value == "end" || t.value == "with" ||
                     t.value == "range") {
            Fail(t.pos, fmt::format("unexpected {} in {}", Quoted(t.value), context));
          } else {
            Fail(t.pos, fmt::format("function {} not defined", Quoted(t.value)));
          }
          break;
        case Tok::kLParen: {
          Deeper(t.pos);
          auto inner = std::make_shared<Pipeline>(ParsePipeline("parenthesized pipeline", Tok::kRParen));
          // The command's end moves to the closing parenthesis so its span covers the whole
          // parenthesized part.
          cmd.end = tokens_[next_ - 1].end;
          cmd.args.push_back({Arg::Kind::kPipeline, {}, {}, {}, std::move(inner)});
          --depth_;
          break;
        }
        default:
          Fail(t.pos, fmt::format("unexpected {} in {}", Describe(t), context));
      }
      // Each argument spans from its first token to the command's end so far, which for a
      // parenthesis reaches its ')'.
      cmd.args.back().pos = t.pos;
      cmd.args.back().end = cmd.end;
    }
    if (cmd.args.empty()) {
      // An empty command is an error: "{{)}}" names the stray parenthesis and "{{}}" gives missing
      // value for command.
      if (Peek().type == Tok::kRParen && close == Tok::kRight) Fail(Peek().pos, "unexpected right paren");
      Fail(Peek().pos, fmt::format("missing value for {}", context));
    }
    return cmd;
  }

  const std::string& name_;
  std::string_view text_;
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
  std::vector<std::string> vars_;  // variables in scope, for the "undefined variable" check
  int depth_ = 0;                  // open actions and parentheses around the current token
};

// ---------------------------------------------------------------- execution

bool IsUnicodeSpace(std::int32_t cp) {
  // ASCII tab through carriage return, blank and U+0085 are white space, as are Unicode space,
  // line and paragraph separators.
  if ((cp >= '\t' && cp <= '\r') || cp == ' ' || cp == 0x85) return true;
  const auto category = utf8proc_category(cp);
  return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
         category == UTF8PROC_CATEGORY_ZP;
}

// keep ends after the last character that is not white space, so "ab \n" becomes "ab" and an
// all-blank text becomes empty.
std::string TrimTrailingWhitespace(const std::string& text) {
  std::size_t keep = 0;
  std::size_t pos = 0;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  while (pos < text.size()) {
    utf8proc_int32_t cp = -1;
    auto n = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
    const std::size_t len = n > 0 ? static_cast<std::size_t>(n) : 1;  // a stray byte is not white space
    pos += len;
    if (n <= 0 || !IsUnicodeSpace(cp)) keep = pos;
  }
  return text.substr(0, keep);
}

class Executor {
 public:
  Executor(const std::string& name, const std::string& text) : name_(name), text_(text) {}

  // $ is bound to the data before walking; the output is moved out, so each Executor runs once.
  std::string Run(const std::vector<Node>& root, const Value& data) {
    vars_.emplace_back("$", data);
    Walk(data, root);
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    const auto where = LocationOf(text_, current_ ? current_->pos : 0);
    std::string_view at =
        current_ ? std::string_view(text_).substr(current_->pos, current_->end - current_->pos) : "";
    throw ExecError(fmt::format("template: {}:{}:{}: executing {} at <{}>: {}", name_, where.line,
                                where.column, Quoted(name_), at, message));
  }

  void Walk(const Value& dot, const std::vector<Node>& list) {
    for (const auto& node : list) WalkNode(dot, node);
  }

  void WalkNode(const Value& dot, const Node& node) {
    switch (node.kind) {
      case Node::Kind::kText:
        out_ += node.text;
        return;
      case Node::Kind::kAction: {
        auto value = EvalPipeline(dot, node.pipe);
        // A declaring action prints nothing: "{{$x := 1}}" only binds $x.
        if (node.pipe.decl.empty()) out_ += value.ToString();
        return;
      }
      case Node::Kind::kIf:
      case Node::Kind::kWith: {
        const auto mark = vars_.size();
        auto value = EvalPipeline(dot, node.pipe);
        // with runs its body with dot set to the value; if keeps the outer dot; a false value runs
        // the else branch, which may be empty.
        if (value.IsTrue())
          Walk(node.kind == Node::Kind::kWith ? value : dot, node.list);
        else
          Walk(dot, node.else_list);
        vars_.resize(mark);
        return;
      }
      case Node::Kind::kRange:
        WalkRange(dot, node);
        return;
    }
  }

  void WalkRange(const Value& dot, const Node& node) {
    const auto mark = vars_.size();
    auto value = EvalPipeline(dot, node.pipe);
    // body marks the scope after the pipeline's declarations, which each iteration returns to.
    const auto body = vars_.size();
    auto once = [&](Value index, const Value& element) {
      // The last declared variable takes the element, the one before it the index or key.
      if (!node.pipe.decl.empty()) vars_[body - 1].second = element;
      // For "{{range $i, $e := .L}}" $i is pushed before $e, so $e sits at body - 1 and $i at body
      // - 2.
      if (node.pipe.decl.size() > 1) vars_[body - 2].second = std::move(index);
      Walk(element, node.list);
      vars_.resize(body);
    };
    bool empty = true;
    switch (value.kind()) {
      case Value::Kind::kList:
        for (std::size_t i = 0; i < value.AsList().size(); ++i) once(Value(i), value.AsList()[i]);
        empty = value.AsList().empty();
        break;
      case Value::Kind::kMap:
        for (const auto& [key, element] : value.AsMap()) once(Value(key), element);
        empty = value.AsMap().empty();
        break;
      // A nil value iterates zero times and runs the else branch.
      case Value::Kind::kNil:
        break;
      default:
        // current_ was reset after the pipeline ran, so the error is pointed at its last command.
        current_ = &node.pipe.cmds.back();
        Fail(fmt::format("range can't iterate over {}", value.ToString()));
    }
    if (empty) Walk(dot, node.else_list);
    vars_.resize(mark);
  }

  Value EvalPipeline(const Value& dot, const Pipeline& pipe) {
    Value result;
    // The first command gets no piped value; each later one gets the result of the one before.
    for (std::size_t i = 0; i < pipe.cmds.size(); ++i)
      result = EvalCommand(dot, pipe.cmds[i], i > 0 ? &result : nullptr);
    // Every declared name is bound to the pipeline's result; a range overwrites them each
    // iteration.
    for (const auto& name : pipe.decl) vars_.emplace_back(name, result);
    return result;
  }

  Value EvalCommand(const Value& dot, const Command& cmd, const Value* piped) {
    // The previous command is restored afterwards, so evaluating a nested pipeline leaves the
    // outer command as the error location.
    const auto* saved = current_;
    current_ = &cmd;
    const auto& first = cmd.args.front();
    Value result =
        first.kind == Arg::Kind::kFunction ? Call(dot, first.name, cmd.args, piped) : EvalArg(dot, first);
    current_ = saved;
    return result;
  }

  Value EvalArg(const Value& dot, const Arg& arg) {
    switch (arg.kind) {
      case Arg::Kind::kDot:
        return dot;
      case Arg::Kind::kField:
        return FieldChain(dot, arg.fields);
      case Arg::Kind::kVariable:
        return FieldChain(Variable(arg.name), arg.fields);
      case Arg::Kind::kConstant:
        return arg.constant;
      case Arg::Kind::kFunction:
        // A function named as an operand is called with no arguments, so "{{not len}}" fails on
        // len's argument count.
        return Call(dot, arg.name, {arg}, nullptr);
      case Arg::Kind::kPipeline:
        return EvalPipeline(dot, *arg.pipe);
    }
    return {};
  }

  // Searching from the back finds the innermost binding, so a later declaration of the same name
  // shadows an outer one.
  const Value& Variable(const std::string& name) const {
    for (auto it = vars_.rbegin(); it != vars_.rend(); ++it)
      if (it->first == name) return it->second;
    Fail(fmt::format("undefined variable: {}", name));
  }

  Value FieldChain(Value value, const std::vector<std::string>& fields) const {
    for (const auto& field : fields) {
      // A field of a missing value is missing too, and prints "<no value>".
      if (value.kind() == Value::Kind::kNil) return value;
      if (value.kind() == Value::Kind::kMap) {
        auto it = value.AsMap().find(field);
        // A missing map key yields nil, while a missing record field is an error.
        value = it == value.AsMap().end() ? Value() : it->second;
        continue;
      }
      if (value.kind() == Value::Kind::kRecord) {
        auto it = value.AsMap().find(field);
        if (it != value.AsMap().end()) {
          value = it->second;
          continue;
        }
      }
      Fail(fmt::format("can't evaluate field {} in type {}", field, value.KindName()));
    }
    return value;
  }

  // `args` holds the function word first, then its arguments; a piped value comes last.
  Value Call(const Value& dot, const std::string& name, const std::vector<Arg>& args, const Value* piped) {
    // count includes the piped value.
    const std::size_t count = args.size() - 1 + (piped ? 1 : 0);
    // E.g. "{{or 0 "" "x"}}" returns "x"; when no argument is true, a piped value is returned if
    // there is one, else the last argument.
    if (name == "or") {
      // Arguments are evaluated only up to the first true one.
      if (count == 0) Fail("wrong number of args for or: want at least 1 got 0");
      Value value;
      for (std::size_t i = 1; i < args.size(); ++i) {
        value = EvalArg(dot, args[i]);
        if (value.IsTrue()) return value;
      }
      return piped ? *piped : value;
    }
    std::vector<Value> values;
    for (std::size_t i = 1; i < args.size(); ++i) values.push_back(EvalArg(dot, args[i]));
    if (piped) values.push_back(*piped);
    auto want = [&](std::size_t n) {
      if (values.size() != n)
        Fail(fmt::format("wrong number of args for {}: want {} got {}", name, n, values.size()));
    };
    auto expect = [&](std::size_t index, Value::Kind kind, std::string_view what) {
      if (values[index].kind() != kind)
        Fail(fmt::format("wrong type for argument {} of {}: expected {}, got {}", index + 1, name, what,
                         values[index].KindName()));
    };
    if (name == "not") {
      want(1);
      return !values[0].IsTrue();
    }
    if (name == "len") {
      want(1);
      switch (values[0].kind()) {
        case Value::Kind::kString:
          // A string's length is counted in bytes, not characters.
          return values[0].AsString().size();
        case Value::Kind::kList:
          return values[0].AsList().size();
        case Value::Kind::kMap:
          return values[0].AsMap().size();
        default:
          Fail(fmt::format("error calling len: len of type {}", values[0].KindName()));
      }
    }
    if (name == "ne") {
      want(2);
      const auto& a = values[0];
      const auto& b = values[1];
      // A missing value equals only another missing value.
      if (a.kind() == Value::Kind::kNil || b.kind() == Value::Kind::kNil) return a.kind() != b.kind();
      for (const auto* v : {&a, &b}) {
        const auto k = v->kind();
        if (k != Value::Kind::kBool && k != Value::Kind::kInt && k != Value::Kind::kFloat &&
            k != Value::Kind::kString)
          Fail(fmt::format("error calling ne: invalid type for comparison: {}", v->KindName()));
      }
      // Kinds must match exactly, so ne 1 1.0 fails instead of converting.
      if (a.kind() != b.kind())
        Fail(fmt::format("error calling ne: incompatible types for comparison: {} and {}", a.KindName(),
                         b.KindName()));
      switch (a.kind()) {
        case Value::Kind::kBool:
          return a.AsBool() != b.AsBool();
        case Value::Kind::kInt:
          return a.AsInt() != b.AsInt();
        case Value::Kind::kFloat:
          return a.AsFloat() != b.AsFloat();
        default:
          return a.AsString() != b.AsString();
      }
    }
    if (name == "join") {
      want(2);
      expect(0, Value::Kind::kList, "list of strings");
      expect(1, Value::Kind::kString, "string");
      std::string joined;
      const auto& items = values[0].AsList();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind() != Value::Kind::kString)
          Fail(fmt::format("wrong type for element {} of argument 1 of join: expected string, got {}", i + 1,
                           items[i].KindName()));
        // The separator goes between items, so one item gives no separator and an empty list an
        // empty string.
        if (i > 0) joined += values[1].AsString();
        joined += items[i].AsString();
      }
      return joined;
    }
    // trimTrailingWhitespaces, the last function the parser accepts
    want(1);
    expect(0, Value::Kind::kString, "string");
    return TrimTrailingWhitespace(values[0].AsString());
  }

  // References into the template; the Executor must not outlive the Template that created it.
  const std::string& name_;
  const std::string& text_;
  std::string out_;
  std::vector<std::pair<std::string, Value>> vars_;
  const Command* current_ = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- template

Template::Template(std::string name, std::shared_ptr<const Tree> tree)
    : name_(std::move(name)), tree_(std::move(tree)) {}

Template Template::Parse(std::string name, std::string_view text) {
  // The text is copied into the tree before parsing because the parser and its tokens refer to
  // that copy by offset and view.
  auto tree = std::make_shared<Tree>();
  tree->text = std::string(text);
  tree->root = Parser(name, tree->text).Run();
  return Template(std::move(name), std::move(tree));
}

// Each call builds a fresh Executor, so one parsed Template can be executed many times.
std::string Template::Execute(const Value& data) const {
  return Executor(name_, tree_->text).Run(tree_->root, data);
}

// Parses and executes once, for a template used only a single time.
std::string Render(std::string name, std::string_view text, const Value& data) {
  return Template::Parse(std::move(name), text).Execute(data);
}

}  // namespace support::texttemplate
