/*
 * Holds the untemplated half of the model JSON reader: DecodeError texts, which gain a
 * record.member path as a failure passes out through nested records; small helpers for describing,
 * key matching and whole numbers; and the streaming Decoder. The Decoder receives nlohmann::json
 * SAX events and routes each value to the slot its type's Ops give it, keeping one frame per open
 * record or list, or first building a Value tree for a value wanted whole. After the first error
 * every event is ignored and Finish rethrows it.
 */
#include "plugin/models/json_fields.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "support/json_reader.hpp"
#include "support/json_writer.hpp"

namespace quarn::models {
namespace {

std::string MismatchText(const std::string& found, const std::string& type, const std::string& record,
                         const std::string& path) {
  // With no record the text names only the type; found "string", type "CRN", record "Instance",
  // path "crn" gives "json: cannot unmarshal string into field Instance.crn of type CRN".
  if (record.empty()) return fmt::format("json: cannot unmarshal {} into value of type {}", found, type);
  return fmt::format("json: cannot unmarshal {} into field {}.{} of type {}", found, record, path, type);
}

}  // namespace

DecodeError::DecodeError(std::string found, std::string type)
    : DecodeError(MismatchText(found, type, "", ""), found, type, "", "") {}

DecodeError::DecodeError(std::string message, std::string found, std::string type, std::string record,
                         std::string path)
    : std::runtime_error(message),
      found_(std::move(found)),
      type_(std::move(type)),
      record_(std::move(record)),
      path_(std::move(path)) {}

DecodeError DecodeError::Text(std::string message) {
  return DecodeError(std::move(message), "", "", "", "");
}

DecodeError DecodeError::In(std::string_view record, std::string_view key) const {
  if (type_.empty()) return *this;  // a failure with a text of its own keeps it
  // Keys are prepended as the error moves outward: a failure at member "crn" of Instance, then
  // seen from member "resources" of an outer record, gets path "resources.crn" and the outer
  // record's name.
  std::string path = path_.empty() ? std::string(key) : std::string(key) + "." + path_;
  return DecodeError(MismatchText(found_, type_, std::string(record), path), found_, type_,
                     std::string(record), path);
}

namespace json_fields {
namespace detail {

std::string Describe(const Value& j, const NumberTexts* numbers) {
  // A floating-point number is quoted as its source text when known, so 99999999999999999999 is
  // reported as written, not as 1e20.
  if (j.is_number_float() && numbers != nullptr)
    if (auto written = numbers->WrittenAs(j); !written.empty()) return "number " + std::string(written);
  switch (j.type()) {
    case Value::value_t::string:
      return "string";
    case Value::value_t::boolean:
      return "bool";
    case Value::value_t::array:
      return "array";
    case Value::value_t::object:
      return "object";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
      return "number " + support::json::Compact(j);
    default:
      return "null";
  }
}

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters fold; every other byte must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Unsigned values above the int64 range, and every floating-point value even when whole such as
// 7.0, give no whole number.
std::optional<std::int64_t> WholeNumber(const Value& j) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (std::in_range<std::int64_t>(u)) return static_cast<std::int64_t>(u);
    return std::nullopt;
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace detail

Value Parse(std::string_view text) {
  try {
    return support::json::Parse(text);
  } catch (const support::json::SyntaxError& e) {
    throw DecodeError::Text(e.what());
  }
}

namespace stream {

Decoder::~Decoder() {
  Drop();
}

void Decoder::Drop() {
  // Each list frame's list, possibly part-built, is passed to its ops' discard; then the stacks
  // and any collection in progress are cleared so later events find nothing open.
  for (const auto& f : frames_)
    if (f.list) f.ops->discard(f.list);
  frames_.clear();
  open_.clear();
  collectSlot_ = {};
}

void Decoder::Fail(const DecodeError& e) {
  if (error_) return;
  // Seen from each record the failing value sits in, innermost first, as
  // ReadRecord names the member that held it.
  DecodeError seen = e;
  // Innermost first, each record frame with a current member wraps the error; list frames add
  // nothing, so element indexes never enter the path.
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (!it->list && it->member.ops) seen = seen.In(it->ops->name, it->member.key);
  error_ = std::move(seen);
  Drop();
}

void Decoder::Finish() {
  if (error_) throw *error_;
}

Slot Decoder::Next() {
  // With no frames open the root slot is handed out once; any later top-level value gets an empty
  // slot and is skipped.
  if (frames_.empty()) {
    if (rootTaken_) return {};
    rootTaken_ = true;
    return root_;
  }
  Frame& f = frames_.back();
  // In a list the ops supply a slot for the next element; in a record it is the slot key() stored
  // for the current member.
  if (f.list) return f.ops->element(f.list);
  return f.member;
}

void Decoder::PushRecord(const Ops& ops, void* target) {
  frames_.push_back(Frame{&ops, target, nullptr, {}});
}

void Decoder::PushList(const Ops& ops, void* target, void* list) {
  frames_.push_back(Frame{&ops, target, list, {}});
}

void Decoder::Collect(const Ops& ops, void* target, bool object) {
  // Starts building a value read whole: open_ holds the containers still open, innermost last, and
  // float texts restart for this value.
  collectSlot_ = Slot{&ops, target, {}};
  collected_ = object ? Value::object() : Value::array();
  open_.assign(1, &collected_);
  floatTexts_.clear();
  inTextOrder_ = true;
  // A value kept as JSON is not read further, so nothing will quote its numbers.
  keepTexts_ = ops.whole != &Whole<Value>;
}

Value& Decoder::CollectedPlace() {
  Value& parent = *open_.back();
  if (parent.is_array()) {
    parent.push_back(nullptr);
    return parent.back();
  }
  std::size_t members = parent.size();
  // Indexing an existing key overwrites it without adding a member; the tree's floats then no
  // longer line up with the text's, so WrittenAs stops answering.
  Value& place = parent[collectKey_];
  if (parent.size() == members) inTextOrder_ = false;
  return place;
}

bool Decoder::Take(Value&& v) {
  // After an error, or inside a skipped value, the event is dropped; returning true lets the
  // parser run on.
  if (error_ || skip_ > 0) return true;
  if (!open_.empty()) {
    CollectedPlace() = std::move(v);
    return true;
  }
  Slot s = Next();
  if (s.ops) s.ops->scalar(*this, s.target, std::move(v));
  return true;
}

bool Decoder::Open(bool object) {
  if (error_) return true;
  if (skip_ > 0) {
    // skip_ counts depth inside an ignored structure, so its inner brackets balance out before it
    // returns to zero at its own close.
    ++skip_;
    return true;
  }
  if (!open_.empty()) {
    Value& place = CollectedPlace();
    place = object ? Value::object() : Value::array();
    open_.push_back(&place);
    return true;
  }
  Slot s = Next();
  if (!s.ops) {
    skip_ = 1;
  } else if (object) {
    s.ops->startObject(*this, s.target);
  } else {
    s.ops->startArray(*this, s.target);
  }
  return true;
}

bool Decoder::Close() {
  if (error_) return true;
  if (skip_ > 0) {
    --skip_;
    return true;
  }
  if (!open_.empty()) {
    open_.pop_back();
    if (open_.empty()) {
      // When the outermost collected container closes, the tree goes to the slot's whole handler;
      // whole_ points at it meanwhile so WrittenAs can find its float nodes.
      Slot s = std::exchange(collectSlot_, {});
      whole_ = &collected_;
      s.ops->whole(*this, s.target, std::move(collected_));
      whole_ = nullptr;
      floatNodes_.reset();
      collected_ = nullptr;
    }
    return true;
  }
  Frame f = frames_.back();
  frames_.pop_back();
  if (f.list) f.ops->finish(f.target, f.list);
  return true;
}

bool Decoder::null() {
  return Take(Value(nullptr));
}
bool Decoder::boolean(bool b) {
  return Take(Value(b));
}
bool Decoder::number_integer(number_integer_t n) {
  return Take(Value(n));
}
bool Decoder::number_unsigned(number_unsigned_t n) {
  return Take(Value(n));
}
bool Decoder::number_float(number_float_t n, const string_t& s) {
  if (error_ || skip_ > 0) return true;
  if (!open_.empty()) {
    // Inside a collection each float's text is kept in text order, to be matched to the tree's
    // float nodes later.
    if (keepTexts_) floatTexts_.push_back(s);
    return Take(Value(n));
  }
  Value v(n);
  // Outside one, the node's address and text are noted for its scalar call only, so an error
  // quotes "1.50" rather than 1.5.
  number_ = &v;
  numberText_ = s;
  Take(std::move(v));
  number_ = nullptr;
  return true;
}
bool Decoder::string(string_t& s) {
  return Take(Value(std::move(s)));
}
bool Decoder::binary(binary_t&) {
  return true;  // JSON text has none
}
bool Decoder::start_object(std::size_t) {
  return Open(true);
}
bool Decoder::key(string_t& k) {
  if (error_ || skip_ > 0) return true;
  if (!open_.empty()) {
    collectKey_ = std::move(k);
  } else {
    Frame& f = frames_.back();
    f.member = f.ops->member(f.target, k);
  }
  return true;
}
bool Decoder::end_object() {
  return Close();
}
bool Decoder::start_array(std::size_t n) {
  arrayLength_ = n;
  bool ok = Open(false);
  arrayLength_ = kUnknownLength;
  return ok;
}
bool Decoder::end_array() {
  return Close();
}
bool Decoder::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
  return false;  // the reader throws its errors itself
}

std::string_view Decoder::WrittenAs(const Value& number) const {
  if (&number == number_) return numberText_;
  // Otherwise a text is known only while a collected tree is handed over, its texts were kept and
  // no key was overwritten.
  if (whole_ == nullptr || !keepTexts_ || !inTextOrder_ || floatTexts_.empty()) return {};
  if (!floatNodes_) {
    floatNodes_.emplace();
    // In the order the text has them: arrays in order, objects in the order their members came.
    std::vector<const Value*> pending{whole_};
    while (!pending.empty()) {
      const Value* v = pending.back();
      pending.pop_back();
      if (v->is_number_float()) floatNodes_->push_back(v);
      if (v->is_structured())
        for (auto it = v->crbegin(); it != v->crend(); ++it) pending.push_back(&*it);
    }
  }
  auto at = std::find(floatNodes_->begin(), floatNodes_->end(), &number);
  // The i-th float node pairs with the i-th float text: for [1.5, {"a": 2.50}] the node 2.5 is
  // second and gets "2.50"; unequal counts mean no answer.
  if (at == floatNodes_->end() || floatNodes_->size() != floatTexts_.size()) return {};
  return floatTexts_[static_cast<std::size_t>(at - floatNodes_->begin())];
}

}  // namespace stream
}  // namespace json_fields
}  // namespace quarn::models
