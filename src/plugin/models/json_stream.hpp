#pragma once

// Part of json_fields.hpp (included at its end, not on its own): reading a
// JSON text straight into a record while the text is read, with the rules of
// json_fields::Read, so that a large answer is never held as a JSON tree
// beside its records.
//
// Records, lists, optional values and texts are filled as their events come;
// any other value (numbers, times, CRNs, maps, values kept as JSON, types with
// a ReadJSON of their own) is collected whole, usually a single scalar, and
// read by Read. The first mismatch is kept and thrown once the whole text has
// been read, so a syntax error anywhere in the text wins, as when a tree is
// read first.

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/json_reader.hpp"

namespace quarn::models::json_fields::stream {

class Decoder;
struct Ops;

/// Where a value goes: how values of its type are read (none: the value is
/// skipped, as a member without a field is), the field, and the field's key
/// when it is a record member.
struct Slot {
  const Ops* ops = nullptr;
  void* target = nullptr;
  std::string_view key;
};

/// How the events of one field type are taken.
struct Ops {
  /// A scalar (null included) at the field.
  void (*scalar)(Decoder&, void* target, Value&& v) = nullptr;
  /// An object or an array starting at the field.
  void (*startObject)(Decoder&, void* target) = nullptr;
  void (*startArray)(Decoder&, void* target) = nullptr;
  /// Records: the member slot of a key, and the record's name.
  Slot (*member)(void* record, std::string_view key) = nullptr;
  std::string_view name;
  /// Lists, built aside and moved into the field when complete: a new
  /// element's slot, the move, and the disposal of an unfinished list.
  Slot (*element)(void* list) = nullptr;
  void (*finish)(void* target, void* list) = nullptr;
  void (*discard)(void* list) = nullptr;
  /// Other types: the value collected whole.
  void (*whole)(Decoder&, void* target, Value&& v) = nullptr;
};

/// The handler of the reader's events that fills the root slot; it keeps the
/// texts of the numbers it reads whole, so their errors quote them as written.
class Decoder final : public nlohmann::json_sax<Value>, public NumberTexts {
 public:
  explicit Decoder(Slot root) : root_(root) {}
  ~Decoder() override;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  bool null() override;
  bool boolean(bool b) override;
  bool number_integer(number_integer_t n) override;
  bool number_unsigned(number_unsigned_t n) override;
  bool number_float(number_float_t n, const string_t& s) override;
  bool string(string_t& s) override;
  bool binary(binary_t& b) override;
  bool start_object(std::size_t n) override;
  bool key(string_t& k) override;
  bool end_object() override;
  bool start_array(std::size_t n) override;
  bool end_array() override;
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override;

  std::string_view WrittenAs(const Value& number) const override;

  /// Throws the first mismatch met, as seen from the root.
  void Finish();

  /// Used by the Ops of the field types.
  void PushRecord(const Ops& ops, void* target);
  void PushList(const Ops& ops, void* target, void* list);
  void Collect(const Ops& ops, void* target, bool object);
  void Fail(const DecodeError& e);
  /// The number of elements of the array being opened, as the reader counted
  /// them, or kUnknownLength.
  static constexpr std::size_t kUnknownLength = static_cast<std::size_t>(-1);
  std::size_t ArrayLength() const { return arrayLength_; }

 private:
  struct Frame {
    const Ops* ops;
    void* target;
    void* list;   // lists: the list being built
    Slot member;  // records: the slot of the member being read
  };

  bool Take(json_fields::Value&& v);
  json_fields::Value& CollectedPlace();
  bool Open(bool object);
  bool Close();
  Slot Next();
  void Drop();

  Slot root_;
  bool rootTaken_ = false;
  std::vector<Frame> frames_;
  // Depth of a container being skipped.
  int skip_ = 0;
  // A value being collected whole for collectSlot_: its containers open so far.
  Slot collectSlot_;
  json_fields::Value collected_;
  std::vector<json_fields::Value*> open_;
  std::string collectKey_;
  // The number being handed to its slot, and its text.
  const json_fields::Value* number_ = nullptr;
  std::string_view numberText_;
  // The value handed over whole: the texts of its floating-point numbers in
  // the order they came, whether its nodes still come in that order (a
  // repeated key puts its last value in its first place), and, once asked
  // for, those nodes in the same order.
  const json_fields::Value* whole_ = nullptr;
  std::vector<std::string> floatTexts_;
  bool keepTexts_ = false;
  bool inTextOrder_ = true;
  mutable std::optional<std::vector<const json_fields::Value*>> floatNodes_;
  std::optional<DecodeError> error_;
  std::size_t arrayLength_ = kUnknownLength;
};

template <class T>
const Ops& OpsOf();

template <class T>
void Whole(Decoder& d, void* target, Value&& v) {
  try {
    if constexpr (std::same_as<T, Value>) {
      *static_cast<T*>(target) = std::move(v);
    } else {
      Reader rd{.numbers = &d};
      Read(v, *static_cast<T*>(target), rd);
    }
  } catch (const DecodeError& e) {
    d.Fail(e);
  }
}

template <class T>
void WholeScalar(Decoder& d, void* target, Value&& v) {
  if constexpr (std::same_as<T, std::string>) {
    // Texts are moved out of the event, not copied.
    if (v.is_string()) {
      *static_cast<T*>(target) = std::move(v.get_ref<std::string&>());
      return;
    }
  }
  Whole<T>(d, target, std::move(v));
}

template <class T>
void WholeObject(Decoder& d, void* target) {
  d.Collect(OpsOf<T>(), target, true);
}

template <class T>
void WholeArray(Decoder& d, void* target) {
  d.Collect(OpsOf<T>(), target, false);
}

template <class R>
void RecordScalar(Decoder& d, void*, Value&& v) {
  if (!v.is_null()) d.Fail(DecodeError(detail::Describe(v, &d), std::string(R::JsonFields().name)));
}

template <class R>
void RecordObject(Decoder& d, void* target) {
  d.PushRecord(OpsOf<R>(), target);
}

template <class R>
void RecordArray(Decoder& d, void*) {
  d.Fail(DecodeError("array", std::string(R::JsonFields().name)));
}

template <class R>
Slot RecordMember(void* record, std::string_view key) {
  static constexpr auto kFields = R::JsonFields();
  Slot slot;
  detail::ForKey(kFields.members, key, [&](const auto& m) {
    auto& field = static_cast<R*>(record)->*m.field;
    slot = Slot{&OpsOf<std::remove_cvref_t<decltype(field)>>(), &field, m.key};
  });
  return slot;
}

template <class L>
void ListScalar(Decoder& d, void*, Value&& v) {
  if (!v.is_null()) d.Fail(DecodeError(detail::Describe(v, &d), "array"));
}

template <class L>
void ListObject(Decoder& d, void*) {
  d.Fail(DecodeError("object", "array"));
}

template <class L>
void ListArray(Decoder& d, void* target) {
  auto* list = new L();
  // Sized once from the element count the reader found (bounded: the count
  // of a text that then fails to decode must not reserve much), instead of
  // growing by copies: a large page touches each record's memory once.
  if constexpr (requires { list->reserve(std::size_t{}); })
    if (std::size_t n = d.ArrayLength(); n != Decoder::kUnknownLength)
      list->reserve(std::min<std::size_t>(n, 1u << 16));
  d.PushList(OpsOf<L>(), target, list);
}

template <class L>
Slot ListElement(void* list) {
  auto& l = *static_cast<L*>(list);
  l.emplace_back();
  return Slot{&OpsOf<typename L::value_type>(), &l.back(), {}};
}

template <class L>
void ListFinish(void* target, void* list) {
  *static_cast<L*>(target) = std::move(*static_cast<L*>(list));
  delete static_cast<L*>(list);
}

template <class L>
void ListDiscard(void* list) {
  delete static_cast<L*>(list);
}

// An optional value takes the value's events once it holds one; null leaves it.
template <class O>
typename O::value_type& Held(void* target) {
  auto& x = *static_cast<O*>(target);
  if (!x) x.emplace();
  return *x;
}

template <class O>
void OptionalScalar(Decoder& d, void* target, Value&& v) {
  if (v.is_null()) return;
  OpsOf<typename O::value_type>().scalar(d, &Held<O>(target), std::move(v));
}

template <class O>
void OptionalObject(Decoder& d, void* target) {
  OpsOf<typename O::value_type>().startObject(d, &Held<O>(target));
}

template <class O>
void OptionalArray(Decoder& d, void* target) {
  OpsOf<typename O::value_type>().startArray(d, &Held<O>(target));
}

// A List reads as its items.
template <class L>
void ItemsScalar(Decoder& d, void* target, Value&& v) {
  auto& items = static_cast<L*>(target)->Items;
  OpsOf<std::remove_cvref_t<decltype(items)>>().scalar(d, &items, std::move(v));
}

template <class L>
void ItemsObject(Decoder& d, void* target) {
  auto& items = static_cast<L*>(target)->Items;
  OpsOf<std::remove_cvref_t<decltype(items)>>().startObject(d, &items);
}

template <class L>
void ItemsArray(Decoder& d, void* target) {
  auto& items = static_cast<L*>(target)->Items;
  OpsOf<std::remove_cvref_t<decltype(items)>>().startArray(d, &items);
}

template <class T>
struct IsStreamedList : std::false_type {};
// A std::vector<bool> has no element to point to: it is read whole.
template <class E, class A>
struct IsStreamedList<std::vector<E, A>> : std::bool_constant<!std::same_as<E, bool>> {};

// The same order of kinds as Read's.
template <class T>
constexpr Ops MakeOps() {
  constexpr bool scalar = std::same_as<T, bool> || std::same_as<T, std::string> || std::is_arithmetic_v<T> ||
                          std::same_as<T, Value> || std::same_as<T, Time> || std::same_as<T, sdk::crn::CRN>;
  constexpr Ops whole{&WholeScalar<T>, &WholeObject<T>, &WholeArray<T>, nullptr,  {},
                      nullptr,         nullptr,         nullptr,        &Whole<T>};
  if constexpr (scalar) {
    return whole;
  } else if constexpr (detail::IsOptional<T>::value) {
    return Ops{&OptionalScalar<T>,
               &OptionalObject<T>,
               &OptionalArray<T>,
               nullptr,
               {},
               nullptr,
               nullptr,
               nullptr,
               nullptr};
  } else if constexpr (IsStreamedList<T>::value) {
    return Ops{&ListScalar<T>,  &ListObject<T>, &ListArray<T>,   nullptr, {},
               &ListElement<T>, &ListFinish<T>, &ListDiscard<T>, nullptr};
  } else if constexpr (detail::IsVector<T>::value || detail::IsStringMap<T>::value) {
    return whole;
  } else if constexpr (detail::IsList<T>) {
    return Ops{&ItemsScalar<T>, &ItemsObject<T>, &ItemsArray<T>, nullptr, {},
               nullptr,         nullptr,         nullptr,        nullptr};
  } else if constexpr (IsRecord<T>) {
    return Ops{&RecordScalar<T>, &RecordObject<T>, &RecordArray<T>, &RecordMember<T>, T::JsonFields().name,
               nullptr,          nullptr,          nullptr,         nullptr};
  } else {
    return whole;
  }
}

template <class T>
const Ops& OpsOf() {
  static constexpr Ops kOps = MakeOps<T>();
  return kOps;
}

/// Reads the JSON value of `text` (with `firstOnly` its first value, the rest
/// ignored) into `out`. Throws support::json::SyntaxError for a text that is
/// not JSON, DecodeError for a value that does not fit.
template <class T>
void DecodeInto(std::string_view text, bool firstOnly, T& out) {
  Decoder d(Slot{&OpsOf<T>(), &out, {}});
  support::json::Read(text, firstOnly, d);
  d.Finish();
}

}  // namespace quarn::models::json_fields::stream
