#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "plugin/models/list.hpp"
#include "plugin/models/time.hpp"
#include "plugin/utils/utils.hpp"
#include "sdk/skyvar/crn/crn.hpp"

// The JSON form of every model, written once here. A record declares its
// members as a table, in the order they are written:
//
//   struct Domain {
//     std::string ID;
//     std::optional<Time> CreatedOn;
//     static constexpr auto JsonFields() {
//       using namespace json_fields;
//       return Record<Domain>("Domain", Field("id", &Domain::ID),
//                             Field("created_on", &Domain::CreatedOn, kOmitEmpty));
//     }
//   };
//
// and is read with Decode<Domain>(text) or FromJSON<Domain>(value) and written
// with ToJSON(domain). The rules:
//
// Reading: a member matches the field whose key equals it, else the first
// whose key equals it ignoring ASCII letter case; members without a field are
// ignored; null leaves the field as it is; a member of the wrong JSON kind (a
// text for a number, a fraction or an out-of-range number for a whole number,
// a list for a record ...) throws DecodeError. Nothing is indexed or
// converted without checking, so no input can crash the reader.
//
// Writing: members in table order; a kOmitEmpty member is left out when it is
// false, 0, "", an empty or absent list or map, or absent (std::nullopt, a
// null Value); other absent values are written as null; map members come in
// key order; times as RFC 3339, CRNs in their colon form ("" for none).
//
// Field types: bool, std::string, whole numbers, double, utils::Value (any
// JSON, kept as received), Time, sdk::crn::CRN, std::optional, std::vector,
// std::map<std::string, T>, List, other records; a type of its own can take
// part through ReadJSON/WriteJSON functions found by argument-dependent lookup.
namespace quarn::models {

/// The JSON of a record cannot be read into it.
class DecodeError : public std::runtime_error {
 public:
  /// A JSON value of the wrong kind: `found` describes it ("string",
  /// "number 1.5"), `type` names what the field holds.
  DecodeError(std::string found, std::string type);

  /// Any other failure to read (a syntax error, a malformed time), as `message` says.
  static DecodeError Text(std::string message);

  /// The same failure as seen from `record`, whose member `key` held the value.
  DecodeError In(std::string_view record, std::string_view key) const;

 private:
  DecodeError(std::string message, std::string found, std::string type, std::string record, std::string path);

  std::string found_, type_, record_, path_;
};

namespace json_fields {

using utils::Value;

/// Leaves the member out of the JSON when it is empty (see above).
inline constexpr unsigned kOmitEmpty = 1;

/// One member of a record's table: its JSON key and the field holding it.
template <class R, class M>
struct Member {
  std::string_view key;
  M R::*field;
  unsigned flags;
};

template <class R, class M>
constexpr Member<R, M> Field(std::string_view key, M R::*field, unsigned flags = 0) {
  return {key, field, flags};
}

/// A record's table: its name (for error texts) and its members in order.
template <class R, class... Ms>
struct Fields {
  std::string_view name;
  std::tuple<Member<R, Ms>...> members;
};

template <class R, class... Ms>
constexpr Fields<R, Ms...> Record(std::string_view name, Member<R, Ms>... members) {
  return {name, {members...}};
}

/// A type with a member table.
template <class R>
concept IsRecord = requires {
  R::JsonFields();
};

/// The texts numbers were written as. A value keeps what a number is, not how
/// it was written (99999999999999999999 reads as 1e20, 7.0 as 7), and an error
/// quotes a number as the text had it.
class NumberTexts {
 public:
  /// How `number`, a floating-point node of the value being read, was
  /// written; empty when that is not known.
  virtual std::string_view WrittenAs(const Value& number) const = 0;

 protected:
  ~NumberTexts() = default;
};

/// How one decoding goes: a lenient one skips members of the wrong kind (and
/// leaves a record that is not an object empty) instead of failing; `numbers`,
/// when the value was read from a text, says how its numbers were written.
struct Reader {
  bool lenient = false;
  const NumberTexts* numbers = nullptr;
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
concept IsList = requires {
  typename T::value_type;
}
&&std::derived_from<T, List<typename T::value_type>>;

template <class>
inline constexpr bool kUnsupported = false;

/// "string", "number 1.5", "bool", "array", "object": what a mismatched value
/// was, a number as `numbers` says it was written when it knows.
std::string Describe(const Value& j, const NumberTexts* numbers = nullptr);
bool EqualFold(std::string_view a, std::string_view b);
std::optional<std::int64_t> WholeNumber(const Value& j);

template <class I>
consteval const char* IntegerName() {
  if constexpr (sizeof(I) <= 4) return std::is_signed_v<I> ? "int32" : "uint32";
  return std::is_signed_v<I> ? "int64" : "uint64";
}

template <class F, class... Ms>
bool ForKey(const std::tuple<Ms...>& members, std::string_view key, F&& f) {
  auto exact = [&](const auto&... m) { return ((m.key == key && (f(m), true)) || ...); };
  auto folded = [&](const auto&... m) { return ((EqualFold(m.key, key) && (f(m), true)) || ...); };
  return std::apply(exact, members) || std::apply(folded, members);
}

}  // namespace detail

/// Reads `j` into `x` by the rules above; null leaves `x` unchanged.
template <class T>
void Read(const Value& j, T& x, Reader& rd);

/// The JSON form of `x`.
template <class T>
Value Write(const T& x);

/// Whether kOmitEmpty leaves `x` out.
template <class T>
bool IsEmpty(const T& x) {
  if constexpr (std::same_as<T, bool>) {
    return !x;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return x == 0;
  } else if constexpr (std::same_as<T, Value>) {
    return x.is_null();
  } else if constexpr (detail::IsOptional<T>::value) {
    return !x.has_value();
  } else if constexpr (requires { x.empty(); }) {
    return x.empty();  // texts, lists and maps
  } else {
    return false;  // records and times are never empty
  }
}

template <class R>
void ReadRecord(const Value& j, R& r, Reader& rd) {
  static constexpr auto kFields = R::JsonFields();
  if (!j.is_object()) {
    if (rd.lenient) return;
    throw DecodeError(detail::Describe(j, rd.numbers), std::string(kFields.name));
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    detail::ForKey(kFields.members, it.key(), [&](const auto& m) {
      try {
        Read(it.value(), r.*m.field, rd);
      } catch (const DecodeError& e) {
        if (!rd.lenient) throw e.In(kFields.name, m.key);
      }
    });
  }
}

template <class T>
void Read(const Value& j, T& x, Reader& rd) {
  if (j.is_null()) return;
  if constexpr (std::same_as<T, bool>) {
    if (!j.is_boolean()) throw DecodeError(detail::Describe(j, rd.numbers), "bool");
    x = j.get<bool>();
  } else if constexpr (std::same_as<T, std::string>) {
    if (!j.is_string()) throw DecodeError(detail::Describe(j, rd.numbers), "string");
    x = j.get_ref<const std::string&>();
  } else if constexpr (std::integral<T>) {
    auto v = detail::WholeNumber(j);
    if (v && std::in_range<T>(*v)) {
      x = static_cast<T>(*v);
    } else if constexpr (std::is_unsigned_v<T>) {
      if (!j.is_number_unsigned() || !std::in_range<T>(j.get<std::uint64_t>()))
        throw DecodeError(detail::Describe(j, rd.numbers), detail::IntegerName<T>());
      x = static_cast<T>(j.get<std::uint64_t>());
    } else {
      throw DecodeError(detail::Describe(j, rd.numbers), detail::IntegerName<T>());
    }
  } else if constexpr (std::floating_point<T>) {
    if (!j.is_number()) throw DecodeError(detail::Describe(j, rd.numbers), "number");
    x = j.get<T>();
  } else if constexpr (std::same_as<T, Value>) {
    x = j;
  } else if constexpr (std::same_as<T, Time>) {
    if (!j.is_string()) throw DecodeError(detail::Describe(j, rd.numbers), "time");
    x = Time::Parse(j.get_ref<const std::string&>());
  } else if constexpr (std::same_as<T, sdk::crn::CRN>) {
    if (!j.is_string()) throw DecodeError(detail::Describe(j, rd.numbers), "CRN");
    try {
      x = sdk::crn::Parse(j.get_ref<const std::string&>());
    } catch (const std::exception&) {
      // A decoding error like any other, so the record and field it sits in are named.
      throw DecodeError("string", "CRN");
    }
  } else if constexpr (detail::IsOptional<T>::value) {
    if (!x) x.emplace();
    Read(j, *x, rd);
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) throw DecodeError(detail::Describe(j, rd.numbers), "array");
    T out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], rd);
    x = std::move(out);
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!j.is_object()) throw DecodeError(detail::Describe(j, rd.numbers), "object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type v{};
      Read(it.value(), v, rd);
      x[it.key()] = std::move(v);
    }
  } else if constexpr (detail::IsList<T>) {
    Read(j, x.Items, rd);
  } else if constexpr (IsRecord<T>) {
    ReadRecord(j, x, rd);
  } else if constexpr (requires { ReadJSON(j, x, rd); }) {
    ReadJSON(j, x, rd);
  } else {
    static_assert(detail::kUnsupported<T>, "no JSON reading for this type");
  }
}

template <class T>
Value Write(const T& x) {
  if constexpr (std::same_as<T, bool> || std::same_as<T, std::string> || std::is_arithmetic_v<T> ||
                std::same_as<T, Value>) {
    return Value(x);
  } else if constexpr (std::same_as<T, Time>) {
    return Value(x.RFC3339());
  } else if constexpr (std::same_as<T, sdk::crn::CRN>) {
    // The colon form of no CRN (":::::::::") would not read back.
    return Value(x == sdk::crn::CRN{} ? std::string() : x.String());
  } else if constexpr (detail::IsOptional<T>::value) {
    return x ? Write(*x) : Value(nullptr);
  } else if constexpr (detail::IsVector<T>::value) {
    Value out = Value::array();
    for (const auto& e : x) out.push_back(Write(e));
    return out;
  } else if constexpr (detail::IsStringMap<T>::value) {
    Value out = Value::object();
    for (const auto& [k, v] : x) out[k] = Write(v);  // std::map iterates in key order
    return out;
  } else if constexpr (detail::IsList<T>) {
    return Write(x.Items);
  } else if constexpr (IsRecord<T>) {
    static constexpr auto kFields = T::JsonFields();
    Value out = Value::object();
    std::apply(
        [&](const auto&... m) {
          ((m.flags & kOmitEmpty && IsEmpty(x.*m.field) ? void()
                                                        : void(out[std::string(m.key)] = Write(x.*m.field))),
           ...);
        },
        kFields.members);
    return out;
  } else if constexpr (requires { WriteJSON(x); }) {
    return WriteJSON(x);
  } else {
    static_assert(detail::kUnsupported<T>, "no JSON writing for this type");
  }
}

/// Parses a JSON text; throws DecodeError with the syntax error.
Value Parse(std::string_view text);

}  // namespace json_fields

/// `j` read into a new T; throws DecodeError.
template <class T>
T FromJSON(const utils::Value& j) {
  T out{};
  json_fields::Reader rd;
  json_fields::Read(j, out, rd);
  return out;
}

/// `j` read into `out`, members of the wrong kind skipped and left as they are.
template <class T>
void FromJSONLenient(const utils::Value& j, T& out) {
  json_fields::Reader rd{.lenient = true};
  json_fields::Read(j, out, rd);
}

}  // namespace quarn::models

#include "plugin/models/json_stream.hpp"

namespace quarn::models {

/// A JSON text read into a new T in one pass; throws DecodeError for a syntax
/// error or a value that does not fit.
template <class T>
T Decode(std::string_view text) {
  T out{};
  try {
    json_fields::stream::DecodeInto(text, false, out);
  } catch (const support::json::SyntaxError& e) {
    throw DecodeError::Text(e.what());
  }
  return out;
}

/// The first JSON value of an answer's body read into `result` in one pass,
/// whatever follows it ignored (the REST client's reading of typed results).
/// Throws support::json::SyntaxError when the body is not JSON, DecodeError
/// when the value does not fit.
template <class T>
requires(json_fields::IsRecord<T> || json_fields::detail::IsList<T> ||
         json_fields::detail::IsVector<T>::value) void DecodeAnswer(std::string_view body, T& result) {
  json_fields::stream::DecodeInto(body, true, result);
}

/// The JSON form of a record or value (print it with support::json::Indent).
template <class T>
utils::Value ToJSON(const T& x) {
  return json_fields::Write(x);
}

/// nlohmann::json's hooks, so value.get<Record>() and Value(record) follow the same rules.
template <json_fields::IsRecord R>
void from_json(const utils::Value& j, R& r) {
  json_fields::Reader rd;
  json_fields::Read(j, r, rd);
}
template <json_fields::IsRecord R>
void to_json(utils::Value& j, const R& r) {
  j = json_fields::Write(r);
}

}  // namespace quarn::models
