#pragma once

#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Small list and value helpers shared by the help texts, validators and table views.
namespace quarn::utils {

/// A value whose kind is known only at run time: a decoded JSON value or a
/// table cell. JSON numbers keep the kind the reader gives them: numbers
/// written without fraction or exponent are whole numbers, others
/// floating-point. Every place that prints a number renders a whole-valued
/// floating-point number the same as the whole number, so the text a user sees
/// does not depend on which kind a number was decoded as.
using Value = nlohmann::ordered_json;
using Values = std::vector<Value>;

/// True when an element equals `k` exactly (case-sensitive).
bool ContainsInStringSlices(const std::vector<std::string>& list, std::string_view k);

/// True when an element equals `k`.
template <std::integral I>
bool ContainsInIntSlices(const std::vector<I>& list, std::type_identity_t<I> k) {
  for (I v : list)
    if (v == k) return true;
  return false;
}

/// True when an element has the same kind and value as `k`. Signed and
/// unsigned whole numbers are one kind; a whole number never equals a
/// floating-point number.
bool ContainsInInterfaceSlices(const Values& list, const Value& k);

/// `list` without its first element equal to `k`: the last element moves into
/// the freed place, so the order of the rest is not kept. Unchanged when `k`
/// is absent.
std::vector<std::string> Remove(std::vector<std::string> list, std::string_view k);

/// T("true") or T("false").
std::string BToS(bool b);

/// T("On") or T("Off").
std::string BToSwitch(bool b);

/// The text form of a value: a list of strings joined with ", ", a
/// floating-point number rounded half-to-even to a whole number, a whole number
/// in decimal, a string unchanged; the empty text for anything else.
std::string ToString(const Value& v);

/// The keys of a string-keyed map, each once, in the map's iteration order.
template <typename Map>
std::vector<std::string> GetKeys(const Map& m) {
  std::vector<std::string> keys;
  keys.reserve(m.size());
  for (const auto& kv : m) keys.emplace_back(kv.first);
  return keys;
}

}  // namespace quarn::utils
