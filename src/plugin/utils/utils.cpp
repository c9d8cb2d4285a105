/*
 * Implements the list helpers, the localized boolean texts and the text form of a run-time value.
 * Comparison and printing first sort a value into one private kind, so signed and unsigned whole
 * numbers count as one kind and a floating-point number never equals a whole one. Booleans are
 * translated through i18n::T.
 */
#include "plugin/utils/utils.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "plugin/i18n/i18n.hpp"

namespace quarn::utils {
namespace {

enum class Kind { kNull, kBool, kWhole, kFloat, kString, kOther };

Kind KindOf(const Value& v) {
  if (v.is_null()) return Kind::kNull;
  if (v.is_boolean()) return Kind::kBool;
  if (v.is_number_integer()) return Kind::kWhole;  // signed and unsigned alike
  if (v.is_number_float()) return Kind::kFloat;
  if (v.is_string()) return Kind::kString;
  return Kind::kOther;
}

bool SameWhole(const Value& a, const Value& b) {
  // Compare across signedness without converting a large unsigned to a negative.
  if (a.is_number_unsigned() && b.is_number_unsigned())
    return a.get<std::uint64_t>() == b.get<std::uint64_t>();
  // Only one side is unsigned from here on. A negative signed value can never equal it, so the
  // sign is checked before both are read as unsigned. For example, -1 against the largest uint64
  // value would otherwise match.
  if (a.is_number_unsigned())
    return b.get<std::int64_t>() >= 0 && a.get<std::uint64_t>() == b.get<std::uint64_t>();
  if (b.is_number_unsigned())
    return a.get<std::int64_t>() >= 0 && a.get<std::uint64_t>() == b.get<std::uint64_t>();
  return a.get<std::int64_t>() == b.get<std::int64_t>();
}

bool SameKindAndValue(const Value& a, const Value& b) {
  Kind ka = KindOf(a);
  if (ka != KindOf(b)) return false;
  switch (ka) {
    case Kind::kWhole:
      return SameWhole(a, b);
    case Kind::kFloat:
      // Compared as doubles, so NaN never equals anything, itself included.
      return a.get<double>() == b.get<double>();
    default:
      // Null, boolean and string values, and arrays and objects, fall back to the JSON library's
      // own equality.
      return a == b;
  }
}

std::string FloatToString(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "+Inf" : "-Inf";
  // Fixed-point with no digits rounds the exact binary value, ties to even.
  return fmt::format("{:.0f}", d);
}

}  // namespace

bool ContainsInStringSlices(const std::vector<std::string>& list, std::string_view k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

bool ContainsInInterfaceSlices(const Values& list, const Value& k) {
  return std::any_of(list.begin(), list.end(), [&](const Value& v) { return SameKindAndValue(v, k); });
}

std::vector<std::string> Remove(std::vector<std::string> list, std::string_view k) {
  auto it = std::find(list.begin(), list.end(), k);
  if (it == list.end()) return list;
  // Only the first match goes. Moving the last element into the gap avoids shifting the tail:
  // removing "a" from a,b,c,d gives d,b,c.
  if (it != list.end() - 1) *it = std::move(list.back());
  list.pop_back();
  return list;
}

std::string BToS(bool b) {
  return b ? i18n::T("true") : i18n::T("false");
}

std::string BToSwitch(bool b) {
  return b ? i18n::T("On") : i18n::T("Off");
}

std::string ToString(const Value& v) {
  switch (KindOf(v)) {
    case Kind::kString:
      return v.get<std::string>();
    case Kind::kWhole:
      return v.is_number_unsigned() ? std::to_string(v.get<std::uint64_t>())
                                    : std::to_string(v.get<std::int64_t>());
    case Kind::kFloat:
      return FloatToString(v.get<double>());
    case Kind::kOther:
      // An empty array passes all_of and yields the empty text. One non-string element makes the
      // whole array print as empty.
      if (v.is_array() && std::all_of(v.begin(), v.end(), [](const Value& e) { return e.is_string(); })) {
        std::string out;
        bool first = true;
        for (const auto& e : v) {
          if (!first) out += ", ";
          out += e.get<std::string>();
          first = false;
        }
        return out;
      }
      return "";
    // Null and booleans print as empty here. BToS and BToSwitch are the helpers for booleans.
    default:
      return "";
  }
}

}  // namespace quarn::utils
